#pragma once

#include "model/field_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Moving one setting between its value, its code and its bits in the word;
// shared by composing and decoding so both read a layout the same way.
namespace travix::detail {

constexpr int codeWidth(const FieldLayout& layout) {
    int width = 0;
    for (std::uint8_t i = 0; i < layout.pieceCount; ++i)
        width += layout.pieces[i].width;
    return width;
}

constexpr std::uint32_t lowBits(int width) {
    return (std::uint32_t{1} << width) - 1;
}

constexpr std::uint32_t codeOf(const FieldLayout& layout, int value) {
    switch (layout.rule) {
    case CodeRule::Offset:
        return static_cast<std::uint32_t>(value + layout.k);
    case CodeRule::SubtractedFrom:
        return static_cast<std::uint32_t>(layout.k - value);
    case CodeRule::TwosComplement:
        return static_cast<std::uint32_t>(value);
    }
    return 0;
}

// The code's bits placed in the word; bits beyond the field's width are dropped.
constexpr std::uint32_t placeCode(const FieldLayout& layout, std::uint32_t code) {
    std::uint32_t bits = 0;
    for (std::uint8_t i = 0; i < layout.pieceCount; ++i) {
        const BitPiece& piece = layout.pieces[i];
        bits |= ((code >> piece.codeLsb) & lowBits(piece.width)) << piece.wordLsb;
    }
    return bits;
}

constexpr ChopperMode modeOfChm(int chmValue) {
    return chmValue == 0 ? ChopperMode::Standard : ChopperMode::ConstantOffTime;
}

constexpr bool settingReachesWord(ChopperMode settingMode, ChopperMode selected) {
    return settingMode == ChopperMode::Any || settingMode == selected;
}

// A setting's decoding, derived from its layout once, at compile time: its
// code gathered from at most two pieces of the word, then turned back into the
// value as value = sign * code + bias, the code read as a two's complement
// number where the rule says so.
struct DecodeStep {
    const FieldLayout* layout;
    std::uint32_t mask0; // a piece's bits, already shifted to bit 0
    std::uint32_t mask1;
    std::uint8_t wordLsb0;
    std::uint8_t wordLsb1;
    std::uint8_t codeLsb0;
    std::uint8_t codeLsb1;
    std::uint32_t signBit; // 0 unless the code is two's complement
    int sign;
    int bias;

    constexpr int decode(std::uint32_t word) const {
        const std::uint32_t code =
            (((word >> wordLsb0) & mask0) << codeLsb0) | (((word >> wordLsb1) & mask1) << codeLsb1);
        return sign * (static_cast<int>(code ^ signBit) - static_cast<int>(signBit)) + bias;
    }
};

constexpr DecodeStep decodeStep(const FieldLayout& layout) {
    const BitPiece& first = layout.pieces[0];
    const BitPiece second = layout.pieceCount > 1 ? layout.pieces[1] : BitPiece{0, 0, 0};
    DecodeStep step{.layout = &layout,
                    .mask0 = lowBits(first.width),
                    .mask1 = lowBits(second.width),
                    .wordLsb0 = first.wordLsb,
                    .wordLsb1 = second.wordLsb,
                    .codeLsb0 = first.codeLsb,
                    .codeLsb1 = second.codeLsb,
                    .signBit = 0,
                    .sign = 1,
                    .bias = 0};
    switch (layout.rule) {
    case CodeRule::Offset:
        step.bias = -layout.k;
        break;
    case CodeRule::SubtractedFrom:
        step.sign = -1;
        step.bias = layout.k;
        break;
    case CodeRule::TwosComplement:
        step.signBit = std::uint32_t{1} << (codeWidth(layout) - 1);
        break;
    }
    return step;
}

// A register's decoding and composing, derived from its layout at compile time.
struct PageCodec {
    // The settings of the page that reach the word, in layout order.
    Assignments (*assign)(std::uint32_t word);
    // The word from one value per entry of the layout, in layout order.
    RegisterWord (*compose)(const int* values);
};

// In RegisterId order.
extern const std::array<PageCodec, AllRegisters.size()> PageCodecs;

inline const PageCodec& pageCodec(RegisterId id) {
    return PageCodecs[static_cast<std::size_t>(id)];
}

} // namespace travix::detail
