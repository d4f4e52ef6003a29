/*
 * Turns encode's operands into register ids and setting assignments. Register names match with
 * case ignored, and SGSCONF is also accepted for SgcsConf. A setting matches by its field or its
 * control name, and its value is read by the setting's kind: a list by caption or index, a check
 * box by on/off words, a spin box as an integer in range. Every rejection is a UsageError whose
 * message lists the accepted choices.
 */
#include "cli/encode_operands.h"

#include "cli/errors.h"
#include "cli/form_facts.h"
#include "cli/typed_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace travix::cli {
namespace {

// Forces a list value to be read as an index, which is needed where the captions themselves look
// like numbers.
constexpr char IndexMark = '#';
constexpr std::string_view SgcsConfDisplayName = "SGSCONF";

bool namesSetting(const Setting& setting, std::string_view name) {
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

// Used only for the error message; the first register in AllRegisters order that has the name
// wins.
std::optional<RegisterId> registerWithSetting(std::string_view name) {
    for (RegisterId id : AllRegisters) {
        const auto layout = registerLayout(id);
        if (std::any_of(layout.begin(), layout.end(),
                        [name](const FieldLayout& l) { return namesSetting(l.setting, name); }))
            return id;
    }
    return std::nullopt;
}

// Tests each caption with parseInteger on the trimmed caption.
bool hasNumericCaption(std::span<const std::string_view> captions) {
    return std::any_of(captions.begin(), captions.end(), [](std::string_view caption) {
        return parseInteger(trimmed(caption)).has_value();
    });
}

// An exact match wins. Otherwise captions are compared in loose form (trimmed, ASCII lowercase,
// inner whitespace runs as one space), so "16  Clocks" finds "16 clocks". Two captions with the
// same loose form give no match.
std::optional<int> captionIndex(std::span<const std::string_view> captions, std::string_view text) {
    const auto exact = std::find(captions.begin(), captions.end(), text);
    if (exact != captions.end())
        return static_cast<int>(exact - captions.begin());
    const std::string loose = looseForm(text);
    std::optional<int> found;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (looseForm(captions[i]) != loose)
            continue;
        if (found)
            return std::nullopt; // ambiguous without the exact spelling
        found = static_cast<int>(i);
    }
    return found;
}

// The order matters. "#n" is always an index; next, a caption match is returned without a range
// check; a bare integer counts as an index only when no caption is numeric, since with a caption
// "4" the text "4" must mean that caption. Indices must lie within the setting's minimum..maximum.
int parseListValue(const Setting& setting, std::string_view text) {
    const std::span<const std::string_view> captions = entryCaptions(setting);
    const bool numericCaptions = hasNumericCaption(captions);
    std::optional<int> index;
    if (!text.empty() && text.front() == IndexMark)
        index = parseInteger(text.substr(1));
    else if (const std::optional<int> byCaption = captionIndex(captions, text))
        return *byCaption;
    else if (!numericCaptions)
        index = parseInteger(trimmed(text));
    if (index && *index >= setting.minimum && *index <= setting.maximum)
        return *index;

    // The index form in the message follows the same rule: "#0..#3" with numeric captions, "0..3"
    // otherwise.
    std::string message =
        std::string(setting.field) + " has no entry " + quoted(text) + "; its entries are ";
    for (std::string_view caption : captions)
        message += quoted(caption) + ", ";
    message += "or ";
    message += numericCaptions
                   ? "#" + std::to_string(setting.minimum) + "..#" + std::to_string(setting.maximum)
                   : range(setting);
    message += " by index";
    throw UsageError(message);
}

int parseCheckValue(const Setting& setting, std::string_view text) {
    constexpr std::array<std::string_view, 4> Clear{"0", "off", "false", "no"};
    constexpr std::array<std::string_view, 4> Set{"1", "on", "true", "yes"};
    // Loose form lets "ON" or " Yes " through.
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
    const std::optional<int> value = parseInteger(trimmed(text));
    if (!value)
        throw UsageError(std::string(setting.field) + " takes an integer in " + range(setting) +
                         ", not " + quoted(text));
    // Both bounds are inclusive.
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
    // Tells a setting of another register apart from an unknown name, so a misplaced TBL is
    // answered with the register that has TBL.
    if (const std::optional<RegisterId> owner = registerWithSetting(name))
        message = std::string(name) + " is a setting of " + std::string(registerInfo(*owner).name) +
                  ", not of " + registerName;
    else
        message = registerName + " has no setting " + quoted(name);
    throw UsageError(message + "; the settings of " + registerName + " are " + settingList(id));
}

int parseSettingValue(const Setting& setting, std::string_view text) {
    switch (setting.kind) {
    case SettingKind::List:
        return parseListValue(setting, text);
    case SettingKind::Check:
        return parseCheckValue(setting, text);
    case SettingKind::Spin:
        return parseSpinValue(setting, text);
    }
    // Reached only for a kind value outside the enum.
    return 0;
}

} // namespace

std::optional<RegisterId> parseRegisterName(std::string_view name) {
    for (RegisterId id : AllRegisters) {
        if (equalsIgnoringCase(name, registerInfo(id).name))
            return id;
    }
    // The alternative spelling is tried only when no register's own name matches.
    if (equalsIgnoringCase(name, SgcsConfDisplayName))
        return RegisterId::SgcsConf;
    return std::nullopt;
}

// Shows SgcsConf's alternative spelling beside its name, so the message lists both accepted
// spellings.
std::string registerNameList() {
    std::string list;
    for (RegisterId id : AllRegisters) {
        if (!list.empty())
            list += ", ";
        list += registerInfo(id).name;
        if (id == RegisterId::SgcsConf)
            list += " (or " + std::string(SgcsConfDisplayName) + ")";
    }
    return list;
}

SettingAssignment parseAssignment(RegisterId id, std::string_view text) {
    // Split at the first '=', so the value may itself contain '='.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        throw UsageError("\"" + std::string(text) + "\" is not SETTING=VALUE");
    const std::size_t index = settingIndex(id, text.substr(0, equals));
    const Setting& setting = registerLayout(id)[index].setting;
    return {index, parseSettingValue(setting, text.substr(equals + 1))};
}

} // namespace travix::cli
