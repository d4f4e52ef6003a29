#pragma once

#include "model/register_words.h"

#include <cstdint>

// A setting's code: the number its bits in the word hold, as firmware and the
// chip's register tables name it, beside the value its control shows (MRES
// "Fullstep" is value 0 and code 8). Both directions follow the layout's rule,
// the same one that composing and decoding read.
namespace travix {

// The number of bits the code takes in the word (TFD: 4, in two pieces).
int settingCodeWidth(const FieldLayout& layout);

// The code a value puts into the setting's bits, confined to its width
// (SGT -1 gives 127).
std::uint32_t settingCode(const FieldLayout& layout, int value);

// The value a code stands for, as decoding a word with that code reads it;
// only the code's low settingCodeWidth(layout) bits count. MRES codes 9..15
// give -1..-7, values with no entry in its list.
int settingValueOfCode(const FieldLayout& layout, std::uint32_t code);

} // namespace travix
