/*
 * Turns the tool's SETTING=VALUE text into a register, a setting index and a value, and holds the
 * settings of all five registers. parseAssignment finds the setting in registerLayout.
 * parseSettingValue then tries the code:N form before reading the value by the setting's kind:
 * list, check box or spin box. RegisterValues keeps one vector per register from initialValues,
 * changed by set or loadOntoPage and turned into a word by composeWord. coilCurrentWord reads
 * DRVCTRL's coil-current fields from their own layout. Every bad input throws a UsageError whose
 * text says what would be accepted.
 */
#include "cli/settings.h"

#include "cli/form_facts.h"
#include "cli/tool.h"
#include "model/coil_current.h"
#include "model/datagram_decoding.h"
#include "model/datagram_text.h"
#include "model/page_word.h"
#include "model/reply_layout.h"
#include "model/setting_codes.h"
#include "model/text_rules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace travix::cli {
namespace {

bool namesSetting(const Setting& setting, std::string_view name) {
    // A setting answers to its field or its control, each compared case-insensitively.
    return equalsIgnoringCase(name, setting.field) || equalsIgnoringCase(name, setting.control);
}

std::string range(const Setting& setting) {
    return std::to_string(setting.minimum) + ".." + std::to_string(setting.maximum);
}

std::string settingList(RegisterId id) {
    std::string list;
    for (const FieldLayout& layout : registerLayout(id)) {
        if (!list.empty())
            list += ", ";
        list +=
            std::string(layout.setting.field) + " (" + std::string(layout.setting.control) + ")";
    }
    return list;
}

std::string codeRange(const FieldLayout& layout) {
    // For a 4-bit field this gives "code:0..code:15".
    return "code:0..code:" + std::to_string((std::uint32_t{1} << settingCodeWidth(layout)) - 1);
}

std::optional<RegisterId> registerWithSetting(std::string_view name) {
    for (RegisterId id : AllRegisters) {
        // Registers are tried in AllRegisters order, and the first that names the setting wins.
        const auto layout = registerLayout(id);
        if (std::any_of(layout.begin(), layout.end(),
                        [name](const FieldLayout& l) { return namesSetting(l.setting, name); }))
            return id;
    }
    return std::nullopt;
}

// The caption typed exactly, or in its caption key ("36 Clocks", "2 - 1.25us"),
// or as its number alone ("36", "165").
std::optional<int> captionIndex(std::span<const std::string_view> captions, std::string_view text) {
    const auto exact = std::find(captions.begin(), captions.end(), text);
    if (exact != captions.end())
        return static_cast<int>(exact - captions.begin());
    // The key is used only after an exact miss, so a caption typed exactly is never ambiguous.
    const std::string key = captionKey(text);
    std::optional<int> found;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // A caption matches when its key or its bare number equals the text's key, which is how
        // "36" can select "36 clocks".
        if (captionKey(captions[i]) != key && captionNumber(captions[i]) != key)
            continue;
        if (found)
            return std::nullopt; // ambiguous without the exact spelling
        found = static_cast<int>(i);
    }
    return found;
}

int parseListValue(const Setting& setting, std::string_view text) {
    const std::span<const std::string_view> captions = entryCaptions(setting);
    const bool numericCaptions = hasNumericCaption(captions);
    // The value is tried in a fixed order. Blank text sets no index. A leading IndexMark reads the
    // index after it. Next comes a caption, and last a plain number, but only in lists without
    // numeric captions. For example, MRES "256" returns index 8 by caption, while "#8" goes on to
    // the range check.
    std::optional<int> index;
    // An empty value is no caption, though a caption's number may be empty.
    if (trimmed(text).empty())
        ;
    else if (text.front() == IndexMark)
        index = parseInteger(text.substr(1));
    else if (const std::optional<int> byCaption = captionIndex(captions, text))
        return *byCaption;
    else if (!numericCaptions)
        index = parseInteger(trimmed(text));
    // An index from "#N" or a plain number must lie within minimum..maximum. A caption's index
    // returned it earlier, without this check.
    if (index && *index >= setting.minimum && *index <= setting.maximum)
        return *index;

    std::string message =
        std::string(setting.field) + " has no entry " + quoted(text) + "; its entries are ";
    // The form's own captions, as the window shows them.
    for (std::string_view caption : captions)
        message += "\"" + std::string(caption) + "\", ";
    message += "or ";
    // The index form is shown as "#min..#max" where a plain number would be taken as a caption,
    // and as the bare range otherwise.
    message += numericCaptions
                   ? "#" + std::to_string(setting.minimum) + "..#" + std::to_string(setting.maximum)
                   : range(setting);
    message += " by index";
    throw UsageError(message);
}

int parseCheckValue(const Setting& setting, std::string_view text) {
    constexpr std::array<std::string_view, 4> Clear{"0", "off", "false", "no"};
    constexpr std::array<std::string_view, 4> Set{"1", "on", "true", "yes"};
    // The text is compared in its looseForm against fixed words, so only these eight spellings are
    // accepted.
    const std::string loose = looseForm(text);
    if (std::find(Clear.begin(), Clear.end(), loose) != Clear.end())
        return 0;
    if (std::find(Set.begin(), Set.end(), loose) != Set.end())
        return 1;
    throw UsageError(std::string(setting.field) +
                     " is a check box: 0 or 1 (also off/on, false/true, no/yes), not " +
                     quoted(text));
}

int parseSpinValue(const Setting& setting, std::string_view text) {
    // Blanks around the number are trimmed. A non-integer and an out-of-range integer get
    // different messages.
    const std::optional<int> value = parseInteger(trimmed(text));
    if (!value)
        throw UsageError(std::string(setting.field) + " takes an integer in " + range(setting) +
                         ", not " + quoted(text));
    if (*value < setting.minimum || *value > setting.maximum)
        throw UsageError(std::string(setting.field) + ": " + std::to_string(*value) +
                         " is out of range " + range(setting));
    return *value;
}

// The setting's position in registerLayout(id).
std::size_t settingIndex(RegisterId id, std::string_view name) {
    const auto layout = registerLayout(id);
    const auto it = std::find_if(layout.begin(), layout.end(), [name](const FieldLayout& l) {
        return namesSetting(l.setting, name);
    });
    if (it != layout.end())
        return static_cast<std::size_t>(it - layout.begin());

    const std::string registerName(registerInfo(id).name);
    std::string message;
    // When another register has the setting, the message names that register instead of saying
    // there is none. Both messages list id's settings.
    if (const std::optional<RegisterId> owner = registerWithSetting(name))
        message = escaped(name) + " is a setting of " + std::string(registerInfo(*owner).name) +
                  ", not of " + registerName;
    else
        message = registerName + " has no setting " + quoted(name);
    throw UsageError(message + "; the settings of " + registerName + " are " + settingList(id));
}

// "code:N" (N decimal, or hexadecimal after 0x): the field's raw code, as
// firmware writes it, within the field's width.
std::optional<int> parseCodeValue(const FieldLayout& layout, std::string_view text) {
    // The CodeMark prefix is matched case-insensitively. Any other text returns nullopt and goes
    // on to the kind's own reader.
    if (text.size() < CodeMark.size() ||
        !equalsIgnoringCase(text.substr(0, CodeMark.size()), CodeMark))
        return std::nullopt;
    const std::string_view digits = trimmed(text.substr(CodeMark.size()));
    std::optional<std::uint32_t> code;
    // Digits after a hex prefix go through parseHexDatagram. Otherwise only a non-negative decimal
    // counts, so "code:-1" leaves code empty and throws below.
    if (const std::optional<std::string_view> hex = afterHexPrefix(digits))
        code = parseHexDatagram(*hex);
    else if (const std::optional<int> number = parseInteger(digits); number && *number >= 0)
        code = static_cast<std::uint32_t>(*number);
    const int width = settingCodeWidth(layout);
    // A code must be below 2^width: a 2-bit field takes code:0..code:3 and refuses code:4.
    if (!code || *code >= (std::uint32_t{1} << width))
        throw UsageError(std::string(layout.setting.field) + " has " + std::to_string(width) +
                         (width == 1 ? " bit" : " bits") + ": its codes are " + codeRange(layout) +
                         ", not " + quoted(text));
    // The raw code becomes the setting's own value, which for a list need not equal the code.
    // MRES=code:8 is "Fullstep", while index 8 is the entry "256".
    return settingValueOfCode(layout, *code);
}

int parseSettingValue(const FieldLayout& layout, std::string_view text) {
    // The code form is tried first, so "code:..." is never read as a caption or a number.
    if (const std::optional<int> value = parseCodeValue(layout, text))
        return *value;
    const Setting& setting = layout.setting;
    switch (setting.kind) {
    case SettingKind::List:
        return parseListValue(setting, text);
    case SettingKind::Check:
        return parseCheckValue(setting, text);
    case SettingKind::Spin:
        return parseSpinValue(setting, text);
    }
    return 0;
}

std::size_t slot(RegisterId id) {
    return static_cast<std::size_t>(id);
}

// An exact, case-sensitive control lookup. A miss is a std::logic_error because the controls
// passed to set come from the program, not from the user.
std::size_t indexOf(RegisterId id, std::string_view control) {
    const std::span<const FieldLayout> layout = registerLayout(id);
    const auto it = std::find_if(layout.begin(), layout.end(), [control](const FieldLayout& l) {
        return l.setting.control == control;
    });
    if (it == layout.end())
        throw std::logic_error("no setting " + std::string(control) + " in " +
                               std::string(registerInfo(id).name));
    return static_cast<std::size_t>(it - layout.begin());
}

std::string_view nameOf(std::string_view setting) {
    // The text before the first '=', trimmed; the whole text when there is no '='.
    return trimmed(setting.substr(0, setting.find('=')));
}

// The setting's position in the coil-current layout, or nullopt.
std::optional<std::size_t> coilSettingIndex(std::string_view name) {
    const std::span<const FieldLayout> layout = coilCurrentLayout();
    // Matched by field name only, case-insensitively; control names are not accepted here.
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (equalsIgnoringCase(layout[i].setting.field, name))
            return i;
    return std::nullopt;
}

std::string fieldList() {
    std::string list;
    for (const FieldLayout& layout : coilCurrentLayout())
        list += (list.empty() ? "" : ", ") + std::string(layout.setting.field);
    return list;
}

} // namespace

SettingAssignment parseAssignment(RegisterId id, std::string_view text) {
    const std::size_t equals = text.find('=');
    // Only the first '=' splits, so the value may itself contain '='.
    if (equals == std::string_view::npos)
        throw UsageError(quoted(text) + " is not SETTING=VALUE");
    // settingIndex throws before the value is read when id has no such setting.
    const std::size_t index = settingIndex(id, text.substr(0, equals));
    return {id, index, parseSettingValue(registerLayout(id)[index], text.substr(equals + 1))};
}

SettingAssignment parseAssignment(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        throw UsageError(quoted(text) + " is not SETTING=VALUE");
    const std::string_view name = text.substr(0, equals);
    // The owner is found by name alone, and the two-argument form then looks the setting up again
    // within it.
    const std::optional<RegisterId> owner = registerWithSetting(name);
    if (!owner)
        throw UsageError("no register has a setting " + quoted(name) +
                         "; \"encode --help\" lists them all");
    return parseAssignment(*owner, text);
}

RegisterValues::RegisterValues() {
    for (RegisterId id : AllRegisters)
        values_[slot(id)] = initialValues(id);
}

void RegisterValues::set(RegisterId id, std::size_t index, int value) {
    values_[slot(id)].at(index) = value;
}

void RegisterValues::set(std::string_view control, int value) {
    RegisterId owner{};
    if (!findLayout(control, &owner))
        throw std::logic_error("no setting " + std::string(control));
    set(owner, indexOf(owner, control), value);
}

int RegisterValues::value(RegisterId id, std::size_t index) const {
    return values_[slot(id)].at(index);
}

void RegisterValues::load(const DecodedRegister& datagram) {
    // Only the datagram's own register changes; loadOntoPage decides which of its settings are
    // taken.
    loadOntoPage(datagram, values_[slot(datagram.id)]);
}

RegisterWord RegisterValues::word(RegisterId id) const {
    return composeWord(id, values_[slot(id)]);
}

std::optional<RegisterWord> coilCurrentWord(std::span<const std::string_view> settings) {
    // Gives nullopt, not an error, when no argument names a coil-current field. Once any argument
    // does, every argument must be one.
    if (std::none_of(settings.begin(), settings.end(),
                     [](std::string_view s) { return coilSettingIndex(nameOf(s)).has_value(); }))
        return std::nullopt;
    const std::span<const FieldLayout> layout = coilCurrentLayout();
    // Each slot stays empty until its field is given, which is how duplicates and missing fields
    // are found. Slots follow the layout's order, not the order of the arguments.
    std::array<std::optional<int>, 4> values{};
    static_assert(values.size() == 4, "PHA, CA, PHB, CB");
    for (const std::string_view text : settings) {
        const std::string_view name = nameOf(text);
        const std::optional<std::size_t> index = coilSettingIndex(name);
        if (!index)
            throw UsageError(quoted(name) + " is no setting of DRVCTRL's coil-current form (" +
                             fieldList() + "); one call composes one form");
        const Setting& setting = layout[*index].setting;
        // A bare "CA" throws "CA needs a value: CA=N".
        if (text.find('=') == std::string_view::npos)
            throw UsageError(std::string(setting.field) +
                             " needs a value: " + std::string(setting.field) + "=N");
        const std::string_view valueText = trimmed(text.substr(text.find('=') + 1));
        // Only plain integers within the field's minimum..maximum are read here; captions, "#N"
        // and "code:N" are not.
        const std::optional<int> value = parseInteger(valueText);
        if (!value || *value < setting.minimum || *value > setting.maximum)
            throw UsageError(std::string(setting.field) + " takes " +
                             std::to_string(setting.minimum) + " to " +
                             std::to_string(setting.maximum) + ", not " + quoted(valueText));
        if (values[*index])
            throw UsageError(std::string(setting.field) + " is given twice");
        values[*index] = *value;
    }
    std::array<int, 4> all{};
    // Arguments for PHA, CA and CB alone pass the loop above but throw here, naming PHB, the first
    // empty slot in layout order.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (!values[i])
            throw UsageError("the coil-current form needs all of " + fieldList() + "; " +
                             std::string(layout[i].setting.field) + " is missing");
        all[i] = *values[i];
    }
    // all holds the values in layout order, as composeCoilCurrent receives them.
    return composeCoilCurrent(all);
}

} // namespace travix::cli
