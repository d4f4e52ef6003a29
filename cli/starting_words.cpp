#include "cli/settings.h"

#include "cli/form_facts.h"
#include "cli/input.h"
#include "cli/messages.h"
#include "cli/streams.h"
#include "model/capture_transfers.h"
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

void StartingWords::loadOperand(std::string_view text, std::size_t number) {
    const InputPlace place{InputPlace::Kind::Argument, number, {}};
    const LineReading reading = readDatagramArgument(text);
    if (const auto* malformed = std::get_if<MalformedLine>(&reading))
        throw UsageError("--from takes a datagram: " + malformed->message);
    const auto& datagram = std::get<LineDatagram>(reading);
    noteReading(err_, place, datagram);
    if (!load(place, datagram.datagram.word))
        throw UsageError(placeText(place) + ": " + hexText(datagram.datagram.word) +
                         " selects no register");
}

bool StartingWords::loadFile(std::string_view path, std::istream& in) {
    if (path == StandardInputOperand)
        return loadLines(*in.rdbuf(), StandardInputName);
    FdReadBuffer file{std::string(path)};
    return loadLines(file, fileSourceName(path));
}

bool StartingWords::loadAll(const CommandLine& commandLine, std::istream& in) {
    if (std::count_if(commandLine.repeated().begin(), commandLine.repeated().end(),
                      [](const OptionValue& o) {
                          return o.option == "--from-file" && o.value == StandardInputOperand;
                      }) > 1)
        throw UsageError("standard input (-) can be read only once");
    bool allLoaded = true;
    std::size_t fromNumber = 0;
    for (const OptionValue& option : commandLine.repeated()) {
        if (option.option == "--from")
            loadOperand(option.value, ++fromNumber);
        else if (option.option == "--from-file")
            allLoaded &= loadFile(option.value, in);
    }
    return allLoaded;
}

bool StartingWords::load(const InputPlace& place, std::uint32_t word) {
    const DecodeResult result = decodeWord(word);
    const auto* datagram = std::get_if<DecodedRegister>(&result);
    if (!datagram)
        return false;
    values_.load(*datagram);
    if (const std::optional<std::string> note = pageWordNote(*datagram))
        noteAt(err_, place, *note);
    return true;
}

bool StartingWords::loadLines(std::streambuf& source, std::string_view name) {
    DatagramReader reader(InputForm::DatagramLines);
    bool allLoaded = true;
    bool refusedClassless = false;
    const auto refuse = [&](const InputPlace& place, std::string_view message) {
        reportAt(err_, place, message);
        allLoaded = false;
    };
    const auto take = [&](const InputPlace& place, const PairedReading& paired) {
        if (const auto* transfer = std::get_if<CaptureTransfer>(&paired)) {
            // Said once; every such line leaves the word unwritten.
            if (transfer->classlessWrite) {
                if (!refusedClassless)
                    refuse(place, ClasslessTransferRefusal);
                refusedClassless = true;
                allLoaded = false;
                return;
            }
            // A capture's replies are the chip's, not words to compose from.
            if (transfer->write && !load(place, *transfer->write))
                refuse(place, hexText(*transfer->write) + " selects no register");
            return;
        }
        const LineReading& reading = std::get<LineReading>(paired);
        if (const auto* malformed = std::get_if<MalformedLine>(&reading)) {
            refuse(place, malformed->message);
        } else if (const auto* resistance = std::get_if<SenseResistanceReading>(&reading)) {
            senseResistance_ = resistance->ohms;
        } else if (const auto* datagram = std::get_if<LineDatagram>(&reading)) {
            noteReading(err_, place, *datagram);
            if (!load(place, datagram->datagram.word))
                refuse(place, hexText(datagram->datagram.word) + " selects no register");
        }
    };
    readTransfers(source, name, reader, take);
    return allLoaded;
}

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
