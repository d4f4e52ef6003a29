#pragma once

#include <optional>
#include <span>
#include <string_view>

// The record of the widget table that travix_form_table generates from a Qt
// Designer form, and the table's one function. The generator owns it: it
// writes every member by name, so a member added, renamed or moved here
// fails to compile in the generated table instead of shifting its values.
// Standard C++ only, for the clients that link the table without Qt.
namespace travix::form {

// One widget of the form: the texts of its list entries and the properties
// that fix its state when the window opens.
struct FormControl {
    std::string_view name;
    std::string_view widgetClass;
    std::span<const std::string_view> items;
    // Properties the form states; an absent one takes the widget's default.
    std::optional<int> currentIndex;
    std::optional<int> value;
    std::optional<int> minimum;
    std::optional<int> maximum;
    std::optional<bool> checked;
    // The range of a TFloatSpinEdit (RSense).
    std::optional<double> minValue;
    std::optional<double> maxValue;
};

// Every widget of the form, in the form's order; defined by the generated table.
std::span<const FormControl> formControls();

} // namespace travix::form
