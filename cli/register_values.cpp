/*
 * Holds one vector of setting values per register, starting from initialValues. loadOntoPage
 * overwrites them from a decoded datagram, and composeWord turns them into a register word.
 * Indices are positions in registerLayout(id), and the at() calls make a bad index throw
 * std::out_of_range.
 */
#include "cli/register_values.h"

#include "cli/form_facts.h"
#include "model/page_word.h"

#include <algorithm>
#include <stdexcept>

namespace travix::cli {
namespace {

std::size_t slot(RegisterId id) {
    // The enum's value is the array slot, so RegisterId values have to run from 0 to
    // AllRegisters.size()-1.
    return static_cast<std::size_t>(id);
}

std::size_t indexOf(RegisterId id, std::string_view control) {
    const std::span<const FieldLayout> layout = registerLayout(id);
    const auto it = std::find_if(layout.begin(), layout.end(), [control](const FieldLayout& l) {
        return l.setting.control == control;
    });
    // The match is exact and case-sensitive. A miss is a std::logic_error, not a UsageError, since
    // control names here come from the program.
    if (it == layout.end())
        throw std::logic_error("no setting " + std::string(control) + " in " +
                               std::string(registerInfo(id).name));
    return static_cast<std::size_t>(it - layout.begin());
}

} // namespace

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
    loadOntoPage(datagram, values_[slot(datagram.id)]);
}

RegisterWord RegisterValues::word(RegisterId id) const {
    return composeWord(id, values_[slot(id)]);
}

} // namespace travix::cli
