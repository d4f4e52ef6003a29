#include "cli/form_facts.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Runs on the table generated from form_fixture.ui, a small form that holds
// what the generator must get right: entities, CDATA, UTF-8, characters that
// need escaping in C++, widgets nested in widgets and layouts, self-closing
// widgets, comments, and properties left out or of other kinds.
using namespace travix;
using namespace travix::cli;

namespace {

const FormControl& control(std::string_view name) {
    const FormControl* found = findFormControl(name);
    if (!found)
        throw std::runtime_error("fixture has no widget " + std::string(name));
    return *found;
}

std::vector<std::string_view> items(std::string_view name) {
    const auto span = control(name).items;
    return {span.begin(), span.end()};
}

TEST(FormTableGenerator, DecodesEntitiesAndKeepsUtf8AndSpecialCharacters) {
    const std::vector<std::string_view> expected{
        "a & b",
        "<tag>",
        "say \"hi\" it's",
        "\u00B5s \u03BCs \u20AC \U0001F600",
        "&lt; stays",
        "0 - 3.2\u00B5s",
        "semi;colon [bracket] back\\slash",
        "",
        "3  - Reserved",
    };
    EXPECT_EQ(items("CbEscapes"), expected);
}

TEST(FormTableGenerator, ReadsEveryWidgetWithItsClassAndOnlyItsOwnProperties) {
    EXPECT_EQ(control("Pages").widgetClass, "QTabWidget");
    EXPECT_EQ(control("Pages").currentIndex, 4);
    EXPECT_TRUE(control("Pages").items.empty());

    // The page control's currentIndex and its page's title are not the list's.
    const FormControl& inside = control("CbInsidePage");
    EXPECT_EQ(inside.widgetClass, "QComboBox");
    EXPECT_EQ(inside.currentIndex, std::nullopt);
    EXPECT_EQ(items("CbInsidePage"), (std::vector<std::string_view>{"first", "second"}));

    // A check box's caption is not a list entry.
    EXPECT_TRUE(control("CheckChecked").items.empty());
    EXPECT_EQ(control("CheckChecked").checked, true);
    EXPECT_EQ(control("CheckPlain").checked, std::nullopt);

    EXPECT_EQ(control("EditStated").minimum, -3);
    EXPECT_EQ(control("EditStated").maximum, 12);
    EXPECT_EQ(control("EditStated").value, -2);
    EXPECT_EQ(control("EditDefaults").value, std::nullopt);
    EXPECT_TRUE(control("CbEmpty").items.empty());
    EXPECT_EQ(findFormControl("NoSuchWidget"), nullptr);
}

TEST(FormTableGenerator, FindsWidgetsInLayoutsAndTakesOnlyWhatIsAWidgetsOwn) {
    // A layout's items hold widgets; they are no list entries of the group.
    EXPECT_EQ(control("GrpWithLayout").widgetClass, "QGroupBox");
    EXPECT_TRUE(control("GrpWithLayout").items.empty());
    EXPECT_EQ(control("CbInLayout").currentIndex, 1);
    EXPECT_EQ(items("CbInLayout"), (std::vector<std::string_view>{"a <b> & c", "second"}));
    EXPECT_EQ(control("EditInInnerLayout").value, 7);

    // Layouts, spacers and a widget inside a comment are no widgets.
    EXPECT_EQ(findFormControl("gridLayout"), nullptr);
    EXPECT_EQ(findFormControl("spacer"), nullptr);
    EXPECT_EQ(findFormControl("CbInComment"), nullptr);

    // A double spin box's numbers are no integers to hold.
    EXPECT_EQ(control("EditDouble").value, std::nullopt);
    EXPECT_EQ(control("EditDouble").maximum, std::nullopt);

    // A tree's child entries and its column captions are not its top-level entries.
    EXPECT_EQ(items("TreeNested"), (std::vector<std::string_view>{"parent"}));
}

TEST(FormTableGenerator, KeepsTheOrderOfTheFormWithEachWidgetBeforeThoseInside) {
    std::vector<std::string_view> names;
    for (const FormControl& control : formControls())
        names.push_back(control.name);
    const std::vector<std::string_view> expected{
        "FixtureForm",       "Pages",      "PageOne",       "CbInsidePage",  "CbEscapes",
        "CbIndexOutOfRange", "CbEmpty",    "EditDefaults",  "EditRangeOnly", "EditStated",
        "CheckChecked",      "CheckPlain", "GrpWithLayout", "CbInLayout",    "EditInInnerLayout",
        "EditDouble",        "TreeNested"};
    EXPECT_EQ(names, expected);
}

struct InitialValueCase {
    const char* name;
    Setting setting;
    int initial;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const InitialValueCase& c, std::ostream* os) {
    *os << c.name;
}

class InitialValue : public testing::TestWithParam<InitialValueCase> {};

TEST_P(InitialValue, FollowsTheFormAndQtDefaults) {
    EXPECT_EQ(initialValue(GetParam().setting), GetParam().initial);
}

INSTANTIATE_TEST_SUITE_P(
    FixtureForm, InitialValue,
    testing::Values(
        InitialValueCase{"List_with_stated_index", {"CbEscapes", "E", SettingKind::List, 0, 8}, 2},
        InitialValueCase{"List_without_index_selects_first_entry",
                         {"CbInsidePage", "I", SettingKind::List, 0, 1},
                         0},
        InitialValueCase{"List_index_beyond_entries_selects_nothing",
                         {"CbIndexOutOfRange", "O", SettingKind::List, 0, 0},
                         -1},
        InitialValueCase{
            "List_without_entries_selects_nothing", {"CbEmpty", "N", SettingKind::List, 0, 0}, -1},
        InitialValueCase{
            "Spin_with_stated_value", {"EditStated", "S", SettingKind::Spin, -3, 12}, -2},
        InitialValueCase{
            "Spin_without_anything_holds_0", {"EditDefaults", "D", SettingKind::Spin, 0, 99}, 0},
        InitialValueCase{"Spin_without_value_holds_0_clamped_into_its_range",
                         {"EditRangeOnly", "R", SettingKind::Spin, 1, 8},
                         1},
        InitialValueCase{
            "Check_stated_checked", {"CheckChecked", "C", SettingKind::Check, 0, 1}, 1},
        InitialValueCase{
            "Check_without_state_is_clear", {"CheckPlain", "P", SettingKind::Check, 0, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormSettings, EntryCaptionIsEmptyOutsideTheEntries) {
    const Setting list{"CbInsidePage", "I", SettingKind::List, 0, 1};
    EXPECT_EQ(entryCaption(list, 1), "second");
    EXPECT_EQ(entryCaption(list, 2), std::nullopt);
    EXPECT_EQ(entryCaption(list, -1), std::nullopt);
}

TEST(FormSettings, SettingWithoutControlInTheFormIsOurFault) {
    EXPECT_THROW(initialValue({"CbMissing", "M", SettingKind::List, 0, 1}), std::logic_error);
}

} // namespace
