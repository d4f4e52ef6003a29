/*
 * Loads the datagrams a command starts from into a RegisterValues and writes the register file of
 * its settings. loadAll checks the command line first, then walks the repeated options in the
 * order given, so a datagram read later replaces the settings an earlier one gave for the same
 * register. Both --from operands (loadOperand) and --from-file lines (loadFile) hand their decoded
 * registers to load, which updates the values and notes when the page holds another word. The chip
 * filter chipWords_ gathers across every file and is judged once, at the end of loadAll.
 */
#include "cli/settings.h"

#include "cli/chip_input.h"
#include "cli/form_facts.h"
#include "cli/input.h"
#include "cli/messages.h"
#include "cli/streams.h"
#include "model/chip_words.h"
#include "model/datagram_reader.h"
#include "model/page_word.h"
#include "model/register_file.h"
#include "model/text_rules.h"

#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace travix::cli {

std::optional<std::string> chipInstance(const CommandLine& commandLine) {
    const std::optional<std::string_view> instance = commandLine.value("--instance");
    if (!instance)
        return std::nullopt;
    // --instance only picks a chip within a capture file, so it is refused when no --from-file is
    // given.
    if (!commandLine.has("--from-file"))
        throw UsageError(
            "--instance picks the chip of a --from-file capture; give --from-file too");
    return std::string(*instance);
}

// number starts at 1 and counts --from options only; unlike a file's line, a bad operand throws a
// UsageError instead of being reported and passed over.
void StartingWords::loadOperand(std::string_view text, std::size_t number) {
    const InputPlace place{InputPlace::Kind::Argument, number, {}};
    const LineReading reading = readDatagramArgument(text);
    if (const auto* malformed = std::get_if<MalformedLine>(&reading))
        throw UsageError("--from takes a datagram: " + malformed->message);
    const auto& datagram = std::get<LineDatagram>(reading);
    // The reading's note goes out before decoding, so it appears even when the word then selects
    // no register.
    noteReading(err_, place, datagram);
    const DecodeResult result = decodeWord(datagram.datagram.word);
    const auto* decoded = std::get_if<DecodedRegister>(&result);
    if (!decoded)
        throw UsageError(placeText(place) + ": " + hexText(datagram.datagram.word) +
                         " selects no register");
    load(place, *decoded);
}

// readChipWords calls back only for readings it keeps for chipWords_'s chip; decoded registers are
// loaded, and each RSENSE overwrites senseResistance_, so the last one read wins.
void StartingWords::loadFile(std::string_view path, std::istream& in, std::optional<int> wordBits) {
    DatagramReader reader = writesReader(std::nullopt, wordBits);
    readChipWords(path, in, reader, chipWords_, err_,
                  [this](const InputPlace& place, const ChipReading& reading) {
                      if (const auto* datagram = std::get_if<DecodedRegister>(&reading))
                          load(place, *datagram);
                      else if (const auto* resistance =
                                   std::get_if<SenseResistanceReading>(&reading))
                          senseResistance_ = resistance->ohms;
                  });
}

// Every "-" given to --from-file is counted first, so a second one throws before any input is
// read.
bool StartingWords::loadAll(const CommandLine& commandLine, std::istream& in) {
    if (std::count_if(commandLine.repeated().begin(), commandLine.repeated().end(),
                      [](const OptionValue& o) {
                          return o.option == "--from-file" && o.value == StandardInputOperand;
                      }) > 1)
        throw UsageError("standard input (-) can be read only once");
    const std::optional<int> wordBits = wordSizeOption(commandLine);
    if (wordBits && !commandLine.has("--from-file"))
        throw UsageError("--wordsize is the word size of a --from-file capture; give --from-file "
                         "too");
    // --from-file options do not advance the count: "--from A --from-file f --from B" numbers A as
    // 1 and B as 2.
    std::size_t fromNumber = 0;
    for (const OptionValue& option : commandLine.repeated()) {
        if (option.option == "--from")
            loadOperand(option.value, ++fromNumber);
        else if (option.option == "--from-file")
            loadFile(option.value, in, wordBits);
    }
    // The verdict covers all files together; the phrase is what chipWordsRead puts into its
    // message.
    return chipWordsRead(chipWords_, "whose words to start from", err_);
}

void StartingWords::load(const InputPlace& place, const DecodedRegister& datagram) {
    values_.load(datagram);
    if (const std::optional<std::string> note = pageWordNote(datagram))
        noteAt(err_, place, *note);
}

// With only set, just that register's word is filled in; the captions stay alive until
// registerFileText, which takes them by pointer, has returned.
std::string registerFileOf(const RegisterValues& values, std::optional<RegisterId> only,
                           std::optional<double> senseResistance) {
    RegisterFile file;
    for (RegisterId id : AllRegisters)
        if (!only || *only == id)
            file.word(id) = values.word(id);
    file.senseResistance = senseResistance;
    const EntryCaptions captions = formEntryCaptions();
    return registerFileText(file, &captions);
}

} // namespace travix::cli
