/*
 * Checks the JSON description generated from the fixture form, read from the path in
 * TRAVIX_FIXTURE_DESCRIPTION. Each test gets it parsed fresh in SetUp and looks widgets up by
 * name. It then checks which keys a widget carries and which it leaves out: parents and geometry,
 * captions, tab pages, value ranges, the tab order and the actions.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

// Runs on the description generated from description_fixture.ui: places,
// captions of each kind, pages, the tab order and the actions.
namespace {

using nlohmann::json;

class FormDescription : public testing::Test {
  protected:
    // An unopenable file fails the assertion and ends the test before parsing; malformed JSON
    // makes json::parse throw.
    void SetUp() override {
        std::ifstream file(TRAVIX_FIXTURE_DESCRIPTION);
        ASSERT_TRUE(file) << TRAVIX_FIXTURE_DESCRIPTION;
        description = json::parse(file);
    }

    // A linear search that returns the first widget with that name. A name not in the description
    // throws, so the test fails instead of comparing against an absent value.
    const json& widget(const std::string& name) const {
        for (const json& widget : description.at("widgets"))
            if (widget.at("name") == name)
                return widget;
        throw std::runtime_error("no widget " + name);
    }

    json description;
};

TEST_F(FormDescription, PlacesEachWidgetWithinItsParent) {
    const json& data = widget("EditData");
    EXPECT_EQ(data.at("parent"), "GrpOuter");
    EXPECT_EQ(data.at("geometry"), (json{{"x", 56}, {"y", 18}, {"width", 60}, {"height", 21}}));
    EXPECT_EQ(widget("GrpOuter").at("parent"), "Described");
    // The top-level widget has no parent key at all.
    EXPECT_FALSE(widget("Described").contains("parent"));
    // A widget without a stated geometry has none in the description.
    EXPECT_FALSE(widget("EditCount").contains("geometry"));
}

TEST_F(FormDescription, CaptionsOfEveryKind) {
    const struct {
        const char* widget;
        const char* caption;
    } cases[] = {
        {"Described", "Described & laid out"}, // the window title
        {"GrpOuter", " Outer "},               // a group's title, spaces kept
        {"LblData", "Data:"},
        {"CheckOff", "OFF - \u00B5s"},
        {"PageFirst", "FIRST"}, // a page's tab title
    };
    for (const auto& c : cases)
        EXPECT_EQ(widget(c.widget).at("caption"), c.caption) << c.widget;
    EXPECT_EQ(widget("LblData").at("buddy"), "EditData");
    EXPECT_EQ(widget("EditData").at("placeholderText"), "hex data");
    EXPECT_EQ(widget("EditOhms").at("accessibleName"), "Ohms");
    // The line edit has placeholder text but no caption key.
    EXPECT_FALSE(widget("EditData").contains("caption"));
}

TEST_F(FormDescription, PagesOfATabWidgetHoldTheirWidgetsAtAnyDepth) {
    EXPECT_EQ(widget("PageFirst").at("parent"), "Pages");
    EXPECT_EQ(widget("CheckOff").at("tabPage"), "PageFirst");
    EXPECT_EQ(widget("EditOhms").at("tabPage"), "PageFirst");
    EXPECT_EQ(widget("EditOhms").at("parent"), "GrpInner");
    // EditOhms sits inside GrpInner yet is still tied to PageFirst, so tabPage names the enclosing
    // page however deep the widget is.
    EXPECT_EQ(widget("EditCount").at("tabPage"), "PageSecond");
    // The pages themselves and what lies outside the tab widget are on none.
    EXPECT_FALSE(widget("PageFirst").contains("tabPage"));
    EXPECT_FALSE(widget("EditData").contains("tabPage"));
}

TEST_F(FormDescription, StatesRangesStepsAndStates) {
    const json& ohms = widget("EditOhms");
    EXPECT_EQ(ohms.at("minValue"), 0.0);
    EXPECT_EQ(ohms.at("maxValue"), 1000.0);
    EXPECT_EQ(ohms.at("increment"), 0.01);
    EXPECT_EQ(ohms.at("doubleValue"), 0.33);
    EXPECT_EQ(ohms.at("maxLength"), 6);
    EXPECT_EQ(widget("EditCount").at("minimum"), -3);
    EXPECT_EQ(widget("EditCount").at("maximum"), 12);
    // Only CheckOff carries enabled here, as false; EditData has no such key.
    EXPECT_EQ(widget("CheckOff").at("enabled"), false);
    EXPECT_FALSE(widget("EditData").contains("enabled"));
}

TEST_F(FormDescription, TabOrderAndActions) {
    EXPECT_EQ(description.at("tabOrder"), (json{"EditData", "Pages", "EditCount", "CheckOff"}));
    // ActCopyAll has no shortcut key, so an action without a shortcut leaves the key out.
    EXPECT_EQ(description.at("actions"),
              (json{{{"name", "ActOpen"}, {"caption", "Open..."}, {"shortcut", "Ctrl+O"}},
                    {{"name", "ActCopyAll"}, {"caption", "Copy all"}}}));
}

} // namespace
