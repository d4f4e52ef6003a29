#include "model/register_words.h"

#include "model/field_codes.h"

#include <stdexcept>

namespace travix {

RegisterWord composeWord(RegisterId id, std::span<const int> values) {
    if (values.size() != registerLayout(id).size())
        throw std::invalid_argument("composeWord: one value per setting of the register expected");
    return detail::pageCodec(id).compose(values.data());
}

std::string hexText(RegisterWord word) {
    // Written digit by digit from the right into a short string's own buffer:
    // a stream of decoded datagrams calls this once per line.
    constexpr char Digits[] = "0123456789ABCDEF";
    std::size_t length = 6;
    while (length < 8 && (word >> (4 * length)) != 0)
        ++length;
    std::string text(length, '0');
    for (std::size_t i = length; i-- > 0; word >>= 4)
        text[i] = Digits[word & 0xF];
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
