// The words of one chip: which readings of an input are the chip's register
// words, which are refused, and when the input's words are no one chip's.
#include "model/chip_words.h"

#include "model/capture_line.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using travix::AllRegisters;
using travix::ChipWords;

// One table row: the instance given to ChipWords, or none; the input text; the refusals expected
// from take, each as "place: message" in input order; each register's expected last word; and the
// refusal expected from chipRefusal, or std::nullopt for none.
struct ChipWordsCase {
    const char* name;
    std::optional<std::string> instance;
    std::string input;
    std::vector<std::string> refusals; // "place: message", in input order
    // Each register's last word as "word at place", "" for none.
    std::array<std::string, 5> last;
    std::optional<std::string> chipRefusal;
};

// Lets gtest print a failing row by its name alone.
void PrintTo(const ChipWordsCase& c, std::ostream* os) {
    *os << c.name;
}

class ChipWordsOfAnInput : public testing::TestWithParam<ChipWordsCase> {};

// Feeds the input through readTransfers and hands every paired reading to one ChipWords. Each
// refusal is collected as "place: message", and then the refusals, refusedAny, each register's
// last word and the chip-level refusal are compared with the row.
TEST_P(ChipWordsOfAnInput, TakesTheChipsLastWordsAndRefusesWhatIsNotSure) {
    const ChipWordsCase& c = GetParam();
    // One ChipWords is fed the whole input in order, so last(id) and chipRefusal below see every
    // reading taken before them.
    ChipWords words(c.instance);
    // The DatagramLines form reads both transfer lines such as "1-2 spi-1: mosi-transfer: ..." and
    // bare datagram lines such as "0A0000", which several rows mix.
    travix::DatagramReader reader(travix::InputForm::DatagramLines);
    travix::TextBuffer text(c.input);
    std::vector<std::string> refusals;
    travix::readTransfers(
        text, "input", reader,
        [&](const travix::InputPlace& place, const travix::PairedReading& paired) {
            // Only refusals are collected here; a reading that is taken shows up later only
            // through last(id).
            const travix::ChipReading reading = words.take(place, paired);
            if (const auto* refusal = std::get_if<travix::ChipWordRefusal>(&reading))
                refusals.push_back(travix::placeText(place) + ": " + refusal->message);
        });
    EXPECT_EQ(refusals, c.refusals);
    // refusedAny must be true exactly when some refusal came back, so rows without refusals also
    // check that it stays false.
    EXPECT_EQ(words.refusedAny(), !c.refusals.empty());
    for (travix::RegisterId id : AllRegisters) {
        const std::optional<travix::PlacedWord>& word = words.last(id);
        // The word is written as its hexText, then " at ", then its place, and compared with the
        // row's slot at the register id's index. An empty string stands for no word.
        EXPECT_EQ(word ? travix::hexText(word->word) + " at " + word->place : "",
                  c.last[static_cast<std::size_t>(id)])
            << travix::registerInfo(id).name;
    }
    // Asked once, after every reading has been taken.
    EXPECT_EQ(words.chipRefusal("whose words to take"), c.chipRefusal);
}

const std::string Classless(travix::ClasslessTransferRefusal);
// The chips are listed in the order first seen: spi-2's line comes first in row two's input.
const std::string SeveralChips = "the capture holds the words of several chips (spi-2, spi-1): "
                                 "give --instance NAME, the one whose words to take";

INSTANTIATE_TEST_SUITE_P(
    Inputs, ChipWordsOfAnInput,
    testing::Values(ChipWordsCase{"Last_write_of_each_register_counts_and_replies_are_no_words",
                                  std::nullopt,
                                  "1-2 spi-1: miso-transfer: \"0C 00 10\"\n"
                                  "1-2 spi-1: mosi-transfer: \"08 01 80\"\n"
                                  "3-4 spi-1: mosi-transfer: \"08 01 83\"\n"
                                  "5-6 spi-1: miso-transfer: \"0A 00 00\"\n",
                                  {},
                                  {"", "080183 at input line 3", "", "", ""},
                                  std::nullopt},
                    ChipWordsCase{"Several_chips_named_in_the_order_first_seen",
                                  std::nullopt,
                                  "1-2 spi-2: mosi-transfer: \"08 01 80\"\n"
                                  "3-4 spi-1: mosi-transfer: \"08 01 83\"\n",
                                  {},
                                  {"", "080183 at input line 2", "", "", ""},
                                  SeveralChips},
                    ChipWordsCase{"Instance_named_takes_its_writes_and_every_plain_datagram",
                                  "spi-2",
                                  "1-2 spi-2: mosi-transfer: \"08 01 80\"\n"
                                  "3-4 spi-1: mosi-transfer: \"08 01 83\"\n"
                                  "5-6 spi-1: mosi-transfer: \"0C 00 1F\"\n"
                                  "DRVCTRL 000204\n",
                                  {},
                                  {"000204 at input line 4", "080180 at input line 1", "", "", ""},
                                  std::nullopt},
                    ChipWordsCase{"Instance_named_that_the_capture_lacks",
                                  "spi-3",
                                  "1-2 spi-1: mosi-transfer: \"08 01 80\"\n",
                                  {},
                                  {"", "", "", "", ""},
                                  "the input holds no line of the instance \"spi-3\""},
                    ChipWordsCase{"Transfer_lines_without_class_refused_once_each_left_out",
                                  std::nullopt,
                                  "spi-1: 08 01 80\n"
                                  "spi-1: 0C 00 1F\n"
                                  "0A0000\n",
                                  {"input line 1: " + Classless},
                                  {"", "", "0A0000 at input line 3", "", ""},
                                  std::nullopt},
                    ChipWordsCase{
                        "Bad_lines_and_words_of_no_register_refused_at_their_place",
                        std::nullopt,
                        "zz\n"
                        "1-2 spi-1: mosi-transfer: \"04 FF FF\"\n"
                        "0E0000\n",
                        {"input line 1: \"zz\" is not a datagram: expected hexadecimal digits, at "
                         "most FFFFFFFF",
                         "input line 2: 04FFFF selects no register"},
                        {"", "", "", "", "0E0000 at input line 3"},
                        std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
