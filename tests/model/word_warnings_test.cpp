/*
 * Checks wordWarnings, which lists what is dangerous or holds no meaning in a register word, and
 * bitsOfNoSetting, which gives only the mask of unused bits. Each case supplies a word, the
 * DRVCTRL form it is read in (nullopt when the form is unknown), and the warnings expected in
 * their order. The test copies the results into Expected rows so that whole vectors compare at
 * once. It then ORs the expected BitsOfNoSetting masks to check that bitsOfNoSetting agrees with
 * wordWarnings.
 */
#include "model/word_warnings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace travix;

namespace {

using enum WordWarningKind;

// A comparable copy of one warning. The defaulted == compares kind, bits and message in turn.
struct Expected {
    WordWarningKind kind;
    std::uint32_t bits;
    std::string message;

    bool operator==(const Expected&) const = default;
};

// Lets GoogleTest print mismatched vectors: the kind as a number and the bits in hex. std::dec
// switches the stream back so that later numbers are not printed in hex.
std::ostream& operator<<(std::ostream& os, const Expected& e) {
    return os << static_cast<int>(e.kind) << " 0x" << std::hex << e.bits << std::dec << " \""
              << e.message << "\"";
}

struct WarningCase {
    const char* name;
    RegisterWord word;
    // nullopt reads the word without knowing which DRVCTRL form applies.
    std::optional<DrvCtrlForm> form;
    std::vector<Expected> warnings;
};

void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.name;
}

class WarnsOfWord : public testing::TestWithParam<WarningCase> {};

TEST_P(WarnsOfWord, NamesWhatIsDangerousInIt) {
    const WarningCase& c = GetParam();
    std::vector<Expected> actual;
    for (const WordWarning& w : wordWarnings(c.word, c.form))
        actual.push_back({w.kind, w.bits, w.message});
    EXPECT_EQ(actual, c.warnings);
    // Stays 0 when a case expects no BitsOfNoSetting, so harmless words must also give an empty
    // mask.
    std::uint32_t unused = 0;
    for (const Expected& e : c.warnings)
        unused |= e.kind == BitsOfNoSetting ? e.bits : 0;
    EXPECT_EQ(bitsOfNoSetting(c.word, c.form), unused);
}

// Short names for the form column of the table below.
constexpr auto StepDirection = DrvCtrlForm::StepDirection;
constexpr auto CoilCurrent = DrvCtrlForm::CoilCurrent;

// Messages list unused bits from the highest down and join runs: 0x3FCF0 is "bits 17..10, 7..4"
// and 0x11090 is "bits 16, 12, 7, 4". With every bit set, the word reads as DRVCONF and gives
// TestMode for TST (0x10000), then BitsOfNoSetting for 0x80F, then BitsAboveDatagram for
// 0xFFF00000, in that order. With no form given, 0x03FFFF gets no warning, since the coil-current
// form holds bits 17..0.
INSTANTIATE_TEST_SUITE_P(
    Words, WarnsOfWord,
    testing::Values(
        WarningCase{"Harmless_SMARTEN", 0x0A0000, StepDirection, {}},
        WarningCase{
            "Harmless_CHOPCONF_in_each_mode_with_every_bit_set", 0x09FFFF, StepDirection, {}},
        WarningCase{"Harmless_DRVCTRL_step_direction", 0x000308, StepDirection, {}},
        WarningCase{"CHOPCONF_with_TOFF_0_disables_the_driver",
                    0x080180,
                    StepDirection,
                    {{DriverDisabled, 0xF, "TOFF 0: the driver is disabled"}}},
        WarningCase{"DRVCONF_with_TST_is_test_mode",
                    0x0F0000,
                    StepDirection,
                    {{TestMode, 0x10000, "TST set: test mode, not for a running machine"}}},
        WarningCase{"SGCSCONF_bit_7_holds_no_setting",
                    0x0C0094,
                    StepDirection,
                    {{BitsOfNoSetting, 0x80, "bit 7 holds no setting"}}},
        WarningCase{"SMARTEN_gaps_between_its_settings",
                    0x0BFFFF,
                    StepDirection,
                    {{BitsOfNoSetting, 0x11090, "bits 16, 12, 7, 4 hold no setting"}}},
        WarningCase{"DRVCONF_bit_0_holds_no_setting",
                    0x0E0001,
                    StepDirection,
                    {{BitsOfNoSetting, 0x1, "bit 0 holds no setting"}}},
        WarningCase{"DRVCTRL_step_direction_leaves_the_coil_current_bits",
                    0x03FFFF,
                    StepDirection,
                    {{BitsOfNoSetting, 0x3FCF0,
                      "bits 17..10, 7..4 hold no setting of the step/direction form"}}},
        WarningCase{
            "DRVCTRL_bit_10_in_step_direction_form",
            0x000408,
            StepDirection,
            {{BitsOfNoSetting, 0x400, "bit 10 holds no setting of the step/direction form"}}},
        WarningCase{"DRVCTRL_coil_current_form_holds_bits_17_to_0", 0x03FFFF, CoilCurrent, {}},
        WarningCase{"DRVCTRL_of_unknown_form_notes_only_bits_neither_form_holds",
                    0x03FFFF,
                    std::nullopt,
                    {}},
        WarningCase{
            "Every_bit_set_is_DRVCONF_with_each_warning",
            0xFFFFFFFF,
            StepDirection,
            {{TestMode, 0x10000, "TST set: test mode, not for a running machine"},
             {BitsOfNoSetting, 0x80F, "bits 11, 3..0 hold no setting"},
             {BitsAboveDatagram, 0xFFF00000, "bits 31..20 set: a datagram has bits 19..0 only"}}},
        WarningCase{"A_word_of_no_register_gets_only_the_bits_above_19",
                    0x17FFFF,
                    StepDirection,
                    {{BitsAboveDatagram, 0x100000, "bit 20 set: a datagram has bits 19..0 only"}}},
        WarningCase{"A_word_of_no_register_without_bits_above", 0x07FFFF, StepDirection, {}}),
    [](const testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

} // namespace
