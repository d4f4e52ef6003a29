// The chip's reply in a capture's MISO lines: where its 20 bits lie in the
// frame, told by the transfer's bytes, by the words seen before or by the
// word size given, and refused when nothing tells.
#include "model/datagram_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

// wordBits is the decoder's word size handed to the reader, or nullopt. A case expects either
// reply or message.
struct ReplyCase {
    const char* name;
    std::optional<int> wordBits;
    std::vector<std::string> lines; // the last one is the reply
    std::optional<std::uint32_t> reply;
    std::string message; // when no reply is read
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureReply : public testing::TestWithParam<ReplyCase> {};

TEST_P(CaptureReply, IsTheFirstTwentyBitsOfItsFrame) {
    const ReplyCase& c = GetParam();
    // One reader reads every line, so words seen earlier decide where the last line's reply lies.
    travix::DatagramReader reader(travix::InputForm::DatagramLines);
    reader.setCaptureWordBits(c.wordBits);
    travix::LineReading reading;
    // Only the last line's reading is checked.
    for (const std::string& line : c.lines)
        reading = reader.read(line);
    if (c.reply) {
        const auto* reply = std::get_if<travix::ReplyLine>(&reading);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->reply, *c.reply);
    } else {
        const auto* malformed = std::get_if<travix::MalformedLine>(&reading);
        ASSERT_NE(malformed, nullptr);
        EXPECT_EQ(malformed->message, c.message);
    }
}

// The refusal given when a lone word of at most 20 bits shows no word size.
const std::string Untold =
    "the reply is one word of up to 20 bits, and nothing tells whether the spi decoder's word "
    "size is 20 or 24 (the reply is the first 20 bits of a 24-bit frame): give --wordsize 20 or "
    "24";

// The reply is the first 20 bits of the frame. At word size 24, 0x31100 loses its last four bits
// and gives 0x03110. Four bytes 0C 3A 51 23 give 0x0C3A5. A 24-bit mosi word F80180 on spi-1 shows
// the size, so C3A51 reads as 0x0C3A5. A 32-bit word shows a size above 24 and refuses the reply.
// A word on spi-2 tells nothing about spi-1.
INSTANTIATE_TEST_SUITE_P(
    Lines, CaptureReply,
    testing::Values(
        ReplyCase{"Word_at_word_size_20", 20, {"1-2 spi-1: miso-data: \"31100\""}, 0x31100, ""},
        ReplyCase{"Word_at_word_size_24", 24, {"1-2 spi-1: miso-data: \"31100\""}, 0x03110, ""},
        ReplyCase{"Word_of_no_word_size_given",
                  std::nullopt,
                  {"1-2 spi-1: miso-data: \"31100\""},
                  std::nullopt,
                  Untold},
        ReplyCase{"Word_after_a_word_beyond_20_bits",
                  std::nullopt,
                  {"1-2 spi-1: mosi-data: \"F80180\"", "1-2 spi-1: miso-data: \"C3A51\""},
                  0x0C3A5,
                  ""},
        ReplyCase{"Word_after_a_word_beyond_24_bits",
                  24,
                  {"1-2 spi-1: mosi-data: \"FF080180\"", "1-2 spi-1: miso-data: \"0C3A5123\""},
                  std::nullopt,
                  "a word of more than 24 bits shows a word size of the spi decoder above 24, and "
                  "as it does not pad a word, where a reply of one word starts in it cannot be "
                  "told; " +
                      std::string(travix::UnambiguousCaptureOptions)},
        ReplyCase{"Word_beyond_24_bits_of_another_chip_tells_nothing",
                  24,
                  {"1-2 spi-2: mosi-data: \"FF080180\"", "1-2 spi-1: miso-data: \"C3A51\""},
                  0x0C3A5,
                  ""},
        ReplyCase{"Transfer_of_four_bytes",
                  std::nullopt,
                  {"1-2 spi-1: miso-transfer: \"0C 3A 51 23\""},
                  0x0C3A5,
                  ""},
        ReplyCase{"Transfer_of_three_bytes",
                  20,
                  {"1-2 spi-1: miso-transfer: \"0C 3A 51\""},
                  0x0C3A5,
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every size in FrameBits is accepted. 8, 21, 23 and 32 fall below, between and above the "20 or
// 24" the text names, and each throws out_of_range.
TEST(CaptureWordSize, OnlyTheChipsFramesAreWordSizes) {
    travix::DatagramReader reader(travix::InputForm::DatagramLines);
    for (const int bits : travix::FrameBits)
        EXPECT_NO_THROW(reader.setCaptureWordBits(bits));
    for (const int bits : {8, 21, 23, 32})
        EXPECT_THROW(reader.setCaptureWordBits(bits), std::out_of_range) << bits;
    EXPECT_EQ(travix::frameBitsText(), "20 or 24");
}

} // namespace
