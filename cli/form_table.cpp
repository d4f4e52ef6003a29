/*
 * Looks a widget up by name with a linear search of the generated table, returning a pointer into
 * that table, or nullptr when no entry matches.
 */
#include "cli/form_table.h"

#include <algorithm>

namespace travix::cli {

const FormControl* findFormControl(std::string_view name) {
    const std::span<const FormControl> controls = formControls();
    const auto it =
        std::find_if(controls.begin(), controls.end(),
                     [name](const FormControl& control) { return control.name == name; });
    return it == controls.end() ? nullptr : &*it;
}

} // namespace travix::cli
