#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The five write registers of the driver chip: their selectors, their field
// layouts and the code every setting puts into its bits. Composing and decoding
// both read the same layout tables, so a layout is written exactly once.
namespace travix {

// One 20-bit datagram; bits 31..20 are zero in every composed word.
using RegisterWord = std::uint32_t;

// The bits of a datagram the chip reads, and the digits of its binary text.
inline constexpr int DatagramBits = 20;

enum class RegisterId { DrvCtrl, ChopConf, SmartEn, SgcsConf, DrvConf };

inline constexpr std::array<RegisterId, 5> AllRegisters{RegisterId::DrvCtrl, RegisterId::ChopConf,
                                                        RegisterId::SmartEn, RegisterId::SgcsConf,
                                                        RegisterId::DrvConf};

struct RegisterInfo {
    RegisterId id;
    std::string_view name; // "SGCSCONF", also the page caption
    RegisterWord base;     // carries the selector bits 19..17
};

const RegisterInfo& registerInfo(RegisterId id);

// List: zero-based entry index, -1 for no selection. Check: 0 or 1.
// Spin: a signed integer within the spin box's range.
enum class SettingKind { List, Check, Spin };

// A setting as its page holds it: the control's name, the chip's field name,
// and the values the control can take (for a list, 0..entries-1).
struct Setting {
    std::string_view control; // "CbDrvCtrlMRes"
    std::string_view field;   // "MRES"
    SettingKind kind;
    int minimum;
    int maximum;
};

// How a setting's value becomes the code in its bits, and back.
enum class CodeRule {
    Offset,         // code = value + k
    SubtractedFrom, // code = k - value
    TwosComplement, // code = value in two's complement of the field's width
};

// Which chopper mode must be selected for a CHOPCONF setting to reach the word;
// Any for the settings that reach it in both modes and those of other registers.
enum class ChopperMode { Any, Standard, ConstantOffTime };

// A run of code bits placed in the word: code bits [codeLsb, codeLsb + width)
// go to word bits [wordLsb, wordLsb + width). A setting split over two places
// of the word (the fast decay time) has two pieces.
struct BitPiece {
    std::uint8_t wordLsb;
    std::uint8_t width;
    std::uint8_t codeLsb;
};

struct FieldLayout {
    Setting setting;
    CodeRule rule;
    int k;
    std::array<BitPiece, 2> pieces;
    std::uint8_t pieceCount;
    ChopperMode mode;
};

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
