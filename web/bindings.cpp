#include "model/c_header.h"
#include "model/datagram_decoding.h"
#include "model/decimal_spin_text.h"
#include "model/file_names.h"
#include "model/hex_field.h"
#include "model/integer_spin_text.h"
#include "model/motor_current.h"
#include "model/page_word.h"
#include "model/register_display.h"
#include "model/register_file.h"
#include "model/register_file_opening.h"
#include "model/register_file_reader.h"
#include "model/register_words.h"
#include "model/window_messages.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The texts the page shows that are no register's: the message dialog's
// buttons ("&" before the Alt letter) and the names of the files it offers.
val pageTexts() {
    val texts = val::object();
    texts.set("ok", std::string(travix::OkButtonCaption));
    texts.set("cancel", std::string(travix::CancelButtonCaption));
    texts.set("registerFileName", std::string(travix::ProposedRegisterFileName));
    texts.set("headerFileName", std::string(travix::ProposedHeaderFileName));
    return texts;
}

std::uint32_t composeWord(int index, const val& values) {
    const std::vector<int> settings = emscripten::vecFromJSArray<int>(values);
    return travix::composeWord(registerAt(index), settings);
}

// {hex, binary}: the register display's two fields for a word.
val displayTexts(std::uint32_t word) {
    const travix::DisplayTexts texts = travix::displayTexts(word);
    val shown = val::object();
    shown.set("hex", texts.hex);
    shown.set("binary", texts.binary);
    return shown;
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

// {caption, text, asks}; null for no message.
val messageOf(const travix::Message& message) {
    if (message.kind == travix::MessageKind::None)
        return val::null();
    val shown = val::object();
    shown.set("caption", message.caption);
    shown.set("text", message.text);
    shown.set("asks", message.asks);
    return shown;
}

// {register, word, assignments: [[setting, value], ...]}: the values as the
// page's controls take them, in the order the page applies them.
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
    return loaded;
}

// {message, loaded}: the decoder panel's message and, for a datagram of a
// register, what goes onto its page (null otherwise). The message comes once
// the settings are on the page, before the page composes its word.
val decodeDatagram(const std::string& text) {
    const travix::DecodeResult result = travix::decodeDatagram(text);
    val decoded = val::object();
    decoded.set("message", messageOf(travix::decoderPanelMessage(result)));
    const auto* datagram = std::get_if<travix::DecodedRegister>(&result);
    decoded.set("loaded", datagram ? loadedRegister(*datagram) : val::null());
    return decoded;
}

// The RMS and peak texts for RSense's value, CS and the VSENSE entry's index.
val currentTexts(double senseResistance, int currentScale, int senseRange) {
    const travix::CurrentTexts texts =
        travix::currentTexts(senseResistance, static_cast<std::uint32_t>(currentScale),
                             travix::senseVoltageOf(senseRange));
    val result = val::object();
    result.set("rms", texts.rms);
    result.set("peak", texts.peak);
    return result;
}

// {taken, text, cursor}: the datagram field after `typed` is typed into it.
val typeIntoHexField(const std::string& text, int selectionStart, int selectionEnd,
                     const std::string& typed) {
    const travix::HexFieldEdit edit =
        travix::typeIntoHexField(text, selectionStart, selectionEnd, typed);
    val result = val::object();
    result.set("taken", edit.taken);
    result.set("text", edit.text);
    result.set("cursor", edit.cursor);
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

// The five words as a register file, with RSense's value and the settings in
// comments when entries are given; the words alone (the window's copy of all
// datagrams) when they are null.
std::string registerFileText(const val& words, double senseResistance, const val& entries) {
    travix::RegisterFile file;
    const auto all = wordsOf(words);
    for (std::size_t i = 0; i < all.size(); ++i)
        file.words[i] = all[i];
    if (entries.isNull() || entries.isUndefined())
        return travix::registerFileText(file);
    file.senseResistance = senseResistance;
    const travix::EntryCaptions captions = captionsOf(entries);
    return travix::registerFileText(file, &captions);
}

std::string cHeaderText(const val& words, const val& entries) {
    return travix::cHeaderText(wordsOf(words), captionsOf(entries));
}

// A register file's bytes, checked whole against RSense's limits before
// anything loads: {message, loads, registers: [loadedRegister...],
// senseResistance (a number, or null when the file sets none)}.
val openRegisterFile(const std::string& name, const val& bytes, double leastSenseResistance,
                     double greatestSenseResistance) {
    const std::vector<std::uint8_t> data =
        emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
    const std::string text(data.begin(), data.end());
    const travix::RegisterFileOpening opening =
        travix::registerFileOpening(name, travix::readRegisterFileText(name, text),
                                    leastSenseResistance, greatestSenseResistance);
    val result = val::object();
    result.set("message", messageOf(opening.message));
    result.set("loads", opening.loads());
    val registers = val::array();
    for (const travix::RegisterWord word : opening.words)
        registers.call<void>(
            "push", loadedRegister(std::get<travix::DecodedRegister>(travix::decodeWord(word))));
    result.set("registers", registers);
    result.set("senseResistance",
               opening.setsSenseResistance ? val(opening.senseResistance) : val::null());
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(travix) {
    emscripten::function("registers", &registers);
    emscripten::function("pageTexts", &pageTexts);
    emscripten::function("composeWord", &composeWord);
    emscripten::function("displayTexts", &displayTexts);
    emscripten::function("enabledSettings", &enabledSettings);
    emscripten::function("decodeDatagram", &decodeDatagram);
    emscripten::function("currentTexts", &currentTexts);
    emscripten::function("hexFieldTakesKey", &travix::hexFieldTakesKey);
    emscripten::function("typeIntoHexField", &typeIntoHexField);
    emscripten::function("integerSpinAllows", &travix::integerSpinAllows);
    emscripten::function("integerSpinValue", &travix::integerSpinValue);
    emscripten::function("integerSpinText", &travix::integerSpinText);
    emscripten::function("integerSpinStep", &travix::integerSpinStep);
    emscripten::function("decimalSpinValue", &travix::decimalSpinValue);
    emscripten::function("decimalSpinText", &travix::decimalSpinText);
    emscripten::function("decimalSpinStep", &travix::decimalSpinStep);
    emscripten::function("decimalSpinTakesText", &travix::decimalSpinTakesText);
    emscripten::function("registerFileText", &registerFileText);
    emscripten::function("cHeaderText", &cHeaderText);
    emscripten::function("openRegisterFile", &openRegisterFile);
}
