#include "cli/decode.h"

#include "cli/decode_memo.h"
#include "cli/form_facts.h"
#include "model/coil_current.h"
#include "model/setting_codes.h"
#include "model/settings_description.h"
#include "model/text_rules.h"

#include <charconv>
#include <ostream>

namespace travix::cli {
namespace {

// The columns of a setting's row: field, control, value, code.
constexpr std::size_t FieldWidth = 7;
constexpr std::size_t ControlWidth = 27;
constexpr std::size_t ValueWidth = 4;
constexpr std::size_t CodeWidth = 8;

template <typename Number> void appendDecimal(std::string& text, Number number) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

template <typename Number> std::string decimal(Number number) {
    std::string text;
    appendDecimal(text, number);
    return text;
}

// "  TBL     CbChopConfTbl                 0  code:0    \"16 clocks\"\n"; for
// a setting of the coil-current form, which has no control and no code of
// its own, "  CA       248\n".
std::string settingRow(const FieldLayout& layout, int value) {
    const Setting& setting = layout.setting;
    std::string row = "  ";
    appendPadded(row, setting.field, FieldWidth);
    row += ' ';
    if (isCoilCurrentSetting(layout)) {
        appendRightAligned(row, decimal(value), ValueWidth);
        return row + '\n';
    }
    // A value wider than its column ("code:11") takes room from the control's,
    // so that the code column stays in place.
    const std::string text = valueText(layout, value);
    const std::size_t width = ControlWidth + ValueWidth;
    appendPadded(row, setting.control,
                 std::max(setting.control.size() + 1, width - std::min(width, text.size())));
    row += text;
    row += "  ";
    const std::string code = "code:" + decimal(settingCode(layout, value));
    if (setting.kind != SettingKind::List)
        return row + code + '\n';
    appendPadded(row, code, CodeWidth);
    if (const auto caption = entryCaption(setting, value))
        row += "  \"" + std::string(*caption) + '"';
    else
        row += "  " + std::string(NoEntryText);
    return row + '\n';
}

// "    MSTEP    781  microstep position of coil A\n".
std::string readoutRow(const ReadoutField& field, int value) {
    std::string row = "    ";
    appendPadded(row, field.name, FieldWidth);
    row += ' ';
    appendRightAligned(row, decimal(value), ValueWidth);
    return row + "  " + std::string(field.description) + '\n';
}

// "    OT      overtemperature shutdown\n" for each flag raised.
std::string flagRows(std::uint32_t flags) {
    std::string rows;
    for (const ReplyFlag& flag : replyFlags()) {
        if ((flags >> flag.bit & 1) == 0)
            continue;
        rows += "    ";
        appendPadded(rows, flag.name, FieldWidth);
        rows += ' ' + std::string(flag.description) + '\n';
    }
    return rows.empty() ? "    no flag raised\n" : rows;
}

class TextDecodeWriter : public DecodeWriter {
  public:
    explicit TextDecodeWriter(std::ostream& out)
        : out_(out), memo_(settingRow, readoutRow, flagRows) {}

    // A datagram line of unknown form as a datagram alone: its step/direction
    // reading with the note that it can be coil currents.
    void writeWrite(const InputPlace&, const DecodedWrite& write,
                    const std::optional<DecodedRegister>& unknownForm,
                    const RegisterChanges* changes) override {
        startRecord();
        if (unknownForm)
            writeRegisterRows(*unknownForm, true, changes);
        else
            writeDecodedWrite(write, unknownForm, changes);
        writeRecord();
    }

    void writeError(const InputPlace&, std::string_view) override {}

    void writeTransfer(const CaptureTransfer& transfer, const DecodedTransfer& decoded,
                       const std::optional<DecodedRegister>& unknownForm,
                       const std::optional<ReplyChange>& replyChange,
                       const RegisterChanges* writeChanges,
                       std::optional<std::string_view> refusal) override {
        startRecord();
        // "spi-1 samples 10-62: ".
        record_ += transfer.instance;
        if (transfer.samples) {
            record_ += " samples ";
            appendDecimal(record_, transfer.samples->first);
            record_ += '-';
            appendDecimal(record_, transfer.samples->last);
        }
        record_ += ": ";
        if (decoded.write)
            writeDecodedWrite(*decoded.write, unknownForm, writeChanges);
        else if (refusal)
            record_ += "write refused\n"; // why is said on standard error
        else
            record_ += "no datagram captured\n";
        if (decoded.reply && replyChange) {
            writeReplyChange(*decoded.reply, *replyChange);
        } else if (decoded.reply) {
            record_ += "  reply ";
            record_ += hexText(decoded.reply->word);
            writeReplyRows(*decoded.reply, ", ");
        }
        writeRecord();
    }

    void writeReply(const InputPlace&, const DecodedReply& reply) override {
        startRecord();
        record_ += hexText(reply.word);
        writeReplyRows(reply, ": reply, ");
        writeRecord();
    }

  private:
    void writeRecord() { writeWhole(out_, record_); }

    // Blocks are separated by a blank line.
    void startRecord() {
        record_.clear();
        if (!first_)
            record_ += '\n';
        first_ = false;
    }

    void writeNoRegister(std::uint32_t word) {
        record_ += hexText(word);
        record_ += ": selects no register\n";
        noteIgnoredBits(word);
    }

    // A write of a conversation: DRVCTRL says its form, the others are as a
    // datagram alone.
    void writeDecodedWrite(const DecodedWrite& write,
                           const std::optional<DecodedRegister>& unknownForm,
                           const RegisterChanges* changes) {
        if (const auto* none = std::get_if<NoRegister>(&write)) {
            writeNoRegister(none->word);
        } else if (const auto* datagram = std::get_if<DecodedRegister>(&write)) {
            writeRegisterRows(*datagram, false, changes);
            if (datagram->id == RegisterId::DrvCtrl)
                noteLine("Step/direction form: the last DRVCONF written has SDOFF clear.");
        } else if (std::holds_alternative<DrvCtrlOfUnknownForm>(write)) {
            writeBothReadings(*unknownForm, changes);
        } else {
            writeCoilCurrentRows(std::get<CoilCurrentDatagram>(write), changes);
        }
    }

    // Before a DRVCONF or --sdoff tells the form: each reading under its
    // label, with --changes the step/direction one's changes.
    void writeBothReadings(const DecodedRegister& stepDirection, const RegisterChanges* changes) {
        record_ += hexText(stepDirection.word);
        record_ += ": DRVCTRL, form not known (no DRVCONF or --sdoff yet): both readings\n";
        noteLine("Read as " + std::string(drvCtrlFormName(DrvCtrlForm::StepDirection)) + ":");
        writeSettingRows(stepDirection, changes);
        noteLine("Read as " + std::string(drvCtrlFormName(DrvCtrlForm::CoilCurrent)) + ":");
        for (const Assignment& assignment : CoilCurrentDatagram(stepDirection.word).assignments)
            record_ += memo_.setting(assignment);
        noteIgnoredBits(stepDirection.word);
    }

    void writeCoilCurrentRows(const CoilCurrentDatagram& coil, const RegisterChanges* changes) {
        record_ += hexText(coil.word);
        record_ += ": DRVCTRL ";
        record_ += drvCtrlFormName(DrvCtrlForm::CoilCurrent);
        record_ += '\n';
        for (std::size_t i = 0; i < coil.assignments.size(); ++i) {
            const Assignment& assignment = coil.assignments[i];
            const std::optional<int> previous = changes ? changes->previous[i] : std::nullopt;
            if (!previous) {
                record_ += memo_.setting(assignment);
                continue;
            }
            // "  CA     120 -> 248": both values together in the value's column.
            record_ += "  ";
            appendPadded(record_, assignment.layout->setting.field, FieldWidth);
            record_ += ' ';
            appendRightAligned(record_, decimal(*previous) + " -> " + decimal(assignment.value),
                               ValueWidth);
            record_ += '\n';
        }
        if (coil.assignments.size() == 0)
            noteLine("No setting changed.");
        noteIgnoredBits(coil.word);
    }

    // "  TOFF    EditChopConfTOff           0 -> 5  code:5\n", cut from the rows
    // of the two values: a stream of changes has one in most rows. Both values
    // together are wider than the value's column.
    void appendChangedRow(const Assignment& assignment, int previous) {
        const std::string& now = memo_.setting(assignment);
        const Setting& setting = assignment.layout->setting;
        const std::size_t head = 2 + std::max(FieldWidth, setting.field.size()) + 1 +
                                 std::max(ControlWidth, setting.control.size());
        // A value holds no space, and one wider than its column starts before
        // the head.
        const auto valueStart = [head](const std::string& row) {
            return row.rfind(' ', row.find("  code:", head) - 1) + 1;
        };
        const auto valueOf = [&](const std::string& row) {
            const std::size_t end = row.find("  code:", head);
            const std::size_t start = valueStart(row);
            return std::string_view(row).substr(start, end - start);
        };
        record_.append(now, 0, std::min(head, valueStart(now)));
        record_ += valueOf(memo_.setting(Assignment{assignment.layout, previous}));
        record_ += " -> ";
        record_ += valueOf(now);
        record_.append(now, now.find("  code:", head));
    }

    // With `changes`, a changed setting's row shows its value before:
    // "TOFF 0 -> 5"; and a change of the bits no setting holds is a note.
    void writeRegisterRows(const DecodedRegister& datagram, bool withCoilCurrentNote,
                           const RegisterChanges* changes) {
        record_ += hexText(datagram.word);
        record_ += ": ";
        record_ += registerInfo(datagram.id).name;
        record_ += '\n';
        writeSettingRows(datagram, changes);
        if (withCoilCurrentNote && datagram.maybeCoilCurrent)
            noteLine(CoilCurrentNote);
        noteIgnoredBits(datagram.word);
    }

    // The rows of the settings, with `changes` as for writeRegisterRows.
    void writeSettingRows(const DecodedRegister& datagram, const RegisterChanges* changes) {
        for (std::size_t i = 0; i < datagram.assignments.size(); ++i) {
            const Assignment& assignment = datagram.assignments[i];
            if (const std::optional<int> previous = changes ? changes->previous[i] : std::nullopt)
                appendChangedRow(assignment, *previous);
            else
                record_ += memo_.setting(assignment);
        }
        if (changes && changes->bitsOfNoSetting)
            noteLine("Bits no setting holds: " + hexText(changes->bitsOfNoSetting->previous) +
                     " -> " + hexText(changes->bitsOfNoSetting->now));
        else if (datagram.assignments.size() == 0)
            noteLine("No setting changed.");
    }

    // After `lead` ("  reply 0C3A51, "): the RDSEL's line, its readout and the
    // flags raised.
    void writeReplyRows(const DecodedReply& reply, std::string_view lead) {
        record_ += lead;
        if (reply.rdsel) {
            record_ += "RDSEL ";
            appendDecimal(record_, *reply.rdsel);
            record_ += " \"";
            record_ += readoutOf(*reply.rdsel).caption;
            record_ += "\"\n";
        } else
            record_ += "RDSEL not known: no readout\n";
        for (const ReadoutAssignment& value : reply.readout())
            record_ += memo_.readout(value);
        record_ += memo_.flags(reply.word & 0xFF);
    }

    // "  reply 0C3A51: OT rose (overtemperature shutdown), SG fell (...)", the
    // readout when it changed; "no flag or readout changed" when nothing did.
    void writeReplyChange(const DecodedReply& reply, const ReplyChange& change) {
        record_ += "  reply ";
        record_ += hexText(reply.word);
        record_ += ':';
        bool any = false;
        for (const ReplyFlag& flag : replyFlags()) {
            const std::uint32_t bit = std::uint32_t{1} << flag.bit;
            if (((change.rose | change.fell) & bit) == 0)
                continue;
            record_ += any ? ", " : " ";
            record_ += flag.name;
            record_ += change.rose & bit ? " rose (" : " fell (";
            record_ += flag.description;
            record_ += ')';
            any = true;
        }
        if (!any && !change.readoutChanged)
            record_ += " no flag or readout changed";
        record_ += '\n';
        if (change.readoutChanged) {
            if (!reply.rdsel)
                record_ += "    RDSEL not known: no readout\n";
            for (const ReadoutAssignment& value : reply.readout())
                record_ += memo_.readout(value);
        }
    }

    void noteLine(std::string_view note) {
        record_ += "  ";
        record_ += note;
        record_ += '\n';
    }

    void noteIgnoredBits(std::uint32_t word) {
        if (word & IgnoredBits)
            noteLine("Bits 31.." + decimal(DatagramBits) + " are set; the chip ignores them.");
    }

    std::ostream& out_;
    DecodeMemo memo_;
    std::string record_; // the block being written, handed to the stream whole
    bool first_ = true;
};

} // namespace

std::unique_ptr<DecodeWriter> textDecodeWriter(std::ostream& out) {
    return std::make_unique<TextDecodeWriter>(out);
}

} // namespace travix::cli
