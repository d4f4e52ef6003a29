/*
 * Sweeps every setting of every register through the form as a user would. It checks that each
 * control's kind and range match the layout and that a change moves only its own register's word.
 * When a layout belongs to one chopper mode, that mode is selected first, because the other mode's
 * controls are disabled. The setting is then driven to its maximum and then its minimum. After
 * each step, the register's word, the other words and both display fields are compared with what
 * composeWord, hexText and IntToBinStr give for the shown values.
 */
#include "WindowFixture.h"

using travix::ChopperMode;
using travix::FieldLayout;
using travix::RegisterId;
using travix::SettingKind;

namespace {

using SettingsSweep = WindowFixture;

// The control must offer exactly the values the layout codes.
void expectControlMatchesLayout(QWidget* widget, const travix::Setting& setting) {
    switch (setting.kind) {
    case SettingKind::List: {
        auto* list = qobject_cast<QComboBox*>(widget);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->isEditable());
        EXPECT_EQ(setting.minimum, 0);
        // A list covers 0 through maximum with one entry per coded value, so a maximum of 3 needs
        // four entries.
        EXPECT_EQ(list->count(), setting.maximum + 1);
        break;
    }
    case SettingKind::Check:
        EXPECT_NE(qobject_cast<QCheckBox*>(widget), nullptr);
        break;
    case SettingKind::Spin: {
        auto* spin = qobject_cast<QSpinBox*>(widget);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->minimum(), setting.minimum);
        EXPECT_EQ(spin->maximum(), setting.maximum);
        EXPECT_EQ(spin->singleStep(), 1);
        break;
    }
    }
}

// Both ends of the setting's range, the far one first, so that each step is a change.
std::array<int, 2> sweepValues(const travix::Setting& setting) {
    return {setting.maximum, setting.minimum};
}

TEST_F(SettingsSweep, EverySettingChangesOnlyItsOwnRegistersWord) {
    const FieldLayout* chopperMode = travix::findLayout("CbChopConfChm");
    ASSERT_NE(chopperMode, nullptr);
    for (RegisterId id : travix::AllRegisters) {
        for (const FieldLayout& layout : travix::registerLayout(id)) {
            const travix::Setting& setting = layout.setting;
            SCOPED_TRACE(std::string(setting.control));
            const QString name = QString::fromUtf8(setting.control.data(), setting.control.size());
            ASSERT_NO_FATAL_FAILURE(expectControlMatchesLayout(control<QWidget>(name), setting));
            // Index 0 of the mode list is the standard mode and index 1 is constant off time.
            if (layout.mode != ChopperMode::Any) {
                ASSERT_NO_FATAL_FAILURE(
                    setByUser(chopperMode->setting, layout.mode == ChopperMode::Standard ? 0 : 1));
            }

            for (int value : sweepValues(setting)) {
                SCOPED_TRACE(value);
                const auto before = words();
                ASSERT_NO_FATAL_FAILURE(setByUser(setting, value));
                ASSERT_EQ(shownValue(setting), value);
                const auto after = words();
                const travix::RegisterWord word = wordOf(after, id);
                EXPECT_EQ(word, travix::composeWord(id, shownValues(id)));
                // Each step must change the word, which needs the setting's minimum and maximum to
                // differ.
                EXPECT_NE(word, wordOf(before, id));
                for (RegisterId other : travix::AllRegisters) {
                    if (other != id) {
                        EXPECT_EQ(wordOf(after, other), wordOf(before, other));
                    }
                }
                EXPECT_EQ(hexField(id)->text(),
                          QStringLiteral(" ") + QString::fromStdString(travix::hexText(word)));
                // The binary field shows the word as 20 binary digits after a leading space.
                EXPECT_EQ(binaryField(id)->text(),
                          QStringLiteral(" ") +
                              QString::fromStdString(travix::IntToBinStr(word, 20)));
            }
        }
    }
}

} // namespace
