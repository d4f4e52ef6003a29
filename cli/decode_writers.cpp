#include "cli/decode_writers.h"

#include "cli/form_facts.h"
#include "cli/setting_values.h"
#include "model/setting_codes.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace travix::cli {
namespace {

// The bits of a datagram beyond those the chip reads.
constexpr std::uint32_t IgnoredBits = ~((std::uint32_t{1} << DatagramBits) - 1);

std::string ignoredBitsNote() {
    return "Bits 31.." + std::to_string(DatagramBits) + " are set; the chip ignores them.";
}

// One text per code of every setting, made once: every row a setting can
// print is known before the first datagram, so printing one is a copy. The
// texts are found by value (the values of a field's codes are a run of
// integers under every code rule), which spares the code's computation.
class PerSettingCode {
  public:
    using Make = std::function<std::string(const FieldLayout&, std::uint32_t code)>;

    explicit PerSettingCode(const Make& make) {
        for (RegisterId id : AllRegisters) {
            for (const FieldLayout& layout : registerLayout(id)) {
                const std::uint32_t codes = std::uint32_t{1} << settingCodeWidth(layout);
                int least = settingValueOfCode(layout, 0);
                for (std::uint32_t code = 1; code < codes; ++code)
                    least = std::min(least, settingValueOfCode(layout, code));
                const std::size_t first = texts_.size();
                texts_.resize(first + codes);
                for (std::uint32_t code = 0; code < codes; ++code)
                    texts_[first + static_cast<std::size_t>(settingValueOfCode(layout, code) -
                                                            least)] = make(layout, code);
                starts_[index(id)].push_back({first, least});
            }
        }
    }

    const std::string& at(RegisterId id, const Assignment& assignment) const {
        const Start& start = starts_[index(id)][position(id, *assignment.layout)];
        return texts_[start.first + static_cast<std::size_t>(assignment.value - start.least)];
    }

  private:
    struct Start {
        std::size_t first; // the text of the least value
        int least;
    };

    static std::size_t index(RegisterId id) { return static_cast<std::size_t>(id); }

    // The setting's position in its register's layout.
    static std::size_t position(RegisterId id, const FieldLayout& setting) {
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

    std::vector<std::string> texts_;
    std::array<std::vector<Start>, AllRegisters.size()> starts_;
};

std::string padded(std::string_view text, std::size_t width) {
    std::string padded(text);
    if (padded.size() < width)
        padded.resize(width, ' ');
    return padded;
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
        if (!first_)
            out_.append("\n");
        first_ = false;
        if (const auto* none = std::get_if<NoRegister>(&result)) {
            out_.append(hexText(none->word));
            out_.append(": selects no register\n");
            noteIgnoredBits(none->word);
            return;
        }
        const auto& datagram = std::get<DecodedRegister>(result);
        heading(datagram);
        for (const Assignment& assignment : datagram.assignments)
            out_.append(rows_.at(datagram.id, assignment));
        notes(datagram);
    }

    void writeChanges(const InputPlace&, const RegisterChanges& changes) override {
        if (!first_)
            out_.append("\n");
        first_ = false;
        const DecodedRegister& datagram = changes.changed;
        heading(datagram);
        for (std::size_t i = 0; i < datagram.assignments.size(); ++i) {
            const Assignment& assignment = datagram.assignments[i];
            if (const std::optional<int> previous = changes.previous[i])
                out_.append(row(*assignment.layout,
                                settingCode(*assignment.layout, assignment.value), previous));
            else
                out_.append(rows_.at(datagram.id, assignment));
        }
        if (changes.bitsOfNoSetting)
            noteLine("Bits no setting holds: " + hexText(changes.bitsOfNoSetting->previous) +
                     " -> " + hexText(changes.bitsOfNoSetting->now));
        else if (datagram.assignments.size() == 0)
            noteLine("No setting changed.");
        notes(datagram);
    }

    void writeError(const InputPlace&, std::string_view) override {}

  private:
    static constexpr std::size_t FieldWidth = 7;
    static constexpr std::size_t ControlWidth = 27;
    static constexpr std::size_t ValueWidth = 4;
    static constexpr std::size_t CodeWidth = 8;

    void heading(const DecodedRegister& datagram) {
        out_.append(hexText(datagram.word));
        out_.append(": ");
        out_.append(registerInfo(datagram.id).name);
        out_.append("\n");
    }

    void notes(const DecodedRegister& datagram) {
        if (datagram.maybeCoilCurrent)
            noteLine(CoilCurrentNote);
        noteIgnoredBits(datagram.word);
    }

    // "  TBL     CbChopConfTbl                 0  code:0    \"16 clocks\"\n";
    // with the value before a change, "  TOFF  EditChopConfTOff  0 -> 5  code:5".
    static std::string row(const FieldLayout& layout, std::uint32_t code,
                           std::optional<int> previous = std::nullopt) {
        const Setting& setting = layout.setting;
        const int value = settingValueOfCode(layout, code);
        std::string shown = valueText(setting, value);
        if (previous)
            shown = valueText(setting, *previous) + " -> " + shown;
        std::string text = "  " + padded(setting.field, FieldWidth) + ' ' +
                           padded(setting.control, ControlWidth) + rightAligned(shown, ValueWidth) +
                           "  code:" + std::to_string(code);
        if (setting.kind == SettingKind::List) {
            text = padded(text, text.find("code:") + CodeWidth);
            if (const auto caption = entryCaption(setting, value))
                text += "  \"" + std::string(*caption) + '"';
            else
                text += "  (no entry)";
        }
        return text + '\n';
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

    // A key, serialized with its quotes.
    void RawKey(std::string_view key) {
        Prefix(rapidjson::kStringType);
        std::memcpy(os_->Push(key.size()), key.data(), key.size());
    }

    // One whole "key":value member, into the object that is open.
    void RawMember(std::string_view member) {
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
        const DecodedRegister& datagram = changes.changed;
        start(place);
        writer_.RawKey(keys_.datagram);
        string(hexText(datagram.word));
        writer_.RawKey(keys_.word);
        writer_.Uint(datagram.word);
        writer_.RawMember(registers_[static_cast<std::size_t>(datagram.id)]);
        writer_.RawKey(keys_.settings);
        writer_.StartObject();
        for (std::size_t i = 0; i < datagram.assignments.size(); ++i) {
            const Assignment& assignment = datagram.assignments[i];
            if (const std::optional<int> previous = changes.previous[i])
                writer_.RawMember(settingMember(*assignment.layout,
                                                settingCode(*assignment.layout, assignment.value),
                                                previous));
            else
                writer_.RawMember(settings_.at(datagram.id, assignment));
        }
        writer_.EndObject();
        if (changes.bitsOfNoSetting) {
            writer_.RawKey(keys_.bitsOfNoSetting);
            writer_.StartObject();
            writer_.Key("value");
            string(hexText(changes.bitsOfNoSetting->now));
            writer_.Key("previous");
            string(hexText(changes.bitsOfNoSetting->previous));
            writer_.EndObject();
        }
        writeCoilCurrent(datagram);
        if (datagram.word & IgnoredBits) {
            writer_.RawKey(keys_.ignoredBits);
            string(hexText(datagram.word & IgnoredBits));
        }
        finish();
    }

    void writeError(const InputPlace& place, std::string_view message) override {
        start(place);
        writer_.RawKey(keys_.error);
        string(message);
        finish();
    }

  private:
    // "TBL":{"control":"CbChopConfTbl","value":0,"code":0,"caption":"16 clocks"},
    // with "previous" after "value" for a change.
    static std::string settingMember(const FieldLayout& layout, std::uint32_t code,
                                     std::optional<int> previous = std::nullopt) {
        const Setting& setting = layout.setting;
        const int value = settingValueOfCode(layout, code);
        return serializedMember(setting.field, [&](auto& writer) {
            writer.StartObject();
            writer.Key("control");
            writeString(writer, setting.control);
            writer.Key("value");
            writer.Int(value);
            if (previous) {
                writer.Key("previous");
                writer.Int(*previous);
            }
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

    void writeRegister(const DecodedRegister& datagram) {
        writer_.RawMember(registers_[static_cast<std::size_t>(datagram.id)]);
        writer_.RawKey(keys_.settings);
        writer_.StartObject();
        for (const Assignment& assignment : datagram.assignments)
            writer_.RawMember(settings_.at(datagram.id, assignment));
        writer_.EndObject();
        writeCoilCurrent(datagram);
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
