#include "cli/form_facts.h"
#include "cli/typed_text.h"
#include "model/register_words.h"

#include <gtest/gtest.h>

#include <string>

// The table generated from the window's own form must fit the register
// layouts: every setting has its control, lists have exactly one caption per
// value and spin boxes the layout's range, so every value can be printed and
// typed by its caption.
using namespace travix;
using namespace travix::cli;

namespace {

TEST(WindowForm, EverySettingOfTheLayoutsMatchesItsControl) {
    for (RegisterId id : AllRegisters) {
        for (const FieldLayout& layout : registerLayout(id)) {
            const Setting& setting = layout.setting;
            SCOPED_TRACE(std::string(setting.control));
            const FormControl* control = findFormControl(setting.control);
            ASSERT_NE(control, nullptr);
            switch (setting.kind) {
            case SettingKind::List:
                EXPECT_EQ(setting.minimum, 0);
                EXPECT_EQ(control->items.size(), static_cast<std::size_t>(setting.maximum + 1));
                break;
            case SettingKind::Spin:
                EXPECT_EQ(control->minimum, setting.minimum);
                EXPECT_EQ(control->maximum, setting.maximum);
                break;
            case SettingKind::Check:
                EXPECT_TRUE(control->items.empty());
                break;
            }
            const int initial = initialValue(setting);
            EXPECT_GE(initial, setting.minimum);
            EXPECT_LE(initial, setting.maximum);
        }
    }
}

// Captions are typed loosely (any case, runs of spaces as one), so they must
// stay distinct in that form too.
TEST(WindowForm, CaptionsAreDistinctWithinEachListAsTyped) {
    for (RegisterId id : AllRegisters) {
        for (const FieldLayout& layout : registerLayout(id)) {
            const auto captions = entryCaptions(layout.setting);
            for (std::size_t i = 0; i < captions.size(); ++i) {
                for (std::size_t j = i + 1; j < captions.size(); ++j)
                    EXPECT_NE(looseForm(captions[i]), looseForm(captions[j]))
                        << layout.setting.control;
            }
        }
    }
}

} // namespace
