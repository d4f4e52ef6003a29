#pragma once

#include "model/field_layout.h"

#include <span>
#include <string>
#include <string_view>

// The five write registers of the driver chip: their selectors, their field
// layouts and the code every setting puts into its bits. Composing and decoding
// both read the same layout tables, so a layout is written exactly once.
namespace travix {

struct RegisterInfo {
    RegisterId id;
    std::string_view name; // "SGCSCONF", also the page caption
    RegisterWord base;     // carries the selector bits 19..17
};

const RegisterInfo& registerInfo(RegisterId id);

// The register's settings in page order, which is also the order in which a
// decoded datagram assigns them.
std::span<const FieldLayout> registerLayout(RegisterId id);

// Looks a setting up by control name across all registers; nullptr if unknown.
const FieldLayout* findLayout(std::string_view control, RegisterId* owner = nullptr);

// CHM, the CHOPCONF setting whose value selects the chopper mode.
const FieldLayout& chopperModeLayout();

// The mode a CHM value selects: index 0 is standard mode, any other index
// (the list's second entry, or no selection) constant off-time mode.
ChopperMode selectedChopperMode(int chmValue);

// Whether the setting reaches its register's word with the given mode
// selected, which is also whether its control is enabled on the page.
bool reachesWord(const FieldLayout& layout, ChopperMode selected);

// The largest current scale CS, as the SGCSCONF layout holds it.
int largestCurrentScale();

// Composes the register's word from its settings' values, one per entry of
// registerLayout(id) and in that order. Only the active chopper mode's settings
// reach CHOPCONF's bits 12..4. Each code is confined to its own bits, so a value
// outside its range never spills into a neighbouring field.
// Throws std::invalid_argument when the number of values does not match.
RegisterWord composeWord(RegisterId id, std::span<const int> values);

// Upper-case hexadecimal, zero-padded to at least 6 digits.
std::string hexText(RegisterWord word);

// n binary digits, bit n-1 first; n <= 0 gives "".
std::string IntToBinStr(std::uint32_t value, int n);

} // namespace travix
