#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/decode_writers.h"
#include "cli/input.h"
#include "model/datagram_decoding.h"
#include "model/datagram_reader.h"
#include "model/text_rules.h"
#include "model/word_warnings.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace travix::cli {
namespace {

// For --changes: each register's last datagram, against which the settings
// of its next one are compared.
class SettingChanges {
  public:
    // The settings that differ from those of the register's previous
    // datagram, with their previous values, or that it did not assign (the
    // other chopper mode's); the first datagram of a register keeps them all.
    // The bits no setting holds count too: a firmware that flips one has
    // changed the word.
    void write(DecodeWriter& writer, const InputPlace& place, const DecodeResult& result) {
        const auto* datagram = std::get_if<DecodedRegister>(&result);
        if (!datagram) {
            writer.write(place, result);
            return;
        }
        std::optional<DecodedRegister>& previous =
            previous_[static_cast<std::size_t>(datagram->id)];
        DecodedRegister changed = *datagram;
        RegisterChanges changes{changed};
        if (previous) {
            changed.assignments = {};
            for (const Assignment& assignment : datagram->assignments) {
                const std::optional<int> before = valueIn(*previous, assignment);
                if (before == assignment.value)
                    continue;
                changes.previous[changed.assignments.size()] = before;
                changed.assignments.push(assignment.layout, assignment.value);
            }
            const std::uint32_t bitsBefore = bitsOfNoSetting(previous->word);
            const std::uint32_t bitsNow = bitsOfNoSetting(datagram->word);
            if (bitsBefore != bitsNow)
                changes.bitsOfNoSetting = RegisterChanges::Bits{bitsBefore, bitsNow};
        }
        previous = *datagram;
        writer.writeChanges(place, changes);
    }

  private:
    static std::optional<int> valueIn(const DecodedRegister& datagram, const Assignment& wanted) {
        const auto it = std::find_if(
            datagram.assignments.begin(), datagram.assignments.end(),
            [&wanted](const Assignment& assignment) { return assignment.layout == wanted.layout; });
        if (it == datagram.assignments.end())
            return std::nullopt;
        return it->value;
    }

    std::array<std::optional<DecodedRegister>, AllRegisters.size()> previous_;
};

// Decodes datagrams one by one into the writer, and reports those that do
// not parse on standard error, in order with the output.
class Decoding {
  public:
    Decoding(DecodeWriter& writer, OutputBuffer& output, std::ostream& err, bool onlyChanges,
             bool strict)
        : writer_(writer), output_(output), err_(err), strict_(strict) {
        if (onlyChanges)
            changes_.emplace();
    }

    void decode(const InputPlace& place, const LineDatagram& line) {
        if (line.datagram.note != ReadingNote::None) {
            output_.flush();
            noteAt(err_, place, noteOf(line));
        }
        // A dangerous word is named before its settings; with --strict it is
        // refused in its place, as a datagram that does not parse is.
        // decode cannot tell the form of a DRVCTRL word and notes that itself.
        std::vector<WordWarning> warnings = wordWarnings(line.datagram.word, std::nullopt);
        if (!strict_)
            std::erase_if(warnings, shownInOutput);
        if (!warnings.empty()) [[unlikely]] {
            output_.flush();
            reportWordWarnings(err_, placeText(place), hexText(line.datagram.word), warnings,
                               strict_);
            if (strict_) {
                allDecoded_ = false;
                writer_.writeError(place,
                                   hexText(line.datagram.word) + ": " + warnings.front().message);
                return;
            }
        }
        if (changes_)
            changes_->write(writer_, place, decodeWord(line.datagram.word));
        else
            writer_.write(place, decodeWord(line.datagram.word));
    }

    void refuse(const InputPlace& place, std::string_view message) {
        allDecoded_ = false;
        writer_.writeError(place, message);
        output_.flush();
        reportAt(err_, place, message);
    }

    // A register file's RSENSE holds no datagram and prints nothing; a bad
    // one is refused as the window would.
    void take(const InputPlace& place, const LineReading& reading) {
        if (const auto* datagram = std::get_if<LineDatagram>(&reading))
            decode(place, *datagram);
        else if (const auto* malformed = std::get_if<MalformedLine>(&reading))
            refuse(place, malformed->message);
    }

    // The lines of a file, or of standard input for "-".
    void decodeLines(std::string_view path, std::istream& in, DatagramReader& reader) {
        readInput(
            path, in, reader,
            [this](const InputPlace& place, const LineReading& reading) { take(place, reading); },
            [this] { output_.flush(); });
    }

    bool allDecoded() const { return allDecoded_; }

  private:
    // What decode prints shows TOFF 0 and TST set as settings and notes bits
    // 31..20 after them; only the bits no setting holds are shown nowhere.
    static bool shownInOutput(const WordWarning& warning) {
        return warning.kind != WordWarningKind::BitsOfNoSetting;
    }

    DecodeWriter& writer_;
    OutputBuffer& output_;
    std::ostream& err_;
    std::optional<SettingChanges> changes_;
    bool strict_;
    bool allDecoded_ = true;
};

// An operand that is no datagram but names a file was most likely meant as
// input: the message says how to give it.
LineReading argumentReading(std::string_view operand) {
    LineReading reading = readDatagramArgument(operand);
    std::error_code error;
    if (auto* malformed = std::get_if<MalformedLine>(&reading);
        malformed && std::filesystem::is_regular_file(std::string(operand), error))
        malformed->message += "; to read the file, give --input " + fileSourceName(operand);
    return reading;
}

} // namespace

ExitStatus runDecode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    const CommandLine commandLine(args, commandNamed("decode").options);
    std::vector<std::string_view> files;
    for (const OptionValue& option : commandLine.repeated())
        if (option.option == "--input")
            files.push_back(option.value);
    std::vector<std::string_view> operands = commandLine.operands();
    if (operands.empty() && files.empty())
        operands.push_back(StandardInputOperand);
    if (std::count(operands.begin(), operands.end(), StandardInputOperand) +
            std::count(files.begin(), files.end(), StandardInputOperand) >
        1)
        throw UsageError("standard input (-) can be read only once");
    const std::optional<std::string_view> csv = commandLine.value("--csv");
    if (csv && std::any_of(operands.begin(), operands.end(), [](std::string_view operand) {
            return operand != StandardInputOperand;
        }))
        throw UsageError(
            "--csv reads lines of standard input or --input FILE; give no HEX operands");

    OutputBuffer output(out);
    const std::unique_ptr<DecodeWriter> writer =
        commandLine.has("--json") ? jsonDecodeWriter(output) : textDecodeWriter(output);
    Decoding decoding(*writer, output, err, commandLine.has("--changes"),
                      commandLine.has("--strict"));
    // Each input is read on its own, so that each may start with its CSV header.
    for (std::string_view file : files) {
        DatagramReader reader = inputReader(csv);
        decoding.decodeLines(file, in, reader);
    }
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (operands[i] == StandardInputOperand) {
            DatagramReader reader = inputReader(csv);
            decoding.decodeLines(StandardInputOperand, in, reader);
        } else {
            decoding.take({InputPlace::Kind::Argument, i + 1, {}}, argumentReading(operands[i]));
        }
    }
    output.flush();
    return decoding.allDecoded() ? ExitStatus::Success : ExitStatus::Failure;
}

} // namespace travix::cli
