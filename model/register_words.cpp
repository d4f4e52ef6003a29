#include "model/register_words.h"

#include "model/field_codes.h"

#include <charconv>
#include <stdexcept>

namespace travix {

RegisterWord composeWord(RegisterId id, std::span<const int> values) {
    const std::span<const FieldLayout> layout = registerLayout(id);
    if (values.size() != layout.size())
        throw std::invalid_argument("composeWord: one value per setting of the register expected");

    RegisterWord word = registerInfo(id).base;
    const FieldLayout* modeSelector = &chopperModeLayout();
    ChopperMode selected = ChopperMode::Standard;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (!detail::settingReachesWord(layout[i].mode, selected))
            continue;
        if (&layout[i] == modeSelector)
            selected = detail::modeOfChm(values[i]);
        word |= detail::placeCode(layout[i], detail::codeOf(layout[i], values[i]));
    }
    return word;
}

std::string hexText(RegisterWord word) {
    char digits[8];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, word, 16);
    std::string text(digits, end);
    for (char& c : text) {
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (text.size() < 6)
        text.insert(0, 6 - text.size(), '0');
    return text;
}

std::string IntToBinStr(std::uint32_t value, int n) {
    if (n <= 0)
        return {};
    std::string text(static_cast<std::size_t>(n), '0');
    for (int bit = 0; bit < n && bit < 32; ++bit) {
        if (value & (std::uint32_t{1} << bit))
            text[static_cast<std::size_t>(n - 1 - bit)] = '1';
    }
    return text;
}

std::string displayText(std::string_view rendering) {
    std::string text;
    text.reserve(rendering.size() + 1);
    text += ' ';
    text += rendering;
    return text;
}

} // namespace travix
