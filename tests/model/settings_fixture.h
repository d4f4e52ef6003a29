#pragma once

#include "model/register_words.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

// A register's setting values as a fresh window holds them (every setting at 0,
// or at its range's lower end when 0 lies outside), with some overridden by name.
inline std::vector<int>
pageValues(travix::RegisterId id,
           std::initializer_list<std::pair<std::string_view, int>> overrides = {}) {
    std::vector<int> values;
    for (const travix::FieldLayout& layout : travix::registerLayout(id))
        values.push_back(std::clamp(0, layout.setting.minimum, layout.setting.maximum));
    for (const auto& [control, value] : overrides) {
        const auto layout = travix::registerLayout(id);
        const auto it =
            std::find_if(layout.begin(), layout.end(), [&control = control](const auto& l) {
                return l.setting.control == control;
            });
        if (it == layout.end())
            throw std::invalid_argument("no such setting on this page");
        values[static_cast<std::size_t>(it - layout.begin())] = value;
    }
    return values;
}

inline travix::RegisterWord
composed(travix::RegisterId id,
         std::initializer_list<std::pair<std::string_view, int>> overrides = {}) {
    return travix::composeWord(id, pageValues(id, overrides));
}
