#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The vocabulary of the register tables: a register, a setting and where its
// code goes in the word. The tables themselves and what reads them build on
// these types; these types build on nothing.
namespace travix {

// One 20-bit datagram; bits 31..20 are zero in every composed word.
using RegisterWord = std::uint32_t;

// The bits of a datagram the chip reads, and the digits of its binary text.
inline constexpr int DatagramBits = 20;

enum class RegisterId { DrvCtrl, ChopConf, SmartEn, SgcsConf, DrvConf };

inline constexpr std::array<RegisterId, 5> AllRegisters{RegisterId::DrvCtrl, RegisterId::ChopConf,
                                                        RegisterId::SmartEn, RegisterId::SgcsConf,
                                                        RegisterId::DrvConf};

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

// A setting's value as a decoded word gives it.
struct Assignment {
    const FieldLayout* layout; // the setting, its control name and range
    int value;                 // list index (MRES may be -1..-7: no entry), check or spin value
};

// Assignments in the order the page applies them; at most 8 per register.
class Assignments {
  public:
    static constexpr std::size_t Capacity = 8;
    Assignments() {}
    void push(const FieldLayout* layout, int value) { items_[size_++] = {layout, value}; }
    std::size_t size() const { return size_; }
    const Assignment* begin() const { return items_.data(); }
    const Assignment* end() const { return items_.data() + size_; }
    const Assignment& operator[](std::size_t i) const { return items_[i]; }

  private:
    // Only the first size_ items are ever read; leaving the rest unwritten
    // spares every decode the clearing of the whole array.
    std::array<Assignment, Capacity> items_;
    std::size_t size_ = 0;
};

} // namespace travix
