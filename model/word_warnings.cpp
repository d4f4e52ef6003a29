/*
 * Finds the warnings of a 32-bit word. It decodes the word, reads TOFF and TST from its
 * assignments, and compares bits 19..0 with the bits the register's settings can hold, for the
 * mode CHM selects and the DRVCTRL form given. The held bits come from the field layouts and are
 * worked out once in a static HeldBits. Bits above 19 are checked whether or not the word decodes.
 */
#include "model/word_warnings.h"

#include "model/datagram_decoding.h"
#include "model/field_codes.h"
#include "model/reply_layout.h"

#include <array>
#include <bit>
#include <charconv>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>

namespace travix {
namespace {

constexpr std::uint32_t DatagramMask = detail::lowBits(DatagramBits);

// The selector bits 19..17; DRVCTRL's bit 17 belongs to its data.
constexpr std::uint32_t selectorBits(RegisterId id) {
    // DRVCTRL is selected by bits 19..18 alone (0xC0000), every other register by 19..17
    // (0xE0000). bitsHeld includes these bits in every result, so they never count as unused.
    return id == RegisterId::DrvCtrl ? 0xC0000 : 0xE0000;
}

std::uint32_t fieldBits(const FieldLayout& field) {
    // Placing a code of all ones sets the bits the field takes in the word, which gives the
    // field's mask.
    return detail::placeCode(field, ~std::uint32_t{0});
}

std::uint32_t bitsHeldBy(std::span<const FieldLayout> layout, ChopperMode selected) {
    std::uint32_t bits = 0;
    for (const FieldLayout& field : layout) {
        if (reachesWord(field, selected))
            bits |= fieldBits(field);
    }
    return bits;
}

// The bits each register's settings hold, by chopper mode (Standard and
// ConstantOffTime; Any for a register without modes), and DRVCTRL's by
// form: worked out once, as a capture asks for them with every word.
struct HeldBits {
    std::array<std::array<std::uint32_t, 3>, AllRegisters.size()> byMode{};
    std::uint32_t stepDirection = 0;
    std::uint32_t coilCurrent = 0;

    HeldBits() {
        for (const RegisterId id : AllRegisters) {
            for (const ChopperMode mode :
                 {ChopperMode::Any, ChopperMode::Standard, ChopperMode::ConstantOffTime})
                byMode[static_cast<std::size_t>(id)][static_cast<std::size_t>(mode)] =
                    selectorBits(id) | bitsHeldBy(registerLayout(id), mode);
        }
        stepDirection = bitsHeldBy(registerLayout(RegisterId::DrvCtrl), ChopperMode::Any);
        coilCurrent = bitsHeldBy(coilCurrentLayout(), ChopperMode::Any);
    }
};

std::uint32_t bitsHeld(const DecodedRegister& decoded, std::optional<DrvCtrlForm> drvCtrlForm) {
    // A function-local static is built once, on first use, and C++11 makes that construction
    // thread-safe.
    static const HeldBits held;
    const std::uint32_t selector = selectorBits(decoded.id);
    if (decoded.id == RegisterId::DrvCtrl) {
        if (!drvCtrlForm)
            return selector | held.stepDirection | held.coilCurrent;
        return selector |
               (*drvCtrlForm == DrvCtrlForm::CoilCurrent ? held.coilCurrent : held.stepDirection);
    }
    // Without a CHM assignment the Standard mode's bits count; if there are several CHM
    // assignments, the last one wins.
    ChopperMode selected = ChopperMode::Standard;
    for (const Assignment& assignment : decoded.assignments) {
        if (assignment.layout == &chopperModeLayout())
            selected = selectedChopperMode(assignment.value);
    }
    return held.byMode[static_cast<std::size_t>(decoded.id)][static_cast<std::size_t>(selected)];
}

const FieldLayout& fieldOf(RegisterId id, std::string_view name) {
    for (const FieldLayout& layout : registerLayout(id)) {
        if (layout.setting.field == name)
            return layout;
    }
    // Reached only when a layout lacks TOFF or TST, which the static lookups in wordWarnings meet
    // on their first call.
    throw std::logic_error("a register lacks a setting its warnings read");
}

std::optional<int> assignedValue(const DecodedRegister& decoded, const FieldLayout& layout) {
    for (const Assignment& assignment : decoded.assignments) {
        if (assignment.layout == &layout)
            return assignment.value;
    }
    return std::nullopt;
}

void appendNumber(std::string& text, int number) {
    char digits[4];
    // Four chars fit 0..31, the only numbers bitList passes. to_chars writes no terminator, so the
    // text appended runs only up to ptr.
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// "bit 7", "bits 15, 7..5": runs of set bits from the highest down.
std::string bitList(std::uint32_t bits) {
    std::string text = std::popcount(bits) == 1 ? "bit " : "bits ";
    bool first = true;
    for (int high = 31; high >= 0; --high) {
        if (!((bits >> high) & 1))
            continue;
        // Walks down to the run's lowest bit. Setting high to low lets the loop's --high step past
        // the run, so 0xE0 gives "bits 7..5".
        int low = high;
        while (low > 0 && ((bits >> (low - 1)) & 1))
            --low;
        if (!first)
            text += ", ";
        first = false;
        appendNumber(text, high);
        if (low != high) {
            text += "..";
            appendNumber(text, low);
        }
        high = low;
    }
    return text;
}

std::string_view formName(std::optional<DrvCtrlForm> form) {
    if (!form)
        return "either form";
    return *form == DrvCtrlForm::CoilCurrent ? "the coil-current form" : "the step/direction form";
}

} // namespace

std::uint32_t bitsOfNoSetting(RegisterWord word, std::optional<DrvCtrlForm> drvCtrlForm) {
    const DecodeResult decoded = decodeWord(word);
    const auto* registerWord = std::get_if<DecodedRegister>(&decoded);
    if (!registerWord)
        return 0;
    // DatagramMask keeps bits 31..20 out; wordWarnings reports those as BitsAboveDatagram instead.
    return word & DatagramMask & ~bitsHeld(*registerWord, drvCtrlForm);
}

std::vector<WordWarning> wordWarnings(RegisterWord word, std::optional<DrvCtrlForm> drvCtrlForm) {
    std::vector<WordWarning> warnings;
    const DecodeResult decoded = decodeWord(word);
    if (const auto* registerWord = std::get_if<DecodedRegister>(&decoded)) {
        // Assignments are matched by layout address, so these must be the very FieldLayout objects
        // that registerLayout holds.
        static const FieldLayout& offTime = fieldOf(RegisterId::ChopConf, "TOFF");
        static const FieldLayout& testMode = fieldOf(RegisterId::DrvConf, "TST");
        // An empty optional never equals 0, so a word whose register has no TOFF never warns; TST
        // below works the same way.
        if (assignedValue(*registerWord, offTime) == 0) {
            warnings.push_back({WordWarningKind::DriverDisabled, fieldBits(offTime),
                                "TOFF 0: the driver is disabled"});
        }
        if (assignedValue(*registerWord, testMode) == 1) {
            warnings.push_back({WordWarningKind::TestMode, fieldBits(testMode),
                                "TST set: test mode, not for a running machine"});
        }
        if (const std::uint32_t unused =
                word & DatagramMask & ~bitsHeld(*registerWord, drvCtrlForm)) {
            // For unused bits 19 and 3 the message reads "bits 19, 3 hold no setting".
            std::string message = bitList(unused);
            message += std::popcount(unused) == 1 ? " holds" : " hold";
            message += " no setting";
            if (registerWord->id == RegisterId::DrvCtrl) {
                message += " of ";
                message += formName(drvCtrlForm);
            }
            warnings.push_back({WordWarningKind::BitsOfNoSetting, unused, std::move(message)});
        }
    }
    // Checked for every word, including one that selects no register, which then gets this warning
    // alone.
    if (const std::uint32_t above = word & ~DatagramMask) {
        warnings.push_back({WordWarningKind::BitsAboveDatagram, above,
                            bitList(above) + " set: a datagram has bits 19..0 only"});
    }
    return warnings;
}

} // namespace travix
