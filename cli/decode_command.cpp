#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/datagram_forms.h"
#include "cli/decode_writers.h"
#include "cli/input_lines.h"
#include "cli/typed_text.h"
#include "model/datagram_decoding.h"

#include <algorithm>
#include <array>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace travix::cli {
namespace {

constexpr std::string_view StandardInputOperand = "-";

// For --changes: each register's last datagram, against which the settings
// of its next one are compared.
class SettingChanges {
  public:
    // The datagram with only the settings that differ from those of the
    // register's previous datagram, or that it did not assign (the other
    // chopper mode's); the first datagram of a register keeps them all.
    DecodeResult since(const DecodeResult& result) {
        const auto* datagram = std::get_if<DecodedRegister>(&result);
        if (!datagram)
            return result;
        std::optional<DecodedRegister>& previous =
            previous_[static_cast<std::size_t>(datagram->id)];
        DecodedRegister changed = *datagram;
        if (previous) {
            changed.assignments = {};
            for (const Assignment& assignment : datagram->assignments)
                if (!holds(*previous, assignment))
                    changed.assignments.push(assignment.layout, assignment.value);
        }
        previous = *datagram;
        return changed;
    }

  private:
    static bool holds(const DecodedRegister& datagram, const Assignment& wanted) {
        return std::any_of(datagram.assignments.begin(), datagram.assignments.end(),
                           [&wanted](const Assignment& assignment) {
                               return assignment.layout == wanted.layout &&
                                      assignment.value == wanted.value;
                           });
    }

    std::array<std::optional<DecodedRegister>, AllRegisters.size()> previous_;
};

// Decodes datagrams one by one into the writer, and reports those that do
// not parse on standard error, in order with the output.
class Decoding {
  public:
    Decoding(DecodeWriter& writer, OutputBuffer& output, std::ostream& err, bool onlyChanges)
        : writer_(writer), output_(output), err_(err) {
        if (onlyChanges)
            changes_.emplace();
    }

    void decode(const InputPlace& place, const LineDatagram& line) {
        if (line.datagram.note != ReadingNote::None)
            report(place, readingNoteMessage(line.text, line.datagram));
        if (changes_)
            writer_.write(place, changes_->since(decodeWord(line.datagram.word)));
        else
            writer_.write(place, decodeWord(line.datagram.word));
    }

    void refuse(const InputPlace& place, std::string_view message) {
        allDecoded_ = false;
        writer_.writeError(place, message);
        report(place, message);
    }

    void decodeText(const InputPlace& place, std::string_view text) {
        if (const std::optional<DatagramText> datagram = readDatagramText(text))
            decode(place, {*datagram, text});
        else
            refuse(place, notADatagramMessage(text));
    }

    // Reads lines in the given form until the input ends or the form says
    // that the rest cannot be read. A register file's RSENSE holds no
    // datagram and prints nothing; a bad one is refused as the window would.
    void decodeLines(std::istream& in, DatagramForm& form) {
        LineReader reader(*in.rdbuf(), [this] { output_.flush(); });
        for (InputLine line; reader.next(line);) {
            const InputPlace place{InputPlace::Kind::Line, line.number};
            if (line.cut()) {
                refuse(place, "the line is longer than " +
                                  std::to_string(LineReader::MaxLineLength) + " bytes");
                continue;
            }
            const LineReading reading = form.read(line.text);
            if (const auto* datagram = std::get_if<LineDatagram>(&reading)) {
                decode(place, *datagram);
            } else if (const auto* malformed = std::get_if<MalformedLine>(&reading)) {
                refuse(place, malformed->message);
                if (malformed->endsInput)
                    return;
            }
        }
    }

    bool allDecoded() const { return allDecoded_; }

  private:
    void report(const InputPlace& place, std::string_view message) {
        output_.flush();
        reportError(err_, placeText(place) + ": " + std::string(message));
    }

    DecodeWriter& writer_;
    OutputBuffer& output_;
    std::ostream& err_;
    std::optional<SettingChanges> changes_;
    bool allDecoded_ = true;
};

} // namespace

ExitStatus runDecode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    const CommandLine commandLine(args,
                                  {.flags = {"--json", "--changes"}, .valueOptions = {"--csv"}});
    std::vector<std::string_view> operands = commandLine.operands();
    if (operands.empty())
        operands.push_back(StandardInputOperand);
    if (std::count(operands.begin(), operands.end(), StandardInputOperand) > 1)
        throw UsageError("standard input (-) can be read only once");
    const std::optional<std::string_view> csv = commandLine.value("--csv");
    if (csv && (operands.size() > 1 || operands.front() != StandardInputOperand))
        throw UsageError("--csv reads standard input only; give no HEX operands");
    const std::unique_ptr<DatagramForm> form =
        csv ? csvDatagramForm(csvColumnOption(*csv)) : plainDatagramForm();

    OutputBuffer output(out);
    const std::unique_ptr<DecodeWriter> writer =
        commandLine.has("--json") ? jsonDecodeWriter(output) : textDecodeWriter(output);
    Decoding decoding(*writer, output, err, commandLine.has("--changes"));
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (operands[i] == StandardInputOperand)
            decoding.decodeLines(in, *form);
        else
            decoding.decodeText({InputPlace::Kind::Argument, i + 1}, trimmed(operands[i]));
    }
    output.flush();
    return decoding.allDecoded() ? ExitStatus::Success : ExitStatus::Failure;
}

} // namespace travix::cli
