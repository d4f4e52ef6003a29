#include "cli/form_facts.h"
#include "model/register_words.h"
#include "model/sense_resistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Captions are typed loosely (any case, runs of spaces as one, "us" for the
// micro sign, a number without its unit), so every form in which one may be
// typed must name that entry only.
TEST(WindowForm, CaptionsAreDistinctWithinEachListAsTyped) {
    for (RegisterId id : AllRegisters) {
        for (const FieldLayout& layout : registerLayout(id)) {
            const auto captions = entryCaptions(layout.setting);
            std::vector<std::string> typed;
            for (std::string_view caption : captions) {
                typed.push_back(captionKey(caption));
                if (const std::string number = captionNumber(caption);
                    !number.empty() && number != captionKey(caption))
                    typed.push_back(number);
            }
            std::sort(typed.begin(), typed.end());
            EXPECT_EQ(std::adjacent_find(typed.begin(), typed.end()), typed.end())
                << layout.setting.control;
        }
    }
}

// The lists whose captions are numbers, where a typed number means a
// caption: the numbers users type there must not read as an index.
TEST(WindowForm, ListsWithNumericCaptionsAreThoseOfNumbersAndUnits) {
    std::vector<std::string> numeric;
    for (RegisterId id : AllRegisters) {
        for (const FieldLayout& layout : registerLayout(id)) {
            const auto captions = entryCaptions(layout.setting);
            if (std::any_of(captions.begin(), captions.end(), [](std::string_view caption) {
                    return !captionNumber(caption).empty();
                }))
                numeric.emplace_back(layout.setting.field);
        }
    }
    EXPECT_EQ(numeric, (std::vector<std::string>{"MRES", "TBL", "HDEC", "SEDN", "SEUP", "VSENSE"}));
}

// RSENSE's range in the model, for the window's files and the tool's
// --rsense, is the RSense field's on the form.
TEST(WindowForm, TheSenseResistanceRangeIsTheRSenseFields) {
    const FormControl* field = findFormControl("EditRSense");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->minValue, LeastSenseResistance);
    EXPECT_EQ(field->maxValue, GreatestSenseResistance);
}

} // namespace
