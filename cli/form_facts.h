#pragma once

#include "model/register_words.h"
#include "model/settings_description.h"
#include "ui/form_table/form_control.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The window's form as data, and the register settings as that form presents
// them. travix_form_table (ui/form_table) generates the table from the form
// at build time, so the entries the tool prints and accepts are always those
// the window shows.
namespace travix::cli {

// The widget table's record and function, which the generator owns.
using form::FormControl;
using form::formControls;

// nullptr when the form has no widget of that name.
const FormControl* findFormControl(std::string_view name);

// A setting's control as the form states it. What the form leaves out takes
// the widget's default: a list selects its first entry, a check box is clear,
// a spin box holds 0 clamped into its range. A setting whose control the form
// lacks is our fault: std::logic_error.

// Empty for settings that are not lists.
std::span<const std::string_view> entryCaptions(const Setting& setting);

// nullopt when the index names no entry (MRES decodes to -1..-7 for some words).
std::optional<std::string_view> entryCaption(const Setting& setting, int index);

// The captions as the model's writers of register files and headers take them.
EntryCaptions formEntryCaptions();

int initialValue(const Setting& setting);

// One value per setting of registerLayout(id), in layout order.
std::vector<int> initialValues(RegisterId id);

} // namespace travix::cli
