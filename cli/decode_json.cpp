/*
 * Turns each decoded record into one line of JSON. start() opens an object with the line or
 * argument number, the write, reply or error members follow, and finish() closes it and hands the
 * line to the stream. A rapidjson writer keeps the commas and colons right. Texts the memo makes
 * once (setting members, readout members, flag objects) are copied into the writer's buffer as raw
 * values, so each is serialized only the first time it is asked for. The buffer and writer are
 * reset for every record, so nothing of one record carries into the next.
 */
#include "cli/decode.h"

#include "cli/decode_memo.h"
#include "cli/form_facts.h"
#include "model/coil_current.h"
#include "model/setting_codes.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cstring>
#include <ostream>

namespace travix::cli {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The length is passed along, so the text needs no terminating NUL.
void writeString(JsonWriter& writer, std::string_view text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeKey(JsonWriter& writer, std::string_view key) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

// One member serialized on its own, for an object that a writer puts
// together from members made once: "TBL":{"control":...}.
template <typename WriteValue>
std::string serializedMember(std::string_view key, const WriteValue& writeValue) {
    // A buffer of its own, so the member's text doesn't depend on any record being written.
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writeKey(writer, key);
    writeValue(writer);
    // For {"MSTEP":781}, which is 13 bytes, the text kept starts one byte in and is 11 bytes long:
    // "MSTEP":781.
    writer.EndObject();
    // Without the braces of the object that held it.
    return {buffer.GetString() + 1, buffer.GetSize() - 2};
}

// "TBL":{"control":"CbChopConfTbl","value":0,"code":0,"caption":"16 clocks"};
// for a setting of the coil-current form, which has no control of its own,
// "CA":{"value":248,"code":248}.
std::string settingMember(const FieldLayout& layout, int value) {
    const Setting& setting = layout.setting;
    return serializedMember(setting.field, [&](JsonWriter& writer) {
        writer.StartObject();
        // Coil-current settings get only value and code, and their object is closed before the
        // early return.
        if (isCoilCurrentSetting(layout)) {
            writeKey(writer, "value");
            writer.Int(value);
            writeKey(writer, "code");
            writer.Uint(settingCode(layout, value));
            writer.EndObject();
            return;
        }
        writeKey(writer, "control");
        writeString(writer, setting.control);
        writeKey(writer, "value");
        writer.Int(value);
        writeKey(writer, "code");
        writer.Uint(settingCode(layout, value));
        // Only a list setting has a caption, which is null when its value has no entry.
        if (setting.kind == SettingKind::List) {
            writeKey(writer, "caption");
            if (const auto caption = entryCaption(setting, value))
                writeString(writer, *caption);
            else
                writer.Null();
        }
        writer.EndObject();
    });
}

// "MSTEP":781.
std::string readoutMember(const ReadoutField& field, int value) {
    return serializedMember(field.name, [value](JsonWriter& writer) { writer.Int(value); });
}

// {"SG":0,"OT":1,...}, every flag of the reply's bits 7..0.
std::string flagsObject(std::uint32_t flags) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    // One member per flag, in replyFlags() order. Each is 0 or 1 from that flag's bit, so a flag
    // on bit 1 reads 1 for flags 0x02.
    for (const ReplyFlag& flag : replyFlags()) {
        writeKey(writer, flag.name);
        writer.Int(static_cast<int>(flags >> flag.bit & 1));
    }
    writer.EndObject();
    // The braces are kept, because writeReplyMember writes this text as a whole object value.
    return {buffer.GetString(), buffer.GetSize()};
}

class JsonDecodeWriter : public DecodeWriter {
  public:
    // The memo gets this file's three makers, so every text it keeps is JSON.
    explicit JsonDecodeWriter(std::ostream& out)
        : out_(out), memo_(settingMember, readoutMember, flagsObject), writer_(buffer_) {}

    void writeWrite(const InputPlace& place, const DecodedWrite& write,
                    const std::optional<DecodedRegister>& unknownForm,
                    const RegisterChanges* changes) override {
        start(place);
        writeDecodedWrite(write, unknownForm, changes);
        finish();
    }

    void writeError(const InputPlace& place, std::string_view message) override {
        start(place);
        key("error");
        string(message);
        finish();
    }

    void writeTransfer(const CaptureTransfer& transfer, const DecodedTransfer& decoded,
                       const std::optional<DecodedRegister>& unknownForm,
                       const std::optional<ReplyChange>& replyChange,
                       const RegisterChanges* writeChanges,
                       std::optional<std::string_view> refusal) override {
        start(transfer.place);
        key("instance");
        string(transfer.instance);
        if (transfer.samples) {
            key("samples");
            writer_.StartArray();
            writer_.Uint64(transfer.samples->first);
            writer_.Uint64(transfer.samples->last);
            writer_.EndArray();
        }
        // The write's members sit at the top level of the record beside instance and samples, and
        // the reply goes in its own "reply" object.
        if (decoded.write)
            writeDecodedWrite(*decoded.write, unknownForm, writeChanges);
        // A refusal is written as "error" after any write members and before the reply.
        if (refusal) {
            key("error");
            string(*refusal);
        }
        if (decoded.reply)
            writeReplyMember(*decoded.reply, replyChange);
        finish();
    }

    void writeReply(const InputPlace& place, const DecodedReply& reply) override {
        start(place);
        writeReplyMember(reply, std::nullopt);
        finish();
    }

  private:
    // A key of the object being written. Our keys are plain words, which JSON
    // writes as they are, in quotes.
    template <std::size_t Size> void key(const char (&name)[Size]) {
        // Size counts the NUL, so key("line") has Size 5 and builds the 6 bytes "line" with its
        // quotes. Passing it as a string raw value lets the writer count it as the object's next
        // name and put the colon before the following value.
        char quoted[Size + 1];
        quoted[0] = '"';
        std::memcpy(quoted + 1, name, Size - 1);
        quoted[Size] = '"';
        rawValue({quoted, Size + 1}, rapidjson::kStringType);
    }
    void string(std::string_view text) { writeString(writer_, text); }

    void start(const InputPlace& place) {
        // Reset lets the writer begin a new top-level object after it completed the last one.
        buffer_.Clear();
        writer_.Reset(buffer_);
        writer_.StartObject();
        if (place.kind == InputPlace::Kind::Line)
            key("line");
        else
            key("argument");
        writer_.Uint64(place.number);
    }

    // The object on its line, handed to the stream whole.
    void finish() {
        writer_.EndObject();
        // The newline goes straight into the buffer, outside the writer, so that each record ends
        // its own line.
        buffer_.Put('\n');
        writeWhole(out_, {buffer_.GetString(), buffer_.GetSize()});
    }

    // Text made once, as a value of the object being written: the writer
    // puts the comma or colon before it, as before any value of its own,
    // and the text goes into the buffer in one copy. (RawValue copies its
    // text a byte at a time; given the whole text, JSON output took 1.8 times
    // as long.)
    void rawValue(std::string_view json, rapidjson::Type type) {
        // A length of 0 makes the writer write only the separator and count one value of `type`.
        // append then copies the text itself.
        writer_.RawValue(json.data(), 0, type);
        append(json);
    }
    void append(std::string_view text) {
        // Push reserves the bytes at the buffer's end and returns where they start, and memcpy
        // fills them.
        std::memcpy(buffer_.Push(text.size()), text.data(), text.size());
    }

    // An object of members made once: {"TBL":{...},"CHM":{...}}.
    void startMembers() {
        // The writer sees "{" as one complete object value. The members and the closing brace are
        // bytes it never sees, so nothing may go through the writer until endMembers.
        rawValue("{", rapidjson::kObjectType);
        firstMember_ = true;
    }
    void addMember(std::string_view member) {
        // A comma goes before every member but the first.
        if (!firstMember_)
            buffer_.Put(',');
        firstMember_ = false;
        append(member);
    }
    void endMembers() { buffer_.Put('}'); }

    void writeWord(std::uint32_t word) {
        // The word is written both as hex text and as a number.
        key("datagram");
        quotedHex(word);
        key("word");
        writer_.Uint(word);
    }

    void writeNoRegister(std::uint32_t word) {
        key("register");
        writer_.Null();
        noteIgnoredBits(word);
    }

    void noteIgnoredBits(std::uint32_t word) {
        // Written only when the word sets any of IgnoredBits, and then with just those bits.
        if (word & IgnoredBits) {
            key("ignoredBits");
            quotedHex(word & IgnoredBits);
        }
    }

    // Hexadecimal digits, which JSON writes as they are, in quotes.
    void quotedHex(std::uint32_t word) {
        const std::string hex = hexText(word);
        // Room for 14 hex digits and the two quotes.
        char quoted[16];
        quoted[0] = '"';
        std::memcpy(quoted + 1, hex.data(), hex.size());
        quoted[hex.size() + 1] = '"';
        rawValue({quoted, hex.size() + 2}, rapidjson::kStringType);
    }

    void writeForm(std::optional<DrvCtrlForm> form) {
        key("form");
        if (form)
            string(drvCtrlFormName(*form));
        else
            writer_.Null();
    }

    // A write of a conversation: DRVCTRL says its form, the others are as a
    // datagram alone.
    void writeDecodedWrite(const DecodedWrite& write,
                           const std::optional<DecodedRegister>& unknownForm,
                           const RegisterChanges* changes) {
        if (const auto* none = std::get_if<NoRegister>(&write)) {
            writeWord(none->word);
            writeNoRegister(none->word);
        } else if (const auto* datagram = std::get_if<DecodedRegister>(&write)) {
            writeWord(datagram->word);
            // A DRVCTRL decoded as a register is in step/direction form. It gets "form" but no
            // "coilCurrent" note.
            if (datagram->id == RegisterId::DrvCtrl) {
                key("register");
                string(registerInfo(datagram->id).name);
                writeForm(DrvCtrlForm::StepDirection);
                writeSettings(*datagram, changes);
                noteIgnoredBits(datagram->word);
            } else {
                writeRegister(*datagram, changes);
            }
        } else if (const auto* unknown = std::get_if<DrvCtrlOfUnknownForm>(&write)) {
            writeWord(unknown->word);
            // The caller supplies unknownForm with this alternative. It is dereferenced without a
            // check and read with "form":null and both readings.
            writeRegister(*unknownForm, changes, true);
        } else {
            const auto& coil = std::get<CoilCurrentDatagram>(write);
            writeWord(coil.word);
            key("register");
            string(registerInfo(RegisterId::DrvCtrl).name);
            writeForm(DrvCtrlForm::CoilCurrent);
            key("settings");
            startMembers();
            for (std::size_t i = 0; i < coil.assignments.size(); ++i) {
                const Assignment& assignment = coil.assignments[i];
                // changes->previous is indexed like assignments. A changed setting is serialized
                // fresh, as value, previous and code, because its previous value varies.
                if (const std::optional<int> previous =
                        changes ? changes->previous[i] : std::nullopt)
                    addMember(
                        serializedMember(assignment.layout->setting.field, [&](JsonWriter& writer) {
                            writer.StartObject();
                            writeKey(writer, "value");
                            writer.Int(assignment.value);
                            writeKey(writer, "previous");
                            writer.Int(*previous);
                            writeKey(writer, "code");
                            writer.Uint(settingCode(*assignment.layout, assignment.value));
                            writer.EndObject();
                        }));
                else
                    addMember(memo_.setting(assignment));
            }
            endMembers();
            noteIgnoredBits(coil.word);
        }
    }

    // "register", "settings", on DRVCTRL "coilCurrent" and its note, and
    // "form":null when `formUnknown`, and the bits ignored.
    void writeRegister(const DecodedRegister& datagram, const RegisterChanges* changes,
                       bool formUnknown = false) {
        key("register");
        string(registerInfo(datagram.id).name);
        writeSettings(datagram, changes);
        // Only DRVCTRL carries "coilCurrent", plus the note when its word can be read as coil
        // currents.
        if (datagram.id == RegisterId::DrvCtrl) {
            key("coilCurrent");
            writer_.Bool(datagram.maybeCoilCurrent);
            if (datagram.maybeCoilCurrent) {
                key("note");
                string(CoilCurrentNote);
            }
        }
        // "form" and "readings" appear only for a DRVCTRL word of unknown form.
        if (formUnknown) {
            writeForm(std::nullopt);
            writeReadings(datagram, changes);
        }
        noteIgnoredBits(datagram.word);
    }

    // "readings":{"step/direction":{...},"coil current":{...}}, a DRVCTRL
    // word's settings in each form.
    void writeReadings(const DecodedRegister& stepDirection, const RegisterChanges* changes) {
        key("readings");
        writer_.StartObject();
        writeKey(writer_, drvCtrlFormName(DrvCtrlForm::StepDirection));
        writeSettingsObject(stepDirection, changes);
        writeKey(writer_, drvCtrlFormName(DrvCtrlForm::CoilCurrent));
        startMembers();
        // The same word is read as coil currents, with no previous values in this reading.
        for (const Assignment& assignment : CoilCurrentDatagram(stepDirection.word).assignments)
            addMember(memo_.setting(assignment));
        endMembers();
        writer_.EndObject();
    }

    // "settings":{...}; with `changes`, a changed setting's "previous" and the
    // bits no setting holds when they changed.
    void writeSettings(const DecodedRegister& datagram, const RegisterChanges* changes) {
        key("settings");
        writeSettingsObject(datagram, changes);
        // The member appears only when changes holds a change of those bits.
        if (changes && changes->bitsOfNoSetting) {
            key("bitsOfNoSetting");
            writer_.StartObject();
            key("value");
            quotedHex(changes->bitsOfNoSetting->now);
            key("previous");
            quotedHex(changes->bitsOfNoSetting->previous);
            writer_.EndObject();
        }
    }

    // {...} of the settings, a changed one with its "previous".
    void writeSettingsObject(const DecodedRegister& datagram, const RegisterChanges* changes) {
        startMembers();
        for (std::size_t i = 0; i < datagram.assignments.size(); ++i) {
            const std::string& member = memo_.setting(datagram.assignments[i]);
            // changes->previous lines up with assignments by index, as in the coil-current branch.
            const std::optional<int> previous = changes ? changes->previous[i] : std::nullopt;
            if (!previous) {
                addMember(member);
                continue;
            }
            // "previous" goes between "value" and "code" of the member made
            // once; a quote after a comma is found in no string of it.
            const std::size_t code = member.find(",\"code\":");
            // addMember writes the comma and the text up to "value". For TBL changed from 2 to 0
            // the member becomes ..."value":0,"previous":2,"code":0,... and the rest is copied
            // unchanged.
            addMember(std::string_view(member).substr(0, code));
            append(",\"previous\":");
            // 12 bytes hold any int, which is at most 11 characters, as in -2147483648.
            char digits[12];
            append({digits, std::to_chars(digits, digits + sizeof digits, *previous).ptr});
            append(std::string_view(member).substr(code));
        }
        endMembers();
    }

    void writeReplyMember(const DecodedReply& reply, const std::optional<ReplyChange>& change) {
        key("reply");
        // The reply's members go in a nested object, so its "datagram" and "word" don't collide
        // with the write's.
        writer_.StartObject();
        writeWord(reply.word);
        key("rdsel");
        if (reply.rdsel)
            writer_.Int(*reply.rdsel);
        else
            writer_.Null();
        key("flags");
        // The low byte indexes the memo's 256 flag texts.
        const std::string& flags = memo_.flags(reply.word & 0xFF);
        rawValue(flags, rapidjson::kObjectType);
        key("readout");
        startMembers();
        for (const ReadoutAssignment& value : reply.readout())
            addMember(memo_.readout(value));
        endMembers();
        // "changes" appears only when a ReplyChange is given, and writeReply never gives one.
        if (change) {
            key("changes");
            writer_.StartObject();
            key("rose");
            writeFlagNames(change->rose);
            key("fell");
            writeFlagNames(change->fell);
            key("readout");
            writer_.Bool(change->readoutChanged);
            writer_.EndObject();
        }
        writer_.EndObject();
    }

    // ["OT","SG"], the flags of the mask in bit order.
    void writeFlagNames(std::uint32_t mask) {
        // An empty array when no bit of the mask is a flag's.
        writer_.StartArray();
        for (const ReplyFlag& flag : replyFlags())
            if (mask >> flag.bit & 1)
                string(flag.name);
        writer_.EndArray();
    }

    std::ostream& out_;
    DecodeMemo memo_;
    bool firstMember_ = true; // of the object of members made once being written
    rapidjson::StringBuffer buffer_;
    // writer_ is bound to buffer_, which is declared before it and so is constructed first.
    JsonWriter writer_;
};

} // namespace

// The caller owns the writer, which keeps a reference to `out`, so `out` must outlive it.
std::unique_ptr<DecodeWriter> jsonDecodeWriter(std::ostream& out) {
    return std::make_unique<JsonDecodeWriter>(out);
}

} // namespace travix::cli
