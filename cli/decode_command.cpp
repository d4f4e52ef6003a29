#include "cli/decode.h"

#include "cli/input.h"
#include "cli/messages.h"
#include "cli/streams.h"
#include "cli/tool.h"
#include "model/capture_line.h"
#include "model/capture_transfers.h"
#include "model/coil_current.h"
#include "model/conversation.h"
#include "model/datagram_decoding.h"
#include "model/datagram_reader.h"
#include "model/reply_decoding.h"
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
    // The datagram left with the settings that differ from those of the
    // register's previous datagram, with their previous values, or that it
    // did not assign (the other chopper mode's); the first datagram of a
    // register keeps them all. The bits no setting holds count too: a
    // firmware that flips one has changed the word.
    RegisterChanges reduce(DecodedRegister& datagram) {
        std::optional<DecodedRegister>& previous = previous_[static_cast<std::size_t>(datagram.id)];
        const DecodedRegister whole = datagram;
        RegisterChanges changes{datagram};
        if (previous) {
            datagram.assignments = {};
            for (const Assignment& assignment : whole.assignments) {
                const std::optional<int> before = valueIn(*previous, assignment);
                if (before == assignment.value)
                    continue;
                changes.previous[datagram.assignments.size()] = before;
                datagram.assignments.push(assignment.layout, assignment.value);
            }
            // A coil-current DRVCTRL leaves no bit unheld.
            const auto bitsOf = [](const DecodedRegister& d) {
                return d.assignments.size() > 0 && isCoilCurrentSetting(*d.assignments[0].layout)
                           ? 0
                           : bitsOfNoSetting(d.word);
            };
            const std::uint32_t bitsBefore = bitsOf(*previous);
            const std::uint32_t bitsNow = bitsOf(whole);
            if (bitsBefore != bitsNow)
                changes.bitsOfNoSetting = RegisterChanges::Bits{bitsBefore, bitsNow};
        }
        previous = whole;
        return changes;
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

// For --changes: a chip's last reply, against which its next is compared.
class ReplyChanges {
  public:
    ReplyChange since(const DecodedReply& reply) {
        constexpr std::uint32_t Flags = 0xFF;
        ReplyChange change;
        const std::uint32_t before = previous_ ? previous_->word & Flags : 0;
        change.rose = reply.word & Flags & ~before;
        change.fell = before & ~(reply.word & Flags);
        change.readoutChanged =
            !previous_ || previous_->rdsel != reply.rdsel ||
            !std::equal(reply.readout().begin(), reply.readout().end(),
                        previous_->readout().begin(), previous_->readout().end(),
                        [](const ReadoutAssignment& a, const ReadoutAssignment& b) {
                            return a.field == b.field && a.value == b.value;
                        });
        previous_ = reply;
        return change;
    }

  private:
    std::optional<DecodedReply> previous_;
};

// One chip of a capture: its conversation and its changes.
struct Chip {
    std::string instance;
    Conversation conversation;
    SettingChanges changes;
    ReplyChanges replyChanges;
};

// Decodes datagrams one by one into the writer, and reports those that do
// not parse on standard error, in order with the output.
class Decoding {
  public:
    Decoding(DecodeWriter& writer, std::ostream& out, std::ostream& err, bool onlyChanges,
             ConversationOptions options, bool strict)
        : writer_(writer), out_(out), err_(err), flushBeforeMessages_(keepsOrderWithMessages(out)),
          options_(options), lines_(options), strict_(strict), changes_(onlyChanges) {}

    // A capture's transfer, read in its chip's conversation.
    void decode(const CaptureTransfer& transfer) {
        if (transfer.classlessWrite && !notedClassless_) [[unlikely]] {
            notedClassless_ = true;
            beforeMessage();
            noteAt(err_, transfer.place, ClasslessTransferNote);
        }
        if (transfer.padding != 0) [[unlikely]]
            note(transfer.place, paddingNoteOf(transfer));
        Chip& chip = chipOf(transfer.instance);
        DecodedTransfer decoded = chip.conversation.next(transfer.write, transfer.reply);
        // The write in the form the conversation has in effect; a refused one
        // has still taken effect on the chip, as it did on the bus, and its
        // reply is the chip's all the same.
        if (decoded.write) {
            const std::optional<std::string> refusal =
                warningRefusal(transfer.place, *transfer.write, drvCtrlFormOf(*decoded.write));
            if (refusal && !decoded.reply) {
                writer_.writeError(transfer.place, *refusal);
                return;
            }
            if (refusal) {
                decoded.write.reset();
                writer_.writeTransfer(transfer, decoded, std::nullopt,
                                      changes_
                                          ? std::optional(chip.replyChanges.since(*decoded.reply))
                                          : std::nullopt,
                                      nullptr, *refusal);
                return;
            }
        }
        std::optional<DecodedRegister> unknownForm;
        std::optional<DecodedRegister> coilCurrents;
        const std::optional<RegisterChanges> writeChanges =
            decoded.write ? readWrite(*decoded.write, chip.changes, unknownForm, coilCurrents)
                          : std::nullopt;
        std::optional<ReplyChange> replyChange;
        if (changes_ && decoded.reply)
            replyChange = chip.replyChanges.since(*decoded.reply);
        writer_.writeTransfer(transfer, decoded, unknownForm, replyChange,
                              writeChanges ? &*writeChanges : nullptr, {});
    }

    // A reply given as a word: an operand, or a line that holds one word.
    void decodeReply(const InputPlace& place, const LineReading& reading,
                     std::optional<int> frameBits) {
        const auto* datagram = std::get_if<LineDatagram>(&reading);
        if (const auto* malformed = std::get_if<MalformedLine>(&reading)) {
            refuse(place, malformed->message);
        } else if (datagram && !datagram->capture && !datagram->named) {
            const auto reply = replyOfWord(datagram->datagram.word, frameBits);
            if (const auto* why = std::get_if<std::string>(&reply))
                refuse(place, *why);
            else
                writer_.writeReply(place, DecodedReply(std::get<ReplyWord>(reply), options_.rdsel));
        } else if (datagram && datagram->named) {
            refuse(place, "a register line holds a write, not a reply");
        } else if (datagram || std::holds_alternative<ReplyLine>(reading)) {
            refuse(place, "a capture line is decoded without --reply, its reply beside its write");
        } else if (const auto* skipped = std::get_if<SkippedLines>(&reading)) {
            note(place, skipped->note);
        } else if (std::holds_alternative<SenseResistanceReading>(reading)) {
            refuse(place, "an RSENSE line holds no reply");
        }
    }

    // The lines of a file, or of standard input for "-", each a reply.
    void decodeReplyLines(std::string_view path, std::istream& in, DatagramReader& reader,
                          std::optional<int> frameBits) {
        readInputLines(
            path, in, reader,
            [this, frameBits](const InputPlace& place, const LineReading& reading) {
                decodeReply(place, reading, frameBits);
            },
            [this] {
                out_.flush();
                err_.flush();
            });
    }

    // A datagram line is a write of the conversation of the lines that name
    // no chip, so that a DRVCONF sets the form of the DRVCTRL after it.
    void decode(const InputPlace& place, const LineDatagram& line) {
        if (line.datagram.note != ReadingNote::None) {
            beforeMessage();
            noteAt(err_, place, noteOf(line));
        }
        DecodedTransfer decoded = lines_.next(line.datagram.word, std::nullopt);
        DecodedWrite& write = *decoded.write;
        // A DRVCTRL word of unknown form is noted so in the output.
        if (const std::optional<std::string> refusal =
                warningRefusal(place, line.datagram.word, drvCtrlFormOf(write))) {
            writer_.writeError(place, *refusal);
            return;
        }
        std::optional<DecodedRegister> unknownForm;
        std::optional<DecodedRegister> coilCurrents;
        const std::optional<RegisterChanges> changes =
            readWrite(write, linesChanges_, unknownForm, coilCurrents);
        writer_.writeWrite(place, write, unknownForm, changes ? &*changes : nullptr);
    }

    // A DRVCTRL write of unknown form in its step/direction reading, into
    // `unknownForm`; with --changes the write reduced to what changed. The
    // coil currents are compared as DRVCTRL's settings, against the chip's
    // last DRVCTRL whichever its form, as CHOPCONF's settings are whichever
    // its chopper mode: the first write of a form shows them all.
    std::optional<RegisterChanges> readWrite(DecodedWrite& write, SettingChanges& chipChanges,
                                             std::optional<DecodedRegister>& unknownForm,
                                             std::optional<DecodedRegister>& coilCurrents) {
        if (const auto* unknown = std::get_if<DrvCtrlOfUnknownForm>(&write))
            unknownForm.emplace(RegisterId::DrvCtrl, unknown->word);
        if (!changes_)
            return std::nullopt;
        auto* coil = std::get_if<CoilCurrentDatagram>(&write);
        if (coil) {
            coilCurrents.emplace(RegisterId::DrvCtrl, coil->word);
            coilCurrents->assignments = coil->assignments;
        }
        DecodedRegister* datagram = coil          ? &*coilCurrents
                                    : unknownForm ? &*unknownForm
                                                  : std::get_if<DecodedRegister>(&write);
        if (!datagram)
            return std::nullopt;
        std::optional<RegisterChanges> changes(chipChanges.reduce(*datagram));
        if (coil)
            coil->assignments = coilCurrents->assignments;
        return changes;
    }

    // A dangerous word is named before its settings; with --strict it is
    // refused in its place, as a datagram that does not parse is, and the
    // refusal for the output is returned.
    std::optional<std::string> warningRefusal(const InputPlace& place, std::uint32_t word,
                                              std::optional<DrvCtrlForm> form) {
        std::vector<WordWarning> warnings = wordWarnings(word, form);
        if (!strict_)
            std::erase_if(warnings, shownInOutput);
        if (warnings.empty()) [[likely]]
            return std::nullopt;
        beforeMessage();
        reportWordWarnings(err_, placeText(place), hexText(word), warnings, strict_);
        if (!strict_)
            return std::nullopt;
        allDecoded_ = false;
        return hexText(word) + ": " + warnings.front().message;
    }

    void refuse(const InputPlace& place, std::string_view message) {
        allDecoded_ = false;
        writer_.writeError(place, message);
        beforeMessage();
        reportAt(err_, place, message);
    }

    // A register file's RSENSE holds no datagram and prints nothing; a bad
    // one is refused as the window would.
    void take(const InputPlace& place, const LineReading& reading) {
        if (const auto* datagram = std::get_if<LineDatagram>(&reading))
            decode(place, *datagram);
        else if (const auto* malformed = std::get_if<MalformedLine>(&reading))
            refuse(place, malformed->message);
        else if (const auto* skipped = std::get_if<SkippedLines>(&reading))
            note(place, skipped->note);
    }

    void note(const InputPlace& place, std::string_view note) {
        beforeMessage();
        noteAt(err_, place, note);
    }

    // The lines of a file, or of standard input for "-".
    // Lines of bits and words skipped with no transfer line after them give
    // no word at all: an error at the place of the note.
    void decodeLines(std::string_view path, std::istream& in, DatagramReader& reader) {
        std::optional<InputPlace> skippedAt;
        bool transfers = false;
        readInputTransfers(
            path, in, reader,
            [&](const InputPlace& place, const PairedReading& reading) {
                if (const auto* transfer = std::get_if<CaptureTransfer>(&reading)) {
                    transfers = true;
                    decode(*transfer);
                    return;
                }
                const LineReading& line = std::get<LineReading>(reading);
                if (std::holds_alternative<SkippedLines>(line))
                    skippedAt = place;
                take(place, line);
            },
            [this] {
                out_.flush();
                err_.flush();
            });
        if (skippedAt && !transfers)
            refuse(*skippedAt, NoTransferLinesRefusal);
    }

    bool allDecoded() const { return allDecoded_; }

  private:
    void beforeMessage() {
        if (flushBeforeMessages_)
            out_.flush();
    }

    Chip& chipOf(std::string_view instance) {
        for (Chip& chip : chips_)
            if (chip.instance == instance)
                return chip;
        return chips_.emplace_back(Chip{std::string(instance), Conversation(options_), {}, {}});
    }

    // What decode prints shows TOFF 0 and TST set as settings and notes bits
    // 31..20 after them; only the bits no setting holds are shown nowhere.
    static bool shownInOutput(const WordWarning& warning) {
        return warning.kind != WordWarningKind::BitsOfNoSetting;
    }

    DecodeWriter& writer_;
    std::ostream& out_;
    std::ostream& err_;
    bool flushBeforeMessages_;
    ConversationOptions options_;
    std::vector<Chip> chips_;
    // The datagram lines that name no chip: one conversation of their own.
    Conversation lines_;
    SettingChanges linesChanges_;
    bool strict_;
    bool changes_; // --changes
    bool allDecoded_ = true;
    bool notedClassless_ = false;
};

// An option's value that is one of a few numbers.
int numberOption(const CommandLine& commandLine, std::string_view option, int least, int most,
                 std::string_view values) {
    const std::string_view text = *commandLine.value(option);
    const std::optional<int> number = parseInteger(text);
    if (!number || *number < least || *number > most)
        throw UsageError(std::string(option) + " takes " + std::string(values) + ", not " +
                         quoted(text));
    return *number;
}

std::optional<int> optionalNumber(const CommandLine& commandLine, std::string_view option,
                                  int least, int most, std::string_view values) {
    if (!commandLine.value(option))
        return std::nullopt;
    return numberOption(commandLine, option, least, most, values);
}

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

void writeWhole(std::ostream& out, std::string_view record) {
    const auto size = static_cast<std::streamsize>(record.size());
    if (out.rdbuf()->sputn(record.data(), size) != size)
        out.setstate(std::ios::badbit);
}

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
    ConversationOptions options;
    options.rdsel = optionalNumber(commandLine, "--rdsel", 0, ReadoutSelections - 1, "0 to 3");
    if (const std::optional<int> sdoff = optionalNumber(commandLine, "--sdoff", 0, 1, "0 or 1"))
        options.stepDirectionOff = *sdoff == 1;
    const std::optional<int> wordBits = wordSizeOption(commandLine);
    const auto readerOfInput = [&] { return inputReader(csv, wordBits); };
    const bool replies = commandLine.has("--reply");
    if (replies && (commandLine.value("--sdoff") || commandLine.has("--changes")))
        throw UsageError("--reply decodes replies alone; --sdoff and --changes are for captures");

    const std::unique_ptr<DecodeWriter> writer =
        commandLine.has("--json") ? jsonDecodeWriter(out) : textDecodeWriter(out);
    Decoding decoding(*writer, out, err, commandLine.has("--changes"), options,
                      commandLine.has("--strict"));
    // Each input is read on its own, so that each may start with its CSV header.
    for (std::string_view file : files) {
        DatagramReader reader = readerOfInput();
        if (replies)
            decoding.decodeReplyLines(file, in, reader, wordBits);
        else
            decoding.decodeLines(file, in, reader);
    }
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const InputPlace place{InputPlace::Kind::Argument, i + 1, {}};
        if (replies && operands[i] == StandardInputOperand) {
            DatagramReader reader = readerOfInput();
            decoding.decodeReplyLines(StandardInputOperand, in, reader, wordBits);
        } else if (replies) {
            decoding.decodeReply(place, readDatagramArgument(operands[i]), wordBits);
        } else if (operands[i] == StandardInputOperand) {
            DatagramReader reader = readerOfInput();
            decoding.decodeLines(StandardInputOperand, in, reader);
        } else {
            decoding.take(place, argumentReading(operands[i]));
        }
    }
    return decoding.allDecoded() ? ExitStatus::Success : ExitStatus::Failure;
}

} // namespace travix::cli
