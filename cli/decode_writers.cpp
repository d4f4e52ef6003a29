#include "cli/decode_writers.h"

#include "cli/form_facts.h"

#include <nlohmann/json.hpp>

#include <iomanip>
#include <ostream>

namespace travix::cli {
namespace {

class TextDecodeWriter : public DecodeWriter {
  public:
    explicit TextDecodeWriter(std::ostream& out) : out_(out) {}

    void write(const NoRegister& datagram) override {
        startBlock();
        out_ << hexText(datagram.word) << ": selects no register\n";
    }

    void write(const DecodedRegister& datagram) override {
        startBlock();
        out_ << hexText(datagram.word) << ": " << registerInfo(datagram.id).name << '\n';
        for (const Assignment& assignment : datagram.assignments)
            writeRow(assignment);
        if (datagram.maybeCoilCurrent)
            out_ << "  " << CoilCurrentNote << '\n';
    }

  private:
    static constexpr int FieldWidth = 7;
    static constexpr int ControlWidth = 27;
    static constexpr int ValueWidth = 4;

    void startBlock() {
        if (!first_)
            out_ << '\n';
        first_ = false;
    }

    void writeRow(const Assignment& assignment) {
        const Setting& setting = assignment.layout->setting;
        out_ << "  " << std::left << std::setw(FieldWidth) << setting.field << ' '
             << std::setw(ControlWidth) << setting.control << std::right << std::setw(ValueWidth)
             << assignment.value;
        if (setting.kind == SettingKind::List) {
            if (const auto caption = entryCaption(setting, assignment.value))
                out_ << "  \"" << *caption << '"';
            else
                out_ << "  (no entry)";
        }
        out_ << '\n';
    }

    std::ostream& out_;
    bool first_ = true;
};

class JsonDecodeWriter : public DecodeWriter {
  public:
    explicit JsonDecodeWriter(std::ostream& out) : out_(out) {}

    void write(const NoRegister& datagram) override {
        Json object = datagramObject(datagram.word);
        object["register"] = nullptr;
        out_ << object.dump() << '\n';
    }

    void write(const DecodedRegister& datagram) override {
        Json object = datagramObject(datagram.word);
        object["register"] = registerInfo(datagram.id).name;
        Json settings = Json::object();
        for (const Assignment& assignment : datagram.assignments)
            settings[std::string(assignment.layout->setting.field)] = settingObject(assignment);
        object["settings"] = std::move(settings);
        if (datagram.id == RegisterId::DrvCtrl) {
            object["coilCurrent"] = datagram.maybeCoilCurrent;
            if (datagram.maybeCoilCurrent)
                object["note"] = CoilCurrentNote;
        }
        out_ << object.dump() << '\n';
    }

  private:
    using Json = nlohmann::ordered_json;

    static Json datagramObject(std::uint32_t word) {
        return Json{{"datagram", hexText(word)}, {"word", word}};
    }

    static Json settingObject(const Assignment& assignment) {
        const Setting& setting = assignment.layout->setting;
        Json object{{"control", setting.control}, {"value", assignment.value}};
        if (setting.kind == SettingKind::List) {
            const auto caption = entryCaption(setting, assignment.value);
            object["caption"] = caption ? Json(*caption) : Json(nullptr);
        }
        return object;
    }

    std::ostream& out_;
};

} // namespace

std::unique_ptr<DecodeWriter> textDecodeWriter(std::ostream& out) {
    return std::make_unique<TextDecodeWriter>(out);
}

std::unique_ptr<DecodeWriter> jsonDecodeWriter(std::ostream& out) {
    return std::make_unique<JsonDecodeWriter>(out);
}

} // namespace travix::cli
