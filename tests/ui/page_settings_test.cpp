/*
 * Checks how settings are written to and read from the register pages' controls. AppliedSetting
 * applies one value and expects the control, settingOf and readSettings to agree on what the
 * control then holds. UpdateGuard shows NoUpdate holding the register word until a page handler
 * runs. TakenDown deletes the window while the focus is in a field that leaving rewrites. The last
 * test expects a control of the wrong widget kind to throw.
 */
#include "WindowFixture.h"

#include "ui/RegisterPage.h"

#include <ostream>
#include <stdexcept>
#include <string>

namespace {

struct AppliedCase {
    const char* name;
    const char* control;
    int applied;
    int shown; // what the control then holds
};

void PrintTo(const AppliedCase& row, std::ostream* out) {
    *out << row.name;
}

// A list index below -1 or past the last entry ends with no selection (-1). A spin value above its
// range is clamped, so 99 becomes 15 for the TOff spin box.
const AppliedCase AppliedCases[] = {
    {"ListIndexTakesItsEntry", "CbDrvCtrlMRes", 8, 8},
    {"ListIndexMinusOneLeavesNoSelection", "CbDrvCtrlMRes", -1, -1},
    {"ListIndexBelowMinusOneLeavesNoSelection", "CbDrvCtrlMRes", -7, -1},
    {"ListIndexPastTheEntriesLeavesNoSelection", "CbChopConfTbl", 4, -1},
    {"CheckOneChecks", "CheckDrvCtrlIntpol", 1, 1},
    {"SpinValueWithinRange", "EditSGSConfSGT", -64, -64},
    {"SpinValueAboveRangeIsClamped", "EditChopConfTOff", 99, 15},
};

class AppliedSetting : public WindowFixture, public ::testing::WithParamInterface<AppliedCase> {};

TEST_P(AppliedSetting, ReadsBackAsItsControlHoldsIt) {
    const AppliedCase& row = GetParam();
    travix::RegisterId id{};
    const travix::FieldLayout* layout = travix::findLayout(row.control, &id);
    ASSERT_NE(layout, nullptr);
    const RegisterPage& page = window->registerPage(id);
    applySetting(page, *layout, row.applied);
    EXPECT_EQ(shownValue(layout->setting), row.shown);
    EXPECT_EQ(settingOf(page, *layout).value(), row.shown);
    // Reading the whole page back must match every shown value of the register, not only the
    // control just written.
    EXPECT_EQ(readSettings(page), shownValues(id));
}

INSTANTIATE_TEST_SUITE_P(Window, AppliedSetting, ::testing::ValuesIn(AppliedCases),
                         [](const auto& info) { return std::string(info.param.name); });

using UpdateGuard = WindowFixture;

// How a decoded datagram reaches a page: settings written under the guard
// leave the word alone until the page's handler runs once.
TEST_F(UpdateGuard, HoldsTheWordUntilThePageHandlerRuns) {
    const RegisterPage& page = window->registerPage(travix::RegisterId::DrvCtrl);
    // With the guard raised, the three writes reach the controls but not the word or its hex
    // label, as the next two checks show.
    window->NoUpdate = true;
    applySetting(page, *travix::findLayout("CheckDrvCtrlIntpol"), 1);
    applySetting(page, *travix::findLayout("CbDrvCtrlMRes"), -1);
    applySetting(page, *travix::findLayout("CheckDrvCtrlDEdge"), 1);
    EXPECT_EQ(window->DrvCtrl, 0x00008u);
    EXPECT_EQ(text(QStringLiteral("StaticDrvCtrlHex")), QStringLiteral(" 000008"));

    window->NoUpdate = false;
    // One handler call picks up all three writes at once, taking the word from 0x00008 to 0x00309.
    window->CbDrvCtrlMResChange();
    EXPECT_EQ(window->DrvCtrl, 0x00309u) << "no resolution selected gives MRES 9";
    EXPECT_EQ(text(QStringLiteral("StaticDrvCtrlHex")), QStringLiteral(" 000309"));
}

struct LeftFieldCase {
    const char* name;
    const char* control;
    const char* typed;
};

void PrintTo(const LeftFieldCase& row, std::ostream* out) {
    *out << row.name;
}

// Texts that leaving the field rewrites, which fires the field's change event.
const LeftFieldCase LeftFieldCases[] = {
    {"ClearedSpinBox", "EditChopConfHEnd", "\b"},
    {"SignedSpinValue", "EditSGSConfCurrentScale", "+7"},
};

class TakenDown : public WindowFixture, public ::testing::WithParamInterface<LeftFieldCase> {};

// Deleting a shown window moves the focus out of the field; no handler may run
// on the half-deleted window (the sanitizer build sees one that does).
TEST_P(TakenDown, WithTheFocusInAFieldThatLeavingRewrites) {
    const LeftFieldCase& row = GetParam();
    typeInto(QString::fromLatin1(row.control), QString::fromLatin1(row.typed));
    ASSERT_TRUE(control<QWidget>(QString::fromLatin1(row.control))->hasFocus());
    // Resetting the window while the field has focus is the whole test; it fails only if
    // destruction runs a handler, which the sanitizer build detects.
    window.reset();
}

INSTANTIATE_TEST_SUITE_P(Window, TakenDown, ::testing::ValuesIn(LeftFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageSettings, AControlOfTheWrongKindIsAFault) {
    QWidget form;
    QSpinBox impostor(&form);
    impostor.setObjectName(QStringLiteral("CbDrvCtrlMRes"));
    // A QSpinBox under the list's name must make SettingControl throw rather than be used as a
    // list.
    EXPECT_THROW(SettingControl(form, *travix::findLayout("CbDrvCtrlMRes"), {}),
                 std::runtime_error);
}

} // namespace
