#include "model/datagram_decoding.h"

#include "model/field_codes.h"

namespace travix {
namespace {

constexpr std::uint32_t SelectorMask = 0xE0000;
// Bits 17..10 and 7..4 carry nothing in the step/direction form of DRVCTRL.
constexpr std::uint32_t CoilCurrentBits = 0x3FCF0;

// Digit values by byte, -1 for every byte that is not a hexadecimal digit.
constexpr std::array<std::int8_t, 256> HexDigits = [] {
    std::array<std::int8_t, 256> digits{};
    digits.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        digits[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) {
        digits[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
        digits[static_cast<std::size_t>(c - 'A' + 'a')] = static_cast<std::int8_t>(c - 'A' + 10);
    }
    return digits;
}();

std::optional<RegisterId> selectRegister(std::uint32_t word) {
    switch (word & SelectorMask) {
    case 0x00000:
    case 0x20000:
        return RegisterId::DrvCtrl;
    case 0x80000:
        return RegisterId::ChopConf;
    case 0xA0000:
        return RegisterId::SmartEn;
    case 0xC0000:
        return RegisterId::SgcsConf;
    case 0xE0000:
        return RegisterId::DrvConf;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::uint32_t> parseHexDatagram(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = HexDigits[static_cast<unsigned char>(c)];
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

DecodedRegister::DecodedRegister(RegisterId id, std::uint32_t word) : id(id), word(word) {
    const FieldLayout* modeSelector = &chopperModeLayout();
    ChopperMode selected = ChopperMode::Standard;
    for (const detail::DecodeStep& step : detail::decodeSteps(id)) {
        if (!detail::settingReachesWord(step.mode, selected))
            continue;
        const int value = step.decode(word);
        if (step.layout == modeSelector)
            selected = detail::modeOfChm(value);
        assignments.push(step.layout, value);
    }
    maybeCoilCurrent = id == RegisterId::DrvCtrl && (word & CoilCurrentBits) != 0;
}

DecodeResult decodeWord(std::uint32_t word) {
    const std::optional<RegisterId> id = selectRegister(word);
    if (!id)
        return NoRegister{word};
    // Built in the caller's place: decoding is cheap enough that a copy of
    // the result would show.
    return DecodeResult(std::in_place_type<DecodedRegister>, *id, word);
}

DecodeResult decodeDatagram(std::string_view text) {
    const std::optional<std::uint32_t> word = parseHexDatagram(text);
    if (!word)
        return ParseFailure{};
    return decodeWord(*word);
}

} // namespace travix
