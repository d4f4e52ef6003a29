/*
 * Tests how TSpinEdit shows and reads its value, and how often it fires changed(). The fixture
 * shows a window holding the spin box, ranged -3..12 and set to 0, plus a line edit. It waits
 * until the window is active, focuses the spin box and selects its whole text. Each ChangeCase
 * applies keys, a paste, a focus move or a value set from code. The test then checks the shown
 * text, value(), the number of changed() signals and that the last signal carries the value.
 * Together the cases cover typing, the empty text reading as the minimum, clamping, and refused
 * input.
 */
#include "controls/SpinEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// A window holding a spin box with the range of HEND, -3..12, at 0, and a
// second field to move the focus to.
class SpinEdit : public testing::Test {
  protected:
    // Key clicks reach only a focused widget in an active window, so focus is set after
    // activation. Ctrl+A selects "0", so the first typed key replaces it.
    void SetUp() override {
        spin.setRange(-3, 12);
        spin.setValue(0);
        spin.setGeometry(8, 8, 85, 22);
        other.setGeometry(8, 40, 85, 22);
        window.resize(120, 80);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        spin.setFocus();
        QTest::keyClick(&spin, Qt::Key_A, Qt::ControlModifier);
    }

    // The window is declared first, so it is built before the two fields it parents and destroyed
    // after them, and so does not delete them itself.
    QWidget window;
    TSpinEdit spin{&window};
    QLineEdit other{&window};
};

struct ChangeCase {
    const char* name;
    std::function<void(TSpinEdit&, QWidget& other)> change;
    const char* shown;
    int value;
    // The number of changed() signals expected.
    int signals;
};

void PrintTo(const ChangeCase& row, std::ostream* out) {
    *out << row.name;
}

// Each starts with the whole text "0" selected.
const ChangeCase ChangeCases[] = {
    {"TypedDigit", [](TSpinEdit& spin, QWidget&) { QTest::keyClicks(&spin, "7"); }, "7", 7, 1},
    {"SignBeforeTheNumberKeepsItsValue",
     [](TSpinEdit& spin, QWidget&) {
         // "7" and then "+7" are two shown texts, so two signals fire, but the sign keeps the
         // value at 7.
         QTest::keyClicks(&spin, "7");
         QTest::keyClick(&spin, Qt::Key_Home);
         QTest::keyClicks(&spin, "+");
     },
     "+7", 7, 2},
    {"ClearedReadsTheMinimum",
     [](TSpinEdit& spin, QWidget&) { QTest::keyClick(&spin, Qt::Key_Backspace); }, "", -3, 1},
    {"LeavingWritesTheMinimumBack",
     [](TSpinEdit& spin, QWidget& other) {
         // Backspace leaves "" (reading -3), and leaving writes "-3" back: two texts, two signals.
         QTest::keyClick(&spin, Qt::Key_Backspace);
         other.setFocus(Qt::TabFocusReason);
     },
     "-3", -3, 2},
    {"EnterWritesTheMinimumBack",
     [](TSpinEdit& spin, QWidget&) {
         QTest::keyClick(&spin, Qt::Key_Backspace);
         QTest::keyClick(&spin, Qt::Key_Return);
     },
     "-3", -3, 2},
    {"LeavingACanonicalText",
     [](TSpinEdit& spin, QWidget& other) {
         // "7" is already the canonical text, so leaving rewrites nothing and only one signal
         // fires.
         QTest::keyClicks(&spin, "7");
         other.setFocus(Qt::TabFocusReason);
     },
     "7", 7, 1},
    {"UpArrowFromEmptyStepsFromTheMinimum",
     [](TSpinEdit& spin, QWidget&) {
         // The empty text reads as -3, and Up steps to -2, giving two signals.
         QTest::keyClick(&spin, Qt::Key_Backspace);
         QTest::keyClick(&spin, Qt::Key_Up);
     },
     "-2", -2, 2},
    {"ValueSetFromCode", [](TSpinEdit& spin, QWidget&) { spin.setValue(-3); }, "-3", -3, 1},
    {"ValueFromCodeClamped", [](TSpinEdit& spin, QWidget&) { spin.setValue(99); }, "12", 12, 1},
    {"SameValueFromCode", [](TSpinEdit& spin, QWidget&) { spin.setValue(0); }, "0", 0, 0},
    {"LetterRefused", [](TSpinEdit& spin, QWidget&) { QTest::keyClicks(&spin, "x"); }, "0", 0, 0},
    {"NumberAboveTheRangeRefused", [](TSpinEdit& spin, QWidget&) { QTest::keyClicks(&spin, "13"); },
     "1", 1, 1},
    {"NonAsciiDigitRefused",
     [](TSpinEdit& spin, QWidget&) {
         // A digit outside ASCII is refused, so the text stays "0".
         QTest::sendKeyEvent(QTest::Click, &spin, Qt::Key_unknown, QStringLiteral("\u0663"), {});
     },
     "0", 0, 0},
    {"UnicodeMinusRefused",
     [](TSpinEdit& spin, QWidget&) {
         // A Unicode minus sign is refused, unlike the ASCII one.
         QTest::sendKeyEvent(QTest::Click, &spin, Qt::Key_unknown, QStringLiteral("\u2212"), {});
     },
     "0", 0, 0},
    {"PastedWordRefused",
     [](TSpinEdit& spin, QWidget&) {
         QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
         QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
     },
     "0", 0, 0},
    {"PastedNumberTaken",
     [](TSpinEdit& spin, QWidget&) {
         // The pasted text replaces the selected "0".
         QGuiApplication::clipboard()->setText(QStringLiteral("-2"));
         QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
     },
     "-2", -2, 1},
};

class ChangeSignal : public SpinEdit, public testing::WithParamInterface<ChangeCase> {};

// changed() fires once for every text the field shows in turn, and the value
// is always the one that text reads as.
TEST_P(ChangeSignal, FiresOncePerChangedTextWithTheValueRead) {
    const ChangeCase& row = GetParam();
    // The spy is created after SetUp, so the focus and selection steps there are not counted.
    QSignalSpy changed(&spin, &TSpinEdit::changed);
    row.change(spin, other);
    EXPECT_EQ(spin.text(), QString::fromUtf8(row.shown));
    EXPECT_EQ(spin.value(), row.value);
    EXPECT_EQ(changed.count(), row.signals);
    if (!changed.isEmpty()) {
        // The last signal's argument is the final value. For "13", "1" is taken and "3" is refused
        // because 13 exceeds 12, so the last argument is 1.
        EXPECT_EQ(changed.last().at(0).toInt(), row.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Bare, ChangeSignal, testing::ValuesIn(ChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
