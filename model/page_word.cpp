/*
 * Works out how a register's page takes a decoded datagram. Each assigned setting is written into
 * a per-field value array, and a list setting given an index outside its limits becomes -1. The
 * array is then composed back into a word. pageWord starts every field at its minimum before
 * loading, so unassigned fields start from their minimum. pageWordNote compares that word with the
 * datagram's own word to explain any difference.
 */
#include "model/page_word.h"

#include "model/setting_codes.h"

#include <vector>

namespace travix {
namespace {

// Only list settings can lack an entry; a setting of any other kind keeps an out-of-range value as
// it is.
bool hasNoEntry(const Setting& setting, int value) {
    return setting.kind == SettingKind::List &&
           (value < setting.minimum || value > setting.maximum);
}

} // namespace

int pageValue(const Setting& setting, int value) {
    return hasNoEntry(setting, value) ? -1 : value;
}

void loadOntoPage(const DecodedRegister& decoded, std::span<int> values) {
    const auto layout = registerLayout(decoded.id);
    // A field's index is its layout entry's offset within registerLayout(decoded.id), so each
    // assignment's layout pointer must point into that same array.
    for (const Assignment& assignment : decoded.assignments)
        values[static_cast<std::size_t>(assignment.layout - layout.data())] =
            pageValue(assignment.layout->setting, assignment.value);
}

RegisterWord pageWord(const DecodedRegister& decoded) {
    const auto layout = registerLayout(decoded.id);
    std::vector<int> values;
    values.reserve(layout.size());
    for (const FieldLayout& field : layout)
        values.push_back(field.setting.minimum);
    loadOntoPage(decoded, values);
    return composeWord(decoded.id, values);
}

std::optional<std::string> pageWordNote(const DecodedRegister& decoded) {
    const RegisterWord held = pageWord(decoded);
    if (held == decoded.word)
        return std::nullopt;
    // This default reason stays when no assignment lacks an entry; when several do, the last one's
    // reason wins.
    std::string why = "bits that no setting holds are left out";
    for (const Assignment& assignment : decoded.assignments) {
        const Setting& setting = assignment.layout->setting;
        if (hasNoEntry(setting, assignment.value))
            why = std::string(setting.field) + " code " +
                  std::to_string(settingCode(*assignment.layout, assignment.value)) +
                  " has no entry; the list is left with no selection";
    }
    return "the settings of " + std::string(registerInfo(decoded.id).name) + " hold " +
           hexText(decoded.word) + " as " + hexText(held) + " (" + why + ")";
}

} // namespace travix
