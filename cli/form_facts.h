#pragma once

#include "model/register_words.h"
#include "model/settings_description.h"
#include "ui/form_table/form_control.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The window's form as data, the register settings as that form presents
// them, and their values as the tool reads and prints them. travix_form_table (ui/form_table)
// generates the table from the form at build time, so the entries the tool prints and accepts are
// always those the window shows.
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

// How the tool reads a caption typed on its command line and prints a
// setting's value, so that what it prints reads back as the same value.

// Marks a value given by its entry's index: "MRES=#2".
inline constexpr char IndexMark = '#';

// Lower-case ASCII, leading and trailing white space removed and every inner
// run of white space reduced to one space: "3  - Reserved" and "3 - reserved"
// both become "3 - reserved".
std::string looseForm(std::string_view text);

// The form in which a typed value is compared with a list's captions: the
// loose form with "\u00B5" (and Greek mu) as ASCII "u" and no space between
// a number and its unit, so that "2 - 1.25us" matches "2 - 1.25\u00B5s" and
// "36clocks" matches "36 clocks".
std::string captionKey(std::string_view text);

// For a caption that is a number with an optional unit ("165mV", "36 clocks",
// "256"), the number as typed alone ("165"); empty for any other caption.
std::string captionNumber(std::string_view caption);

// True for a list with a caption that is a number or a number with a unit
// (MRES, TBL, VSENSE): a number typed for it means a caption, never an index.
bool hasNumericCaption(std::span<const std::string_view> captions);

// Marks a value given by its field's code, as firmware writes it: "MRES=code:11".
inline constexpr std::string_view CodeMark = "code:";

// A setting's value as the tool prints it, which reads back as the same
// value: a number for a check box or a spin box and for a list whose
// captions are no numbers, "#N" for a list whose captions are (MRES=2 is the
// entry "2", index 1, so its index 2 is written "#2"), and "code:N" for a
// list value without entry (MRES code 11).
std::string valueText(const FieldLayout& layout, int value);

} // namespace travix::cli
