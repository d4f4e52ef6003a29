/*
 * Writes each decoded datagram as one compact JSON line, built from datagramObject and
 * settingObject. ordered_json keeps keys in insertion order, so "datagram" and "word" come first
 * and the settings follow the datagram's assignment order.
 */
#include "cli/json_decode_writer.h"

#include "cli/form_facts.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace travix::cli {
namespace {

using Json = nlohmann::ordered_json;

Json datagramObject(std::uint32_t word) {
    return Json{{"datagram", hexText(word)}, {"word", word}};
}

Json settingObject(const Assignment& assignment) {
    const Setting& setting = assignment.layout->setting;
    Json object{{"control", setting.control}, {"value", assignment.value}};
    if (setting.kind == SettingKind::List) {
        const auto caption = entryCaption(setting, assignment.value);
        object["caption"] = caption ? Json(*caption) : Json(nullptr);
    }
    return object;
}

} // namespace

void JsonDecodeWriter::write(const NoRegister& datagram) {
    Json object = datagramObject(datagram.word);
    object["register"] = nullptr;
    out_ << object.dump() << '\n';
}

void JsonDecodeWriter::write(const DecodedRegister& datagram) {
    Json object = datagramObject(datagram.word);
    object["register"] = registerInfo(datagram.id).name;
    Json settings = Json::object();
    for (const Assignment& assignment : datagram.assignments)
        settings[std::string(assignment.layout->setting.field)] = settingObject(assignment);
    object["settings"] = std::move(settings);
    // Only DRVCTRL carries coilCurrent, true or false, and the note appears only when it is true.
    if (datagram.id == RegisterId::DrvCtrl) {
        object["coilCurrent"] = datagram.maybeCoilCurrent;
        if (datagram.maybeCoilCurrent)
            object["note"] = CoilCurrentNote;
    }
    out_ << object.dump() << '\n';
}

} // namespace travix::cli
