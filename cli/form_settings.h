#pragma once

#include "model/register_words.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// A register setting as the window's form presents it: the captions of a list
// setting's entries and the value every setting has when the window opens.
// What the form leaves out takes the widget's default: a list selects its
// first entry, a check box is clear, a spin box holds 0 clamped into its range.
namespace travix::cli {

// Empty for settings that are not lists.
std::span<const std::string_view> entryCaptions(const Setting& setting);

// nullopt when the index names no entry (MRES decodes to -1..-7 for some words).
std::optional<std::string_view> entryCaption(const Setting& setting, int index);

int initialValue(const Setting& setting);

// One value per setting of registerLayout(id), in layout order.
std::vector<int> initialValues(RegisterId id);

} // namespace travix::cli
