#include "model/c_header.h"
#include "model/datagram_decoding.h"
#include "model/motor_current.h"
#include "model/page_word.h"
#include "model/register_file.h"
#include "model/register_file_reader.h"
#include "model/register_words.h"
#include "model/sense_resistance.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The page's whole view of the model: plain values and objects, no rule of
// its own. Registers are numbered in RegisterId order, settings in their
// page's order; a page's values are the array of its settings' values.
namespace {

using emscripten::val;
using travix::RegisterId;

RegisterId registerAt(int index) {
    return travix::AllRegisters.at(static_cast<std::size_t>(index));
}

const char* kindName(travix::SettingKind kind) {
    switch (kind) {
    case travix::SettingKind::List:
        return "list";
    case travix::SettingKind::Check:
        return "check";
    case travix::SettingKind::Spin:
        return "spin";
    }
    return "";
}

// [{name, settings: [{control, field, kind, minimum, maximum}]}], in order.
val registers() {
    val all = val::array();
    for (const RegisterId id : travix::AllRegisters) {
        val settings = val::array();
        for (const travix::FieldLayout& layout : travix::registerLayout(id)) {
            val setting = val::object();
            setting.set("control", std::string(layout.setting.control));
            setting.set("field", std::string(layout.setting.field));
            setting.set("kind", std::string(kindName(layout.setting.kind)));
            setting.set("minimum", layout.setting.minimum);
            setting.set("maximum", layout.setting.maximum);
            settings.call<void>("push", setting);
        }
        val entry = val::object();
        entry.set("name", std::string(travix::registerInfo(id).name));
        entry.set("settings", settings);
        all.call<void>("push", entry);
    }
    return all;
}

std::uint32_t composeWord(int index, const val& values) {
    const std::vector<int> settings = emscripten::vecFromJSArray<int>(values);
    return travix::composeWord(registerAt(index), settings);
}

std::string hexText(std::uint32_t word) {
    return travix::hexText(word);
}

std::string binaryText(std::uint32_t word) {
    return travix::IntToBinStr(word, travix::DatagramBits);
}

// Whether each setting of the page reaches its word, and so is enabled, with
// the page's values as they stand (the chopper mode CHM selects).
val enabledSettings(int index, const val& values) {
    const RegisterId id = registerAt(index);
    const std::vector<int> settings = emscripten::vecFromJSArray<int>(values);
    const auto layout = travix::registerLayout(id);
    travix::ChopperMode mode = travix::ChopperMode::Any;
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (&layout[i] == &travix::chopperModeLayout())
            mode = travix::selectedChopperMode(settings.at(i));
    val enabled = val::array();
    for (const travix::FieldLayout& setting : layout)
        enabled.call<void>("push", travix::reachesWord(setting, mode));
    return enabled;
}

// {register, assignments: [[setting, value], ...], coilCurrentNote}: the
// values as the page's controls take them, in the order the page applies
// them; the note only where the word may be the coil-current form.
val loadedRegister(const travix::DecodedRegister& decoded) {
    const auto layout = travix::registerLayout(decoded.id);
    val assignments = val::array();
    for (const travix::Assignment& assignment : decoded.assignments) {
        val pair = val::array();
        pair.call<void>("push", static_cast<int>(assignment.layout - layout.data()));
        pair.call<void>("push", travix::pageValue(assignment.layout->setting, assignment.value));
        assignments.call<void>("push", pair);
    }
    val loaded = val::object();
    loaded.set("register", static_cast<int>(decoded.id));
    loaded.set("word", decoded.word);
    loaded.set("assignments", assignments);
    loaded.set("coilCurrentNote",
               decoded.maybeCoilCurrent ? std::string(travix::CoilCurrentNote) : std::string());
    return loaded;
}

// {kind: "parseFailure" | "noRegister" | "register", ...loadedRegister}.
val decodeDatagram(const std::string& text) {
    const travix::DecodeResult result = travix::decodeDatagram(text);
    if (std::holds_alternative<travix::ParseFailure>(result)) {
        val failure = val::object();
        failure.set("kind", std::string("parseFailure"));
        return failure;
    }
    if (std::holds_alternative<travix::NoRegister>(result)) {
        val none = val::object();
        none.set("kind", std::string("noRegister"));
        return none;
    }
    val loaded = loadedRegister(std::get<travix::DecodedRegister>(result));
    loaded.set("kind", std::string("register"));
    return loaded;
}

// The RMS and peak texts for RSense's text, CS and the VSENSE entry's index.
val currentTexts(const std::string& senseResistance, int currentScale, int senseRange) {
    const std::optional<double> ohms = travix::parseSenseResistance(senseResistance);
    const travix::CurrentTexts texts =
        ohms ? travix::currentTexts(*ohms, static_cast<std::uint32_t>(currentScale),
                                    travix::senseVoltageOf(senseRange))
             : travix::CurrentTexts{};
    val result = val::object();
    result.set("rms", texts.rms);
    result.set("peak", texts.peak);
    return result;
}

// The captions of the form's lists, {control: [entry, ...]}, as the model's
// writers ask for them.
travix::EntryCaptions captionsOf(const val& entries) {
    return [entries](const travix::Setting& setting, int index) -> std::optional<std::string> {
        const val list = entries[std::string(setting.control)];
        if (list.isUndefined() || index < 0 || index >= list["length"].as<int>())
            return std::nullopt;
        return list[index].as<std::string>();
    };
}

std::array<travix::RegisterWord, 5> wordsOf(const val& words) {
    const std::vector<std::uint32_t> given = emscripten::vecFromJSArray<std::uint32_t>(words);
    std::array<travix::RegisterWord, 5> all{};
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = given.at(i);
    return all;
}

// The five words, and RSense's text when it reads as a number, as a register
// file: with the settings in comments when entries are given.
std::string registerFileText(const val& words, const std::string& senseResistance,
                             const val& entries) {
    travix::RegisterFile file;
    const auto all = wordsOf(words);
    for (std::size_t i = 0; i < all.size(); ++i)
        file.words[i] = all[i];
    file.senseResistance = travix::parseSenseResistance(senseResistance);
    if (entries.isNull() || entries.isUndefined())
        return travix::registerFileText(file);
    const travix::EntryCaptions captions = captionsOf(entries);
    return travix::registerFileText(file, &captions);
}

std::string cHeaderText(const val& words, const val& entries) {
    return travix::cHeaderText(wordsOf(words), captionsOf(entries));
}

// A register file's bytes, checked whole before anything loads:
// {refusal} or {registers: [loadedRegister...], senseResistance, rangeRefusal,
// pageNotes: [...]}, the notes for words a page cannot show as they are.
val openRegisterFile(const std::string& name, const val& bytes) {
    const std::vector<std::uint8_t> data =
        emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
    const std::string text(data.begin(), data.end());
    const travix::RegisterFileRead read = travix::readRegisterFileText(name, text);
    val result = val::object();
    if (const auto* refused = std::get_if<travix::RegisterFileRefusal>(&read)) {
        result.set("refusal", refused->message);
        return result;
    }
    const auto& file = std::get<travix::RegisterFile>(read);
    val registers = val::array();
    val notes = val::array();
    for (const RegisterId id : travix::AllRegisters) {
        if (!file.word(id))
            continue;
        const auto decoded = std::get<travix::DecodedRegister>(travix::decodeWord(*file.word(id)));
        if (const std::optional<std::string> note = travix::pageWordNote(decoded))
            notes.call<void>("push", *note);
        registers.call<void>("push", loadedRegister(decoded));
    }
    result.set("registers", registers);
    result.set("pageNotes", notes);
    if (file.senseResistance) {
        result.set("senseResistance", travix::senseResistanceText(*file.senseResistance));
        if (const auto outside = travix::senseResistanceOutsideRange(*file.senseResistance))
            result.set("rangeRefusal", name + ": " + *outside);
    }
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(travix) {
    emscripten::function("registers", &registers);
    emscripten::function("composeWord", &composeWord);
    emscripten::function("hexText", &hexText);
    emscripten::function("binaryText", &binaryText);
    emscripten::function("enabledSettings", &enabledSettings);
    emscripten::function("decodeDatagram", &decodeDatagram);
    emscripten::function("currentTexts", &currentTexts);
    emscripten::function("registerFileText", &registerFileText);
    emscripten::function("cHeaderText", &cHeaderText);
    emscripten::function("openRegisterFile", &openRegisterFile);
}
