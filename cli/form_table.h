#pragma once

#include <optional>
#include <span>
#include <string_view>

// The window's form as data: for every widget of the form, the texts of its
// list entries and the properties that fix its state when the window opens.
// The table is generated from the form at build time, so the entries the tool
// prints and accepts are always those the window shows.
namespace travix::cli {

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
};

std::span<const FormControl> formControls();

// nullptr when the form has no widget of that name.
const FormControl* findFormControl(std::string_view name);

} // namespace travix::cli
