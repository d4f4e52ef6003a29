#include "cli/decode.h"

#include "cli/form_facts.h"
#include "model/setting_codes.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <vector>

namespace travix::cli {
namespace {

// The bits of a datagram beyond those the chip reads.
constexpr std::uint32_t IgnoredBits = ~((std::uint32_t{1} << DatagramBits) - 1);

// The sets a reply's eight flags can raise.
constexpr std::size_t FlagSets = 256;

std::string ignoredBitsNote() {
    return "Bits 31.." + std::to_string(DatagramBits) + " are set; the chip ignores them.";
}

// One text per code of every setting, each made the first time it is
// printed and copied after that: a stream prints a few hundred texts a
// million times, a one-shot run a handful once, and making all of them
// before the first datagram would cost that run more than its own work. The
// texts are found by value (the values of a field's codes are a run of
// integers under every code rule), which spares the code's computation.
// A text for each coil-current setting and value, made the first time it is
// asked for and copied after that: a quarter of a capture's writes may be in
// that form.
class PerCoilCurrentValue {
  public:
    template <typename Make> const std::string& at(const Assignment& assignment, Make&& make) {
        const std::span<const FieldLayout> layout = coilCurrentLayout();
        const auto position = static_cast<std::size_t>(assignment.layout - layout.data());
        texts_.resize(layout.size());
        const auto value = static_cast<std::size_t>(assignment.value);
        std::vector<std::string>& texts = texts_[position];
        if (texts.size() <= value)
            texts.resize(value + 1);
        if (texts[value].empty())
            texts[value] = make(assignment);
        return texts[value];
    }

  private:
    std::vector<std::vector<std::string>> texts_; // by position, then value
};

class PerSettingCode {
  public:
    using Make = std::function<std::string(const FieldLayout&, std::uint32_t code)>;

    explicit PerSettingCode(Make make) : make_(std::move(make)) {}

    const std::string& at(RegisterId id, const Assignment& assignment) {
        const std::size_t position = positionOf(id, *assignment.layout);
        std::vector<Texts>& texts = texts_[static_cast<std::size_t>(id)];
        if (texts.empty())
            texts.resize(registerLayout(id).size());
        Texts& setting = texts[position];
        if (setting.byValue.empty())
            setting = textsOf(registerLayout(id)[position]);
        std::string& text =
            setting.byValue[static_cast<std::size_t>(assignment.value - setting.least)];
        // Every text ends in a line end or a closing brace, so an empty one
        // is one not made yet.
        if (text.empty())
            text = make_(*assignment.layout, settingCode(*assignment.layout, assignment.value));
        return text;
    }

  private:
    // A setting's texts, by value from its least.
    struct Texts {
        int least = 0;
        std::vector<std::string> byValue;
    };

    static Texts textsOf(const FieldLayout& layout) {
        const std::uint32_t codes = std::uint32_t{1} << settingCodeWidth(layout);
        int least = settingValueOfCode(layout, 0);
        for (std::uint32_t code = 1; code < codes; ++code)
            least = std::min(least, settingValueOfCode(layout, code));
        return {least, std::vector<std::string>(codes)};
    }

    // The setting's position in its register's layout.
    static std::size_t positionOf(RegisterId id, const FieldLayout& setting) {
        const std::span<const FieldLayout> layout = registerLayout(id);
        const auto position = static_cast<std::size_t>(&setting - layout.data());
        if (position < layout.size())
            return position;
        return static_cast<std::size_t>(std::find_if(layout.begin(), layout.end(),
                                                     [&](const FieldLayout& l) {
                                                         return l.setting.control ==
                                                                setting.setting.control;
                                                     }) -
                                        layout.begin());
    }

    Make make_;
    std::array<std::vector<Texts>, AllRegisters.size()> texts_;
};

std::string padded(std::string_view text, std::size_t width) {
    std::string padded(text);
    if (padded.size() < width)
        padded.resize(width, ' ');
    return padded;
}

// The text and spaces after it up to `width` characters, at the end of `line`.
void appendPadded(std::string& line, std::string_view text, std::size_t width) {
    line += text;
    line.append(width - std::min(width, text.size()), ' ');
}

std::string rightAligned(const std::string& text, std::size_t width) {
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

class TextDecodeWriter : public DecodeWriter {
  public:
    explicit TextDecodeWriter(OutputBuffer& out)
        : out_(out),
          rows_([](const FieldLayout& layout, std::uint32_t code) { return row(layout, code); }) {}

    void write(const InputPlace&, const DecodeResult& result) override {
        if (const auto* none = std::get_if<NoRegister>(&result)) {
            startBlock();
            out_.append(hexText(none->word));
            out_.append(": selects no register\n");
            noteIgnoredBits(none->word);
            return;
        }
        // Every register assigns settings; none are left only when decode
        // prints the changes and the datagram repeats its register's last one.
        writeRegisterRows({}, std::get<DecodedRegister>(result), true, nullptr);
    }

    void writeChanges(const InputPlace&, const RegisterChanges& changes) override {
        writeRegisterRows({}, changes.changed, true, &changes);
    }

    void writeError(const InputPlace&, std::string_view) override {}

    void writeTransfer(const CaptureTransfer& transfer, const DecodedTransfer& decoded,
                       const std::optional<DecodedRegister>& unknownForm,
                       const std::optional<ReplyChange>& replyChange,
                       const RegisterChanges* writeChanges) override {
        // Lines without samples share their instance's heading: made once.
        const bool sameHeading =
            !transfer.samples && !headingHasSamples_ && headingInstance_ == transfer.instance;
        if (!sameHeading)
            makeHeading(transfer);
        if (decoded.write) {
            writeDecodedWrite(*decoded.write, unknownForm, heading_, writeChanges);
        } else {
            startBlock();
            out_.append(heading_);
            out_.append("no datagram captured\n");
        }
        if (decoded.reply && replyChange) {
            writeReplyChange(*decoded.reply, *replyChange);
        } else if (decoded.reply) {
            out_.append("  reply ");
            out_.append(hexText(decoded.reply->word));
            writeReplyRows(*decoded.reply, ", ");
        }
    }

    void writeReply(const InputPlace&, const DecodedReply& reply) override {
        startBlock();
        out_.append(hexText(reply.word));
        writeReplyRows(reply, ": reply, ");
    }

  private:
    // "spi-1 samples 10-62: ": while the instance stays, only the samples are
    // written again.
    void makeHeading(const CaptureTransfer& transfer) {
        constexpr std::string_view Samples = " samples ";
        const bool sameLead = headingHasSamples_ && transfer.samples && !heading_.empty() &&
                              headingInstance_ == transfer.instance;
        headingHasSamples_ = transfer.samples.has_value();
        if (sameLead) {
            heading_.resize(headingInstance_.size() + Samples.size());
        } else {
            headingInstance_.assign(transfer.instance);
            heading_.assign(transfer.instance);
            if (transfer.samples)
                heading_ += Samples;
        }
        if (transfer.samples) {
            char digits[48];
            char* end = std::to_chars(digits, digits + 20, transfer.samples->first).ptr;
            *end++ = '-';
            end = std::to_chars(end, end + 20, transfer.samples->last).ptr;
            heading_.append(digits, end);
        }
        heading_ += ": ";
    }

    void startBlock() {
        if (!first_)
            out_.append("\n");
        first_ = false;
    }

    void writeDecodedWrite(const DecodedWrite& write,
                           const std::optional<DecodedRegister>& unknownForm,
                           const std::string& heading, const RegisterChanges* changes) {
        if (const auto* none = std::get_if<NoRegister>(&write)) {
            startBlock();
            out_.append(heading);
            out_.append(hexText(none->word));
            out_.append(": selects no register\n");
            noteIgnoredBits(none->word);
        } else if (const auto* datagram = std::get_if<DecodedRegister>(&write)) {
            writeRegisterRows(heading, *datagram, false, changes);
            if (datagram->id == RegisterId::DrvCtrl)
                noteLine("Step/direction form: the last DRVCONF written has SDOFF clear.");
        } else if (std::holds_alternative<DrvCtrlOfUnknownForm>(write)) {
            writeRegisterRows(heading, *unknownForm, true, changes);
            noteLine("The form is not known (no DRVCTRL reading is sure before a DRVCONF "
                     "written, or --sdoff): read as step/direction.");
        } else {
            const auto& coil = std::get<CoilCurrentDatagram>(write);
            startBlock();
            out_.append(heading);
            out_.append(hexText(coil.word));
            out_.append(": DRVCTRL coil current\n");
            for (std::size_t i = 0; i < coil.assignments.size(); ++i) {
                const Assignment& assignment = coil.assignments[i];
                if (const std::optional<int> previous =
                        changes ? changes->previous[i] : std::nullopt)
                    out_.append("  " + padded(assignment.layout->setting.field, FieldWidth) + ' ' +
                                rightAligned(std::to_string(*previous) + " -> " +
                                                 std::to_string(assignment.value),
                                             ValueWidth) +
                                '\n');
                else
                    out_.append(coilCurrentRow(assignment));
            }
            if (coil.assignments.size() == 0)
                noteLine("No setting changed.");
            noteIgnoredBits(coil.word);
        }
    }

    // "  CA       248\n".
    const std::string& coilCurrentRow(const Assignment& assignment) {
        return coilCurrentRows_.at(assignment, [](const Assignment& coil) {
            return "  " + padded(coil.layout->setting.field, FieldWidth) + ' ' +
                   rightAligned(std::to_string(coil.value), ValueWidth) + '\n';
        });
    }

    // "  TOFF    EditChopConfTOff           0 -> 5  code:5\n", cut from the rows
    // of the two values: a stream of changes has one in most rows. Both values
    // together are wider than the value's column. Kept out of the loop over the
    // rows, which every datagram runs.
    [[gnu::noinline]] void appendChangedRow(RegisterId id, const Assignment& assignment,
                                            int previous) {
        const std::string& now = rows_.at(id, assignment);
        const Setting& setting = assignment.layout->setting;
        const std::size_t head = 2 + std::max(FieldWidth, setting.field.size()) + 1 +
                                 std::max(ControlWidth, setting.control.size());
        const std::size_t tail = now.find("  code:", head);
        const auto valueOf = [head](const std::string& row) {
            const std::size_t end = row.find("  code:", head);
            const std::size_t start = row.find_first_not_of(' ', head);
            return std::string_view(row).substr(start, end - start);
        };
        out_.append(std::string_view(now).substr(0, head));
        out_.append(valueOf(rows_.at(id, Assignment{assignment.layout, previous})));
        out_.append(" -> ");
        out_.append(valueOf(now));
        out_.append(std::string_view(now).substr(tail));
    }

    // With `changes`, a changed setting's row shows its value before:
    // "TOFF 0 -> 5"; and a change of the bits no setting holds is a note.
    void writeRegisterRows(const std::string& heading, const DecodedRegister& datagram,
                           bool withCoilCurrentNote, const RegisterChanges* changes) {
        startBlock();
        out_.append(heading);
        out_.append(hexText(datagram.word));
        out_.append(": ");
        out_.append(registerInfo(datagram.id).name);
        out_.append("\n");
        for (std::size_t i = 0; i < datagram.assignments.size(); ++i) {
            const Assignment& assignment = datagram.assignments[i];
            if (const std::optional<int> previous = changes ? changes->previous[i] : std::nullopt)
                appendChangedRow(datagram.id, assignment, *previous);
            else
                out_.append(rows_.at(datagram.id, assignment));
        }
        if (changes && changes->bitsOfNoSetting)
            noteLine("Bits no setting holds: " + hexText(changes->bitsOfNoSetting->previous) +
                     " -> " + hexText(changes->bitsOfNoSetting->now));
        else if (datagram.assignments.size() == 0)
            noteLine("No setting changed.");
        if (withCoilCurrentNote && datagram.maybeCoilCurrent)
            noteLine(CoilCurrentNote);
        noteIgnoredBits(datagram.word);
    }

    // "  reply 0C3A51, RDSEL 0 \"Microstep position\"", the readout, the flags raised.
    // The RDSEL's line after "  reply 0C3A51, ", its readout and the flags raised.
    // Each text is made once: a capture has a reply per transfer.
    void writeReplyRows(const DecodedReply& reply, std::string_view lead) {
        out_.append(lead);
        out_.append(reply.rdsel ? replyTexts().rdsels[static_cast<std::size_t>(*reply.rdsel)]
                                : replyTexts().unknownRdsel);
        for (const ReadoutAssignment& value : reply.readout())
            appendReadoutRow(value);
        // The rows of the flags raised, for each of the 256 sets made the
        // first time it is printed.
        if (flagRows_.empty())
            flagRows_.resize(FlagSets);
        std::string& flagRows = flagRows_[reply.word & 0xFF];
        if (flagRows.empty()) {
            for (const ReplyFlag& flag : replyFlags())
                if (reply.raised(flag))
                    flagRows += replyTexts().flags[flag.bit];
            if (flagRows.empty())
                flagRows = "    no flag raised\n";
        }
        out_.append(flagRows);
    }

    // "    MSTEP    781  microstep position of coil A ...\n", each made the
    // first time it is printed.
    void appendReadoutRow(const ReadoutAssignment& value) {
        auto field = std::find_if(readoutRows_.begin(), readoutRows_.end(),
                                  [&](const auto& rows) { return rows.first == value.field; });
        if (field == readoutRows_.end())
            field = readoutRows_.insert(field, {value.field, {}});
        std::vector<std::string>& rows = field->second;
        const auto index = static_cast<std::size_t>(value.value);
        if (rows.size() <= index)
            rows.resize(index + 1);
        if (rows[index].empty())
            rows[index] = readoutRow(value);
        out_.append(rows[index]);
    }

    static std::string readoutRow(const ReadoutAssignment& value) {
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, value.value).ptr;
        const auto length = static_cast<std::size_t>(end - digits);
        return "    " + padded(value.field->name, FieldWidth) +
               std::string(1 + (ValueWidth > length ? ValueWidth - length : 0), ' ') +
               std::string(digits, length) + "  " + std::string(value.field->description) + '\n';
    }

    struct ReplyTexts {
        ReplyTexts() {
            for (int rdsel = 0; rdsel < ReadoutSelections; ++rdsel)
                rdsels[static_cast<std::size_t>(rdsel)] = "RDSEL " + std::to_string(rdsel) + " \"" +
                                                          std::string(readoutOf(rdsel).caption) +
                                                          "\"\n";
            for (const ReplyFlag& flag : replyFlags()) {
                flags[flag.bit] = "    " + padded(flag.name, FieldWidth) + ' ' +
                                  std::string(flag.description) + '\n';
                rose[flag.bit] =
                    std::string(flag.name) + " rose (" + std::string(flag.description) + ")";
                fell[flag.bit] =
                    std::string(flag.name) + " fell (" + std::string(flag.description) + ")";
            }
        }
        std::array<std::string, ReadoutSelections> rdsels;
        std::string unknownRdsel = "RDSEL not known: no readout\n";
        std::array<std::string, 8> flags;
        std::array<std::string, 8> rose; // "OT rose (overtemperature shutdown)"
        std::array<std::string, 8> fell;
    };

    const ReplyTexts& replyTexts() {
        if (!replyTexts_)
            replyTexts_.emplace();
        return *replyTexts_;
    }

    // "  reply 0C3A51: OT rose (overtemperature shutdown), SG fell (...)", the
    // readout when it changed; "no flag or readout changed" when nothing did.
    void writeReplyChange(const DecodedReply& reply, const ReplyChange& change) {
        out_.append("  reply ");
        out_.append(hexText(reply.word));
        out_.append(":");
        bool any = false;
        for (const ReplyFlag& flag : replyFlags()) {
            const std::uint32_t bit = std::uint32_t{1} << flag.bit;
            if ((change.rose | change.fell) & bit) {
                out_.append(any ? ", " : " ");
                out_.append(change.rose & bit ? replyTexts().rose[flag.bit]
                                              : replyTexts().fell[flag.bit]);
                any = true;
            }
        }
        if (!any && !change.readoutChanged)
            out_.append(" no flag or readout changed");
        out_.append("\n");
        if (change.readoutChanged) {
            if (!reply.rdsel)
                out_.append("    RDSEL not known: no readout\n");
            for (const ReadoutAssignment& value : reply.readout())
                appendReadoutRow(value);
        }
    }

    static constexpr std::size_t FieldWidth = 7;
    static constexpr std::size_t ControlWidth = 27;
    static constexpr std::size_t ValueWidth = 4;
    static constexpr std::size_t CodeWidth = 8;

    // "  TBL     CbChopConfTbl                 0  code:0    \"16 clocks\"\n".
    static std::string row(const FieldLayout& layout, std::uint32_t code) {
        const Setting& setting = layout.setting;
        const int value = settingValueOfCode(layout, code);
        const std::string shown = valueText(setting, value);
        // Made in one string: a one-shot run makes each of its rows once,
        // and the temporaries of padding piece by piece cost more than the row.
        std::string text;
        text.reserve(128);
        text += "  ";
        appendPadded(text, setting.field, FieldWidth);
        text += ' ';
        appendPadded(text, setting.control, ControlWidth);
        text.append(ValueWidth - std::min(ValueWidth, shown.size()), ' ');
        text += shown;
        const std::size_t codeStart = text.size() + 2;
        text += "  code:";
        char digits[12];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, code).ptr);
        if (setting.kind == SettingKind::List) {
            if (text.size() < codeStart + CodeWidth)
                text.append(codeStart + CodeWidth - text.size(), ' ');
            if (const auto caption = entryCaption(setting, value)) {
                text += "  \"";
                text += *caption;
                text += '"';
            } else {
                text += "  (no entry)";
            }
        }
        text += '\n';
        return text;
    }

    void noteLine(std::string_view note) {
        out_.append("  ");
        out_.append(note);
        out_.append("\n");
    }

    void noteIgnoredBits(std::uint32_t word) {
        if (word & IgnoredBits)
            noteLine(ignoredBitsNote());
    }

    OutputBuffer& out_;
    PerSettingCode rows_;
    // Made at the first reply: a decode of writes alone never needs them.
    std::optional<ReplyTexts> replyTexts_;
    std::string heading_; // of the transfer being written
    std::string headingInstance_;
    PerCoilCurrentValue coilCurrentRows_;
    // A readout field's rows by value, and the flags' rows by the reply's bits
    // 7..0, sized at the first reply: 256 empty strings are pages a decode of
    // writes alone would touch for nothing.
    std::vector<std::pair<const ReadoutField*, std::vector<std::string>>> readoutRows_;
    std::vector<std::string> flagRows_;
    bool headingHasSamples_ = true; // no heading made yet
    bool first_ = true;
};

// RapidJSON's writer with one addition: keys and members serialized
// beforehand (by the writer itself) go into the object being written in one
// copy each. Escaping the same names again for every datagram would cost
// more than all the rest of its object; every one of them is known before
// the first datagram.
class MemberWriter : public rapidjson::Writer<rapidjson::StringBuffer> {
  public:
    using Writer::Writer;

    // A key, serialized with its quotes. Both are kept inline, as the
    // writer's own calls are: a stream makes millions of them.
    [[gnu::always_inline]] void RawKey(std::string_view key) {
        Prefix(rapidjson::kStringType);
        std::memcpy(os_->Push(key.size()), key.data(), key.size());
    }

    // One whole "key":value member, into the object that is open.
    [[gnu::always_inline]] void RawMember(std::string_view member) {
        Level* level = level_stack_.template Top<Level>();
        RAPIDJSON_ASSERT(!level->inArray && level->valueCount % 2 == 0);
        if (level->valueCount > 0)
            os_->Put(',');
        std::memcpy(os_->Push(member.size()), member.data(), member.size());
        level->valueCount += 2;
    }
};

// A member serialized on its own: "TBL":{"control":...}.
template <typename WriteValue>
std::string serializedMember(std::string_view key, const WriteValue& writeValue) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    writeValue(writer);
    writer.EndObject();
    // Without the braces of the object that held it.
    return {buffer.GetString() + 1, buffer.GetSize() - 2};
}

template <typename Writer> void writeString(Writer& writer, std::string_view text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// A key serialized on its own: "datagram".
std::string serializedKey(std::string_view key) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writeString(writer, key);
    return {buffer.GetString(), buffer.GetSize()};
}

class JsonDecodeWriter : public DecodeWriter {
  public:
    explicit JsonDecodeWriter(OutputBuffer& out)
        : out_(out), settings_([](const FieldLayout& layout, std::uint32_t code) {
              return settingMember(layout, code);
          }),
          noRegister_(serializedMember("register", [](auto& w) { w.Null(); })) {
        for (RegisterId id : AllRegisters)
            registers_[static_cast<std::size_t>(id)] = serializedMember(
                "register", [id](auto& w) { writeString(w, registerInfo(id).name); });
        coilCurrent_[0] = serializedMember("coilCurrent", [](auto& w) { w.Bool(false); });
        coilCurrent_[1] = serializedMember("coilCurrent", [](auto& w) { w.Bool(true); });
        coilCurrentNote_ =
            serializedMember("note", [](auto& w) { writeString(w, CoilCurrentNote); });
        for (int rdsel = 0; rdsel < ReadoutSelections; ++rdsel) {
            rdsels_[static_cast<std::size_t>(rdsel)] =
                serializedMember("rdsel", [rdsel](auto& w) { w.Int(rdsel); });
            for (const ReadoutField& field : readoutOf(rdsel).fields)
                readoutKeys_[static_cast<std::size_t>(rdsel)].push_back(serializedKey(field.name));
        }
        for (const ReplyFlag& flag : replyFlags())
            flagNames_[flag.bit] = serializedKey(flag.name);
    }

    void write(const InputPlace& place, const DecodeResult& result) override {
        start(place);
        const auto* datagram = std::get_if<DecodedRegister>(&result);
        const std::uint32_t word = datagram ? datagram->word : std::get<NoRegister>(result).word;
        writer_.RawKey(keys_.datagram);
        string(hexText(word));
        writer_.RawKey(keys_.word);
        writer_.Uint(word);
        if (datagram)
            writeRegister(*datagram);
        else
            writer_.RawMember(noRegister_);
        if (word & IgnoredBits) {
            writer_.RawKey(keys_.ignoredBits);
            string(hexText(word & IgnoredBits));
        }
        finish();
    }

    void writeChanges(const InputPlace& place, const RegisterChanges& changes) override {
        start(place);
        writeWord(changes.changed.word);
        writeRegister(changes.changed, &changes);
        noteIgnoredBits(changes.changed.word);
        finish();
    }

    void writeError(const InputPlace& place, std::string_view message) override {
        start(place);
        writer_.RawKey(keys_.error);
        string(message);
        finish();
    }

    void writeTransfer(const CaptureTransfer& transfer, const DecodedTransfer& decoded,
                       const std::optional<DecodedRegister>& unknownForm,
                       const std::optional<ReplyChange>& replyChange,
                       const RegisterChanges* writeChanges) override {
        start(transfer.place);
        if (instanceMemberOf_ != transfer.instance) {
            instanceMemberOf_ = transfer.instance;
            instanceMember_ =
                serializedMember("instance", [&](auto& w) { writeString(w, transfer.instance); });
        }
        writer_.RawMember(instanceMember_);
        if (transfer.samples) {
            writer_.RawKey(keys_.samples);
            writer_.StartArray();
            writer_.Uint64(transfer.samples->first);
            writer_.Uint64(transfer.samples->last);
            writer_.EndArray();
        }
        if (decoded.write)
            writeDecodedWrite(*decoded.write, unknownForm, writeChanges);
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
    // "TBL":{"control":"CbChopConfTbl","value":0,"code":0,"caption":"16 clocks"}.
    static std::string settingMember(const FieldLayout& layout, std::uint32_t code) {
        const Setting& setting = layout.setting;
        const int value = settingValueOfCode(layout, code);
        return serializedMember(setting.field, [&](auto& writer) {
            writer.StartObject();
            writer.Key("control");
            writeString(writer, setting.control);
            writer.Key("value");
            writer.Int(value);
            writer.Key("code");
            writer.Uint(code);
            if (setting.kind == SettingKind::List) {
                writer.Key("caption");
                if (const auto caption = entryCaption(setting, value))
                    writeString(writer, *caption);
                else
                    writer.Null();
            }
            writer.EndObject();
        });
    }

    // The keys of a datagram's object, serialized once.
    struct Keys {
        std::string line = serializedKey("line");
        std::string argument = serializedKey("argument");
        std::string datagram = serializedKey("datagram");
        std::string word = serializedKey("word");
        std::string settings = serializedKey("settings");
        std::string ignoredBits = serializedKey("ignoredBits");
        std::string bitsOfNoSetting = serializedKey("bitsOfNoSetting");
        std::string error = serializedKey("error");
        std::string samples = serializedKey("samples");
        std::string reply = serializedKey("reply");
        std::string readout = serializedKey("readout");
        std::string changes = serializedKey("changes");
        std::string rose = serializedKey("rose");
        std::string fell = serializedKey("fell");
    };

    void string(std::string_view text) { writeString(writer_, text); }

    void start(const InputPlace& place) {
        buffer_.Clear();
        writer_.Reset(buffer_);
        writer_.StartObject();
        writer_.RawKey(place.kind == InputPlace::Kind::Line ? keys_.line : keys_.argument);
        writer_.Uint64(place.number);
    }

    void finish() {
        writer_.EndObject();
        buffer_.Put('\n');
        out_.append({buffer_.GetString(), buffer_.GetSize()});
    }

    void writeWord(std::uint32_t word) {
        writer_.RawKey(keys_.datagram);
        // Hexadecimal digits need no escaping.
        const std::string hex = hexText(word);
        char quoted[16];
        quoted[0] = '"';
        std::memcpy(quoted + 1, hex.data(), std::min(hex.size(), sizeof quoted - 2));
        const std::size_t size = std::min(hex.size(), sizeof quoted - 2) + 2;
        quoted[size - 1] = '"';
        writer_.RawValue(quoted, size, rapidjson::kStringType);
        writer_.RawKey(keys_.word);
        writer_.Uint(word);
    }

    void noteIgnoredBits(std::uint32_t word) {
        if (word & IgnoredBits) {
            writer_.RawKey(keys_.ignoredBits);
            string(hexText(word & IgnoredBits));
        }
    }

    // A write of a conversation: DRVCTRL says its form, the others are as a
    // datagram alone.
    void writeDecodedWrite(const DecodedWrite& write,
                           const std::optional<DecodedRegister>& unknownForm,
                           const RegisterChanges* changes) {
        if (const auto* none = std::get_if<NoRegister>(&write)) {
            writeWord(none->word);
            writer_.RawMember(noRegister_);
            noteIgnoredBits(none->word);
        } else if (const auto* datagram = std::get_if<DecodedRegister>(&write)) {
            writeWord(datagram->word);
            if (datagram->id == RegisterId::DrvCtrl) {
                writer_.RawMember(registers_[static_cast<std::size_t>(datagram->id)]);
                writer_.RawMember(forms_.stepDirection);
                writeSettings(*datagram, changes);
            } else {
                writeRegister(*datagram, changes);
            }
            noteIgnoredBits(datagram->word);
        } else if (const auto* unknown = std::get_if<DrvCtrlOfUnknownForm>(&write)) {
            writeWord(unknown->word);
            writeRegister(*unknownForm, changes);
            writer_.RawMember(forms_.unknown);
            noteIgnoredBits(unknown->word);
        } else {
            const auto& coil = std::get<CoilCurrentDatagram>(write);
            writeWord(coil.word);
            writer_.RawMember(registers_[static_cast<std::size_t>(RegisterId::DrvCtrl)]);
            writer_.RawMember(forms_.coilCurrent);
            writer_.RawKey(keys_.settings);
            writer_.StartObject();
            for (std::size_t i = 0; i < coil.assignments.size(); ++i) {
                const Assignment& assignment = coil.assignments[i];
                if (const std::optional<int> previous =
                        changes ? changes->previous[i] : std::nullopt) {
                    string(assignment.layout->setting.field);
                    writer_.StartObject();
                    writer_.Key("value");
                    writer_.Int(assignment.value);
                    writer_.Key("previous");
                    writer_.Int(*previous);
                    writer_.EndObject();
                } else {
                    writer_.RawMember(coilCurrentMember(assignment));
                }
            }
            writer_.EndObject();
            noteIgnoredBits(coil.word);
        }
    }

    void writeReplyMember(const DecodedReply& reply, const std::optional<ReplyChange>& change) {
        writer_.RawKey(keys_.reply);
        writer_.StartObject();
        writeWord(reply.word);
        writer_.RawMember(reply.rdsel ? rdsels_[static_cast<std::size_t>(*reply.rdsel)]
                                      : unknownRdsel_);
        writer_.RawMember(flagsMember(reply.word & 0xFF));
        writer_.RawKey(keys_.readout);
        writer_.StartObject();
        const std::span<const ReadoutAssignment> readout = reply.readout();
        for (std::size_t i = 0; i < readout.size(); ++i) {
            writer_.RawKey(readoutKeys_[static_cast<std::size_t>(*reply.rdsel)][i]);
            writer_.Int(readout[i].value);
        }
        writer_.EndObject();
        if (change) {
            writer_.RawKey(keys_.changes);
            writer_.StartObject();
            for (const auto& [key, mask] :
                 {std::pair{&keys_.rose, change->rose}, {&keys_.fell, change->fell}}) {
                writer_.RawKey(*key);
                writer_.StartArray();
                for (const ReplyFlag& flag : replyFlags())
                    if (mask >> flag.bit & 1)
                        writer_.RawKey(flagNames_[flag.bit]);
                writer_.EndArray();
            }
            writer_.RawKey(keys_.readout);
            writer_.Bool(change->readoutChanged);
            writer_.EndObject();
        }
        writer_.EndObject();
    }

    // "CA":{"value":248}.
    const std::string& coilCurrentMember(const Assignment& assignment) {
        return coilCurrentMembers_.at(assignment, [](const Assignment& coil) {
            return serializedMember(coil.layout->setting.field, [&](auto& w) {
                w.StartObject();
                w.Key("value");
                w.Int(coil.value);
                w.EndObject();
            });
        });
    }

    // "flags":{"SG":0,...} for a reply's bits 7..0, each made the first time
    // it is written.
    const std::string& flagsMember(std::uint32_t bits) {
        if (flagMembers_.empty())
            flagMembers_.resize(FlagSets);
        std::string& member = flagMembers_[bits];
        if (member.empty())
            member = serializedMember("flags", [bits](auto& w) {
                w.StartObject();
                for (const ReplyFlag& flag : replyFlags()) {
                    writeString(w, flag.name);
                    w.Int(static_cast<int>(bits >> flag.bit & 1));
                }
                w.EndObject();
            });
        return member;
    }

    void writeRegister(const DecodedRegister& datagram, const RegisterChanges* changes = nullptr) {
        writer_.RawMember(registers_[static_cast<std::size_t>(datagram.id)]);
        writeSettings(datagram, changes);
        writeCoilCurrent(datagram);
    }

    // "settings":{...}; with `changes`, a changed setting's "previous" and the
    // bits no setting holds when they changed.
    void writeSettings(const DecodedRegister& datagram, const RegisterChanges* changes) {
        writer_.RawKey(keys_.settings);
        writer_.StartObject();
        for (std::size_t i = 0; i < datagram.assignments.size(); ++i) {
            const Assignment& assignment = datagram.assignments[i];
            const std::string& member = settings_.at(datagram.id, assignment);
            const std::optional<int> previous = changes ? changes->previous[i] : std::nullopt;
            if (!previous) {
                writer_.RawMember(member);
                continue;
            }
            // "previous" goes between "value" and "code" of the member made once.
            const std::size_t code = member.find(",\"code\":");
            char digits[12];
            changedMember_.assign(member, 0, code);
            changedMember_ += ",\"previous\":";
            changedMember_.append(digits,
                                  std::to_chars(digits, digits + sizeof digits, *previous).ptr);
            changedMember_.append(member, code);
            writer_.RawMember(changedMember_);
        }
        writer_.EndObject();
        if (changes && changes->bitsOfNoSetting) {
            writer_.RawKey(keys_.bitsOfNoSetting);
            writer_.StartObject();
            writer_.Key("value");
            string(hexText(changes->bitsOfNoSetting->now));
            writer_.Key("previous");
            string(hexText(changes->bitsOfNoSetting->previous));
            writer_.EndObject();
        }
    }

    void writeCoilCurrent(const DecodedRegister& datagram) {
        if (datagram.id == RegisterId::DrvCtrl) {
            writer_.RawMember(coilCurrent_[datagram.maybeCoilCurrent ? 1 : 0]);
            if (datagram.maybeCoilCurrent)
                writer_.RawMember(coilCurrentNote_);
        }
    }

    OutputBuffer& out_;
    const Keys keys_;
    PerSettingCode settings_;
    std::string noRegister_;
    std::array<std::string, AllRegisters.size()> registers_;
    std::array<std::string, 2> coilCurrent_;
    std::string coilCurrentNote_;
    // The members of a capture's transfers, serialized once.
    struct Forms {
        std::string stepDirection =
            serializedMember("form", [](auto& w) { writeString(w, "step/direction"); });
        std::string coilCurrent =
            serializedMember("form", [](auto& w) { writeString(w, "coil current"); });
        std::string unknown = serializedMember("form", [](auto& w) { w.Null(); });
    };
    const Forms forms_;
    std::string instanceMemberOf_; // the instance instanceMember_ names
    std::string instanceMember_;
    std::array<std::string, ReadoutSelections> rdsels_;
    std::string unknownRdsel_ = serializedMember("rdsel", [](auto& w) { w.Null(); });
    std::vector<std::string> flagMembers_; // by bits 7..0, sized at the first reply
    // The names of each RDSEL's readout fields, in its order, and of the flags
    // by bit, serialized once.
    std::array<std::vector<std::string>, ReadoutSelections> readoutKeys_;
    std::array<std::string, 8> flagNames_;
    PerCoilCurrentValue coilCurrentMembers_;
    std::string changedMember_; // a setting's member with "previous"
    rapidjson::StringBuffer buffer_;
    MemberWriter writer_;
};

} // namespace

std::unique_ptr<DecodeWriter> textDecodeWriter(OutputBuffer& out) {
    return std::make_unique<TextDecodeWriter>(out);
}

std::unique_ptr<DecodeWriter> jsonDecodeWriter(OutputBuffer& out) {
    return std::make_unique<JsonDecodeWriter>(out);
}

} // namespace travix::cli
