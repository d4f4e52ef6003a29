/*
 * Checks that the chopper mode list CbChopConfChm swaps which controls are enabled: entry 0
 * enables the standard ones, entry 1 the constant off-time ones. Switching also writes the active
 * mode's fields into bits 12..4 of ChopConf, and the values of the inactive controls are kept. One
 * test walks the whole sequence, so each step starts from the state the previous one left.
 */
#include "WindowFixture.h"

#include <QLabel>

namespace {

// Controls enabled only while entry 0, standard mode, is picked.
constexpr const char* StandardModeControls[] = {"CbChopConfHDec",     "EditChopConfHEnd",
                                                "EditChopConfHStart", "LblChopConfHDec",
                                                "LblChopConfHEnd",    "LblChopConfHStart"};
// Controls enabled only while entry 1, constant off-time, is picked.
constexpr const char* ConstantOffTimeControls[] = {
    "CheckChopConfFDMode", "EditChopConfSineWaveOffset", "CbChopConfFastDecayTime",
    "LblChopConfSineWaveOffset", "LblChopConfFastDecayTime"};

// Both modes keep their fields in these bits, so masking lets a comparison ignore the rest of the
// word.
constexpr travix::RegisterWord ModeBits = 0x1FF0; // bits 12..4

class ChopperMode : public WindowFixture {
  protected:
    // Checks both name lists at once: the first must match the given flag and the second its
    // opposite, so a single control left in the wrong state fails with its own name.
    void expectModeEnabled(bool standard) {
        for (const char* name : StandardModeControls)
            EXPECT_EQ(control<QWidget>(QString::fromLatin1(name))->isEnabled(), standard) << name;
        for (const char* name : ConstantOffTimeControls)
            EXPECT_EQ(control<QWidget>(QString::fromLatin1(name))->isEnabled(), !standard) << name;
    }
    void pickMode(int index) { pickEntry(QStringLiteral("CbChopConfChm"), index); }
};

TEST_F(ChopperMode, SwitchingModesSwapsControlsAndBitsAndKeepsTheInactiveValues) {
    expectModeEnabled(true);
    ASSERT_NO_FATAL_FAILURE(pickEntry(QStringLiteral("CbChopConfHDec"), 2));
    typeInto(QStringLiteral("EditChopConfHEnd"), QStringLiteral("5"));
    typeInto(QStringLiteral("EditChopConfHStart"), QStringLiteral("4"));
    // HDEC 2 in bits 12..11, HEND 5 + 3 in bits 10..7, HSTR 4 - 1 in bits 6..4.
    const travix::RegisterWord standardBits = (2u << 11) | (8u << 7) | (3u << 4);
    // With HDEC 2, HEND 5 and HSTART 4: 0x1000 | 0x400 | 0x30 gives 0x1430 in the masked word.
    EXPECT_EQ(window->ChopConf & ModeBits, standardBits);

    ASSERT_NO_FATAL_FAILURE(pickMode(1));
    expectModeEnabled(false);
    // Only code 3 in bits 10..7 remains, which is 0x180.
    EXPECT_EQ(window->ChopConf & ModeBits, 3u << 7) << "offset 0 is code 3, the rest zero";
    ASSERT_NO_FATAL_FAILURE(clickCheck(QStringLiteral("CheckChopConfFDMode")));
    typeInto(QStringLiteral("EditChopConfSineWaveOffset"), QStringLiteral("12"));
    ASSERT_NO_FATAL_FAILURE(pickEntry(QStringLiteral("CbChopConfFastDecayTime"), 9));
    // FDMODE in bit 12, fast decay 9: bit 3 to bit 11, bits 2..0 to bits 6..4.
    const travix::RegisterWord constantOffTimeBits =
        (1u << 12) | (1u << 11) | (15u << 7) | (1u << 4);
    // With FDMODE set, offset 12 as code 15 and fast decay 9 (binary 1001): 0x1000 | 0x800 | 0x780
    // | 0x10 gives 0x1F90.
    EXPECT_EQ(window->ChopConf & ModeBits, constantOffTimeBits);
    // The disabled standard controls still hold 2, 5 and 4.
    EXPECT_EQ(control<QComboBox>(QStringLiteral("CbChopConfHDec"))->currentIndex(), 2);
    EXPECT_EQ(control<QSpinBox>(QStringLiteral("EditChopConfHEnd"))->value(), 5);
    EXPECT_EQ(control<QSpinBox>(QStringLiteral("EditChopConfHStart"))->value(), 4);

    ASSERT_NO_FATAL_FAILURE(pickMode(0));
    expectModeEnabled(true);
    // The whole word is compared here: 0x80000 outside the mask together with the standard bits
    // composed again from the kept values, 0x81430.
    EXPECT_EQ(window->ChopConf, 0x80000u | standardBits);
    // The now-disabled constant off-time controls keep the values given to them earlier.
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("CheckChopConfFDMode"))->isChecked());
    EXPECT_EQ(control<QSpinBox>(QStringLiteral("EditChopConfSineWaveOffset"))->value(), 12);
    EXPECT_EQ(control<QComboBox>(QStringLiteral("CbChopConfFastDecayTime"))->currentIndex(), 9);
}

} // namespace
