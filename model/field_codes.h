#pragma once

#include "model/register_words.h"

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

constexpr int valueOf(const FieldLayout& layout, std::uint32_t code) {
    const int c = static_cast<int>(code);
    switch (layout.rule) {
    case CodeRule::Offset:
        return c - layout.k;
    case CodeRule::SubtractedFrom:
        return layout.k - c;
    case CodeRule::TwosComplement: {
        const int width = codeWidth(layout);
        return c >= (1 << (width - 1)) ? c - (1 << width) : c;
    }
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

constexpr std::uint32_t extractCode(const FieldLayout& layout, std::uint32_t word) {
    std::uint32_t code = 0;
    for (std::uint8_t i = 0; i < layout.pieceCount; ++i) {
        const BitPiece& piece = layout.pieces[i];
        code |= ((word >> piece.wordLsb) & lowBits(piece.width)) << piece.codeLsb;
    }
    return code;
}

// Any chopper-mode index other than 0 ("standard") is constant off-time mode.
constexpr bool reachesWord(const FieldLayout& layout, bool standardMode) {
    switch (layout.mode) {
    case ChopperMode::Any:
        return true;
    case ChopperMode::Standard:
        return standardMode;
    case ChopperMode::ConstantOffTime:
        return !standardMode;
    }
    return false;
}

// The chopper mode setting of CHOPCONF. It precedes the settings that depend
// on it in the layout, so a single pass in layout order knows the mode when it
// needs it.
const FieldLayout* chopperModeSelector();

} // namespace travix::detail
