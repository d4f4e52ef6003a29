/*
 * Checks how register words are built from settings: composed and composeWord turn per-control
 * values into 20-bit words, with each setting placed in its own bit pieces above a fixed
 * per-register base, and hexText and IntToBinStr render the result. Table-driven and parameterized
 * cases pin the initial words, single-field codes at their extremes, the split CHOPCONF fast decay
 * field, and which settings the chopper mode lets through. Structural tests walk registerLayout to
 * check that no two active pieces share a bit and that none reaches bit 17. A further test
 * compares reachesWord with actual composing so the two cannot drift apart.
 */
#include "model/register_words.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

using namespace travix;

namespace {

// The word one register has with every setting at its initial value, given both as a number and as
// the six-digit text hexText produces.
struct InitialWordCase {
    RegisterId id;
    RegisterWord word;
    const char* hex;
};

TEST(RegisterWords, InitialSettingsGiveTheDesignTimeWords) {
    const InitialWordCase cases[] = {
        {RegisterId::DrvCtrl, 0x00008, "000008"}, {RegisterId::ChopConf, 0x80180, "080180"},
        {RegisterId::SmartEn, 0xA0000, "0A0000"}, {RegisterId::SgcsConf, 0xC0000, "0C0000"},
        {RegisterId::DrvConf, 0xE0000, "0E0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(registerInfo(c.id).name));
        EXPECT_EQ(composed(c.id), c.word);
        EXPECT_EQ(hexText(composed(c.id)), c.hex);
    }
    // DRVCTRL's initial word 0x00008 as its low 20 bits, most significant first, so only bit 3
    // shows as 1.
    EXPECT_EQ(IntToBinStr(composed(RegisterId::DrvCtrl), 20), "00000000000000001000");
}

// One setting moved away from its initial value; word is the whole expected register word, so the
// other fields' initial codes are part of it.
struct CodeCase {
    const char* name;
    RegisterId id;
    std::string_view control;
    int value;
    RegisterWord word;
};

class FieldCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(FieldCodes, SettingPutsItsCodeIntoItsBits) {
    const CodeCase& c = GetParam();
    // composed applies only this one override on top of the initial values; streaming the expected
    // word in hex makes a mismatch readable.
    EXPECT_EQ(composed(c.id, {{c.control, c.value}}), c.word) << std::hex << c.word;
}

constexpr RegisterId Drv = RegisterId::DrvCtrl;
constexpr RegisterId Chop = RegisterId::ChopConf;
constexpr RegisterId Sgcs = RegisterId::SgcsConf;

// HEND -3 and 12 give codes 0 and 15 in bits 10..7, so the initial 0x80180 (HEND code 3) becomes
// 0x80000 and 0x80780. SGT is a 7-bit two's complement in bits 14..8: -1 gives 0x7F and -64 gives
// 0x40. Values too wide are cut to the field width: TOFF 16 in four bits is 0 and leaves the
// initial 0x80180, and SGT 64 becomes 0x40, the same as -64.
INSTANTIATE_TEST_SUITE_P(
    Extremes, FieldCodes,
    testing::Values(
        CodeCase{"MRES_256_gives_code_0", Drv, "CbDrvCtrlMRes", 8, 0x00000},
        CodeCase{"MRES_fullstep_gives_code_8", Drv, "CbDrvCtrlMRes", 0, 0x00008},
        CodeCase{"MRES_no_selection_gives_code_9", Drv, "CbDrvCtrlMRes", -1, 0x00009},
        CodeCase{"INTPOL_sets_bit_9", Drv, "CheckDrvCtrlIntpol", 1, 0x00208},
        CodeCase{"DEDGE_sets_bit_8", Drv, "CheckDrvCtrlDEdge", 1, 0x00108},
        CodeCase{"HEND_minus_3_gives_code_0", Chop, "EditChopConfHEnd", -3, 0x80000},
        CodeCase{"HEND_12_gives_code_15", Chop, "EditChopConfHEnd", 12, 0x80780},
        CodeCase{"HSTR_8_gives_code_7", Chop, "EditChopConfHStart", 8, 0x801F0},
        CodeCase{"HDEC_64_clocks_fills_bits_12_11", Chop, "CbChopConfHDec", 3, 0x81980},
        CodeCase{"TBL_54_clocks_fills_bits_16_15", Chop, "CbChopConfTbl", 3, 0x98180},
        CodeCase{"TOFF_15_fills_bits_3_0", Chop, "EditChopConfTOff", 15, 0x8018F},
        CodeCase{"RNDTF_sets_bit_13", Chop, "CheckChopConfRndTf", 1, 0x82180},
        CodeCase{"SGT_minus_1_gives_7F", Sgcs, "EditSGSConfSGT", -1, 0xC7F00},
        CodeCase{"SGT_minus_64_gives_40", Sgcs, "EditSGSConfSGT", -64, 0xC4000},
        CodeCase{"SGT_63_gives_3F", Sgcs, "EditSGSConfSGT", 63, 0xC3F00},
        CodeCase{"CS_31_fills_bits_4_0", Sgcs, "EditSGSConfCurrentScale", 31, 0xC001F},
        CodeCase{"SFILT_sets_bit_16", Sgcs, "CheckSGSConfSFilt", 1, 0xD0000},
        CodeCase{"SEIMIN_quarter_sets_bit_15", RegisterId::SmartEn, "CbSmartEnSEIMin", 1, 0xA8000},
        CodeCase{"SEMAX_15_fills_bits_11_8", RegisterId::SmartEn, "EditSmartEnSEMax", 15, 0xA0F00},
        CodeCase{"SEUP_8_fills_bits_6_5", RegisterId::SmartEn, "CbSmartEnSEUP", 3, 0xA0060},
        CodeCase{"VSENSE_165mV_sets_bit_6", RegisterId::DrvConf, "CbDrvConfVSense", 1, 0xE0040},
        CodeCase{"RDSEL_3_fills_bits_5_4", RegisterId::DrvConf, "CbDrvConfRdSel", 3, 0xE0030},
        CodeCase{"TST_sets_bit_16", RegisterId::DrvConf, "CheckDrvConfTestMode", 1, 0xF0000},
        // Out-of-range values stay inside their own bits.
        CodeCase{"TOFF_16_does_not_spill_into_HSTR", Chop, "EditChopConfTOff", 16, 0x80180},
        CodeCase{"CS_32_does_not_spill_into_bit_5", Sgcs, "EditSGSConfCurrentScale", 32, 0xC0000},
        CodeCase{"SGT_64_does_not_reach_bit_15", Sgcs, "EditSGSConfSGT", 64, 0xC4000}),
    [](const auto& info) { return std::string(info.param.name); });

struct FastDecayCase {
    int index;
    RegisterWord word;
};

// The four-bit index is split: its bit 3 goes to word bit 11 and its bits 2..0 to bits 6..4. So 7
// adds 0x70 to 0x84180, 8 adds 0x800, and 15 adds both, giving 0x849F0.
TEST(ChopConfWord, FastDecayIndexIsSplitOverBit11AndBits6To4) {
    // Constant off-time mode: CHM in bit 14, sine wave offset 0 as code 3 in bits 10..7.
    const FastDecayCase cases[] = {{0, 0x84180}, {7, 0x841F0}, {8, 0x84980}, {15, 0x849F0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const RegisterWord word =
            composed(Chop, {{"CbChopConfChm", 1}, {"CbChopConfFastDecayTime", c.index}});
        EXPECT_EQ(word, c.word) << std::hex << word;
    }
}

// Standard and constant off-time settings share bits 12..4, so only the mode that CHM selects may
// place its settings there.
TEST(ChopConfWord, OnlyTheActiveModesSettingsReachBits12To4) {
    const std::initializer_list<std::pair<std::string_view, int>> standardOnly = {
        {"CbChopConfHDec", 3}, {"EditChopConfHEnd", 12}, {"EditChopConfHStart", 8}};
    const std::initializer_list<std::pair<std::string_view, int>> constantOnly = {
        {"CheckChopConfFDMode", 1},
        {"EditChopConfSineWaveOffset", 12},
        {"CbChopConfFastDecayTime", 15}};

    EXPECT_EQ(composed(Chop), composed(Chop, constantOnly)) << "standard mode ignores them";

    // CHM is set in the page values after pageValues has applied extra, so the mode holds whatever
    // extra contains; index 1 is CHM's place in CHOPCONF's row order.
    auto constantMode = [](std::initializer_list<std::pair<std::string_view, int>> extra) {
        std::vector<int> values = pageValues(Chop, extra);
        values[1] = 1; // CbChopConfChm: "const. Toff"
        return composeWord(Chop, values);
    };
    EXPECT_EQ(constantMode({}), constantMode(standardOnly)) << "constant off-time ignores them";
    EXPECT_EQ(constantMode({}), 0x84180u) << "CHM bit 14, sine wave offset 0 as code 3";
    // 0x84180 plus FDMODE in bit 12 (0x1000), fast decay 15 as 0x800 and 0x70, and sine wave
    // offset 12 raising its code from 3 to 15 (0x600) gives 0x85FF0.
    EXPECT_EQ(constantMode(constantOnly), 0x85FF0u);
}

// SMARTEN has more than two settings, so a two-value vector is refused with invalid_argument
// instead of being read short.
TEST(RegisterWords, ComposingNeedsOneValuePerSetting) {
    EXPECT_THROW(composeWord(RegisterId::SmartEn, std::vector<int>{0, 0}), std::invalid_argument);
}

// Each chopper mode is checked on its own because the two modes' settings share bits 12..4; rows
// tied to neither mode are counted in both passes. Bits 17 and up are left to the register's base,
// such as 0xE0000 for DRVCONF.
TEST(RegisterWords, LayoutsDoNotOverlapAndStayBelowTheSelector) {
    for (RegisterId id : AllRegisters) {
        for (bool standard : {true, false}) {
            std::set<int> used;
            for (const FieldLayout& layout : registerLayout(id)) {
                if ((layout.mode == ChopperMode::Standard && !standard) ||
                    (layout.mode == ChopperMode::ConstantOffTime && standard))
                    continue;
                for (std::uint8_t p = 0; p < layout.pieceCount; ++p) {
                    for (int b = 0; b < layout.pieces[p].width; ++b) {
                        const int bit = layout.pieces[p].wordLsb + b;
                        EXPECT_LT(bit, 17) << layout.setting.control;
                        // insert returns false when an earlier piece already claimed the bit, and
                        // the message then names the setting that overlaps.
                        EXPECT_TRUE(used.insert(bit).second)
                            << layout.setting.control << " reuses bit " << bit;
                    }
                }
            }
        }
    }
}

// findLayout looks up a control name without being told the register, reports the owning register
// through the optional out-pointer, and returns null for an unknown name.
TEST(RegisterWords, SettingsAreFoundByControlName) {
    RegisterId owner{};
    const FieldLayout* layout = findLayout("EditSGSConfSGT", &owner);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(owner, RegisterId::SgcsConf);
    EXPECT_EQ(layout->setting.field, "SGT");
    EXPECT_EQ(layout->setting.minimum, -64);
    EXPECT_EQ(layout->setting.maximum, 63);
    EXPECT_EQ(findLayout("CbNoSuchControl"), nullptr);
}

struct ChopperModeCase {
    const char* name;
    const char* control;
    int chmValue;
    bool reaches;
};

// With no mode selected (CHM -1), the cases show that the constant off-time settings still reach
// the word and the standard ones do not; TOFF and the settings of other registers reach it in
// either mode.
TEST(ChopperMode, SelectedModeDecidesWhichSettingsReachTheWord) {
    const ChopperModeCase cases[] = {
        {"HEND reaches the word in standard mode", "EditChopConfHEnd", 0, true},
        {"HEND does not in constant off-time mode", "EditChopConfHEnd", 1, false},
        {"HDEC does not with no mode selected", "CbChopConfHDec", -1, false},
        {"FDMODE reaches the word in constant off-time mode", "CheckChopConfFDMode", 1, true},
        {"FDMODE does not in standard mode", "CheckChopConfFDMode", 0, false},
        {"the fast decay time does with no mode selected", "CbChopConfFastDecayTime", -1, true},
        {"TOFF reaches the word in standard mode", "EditChopConfTOff", 0, true},
        {"TOFF reaches the word in constant off-time mode", "EditChopConfTOff", 1, true},
        {"a setting of another register always does", "EditSGSConfSGT", 1, true},
    };
    for (const auto& c : cases) {
        const FieldLayout* layout = findLayout(c.control);
        ASSERT_NE(layout, nullptr) << c.name;
        EXPECT_EQ(reachesWord(*layout, selectedChopperMode(c.chmValue)), c.reaches) << c.name;
    }
    EXPECT_EQ(chopperModeLayout().setting.control, "CbChopConfChm");
}

// What reachesWord says is what composing does: changing a setting changes
// the word exactly when it reaches it.
TEST(ChopperMode, ReachesWordAgreesWithComposing) {
    // Each CHOPCONF row except CHM is moved from its minimum to its maximum, and the word must
    // change exactly when reachesWord says it does; values[i] matches layout[i] because pageValues
    // gives one value per row in layout order.
    const std::span<const FieldLayout> layout = registerLayout(RegisterId::ChopConf);
    for (int chm : {-1, 0, 1}) {
        for (std::size_t i = 0; i < layout.size(); ++i) {
            if (&layout[i] == &chopperModeLayout())
                continue;
            std::vector<int> values = pageValues(RegisterId::ChopConf, {{"CbChopConfChm", chm}});
            values[i] = layout[i].setting.minimum;
            const RegisterWord atMinimum = composeWord(RegisterId::ChopConf, values);
            values[i] = layout[i].setting.maximum;
            const bool changes = composeWord(RegisterId::ChopConf, values) != atMinimum;
            EXPECT_EQ(changes, reachesWord(layout[i], selectedChopperMode(chm)))
                << layout[i].setting.field << " with CHM " << chm;
        }
    }
}

// The datagram is 20 bits wide, and the largest current scale is the CS field's maximum, 31, which
// fills bits 4..0.
TEST(RegisterInfo, FactsTheClientsShare) {
    EXPECT_EQ(DatagramBits, 20);
    EXPECT_EQ(largestCurrentScale(), 31);
    EXPECT_EQ(largestCurrentScale(), findLayout("EditSGSConfCurrentScale")->setting.maximum);
}

TEST(RegisterInfo, NamesAndBases) {
    EXPECT_EQ(registerInfo(RegisterId::SgcsConf).name, "SGCSCONF");
    EXPECT_EQ(registerInfo(RegisterId::DrvConf).base, 0xE0000u);
}

struct TextCase {
    const char* name;
    std::string actual;
    const char* expected;
};

// hexText pads to at least six upper-case digits. IntToBinStr writes the low n bits most
// significant first, gives an empty string for n ≤ 0, and pads with zeros above bit 31, so
// 0x80000001 at width 34 gives two zeros ahead of its 32 bits.
TEST(RegisterTexts, HexBinaryAndDisplayRenderings) {
    const TextCase cases[] = {
        {"hex pads to six digits", hexText(0x8), "000008"},
        {"hex is upper case", hexText(0xABCDE), "0ABCDE"},
        {"hex keeps wider values whole", hexText(0xFFFFFFFF), "FFFFFFFF"},
        {"binary of CHOPCONF's initial word", IntToBinStr(0x80180, 20), "10000000000110000000"},
        {"binary with n = 0 is empty", IntToBinStr(0x80180, 0), ""},
        {"binary with negative n is empty", IntToBinStr(0x80180, -3), ""},
        {"binary keeps the low n bits", IntToBinStr(0xFF, 4), "1111"},
        {"binary beyond 32 bits pads with 0", IntToBinStr(0x80000001, 34),
         "0010000000000000000000000000000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

} // namespace
