/*
 * Answers questions about the window's form for the command line. Each setting finds its form
 * control by control name, and that control supplies the list captions and the initial value the
 * setting shows. The file also puts caption and user text into comparable forms (loose form,
 * caption key, leading number) and turns a setting value back into text. A setting whose control
 * is missing from the form is a program error, thrown as logic_error.
 */
#include "cli/form_facts.h"

#include "model/setting_codes.h"
#include "model/text_rules.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace travix::cli {
namespace {

// Qt's defaults for the properties a form may leave out.
constexpr int SpinBoxMinimum = 0;
constexpr int SpinBoxMaximum = 99;

const FormControl& formControlOf(const Setting& setting) {
    if (const FormControl* control = findFormControl(setting.control))
        return *control;
    throw std::logic_error("the window's form has no control " + std::string(setting.control));
}

// A missing currentIndex means 0. An index outside the items gives -1, for example any index of an
// empty list, or 5 in a list of three items.
int initialListIndex(const FormControl& control) {
    const int count = static_cast<int>(control.items.size());
    const int index = control.currentIndex.value_or(0);
    return index >= 0 && index < count ? index : -1;
}

// ASCII only: the bytes of multibyte characters pass unchanged.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// The maximum is raised to the minimum when it is lower, then the value, 0 when absent, is
// clamped. Minimum 1 with no maximum gives 1 for a missing value.
int initialSpinValue(const FormControl& control) {
    const int minimum = control.minimum.value_or(SpinBoxMinimum);
    const int maximum = std::max(minimum, control.maximum.value_or(SpinBoxMaximum));
    return std::clamp(control.value.value_or(0), minimum, maximum);
}

// The same for a list setting, worked out once per list: decode asks it for
// every code of every list before its first datagram.
bool listHasNumericCaptions(const Setting& setting) {
    // Keyed by the address of the control name's characters, so settings sharing that storage
    // share one entry. The vector grows by one entry per list and is searched linearly.
    static std::vector<std::pair<const char*, bool>> known;
    for (const auto& [control, numeric] : known)
        if (control == setting.control.data())
            return numeric;
    const bool numeric = hasNumericCaption(entryCaptions(setting));
    known.emplace_back(setting.control.data(), numeric);
    return numeric;
}

} // namespace

// Matches the name exactly, with case counting; nullptr when no control has it.
const FormControl* findFormControl(std::string_view name) {
    const std::span<const FormControl> controls = formControls();
    const auto it =
        std::find_if(controls.begin(), controls.end(),
                     [name](const FormControl& control) { return control.name == name; });
    return it == controls.end() ? nullptr : &*it;
}

// Non-list settings have no captions and get an empty span without a control lookup.
std::span<const std::string_view> entryCaptions(const Setting& setting) {
    if (setting.kind != SettingKind::List)
        return {};
    return formControlOf(setting).items;
}

std::optional<std::string_view> entryCaption(const Setting& setting, int index) {
    const std::span<const std::string_view> captions = entryCaptions(setting);
    if (index < 0 || index >= static_cast<int>(captions.size()))
        return std::nullopt;
    return captions[static_cast<std::size_t>(index)];
}

EntryCaptions formEntryCaptions() {
    return [](const Setting& setting, int index) -> std::optional<std::string> {
        if (const std::optional<std::string_view> caption = entryCaption(setting, index))
            return std::string(*caption);
        return std::nullopt;
    };
}

int initialValue(const Setting& setting) {
    const FormControl& control = formControlOf(setting);
    switch (setting.kind) {
    case SettingKind::List:
        return initialListIndex(control);
    case SettingKind::Check:
        return control.checked.value_or(false) ? 1 : 0;
    case SettingKind::Spin:
        return initialSpinValue(control);
    }
    return 0;
}

// Built in layout order, so values[i] belongs to registerLayout(id)[i].
std::vector<int> initialValues(RegisterId id) {
    std::vector<int> values;
    for (const FieldLayout& layout : registerLayout(id))
        values.push_back(initialValue(layout.setting));
    return values;
}

// Whitespace runs become a single space, and only between words: "  16   Clocks " gives "16
// clocks".
std::string looseForm(std::string_view text) {
    std::string loose;
    bool pendingSpace = false;
    for (char c : trimmed(text)) {
        if (isSpace(c)) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace)
            loose += ' ';
        pendingSpace = false;
        loose += lowerAscii(c);
    }
    return loose;
}

// The micro sign and Greek mu, two bytes each in UTF-8, become 'u', with i skipping the second
// byte. A space is dropped only between a digit and an ASCII letter, so "16 Clocks" gives
// "16clocks" while "2 µs" gives "2 us".
std::string captionKey(std::string_view text) {
    constexpr std::string_view Micro = "\u00B5";
    constexpr std::string_view GreekMu = "\u03BC";
    std::string key;
    const std::string loose = looseForm(text);
    for (std::size_t i = 0; i < loose.size(); ++i) {
        const std::string_view rest = std::string_view(loose).substr(i);
        if (rest.starts_with(Micro) || rest.starts_with(GreekMu)) {
            key += 'u';
            ++i;
            continue;
        }
        const bool unitAfterNumber = loose[i] == ' ' && i > 0 && isDigit(loose[i - 1]) &&
                                     i + 1 < loose.size() && isLetter(loose[i + 1]);
        if (!unitAfterNumber)
            key += loose[i];
    }
    return key;
}

// The key must open with digits and at most one dot, starting and ending with a digit, followed
// only by letters. So "16 clocks" gives "16" and "2.5us" gives "2.5", while ".5", "1/2" and "2 us"
// give an empty string.
std::string captionNumber(std::string_view caption) {
    const std::string key = captionKey(caption);
    std::size_t end = 0;
    while (end < key.size() && (isDigit(key[end]) || key[end] == '.'))
        ++end;
    if (end == 0 || !isDigit(key[0]) || !isDigit(key[end - 1]) ||
        std::count(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(end), '.') > 1)
        return {};
    for (std::size_t i = end; i < key.size(); ++i) {
        if (!isLetter(key[i]))
            return {};
    }
    return key.substr(0, end);
}

bool hasNumericCaption(std::span<const std::string_view> captions) {
    return std::any_of(captions.begin(), captions.end(),
                       [](std::string_view caption) { return !captionNumber(caption).empty(); });
}

std::string valueText(const FieldLayout& layout, int value) {
    const Setting& setting = layout.setting;
    // An index without a caption is shown as CodeMark followed by its setting code.
    if (setting.kind == SettingKind::List && !entryCaption(setting, value))
        return std::string(CodeMark) + std::to_string(settingCode(layout, value));
    // With numeric captions the index gets IndexMark, so that it is not read back as a caption.
    if (setting.kind == SettingKind::List && listHasNumericCaptions(setting))
        return IndexMark + std::to_string(value);
    return std::to_string(value);
}

} // namespace travix::cli
