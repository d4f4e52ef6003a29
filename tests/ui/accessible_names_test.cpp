// What assistive technology is told about the window's controls, read through
// Qt's accessibility interfaces on every platform (the screen-reader test in
// tests/accessibility reads the same over the Linux accessibility bus).
#include "WindowFixture.h"

#include "controls/AccessibleInterfaces.h"
#include "controls/ArdelMsgBox.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QLineEdit>

#include <limits>
#include <memory>

namespace {

// Installs the accessible interfaces before WindowFixture::SetUp builds the window, so they are in
// place before any control of that window is queried.
class AccessibleWindow : public WindowFixture {
  protected:
    void SetUp() override {
        installAccessibleInterfaces();
        WindowFixture::SetUp();
    }

    // Finds the control by object name through the fixture, then asks Qt for its accessible
    // interface. A null result is logged as a non-fatal failure tagged with the name and is still
    // returned, so a caller that dereferences it first checks it with ASSERT_NE.
    QAccessibleInterface* accessibleOf(const char* name) const {
        QAccessibleInterface* found =
            QAccessible::queryAccessibleInterface(control<QWidget>(QString::fromLatin1(name)));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Reads the whole text, from offset 0 to characterCount. An interface without a text interface
    // yields the marker "<no text>", which fails any comparison with an expected text instead of
    // dereferencing null.
    static QString shownText(QAccessibleInterface* accessible) {
        QAccessibleTextInterface* text = accessible->textInterface();
        return text == nullptr ? QStringLiteral("<no text>")
                               : text->text(0, text->characterCount());
    }
};

// One table row: name becomes the test's name, control is the widget's object name, and the rest
// is what the interface must report as role, accessible name and shown text.
struct Announcement {
    const char* name;
    const char* control;
    QAccessible::Role role;
    const char* accessibleName;
    const char* text;
};

// GoogleTest prints parameters through this overload; printing only the row's name keeps failure
// output to one readable word instead of the struct's bytes.
void PrintTo(const Announcement& row, std::ostream* out) {
    *out << row.name;
}

const Announcement Announcements[] = {
    {"ListByItsLabelWithItsEntryAsText", "CbDrvCtrlMRes", QAccessible::ComboBox,
     "MRES - micro step resolution", "Fullstep"},
    {"LowercaseLabelOfDisabledList", "CbChopConfFastDecayTime", QAccessible::ComboBox,
     "fast decay time", "0 - slow"},
    {"IntegerSpinBoxByItsLabel", "EditChopConfHEnd", QAccessible::SpinBox,
     "HEND - hysteresis low value", "0"},
    {"DecimalSpinBoxByItsLabel", "EditRSense", QAccessible::SpinBox,
     "RSense (ohms):", "0.330000000000"},
    {"HexFieldByItsRegister", "StaticDrvCtrlHex", QAccessible::StaticText, "DRVCTRL hexadecimal",
     " 000008"},
    {"BinaryFieldByItsRegister", "StaticSGSConfBin", QAccessible::StaticText, "SGCSCONF binary",
     " 11000000000000000000"},
    {"CurrentOutputByItsLabel", "StaticCurrentRMS", QAccessible::StaticText,
     "RMS current (A):", "0.021"},
};

// Joins the accessibility fixture with the row parameter, so each table row runs as a test of its
// own.
class Announced : public AccessibleWindow, public ::testing::WithParamInterface<Announcement> {};

TEST_P(Announced, ByRoleNameAndShownText) {
    const Announcement& row = GetParam();
    QAccessibleInterface* accessible = accessibleOf(row.control);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), row.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(row.accessibleName));
    EXPECT_EQ(shownText(accessible), QString::fromUtf8(row.text));
}

// Each instance is named after its row, e.g.
// Window/Announced.ByRoleNameAndShownText/DecimalSpinBoxByItsLabel.
INSTANTIATE_TEST_SUITE_P(Window, Announced, ::testing::ValuesIn(Announcements),
                         [](const auto& info) { return std::string(info.param.name); });

// The name follows the selection: a reader hears the entry picked.
TEST_F(AccessibleWindow, ListTextFollowsTheEntryPicked) {
    // Entry 8 of the resolution list is expected to read "256". Both the text interface and the
    // Value text are checked, since a reader may take either.
    pickEntry(QStringLiteral("CbDrvCtrlMRes"), 8);
    EXPECT_EQ(shownText(accessibleOf("CbDrvCtrlMRes")), QStringLiteral("256"));
    EXPECT_EQ(accessibleOf("CbDrvCtrlMRes")->text(QAccessible::Value), QStringLiteral("256"));
}

TEST_F(AccessibleWindow, LogoSaysWhatItOpens) {
    // Only a non-empty name is required of the logo; its description must mention "adaptive
    // current".
    QAccessibleInterface* logo = accessibleOf("ImgEcoStride");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(logo->text(QAccessible::Description).contains(QStringLiteral("adaptive current")));
}

// The decimal spin box reached through assistive technology keeps to the
// same limits and steps as through its buttons.
TEST_F(AccessibleWindow, DecimalSpinBoxValueStepsAndLimits) {
    // Reads the limits, steps through the action interface, sets values out of range and values
    // that are no number, and finally makes the field read-only. Each step starts from the text
    // the previous step left.
    QAccessibleInterface* rSense = accessibleOf("EditRSense");
    ASSERT_NE(rSense, nullptr);
    QAccessibleValueInterface* value = rSense->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 0.33);
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), 0.01);
    // Zero children keeps the spin box one control to the reader, with no separate spin buttons.
    EXPECT_EQ(rSense->childCount(), 0) << "the spin button shows as a control of its own";

    // The same spin box is read as a QLineEdit. Its text is compared as std::string so that a
    // mismatch prints readably.
    auto* field = control<QLineEdit>(QStringLiteral("EditRSense"));
    const auto shown = [field] { return field->text().toStdString(); };
    // The increase action adds one minimum step: 0.33 + 0.01 shows as "0.340000000000".
    rSense->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(shown(), "0.340000000000");
    // 5000 lies above the maximum of 1000 and is clamped to it.
    value->setCurrentValue(5000.0);
    EXPECT_EQ(shown(), "1000.000000000000");
    // Text, NaN and infinity must each be refused, leaving 1000 shown.
    for (const QVariant& noNumber :
         {QVariant(QStringLiteral("letters")), QVariant(std::numeric_limits<double>::quiet_NaN()),
          QVariant(std::numeric_limits<double>::infinity())}) {
        value->setCurrentValue(noNumber);
        EXPECT_EQ(shown(), "1000.000000000000") << noNumber.toString().toStdString();
    }

    // Once the field is read-only, neither setting 1.0 nor the decrease action may move it off
    // 1000.
    field->setReadOnly(true);
    value->setCurrentValue(1.0);
    rSense->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(shown(), "1000.000000000000") << "a read-only field changed";
}

TEST_F(AccessibleWindow, DisabledControlsOfTheOtherChopperModeAreReportedDisabled) {
    // The window starts in standard chopper mode, where the sine-wave offset is disabled and HEND
    // enabled. Picking entry 1 of CbChopConfChm swaps the two.
    EXPECT_TRUE(accessibleOf("EditChopConfSineWaveOffset")->state().disabled);
    EXPECT_FALSE(accessibleOf("EditChopConfHEnd")->state().disabled);
    pickEntry(QStringLiteral("CbChopConfChm"), 1);
    EXPECT_FALSE(accessibleOf("EditChopConfSineWaveOffset")->state().disabled);
    EXPECT_TRUE(accessibleOf("EditChopConfHEnd")->state().disabled);
}

TEST(AccessibleMessageDialog, IsAnAlertThatCarriesItsMessage) {
    // No window fixture is used here, so the interfaces are installed directly. The unique_ptr
    // owns the form built alone by BuildMsgForm and deletes it when the test ends.
    installAccessibleInterfaces();
    const QString note = QStringLiteral("This can also be coil current data.");
    const std::unique_ptr<TMessageForm> form(
        BuildMsgForm(note, MsgKind::Information, MsgButton::OK));
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(dialog, nullptr);
    // The box must present itself as an alert, with its caption as the name and the message as the
    // description.
    EXPECT_EQ(dialog->role(), QAccessible::AlertMessage);
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Information"));
    EXPECT_EQ(dialog->text(QAccessible::Description), note);
}

} // namespace
