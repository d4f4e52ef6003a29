#pragma once

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/fd_streams.h"
#include "cli/input.h"
#include "cli/setting_values.h"
#include "model/capture_transfers.h"
#include "model/datagram_reader.h"
#include "model/page_word.h"
#include "model/text_rules.h"

#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// The datagrams a command starts from (--from HEX, --from-file FILE) and the
// register file it writes of its settings: encode's, and current's on a
// configuration.
namespace travix::cli {

// The starting datagrams: each replaces the settings of the register it
// selects, later ones those of earlier ones.
class StartingWords {
  public:
    StartingWords(RegisterValues& values, std::ostream& err) : values_(values), err_(err) {}

    // The number-th --from; a word that is no datagram is a mistake on the
    // command line.
    void loadOperand(std::string_view text, std::size_t number) {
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

    // The datagram lines of a file, "-" for standard input, read as decode
    // reads its input; a register file's RSENSE is kept for a register file
    // written from them. Each bad line is reported; false when there was one.
    bool loadFile(std::string_view path, std::istream& in) {
        if (path == StandardInputOperand)
            return loadLines(*in.rdbuf(), StandardInputName);
        FdReadBuffer file{std::string(path)};
        return loadLines(file, fileSourceName(path));
    }

    // Every --from and --from-file of the command line, in the order given;
    // false after a bad line of a --from-file (each is reported). Standard
    // input named twice is a UsageError.
    bool loadAll(const CommandLine& commandLine, std::istream& in) {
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

    // The last RSENSE that a file gave.
    std::optional<double> senseResistance() const { return senseResistance_; }

  private:
    // Loads the word as the window's page would, with a note when the page
    // holds another word; false for a word that selects no register.
    bool load(const InputPlace& place, std::uint32_t word) {
        const DecodeResult result = decodeWord(word);
        const auto* datagram = std::get_if<DecodedRegister>(&result);
        if (!datagram)
            return false;
        values_.load(*datagram);
        if (const std::optional<std::string> note = pageWordNote(*datagram))
            noteAt(err_, place, *note);
        return true;
    }

    bool loadLines(std::streambuf& source, std::string_view name) {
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

    RegisterValues& values_;
    std::ostream& err_;
    std::optional<double> senseResistance_;
};

// The registers' words as a register file, with the settings of each in a
// comment: all five, or the one register asked for.
std::string registerFileOf(const RegisterValues& values, std::optional<RegisterId> only,
                           std::optional<double> senseResistance);

} // namespace travix::cli
