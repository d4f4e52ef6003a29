#include "model/register_words.h"

#include "model/field_codes.h"

#include <charconv>
#include <stdexcept>

namespace travix {

RegisterWord composeWord(RegisterId id, std::span<const int> values) {
    if (values.size() != registerLayout(id).size())
        throw std::invalid_argument("composeWord: one value per setting of the register expected");
    return detail::pageCodec(id).compose(values.data());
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

} // namespace travix
