/*
 * Drives a floating-point spin field in a live, active window through simulated keys, mouse
 * clicks, clipboard, context menu, drag-and-drop and input-method events, and checks its text,
 * value, focus, signals and beeps. Every test uses the SpinEditTest fixture, directly or through a
 * derived class. That fixture builds the field with limits 0..1000, increment 0.01, maximum length
 * 6 and value 0.33, and tests find the field again by object name instead of holding a pointer.
 * Most parameterised suites pair a row struct with one TEST_P and name each instance after the
 * row. Beeps are counted as the difference of platform::beepCount() before and after the action
 * under test, so beeps from the setup never count.
 */
#include "controls/FloatSpinEdit.h"
#include "desktop/Platform.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A window holding the field set up as the sense-resistance input, and a
// second field to move the focus to.
class SpinEditTest : public testing::Test {
  protected:
    // Builds the field on each run. The fixture value 0.33 shows as the 14-character text
    // "0.330000000000", longer than the maximum length of 6; several tests depend on that gap.
    void SetUp() override {
        platform::fixNumberFormat();
        // The window is the parent, so the field is destroyed with the window member and no
        // pointer needs to be stored; edit() finds it by its object name.
        auto* spin = new TFloatSpinEdit(&window);
        spin->setObjectName(QStringLiteral("EditRSense"));
        spin->setGeometry(8, 8, 62, 22);
        spin->setMinValue(0);
        spin->setMaxValue(1000);
        spin->setIncrement(0.01);
        // Limits typing and pasting only: the rows below show that values written by code still
        // produce texts far longer than 6 characters.
        spin->setMaxLength(6);
        spin->setValue(0.33);
        // Created after the field, so Tab from the field lands here. It gives focus tests a place
        // to leave to or come from.
        auto* other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("Other"));
        other->setGeometry(8, 40, 62, 22);
        window.resize(120, 80);
        window.show();
        window.activateWindow();
        // Key and focus events are only delivered as the tests expect in an active window, so the
        // test stops here if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus is set last, after the window is active, so the keys sent afterwards reach the
        // field.
        edit()->setFocus();
    }

    // Looks the field up on every call. Renaming the object breaks every test through a null
    // pointer.
    TFloatSpinEdit* edit() const {
        return window.findChild<TFloatSpinEdit*>(QStringLiteral("EditRSense"));
    }
    QLineEdit* other() const { return window.findChild<QLineEdit*>(QStringLiteral("Other")); }

    // Ctrl+A selects the whole text so that the characters typed next replace it. Without this,
    // the 14-character fixture text already exceeds the maximum length and typing is refused.
    void selectAllByKeys() const { QTest::keyClick(edit(), Qt::Key_A, Qt::ControlModifier); }
    void typeOver(const QString& typed) const {
        selectAllByKeys();
        QTest::keyClicks(edit(), typed);
    }
    // A point in the upper half of the spin button, a quarter of the way down. For a button 20
    // pixels high it is y = 5, and downHalf gives y = 15.
    QPoint upHalf() const {
        const QWidget* button = edit()->Button();
        return {button->width() / 2, button->height() / 4};
    }
    QPoint downHalf() const {
        const QWidget* button = edit()->Button();
        return {button->width() / 2, button->height() * 3 / 4};
    }

    QWidget window;
};

// Converts the row name for gtest's name generator, which needs a std::string. Row names therefore
// use only letters and digits.
std::string rowName(const char* name) {
    return name;
}

// Writing a value.

struct WriteCase {
    // Used only to name the test instance.
    const char* name;
    // When minValue equals maxValue, writing does not clamp; the Clamping rows check this.
    double minValue;
    double maxValue;
    double written;
    // The exact text the field shows after the value is written.
    const char* shown;
};

class ValueWriteTest : public SpinEditTest, public testing::WithParamInterface<WriteCase> {};

// Sets the limits before the value, so the clamp that setValue applies sees the row's limits and
// not the fixture's 0..1000.
TEST_P(ValueWriteTest, ShowsTheClampedValueWithTwelveDecimals) {
    const WriteCase& row = GetParam();
    edit()->setMinValue(row.minValue);
    edit()->setMaxValue(row.maxValue);
    edit()->setValue(row.written);
    EXPECT_EQ(edit()->text().toStdString(), row.shown);
    // After writing, the cursor is at 0, so a long text shows its start and not its tail.
    EXPECT_EQ(edit()->cursorPosition(), 0) << "the leading digits are in view";
}

// Written as a row value to check that NaN is shown as the minimum.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Limits of 0, 0 switch clamping off, so these rows test formatting alone. The text keeps twelve
// significant digits and is then padded to twelve decimals. For example, 123.4567890123456 keeps
// 1234567890 12 and gives 123.456789012000. Likewise, 0.33 + 0.01 is slightly above 0.34 in
// double, yet it shows as 0.340000000000.
INSTANTIATE_TEST_SUITE_P(
    Formatting, ValueWriteTest,
    testing::Values(
        WriteCase{"ThirtyThreeHundredths", 0, 0, 0.33, "0.330000000000"},
        WriteCase{"ThousandRoundedToEightDecimalsAndPadded", 0, 0, 1000, "1000.000000000000"},
        WriteCase{"Zero", 0, 0, 0, "0.000000000000"},
        WriteCase{"NegativeKeepsItsSign", 0, 0, -12.5, "-12.500000000000"},
        WriteCase{"StepNoiseHidden", 0, 0, 0.33 + 0.01, "0.340000000000"},
        WriteCase{"ThirteenthSignificantDigitRounded", 0, 0, 123.4567890123456, "123.456789012000"},
        WriteCase{"RoundingCarriesIntoNewIntegerDigit", 0, 0, 9.9999999999996, "10.000000000000"},
        WriteCase{"SmallValueRoundedAtTwelfthDecimal", 0, 0, 0.0000001234567891, "0.000000123457"},
        WriteCase{"NegativeRoundingToZeroShowsNoSign", 0, 0, -1e-13, "0.000000000000"},
        WriteCase{"LargeValueKeepsTwelveSignificantDigits", 0, 0, 123456789012345.0,
                  "123456789012000.000000000000"}),
    [](const auto& info) { return rowName(info.param.name); });

// A NaN written under the limits 2..1000 shows as 2, the minimum, and not as a clamped or empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Clamping, ValueWriteTest,
    testing::Values(WriteCase{"AboveMaximumShowsMaximum", 0, 1000, 5000, "1000.000000000000"},
                    WriteCase{"BelowMinimumShowsMinimum", 0, 1000, -3, "0.000000000000"},
                    WriteCase{"DefaultLimitsDoNotClampHigh", 0, 0, 5000, "5000.000000000000"},
                    WriteCase{"DefaultLimitsDoNotClampLow", 0, 0, -3, "-3.000000000000"},
                    WriteCase{"EqualLimitsDoNotClamp", 5, 5, 7, "7.000000000000"},
                    WriteCase{"NotANumberShowsMinimum", 2, 1000, nan, "2.000000000000"}),
    [](const auto& info) { return rowName(info.param.name); });

// Reading the text.

struct ReadCase {
    const char* name;
    const char* text;
    // The value Value() is expected to return for the text.
    double value;
};

class ValueReadTest : public SpinEditTest, public testing::WithParamInterface<ReadCase> {};

// The minimum is raised to 2 so that a fallback to the minimum cannot be confused with a parse
// that yields 0. setText bypasses the typing rules and places any text in the field.
TEST_P(ValueReadTest, ParsesTheTextOrFallsBackToMinimum) {
    const ReadCase& row = GetParam();
    edit()->setMinValue(2);
    edit()->setText(QString::fromLatin1(row.text));
    EXPECT_EQ(edit()->Value(), row.value);
}

// Only a complete finite number with a point as the decimal separator parses; an exponent is
// accepted. Texts that name infinity or NaN, or that overflow a double such as 1e400, read as the
// minimum 2. "2,5" also reads as 2, which here is the minimum and not 2.5. Parsed values are not
// clamped.
INSTANTIATE_TEST_SUITE_P(
    Reading, ValueReadTest,
    testing::Values(
        ReadCase{"EmptyReadsMinimum", "", 2}, ReadCase{"LoneMinusReadsMinimum", "-", 2},
        ReadCase{"WordReadsMinimum", "abc", 2}, ReadCase{"AboveMaximumIsNotClamped", "5000", 5000},
        ReadCase{"BelowMinimumIsNotClamped", "-7.5", -7.5}, ReadCase{"LeadingPlus", "+0.5", 0.5},
        ReadCase{"ThousandsSeparatorReadsMinimum", "1,000", 2},
        ReadCase{"CommaIsNoDecimalSeparator", "2,5", 2}, ReadCase{"Exponent", "1e-3", 0.001},
        ReadCase{"UpperCaseExponent", "2.5E2", 250}, ReadCase{"InfReadsMinimum", "inf", 2},
        ReadCase{"SignedUpperCaseInfReadsMinimum", "+INF", 2},
        ReadCase{"InfinityReadsMinimum", "Infinity", 2},
        ReadCase{"NegativeInfinityReadsMinimum", "-infinity", 2},
        ReadCase{"NanReadsMinimum", "nan", 2}, ReadCase{"MixedCaseNanReadsMinimum", "NaN", 2},
        ReadCase{"OverflowReadsMinimum", "1e400", 2}),
    [](const auto& info) { return rowName(info.param.name); });

// Typed text stays as typed, and Value() reports 5000 above the maximum 1000, until a normalising
// step (see NormaliseTest) rewrites it.
TEST_F(SpinEditTest, TypedValueOutsideTheLimitsReadsAsTypedUntilNormalised) {
    typeOver(QStringLiteral("5000"));
    EXPECT_EQ(edit()->text(), QStringLiteral("5000"));
    EXPECT_EQ(edit()->Value(), 5000);
}

// Stepping by keys and buttons.

enum class Step { UpKey, DownKey, UpButton, DownButton };

// Names the StepKindTest instances. The final empty return is reached only for a value outside the
// enum.
std::string stepName(Step step) {
    switch (step) {
    case Step::UpKey:
        return "UpArrowKey";
    case Step::DownKey:
        return "DownArrowKey";
    case Step::UpButton:
        return "UpButtonHalf";
    case Step::DownButton:
        return "DownButtonHalf";
    }
    return {};
}

class StepTest : public SpinEditTest {
  protected:
    // Performs one step as a key press or as a click on one half of the spin button.
    void perform(Step step) const {
        switch (step) {
        case Step::UpKey:
            QTest::keyClick(edit(), Qt::Key_Up);
            break;
        case Step::DownKey:
            QTest::keyClick(edit(), Qt::Key_Down);
            break;
        case Step::UpButton:
            QTest::mouseClick(edit()->Button(), Qt::LeftButton, {}, upHalf());
            break;
        case Step::DownButton:
            QTest::mouseClick(edit()->Button(), Qt::LeftButton, {}, downHalf());
            break;
        }
    }
};

struct StepCase {
    const char* name;
    Step step;
    // Written with setValue before the step, so it is clamped and formatted first.
    double start;
    const char* shown;
};

class SteppingTest : public StepTest, public testing::WithParamInterface<StepCase> {};

// Each step moves by the increment 0.01 from the start value, and the result is compared as text.
TEST_P(SteppingTest, StepsByIncrementWithinTheLimits) {
    const StepCase& row = GetParam();
    edit()->setValue(row.start);
    perform(row.step);
    EXPECT_EQ(edit()->text().toStdString(), row.shown);
}

// At the limits a step leaves the value unchanged: down from 0 stays at 0, and up from 1000 stays
// at 1000.
INSTANTIATE_TEST_SUITE_P(
    Stepping, SteppingTest,
    testing::Values(StepCase{"UpArrowAddsIncrement", Step::UpKey, 0.33, "0.340000000000"},
                    StepCase{"DownArrowSubtractsIncrement", Step::DownKey, 0.33, "0.320000000000"},
                    StepCase{"UpHalfAddsIncrement", Step::UpButton, 0.33, "0.340000000000"},
                    StepCase{"DownHalfSubtractsIncrement", Step::DownButton, 0.33,
                             "0.320000000000"},
                    StepCase{"DownArrowAtMinimumStays", Step::DownKey, 0, "0.000000000000"},
                    StepCase{"DownHalfAtMinimumStays", Step::DownButton, 0, "0.000000000000"},
                    StepCase{"UpArrowAtMaximumStays", Step::UpKey, 1000, "1000.000000000000"}),
    [](const auto& info) { return rowName(info.param.name); });

class StepKindTest : public StepTest, public testing::WithParamInterface<Step> {};

// A read-only field refuses every kind of step with exactly one beep and keeps the fixture text.
TEST_P(StepKindTest, ReadOnlyFieldOnlyBeeps) {
    edit()->setReadOnly(true);
    const int beeps = platform::beepCount();
    perform(GetParam());
    EXPECT_EQ(edit()->text(), QStringLiteral("0.330000000000"));
    EXPECT_EQ(platform::beepCount() - beeps, 1);
}

// setEditorEnabled(false) blocks typing (see DisabledEditorKeyTest) but not stepping. An up step
// gives 0.34 and a down step gives 0.32.
TEST_P(StepKindTest, DisabledEditorStillSteps) {
    edit()->setEditorEnabled(false);
    perform(GetParam());
    const bool up = GetParam() == Step::UpKey || GetParam() == Step::UpButton;
    EXPECT_EQ(edit()->text(),
              up ? QStringLiteral("0.340000000000") : QStringLiteral("0.320000000000"));
}

INSTANTIATE_TEST_SUITE_P(EveryStep, StepKindTest,
                         testing::Values(Step::UpKey, Step::DownKey, Step::UpButton,
                                         Step::DownButton),
                         [](const auto& info) { return stepName(info.param); });

// The press itself makes one step to 0.34. Waiting until the value exceeds 0.365 requires it to
// reach at least 0.37, so the held button has repeated at least three more times.
TEST_F(SpinEditTest, HeldButtonHalfRepeatsUntilReleased) {
    QWidget* button = edit()->Button();
    QTest::mousePress(button, Qt::LeftButton, {}, upHalf());
    EXPECT_EQ(edit()->text(), QStringLiteral("0.340000000000")) << "the press steps at once";
    EXPECT_TRUE(QTest::qWaitFor([this] { return edit()->Value() > 0.365; }))
        << "holding the half keeps stepping, now at " << edit()->text().toStdString();
    QTest::mouseRelease(button, Qt::LeftButton, {}, upHalf());
    const QString released = edit()->text();
    // After the release the text must stay the same for 600 ms, so no repeat is left running.
    QTest::qWait(600);
    EXPECT_EQ(edit()->text(), released);
}

// While the mouse rests on the other half of the held button, nothing steps in either direction
// for 600 ms. Returning to the pressed half resumes repeating, shown by any value above 0.345.
TEST_F(SpinEditTest, HeldHalfPausesWhileTheMouseIsOffIt) {
    QWidget* button = edit()->Button();
    QTest::mousePress(button, Qt::LeftButton, {}, upHalf());
    QTest::mouseMove(button, downHalf());
    QTest::qWait(600);
    EXPECT_EQ(edit()->text(), QStringLiteral("0.340000000000"));
    QTest::mouseMove(button, upHalf());
    EXPECT_TRUE(QTest::qWaitFor([this] { return edit()->Value() > 0.345; }))
        << "back over its half the button repeats again";
    QTest::mouseRelease(button, Qt::LeftButton, {}, upHalf());
}

struct InterruptionCase {
    const char* name;
    // A captureless lambda in each row, so a plain function pointer can store it.
    void (*interrupt)(QWidget&);
};

class InterruptedHoldTest : public SpinEditTest,
                            public testing::WithParamInterface<InterruptionCase> {};

// A disabled or hidden button never sees the release, so it must stop by itself.
TEST_P(InterruptedHoldTest, RepeatingStops) {
    // The press starts repeating. The interruption then comes before any release, and the text is
    // taken after the interruption, so a step made by the press itself does not count.
    QTest::mousePress(edit()->Button(), Qt::LeftButton, {}, upHalf());
    GetParam().interrupt(*edit());
    const QString interrupted = edit()->text();
    QTest::qWait(600);
    EXPECT_EQ(edit()->text(), interrupted);
}

INSTANTIATE_TEST_SUITE_P(
    HeldButton, InterruptedHoldTest,
    testing::Values(InterruptionCase{"FieldDisabled",
                                     [](QWidget& field) { field.setEnabled(false); }},
                    InterruptionCase{"FieldHidden", [](QWidget& field) { field.hide(); }}),
    [](const auto& info) { return rowName(info.param.name); });

// Focus starts in the other field. A click on the button moves focus into the spin field and still
// makes one step.
TEST_F(SpinEditTest, ClickOnTheButtonFocusesTheField) {
    other()->setFocus();
    QTest::mouseClick(edit()->Button(), Qt::LeftButton, {}, upHalf());
    EXPECT_TRUE(edit()->hasFocus());
    EXPECT_EQ(edit()->text(), QStringLiteral("0.340000000000"));
}

// Typing.

struct TypingCase {
    const char* name;
    const char* typed;
    const char* shown;
    // The number of beeps the typing must give, one per refused character.
    int beeps;
};

class TypingTest : public SpinEditTest, public testing::WithParamInterface<TypingCase> {};

// Typing goes through typeOver, so the fixture text is selected first and replaced. Only the
// characters accepted by the field's filter arrive. Refused characters are skipped with one beep
// each: "1,5" gives "15" with one beep. Characters past the maximum length are dropped without a
// beep.
TEST_P(TypingTest, OnlyNumberCharactersAreTyped) {
    const TypingCase& row = GetParam();
    const int beeps = platform::beepCount();
    typeOver(QString::fromLatin1(row.typed));
    EXPECT_EQ(edit()->text().toStdString(), row.shown);
    EXPECT_EQ(platform::beepCount() - beeps, row.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Typing, TypingTest,
    testing::Values(TypingCase{"LettersRefusedWithBeeps", "abc", "0.330000000000", 3},
                    TypingCase{"SignsAndPointAccepted", "+-1.5", "+-1.5", 0},
                    TypingCase{"LowDigitsAccepted", "012345", "012345", 0},
                    TypingCase{"HighDigitsAccepted", "6789", "6789", 0},
                    TypingCase{"CommaRefused", "1,5", "15", 1},
                    TypingCase{"SpaceRefused", "1 5", "15", 1},
                    TypingCase{"ExponentLetterRefused", "1e3", "13", 1},
                    TypingCase{"MaxLengthStopsTypingSilently", "1234567", "123456", 0}),
    [](const auto& info) { return rowName(info.param.name); });

// Without a selection the 14-character text leaves no room under the maximum length of 6, so the
// "5" typed at the end is not inserted.
TEST_F(SpinEditTest, TypingIntoTheLongValueTextIsStoppedByMaxLength) {
    QTest::keyClick(edit(), Qt::Key_End);
    QTest::keyClicks(edit(), QStringLiteral("5"));
    EXPECT_EQ(edit()->text(), QStringLiteral("0.330000000000"));
}

// "123" loses its "3" to Backspace and, after Home, its "1" to Delete, which leaves "2".
TEST_F(SpinEditTest, BackspaceAndDeleteEditWhileTheEditorIsEnabled) {
    typeOver(QStringLiteral("123"));
    QTest::keyClick(edit(), Qt::Key_Backspace);
    QTest::keyClick(edit(), Qt::Key_Home);
    QTest::keyClick(edit(), Qt::Key_Delete);
    EXPECT_EQ(edit()->text(), QStringLiteral("2"));
}

// An input method commit is judged as a whole: "ab" is refused with a single beep, not one per
// letter. "1234567" is longer than 6 characters and is refused entirely. Because refused commits
// leave the selection made by Ctrl+A in place, "12" then replaces the whole text.
TEST_F(SpinEditTest, InputMethodCommitFollowsTheTypingRules) {
    selectAllByKeys();
    const int beeps = platform::beepCount();
    QInputMethodEvent letters;
    letters.setCommitString(QStringLiteral("ab"));
    QCoreApplication::sendEvent(edit(), &letters);
    EXPECT_EQ(edit()->text(), QStringLiteral("0.330000000000"));
    EXPECT_EQ(platform::beepCount() - beeps, 1);

    QInputMethodEvent tooLong;
    tooLong.setCommitString(QStringLiteral("1234567"));
    QCoreApplication::sendEvent(edit(), &tooLong);
    EXPECT_EQ(edit()->text(), QStringLiteral("0.330000000000"));

    QInputMethodEvent digits;
    digits.setCommitString(QStringLiteral("12"));
    QCoreApplication::sendEvent(edit(), &digits);
    EXPECT_EQ(edit()->text(), QStringLiteral("12"));
}

// Normalising on Enter and on leaving.

// CommitTyping is how the program finishes the typing (before it saves the
// value, say): it must give what Enter and leaving give.
enum class Leave { EnterKey, TabKey, ClickOnOtherField, CommitTyping };

struct NormaliseCase {
    const char* name;
    Leave how;
    const char* typed;
    const char* shown;
};

class NormaliseTest : public SpinEditTest, public testing::WithParamInterface<NormaliseCase> {};

// Each way of leaving ends the typing the same way: the text is parsed, clamped to the limits and
// rewritten in the twelve-decimal form. Tab and a click move focus to the other field, while
// CommitTyping leaves focus in the field.
TEST_P(NormaliseTest, RewritesTheTypedValueClamped) {
    const NormaliseCase& row = GetParam();
    typeOver(QString::fromLatin1(row.typed));
    switch (row.how) {
    case Leave::EnterKey:
        QTest::keyClick(edit(), Qt::Key_Return);
        break;
    case Leave::TabKey:
        QTest::keyClick(edit(), Qt::Key_Tab);
        EXPECT_TRUE(other()->hasFocus());
        break;
    case Leave::ClickOnOtherField:
        QTest::mouseClick(other(), Qt::LeftButton);
        EXPECT_TRUE(other()->hasFocus());
        break;
    case Leave::CommitTyping:
        edit()->CommitTyping();
        EXPECT_TRUE(edit()->hasFocus());
        break;
    }
    EXPECT_EQ(edit()->text().toStdString(), row.shown);
}

// The lone "-" reads as the minimum 0 (see ValueReadTest) and is then written back as
// "0.000000000000".
INSTANTIATE_TEST_SUITE_P(
    Normalising, NormaliseTest,
    testing::Values(
        NormaliseCase{"EnterClampsToMaximum", Leave::EnterKey, "5000", "1000.000000000000"},
        NormaliseCase{"TabAwayClampsToMaximum", Leave::TabKey, "5000", "1000.000000000000"},
        NormaliseCase{"ClickAwayClampsToMaximum", Leave::ClickOnOtherField, "5000",
                      "1000.000000000000"},
        NormaliseCase{"EnterFormatsValueInRange", Leave::EnterKey, "2.5", "2.500000000000"},
        NormaliseCase{"EnterTurnsLoneMinusIntoMinimum", Leave::EnterKey, "-", "0.000000000000"},
        NormaliseCase{"CommitClampsToMaximum", Leave::CommitTyping, "5000", "1000.000000000000"},
        NormaliseCase{"CommitFormatsValueInRange", Leave::CommitTyping, "2.5", "2.500000000000"},
        NormaliseCase{"CommitTurnsLoneMinusIntoMinimum", Leave::CommitTyping, "-",
                      "0.000000000000"}),
    [](const auto& info) { return rowName(info.param.name); });

// The text already has the normal form, so committing leaves it as it is, and the cursor stays at
// 4 instead of going back to 0 as it does after a write.
TEST_F(SpinEditTest, CommitOfAFinishedTextKeepsTheCursor) {
    ASSERT_EQ(edit()->text(), QStringLiteral("0.330000000000"));
    edit()->setCursorPosition(4);
    edit()->CommitTyping();
    EXPECT_EQ(edit()->text(), QStringLiteral("0.330000000000"));
    EXPECT_EQ(edit()->cursorPosition(), 4);
}

// What the field admits: the values that writing keeps as they are.

struct AdmitCase {
    const char* name;
    double minValue;
    double maxValue;
    double value;
    bool admitted;
};

class AdmitTest : public SpinEditTest, public testing::WithParamInterface<AdmitCase> {};

// Admits(v) must be true exactly when ClampValue(v) returns v unchanged. With equal limits,
// whether 0 or 2, every value is admitted.
TEST_P(AdmitTest, AdmitsWhatWritingKeeps) {
    const AdmitCase& row = GetParam();
    edit()->setMinValue(row.minValue);
    edit()->setMaxValue(row.maxValue);
    EXPECT_EQ(edit()->Admits(row.value), row.admitted);
    EXPECT_EQ(edit()->ClampValue(row.value) == row.value, row.admitted);
}

INSTANTIATE_TEST_SUITE_P(
    Admitting, AdmitTest,
    testing::Values(AdmitCase{"LowerLimit", 0, 1000, 0, true},
                    AdmitCase{"UpperLimit", 0, 1000, 1000, true},
                    AdmitCase{"JustAboveTheUpperLimit", 0, 1000, 1000.5, false},
                    AdmitCase{"BelowTheLowerLimit", 0, 1000, -0.01, false},
                    AdmitCase{"EqualLimitsAreNoLimits", 0, 0, 5000, true},
                    AdmitCase{"EqualNonZeroLimitsAreNoLimits", 2, 2, -7, true}),
    [](const auto& info) { return rowName(info.param.name); });

// Enter on the untouched fixture text gives exactly one beep.
TEST_F(SpinEditTest, EnterBeepsForItsRefusedCharacter) {
    const int beeps = platform::beepCount();
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(platform::beepCount() - beeps, 1);
}

// The editor switched off.

struct RefusedKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // 1 for keys that would type or delete, 0 for clipboard shortcuts, which are ignored silently.
    int beeps;
};

class DisabledEditorKeyTest : public SpinEditTest,
                              public testing::WithParamInterface<RefusedKeyCase> {};

// The clipboard is set to "7" and the whole text is selected, so a paste would show as the text
// "7" and a cut would replace the clipboard. Neither may happen while the editor is disabled.
TEST_P(DisabledEditorKeyTest, KeyLeavesTheTextAlone) {
    const RefusedKeyCase& row = GetParam();
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    selectAllByKeys();
    edit()->setEditorEnabled(false);
    const int beeps = platform::beepCount();
    QTest::keyClick(edit(), row.key, row.modifiers);
    EXPECT_EQ(edit()->text(), QStringLiteral("0.330000000000"));
    EXPECT_EQ(platform::beepCount() - beeps, row.beeps);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("7")) << "nothing was cut";
}

INSTANTIATE_TEST_SUITE_P(
    EditorDisabled, DisabledEditorKeyTest,
    testing::Values(RefusedKeyCase{"DigitRefused", Qt::Key_5, Qt::NoModifier, 1},
                    RefusedKeyCase{"BackspaceRefused", Qt::Key_Backspace, Qt::NoModifier, 1},
                    RefusedKeyCase{"DeleteRefused", Qt::Key_Delete, Qt::NoModifier, 1},
                    RefusedKeyCase{"CtrlVIgnored", Qt::Key_V, Qt::ControlModifier, 0},
                    RefusedKeyCase{"ShiftInsertIgnored", Qt::Key_Insert, Qt::ShiftModifier, 0},
                    RefusedKeyCase{"CtrlXIgnored", Qt::Key_X, Qt::ControlModifier, 0},
                    RefusedKeyCase{"ShiftDeleteIgnored", Qt::Key_Delete, Qt::ShiftModifier, 0}),
    [](const auto& info) { return rowName(info.param.name); });

// Pasting.

TEST_F(SpinEditTest, PasteIsCutToTheRoomMaxLengthLeaves) {
    QGuiApplication::clipboard()->setText(QStringLiteral("123456789"));
    selectAllByKeys();
    QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit()->text(), QStringLiteral("123456"));
}

TEST_F(SpinEditTest, CutWhileTheEditorIsEnabledTakesTheSelection) {
    selectAllByKeys();
    QTest::keyClick(edit(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit()->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0.330000000000"));
}

class ContextMenuTest : public SpinEditTest {
  protected:
    // Sends a mouse context-menu event at (5, 5) and returns the menu that is then the active
    // popup. It returns null if no menu opened, which callers assert against.
    QMenu* openContextMenu() const {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(edit(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
};

// Every enabled menu entry is triggered with the editor disabled, and the text must still be the
// fixture text.
TEST_F(ContextMenuTest, NoEntryChangesTheTextWhileTheEditorIsDisabled) {
    edit()->setEditorEnabled(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    selectAllByKeys();
    QMenu* menu = openContextMenu();
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        if (action->isEnabled())
            action->trigger();
    menu->close();
    EXPECT_EQ(edit()->text(), QStringLiteral("0.330000000000"));
}

TEST_F(ContextMenuTest, PasteEntryIsCutToTheRoomMaxLengthLeaves) {
    QGuiApplication::clipboard()->setText(QStringLiteral("123456789"));
    selectAllByKeys();
    QMenu* menu = openContextMenu();
    ASSERT_NE(menu, nullptr);
    // NativeText matches how the menu shows the shortcut on this platform, so the paste entry is
    // found by the end of its text and not by a translated word.
    const QString pasteShortcut =
        QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().endsWith(pasteShortcut))
            paste = action;
    ASSERT_NE(paste, nullptr);
    // The nine clipboard characters replace the selection and are cut to the maximum length of 6,
    // which gives "123456".
    paste->trigger();
    menu->close();
    EXPECT_EQ(edit()->text(), QStringLiteral("123456"));
}

// Dropping text.

struct DropCase {
    const char* name;
    bool editorEnabled;
    bool readOnly;
    const char* dropped;
    bool accepted;
    const char* shown;
};

class DropTest : public SpinEditTest, public testing::WithParamInterface<DropCase> {};

// The field holds only "1" first, so the drop has room under the maximum length. The drop point
// sits near the left edge, before the "1", so a dropped "7" gives "71".
TEST_P(DropTest, DropFollowsThePasteRules) {
    const DropCase& row = GetParam();
    typeOver(QStringLiteral("1"));
    edit()->setEditorEnabled(row.editorEnabled);
    edit()->setReadOnly(row.readOnly);
    QMimeData data;
    data.setText(QString::fromLatin1(row.dropped));
    QDragEnterEvent enter(QPoint(3, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit(), &enter);
    // The enter event already decides acceptance: a disabled editor, a read-only field, or a text
    // that would exceed 6 characters (6 dropped + 1 present) is refused here.
    EXPECT_EQ(enter.isAccepted(), row.accepted);
    QDropEvent drop(QPointF(3, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit(), &drop);
    EXPECT_EQ(edit()->text().toStdString(), row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Dropping, DropTest,
    testing::Values(DropCase{"FittingTextDropped", true, false, "7", true, "71"},
                    DropCase{"RefusedWithEditorDisabled", false, false, "7", false, "1"},
                    DropCase{"RefusedWhenReadOnly", true, true, "7", false, "1"},
                    DropCase{"RefusedBeyondMaxLength", true, false, "123456", false, "1"}),
    [](const auto& info) { return rowName(info.param.name); });

// The change event.

struct ChangeCase {
    const char* name;
    void (*change)(TFloatSpinEdit&);
    // The expected number of textChanged emissions.
    int signals;
};

class ChangeSignalTest : public SpinEditTest, public testing::WithParamInterface<ChangeCase> {};

// A spy counts textChanged while the row's action runs. Writing the value 0.33 that is already
// shown produces the same text and emits nothing. A refused letter also emits nothing.
TEST_P(ChangeSignalTest, TextChangedFiresOncePerChangedText) {
    QSignalSpy changed(edit(), &QLineEdit::textChanged);
    GetParam().change(*edit());
    EXPECT_EQ(changed.count(), GetParam().signals);
}

INSTANTIATE_TEST_SUITE_P(
    ChangeEvent, ChangeSignalTest,
    testing::Values(
        ChangeCase{"TypedCharacter",
                   [](TFloatSpinEdit& edit) {
                       // The typed "5" replaces the selected text with one emission, not one for
                       // the removal and another for the insertion.
                       QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
                       QTest::keyClicks(&edit, QStringLiteral("5"));
                   },
                   1},
        ChangeCase{"ArrowKeyStep", [](TFloatSpinEdit& edit) { QTest::keyClick(&edit, Qt::Key_Up); },
                   1},
        ChangeCase{"ValueWrittenByCode", [](TFloatSpinEdit& edit) { edit.setValue(2); }, 1},
        ChangeCase{"SameValueWrittenAgain", [](TFloatSpinEdit& edit) { edit.setValue(0.33); }, 0},
        ChangeCase{"RefusedLetter", [](TFloatSpinEdit& edit) { QTest::keyClicks(&edit, "x"); }, 0}),
    [](const auto& info) { return rowName(info.param.name); });

// Entering the field.

enum class Arrival { TabKey, BacktabKey, LeftClick, Code };

struct FocusCase {
    const char* name;
    bool autoSelect;
    Arrival how;
    bool selectsAll;
};

class FocusInTest : public SpinEditTest, public testing::WithParamInterface<FocusCase> {};

// Focus is placed in the other field first, so each arrival is a real focus change. Backtab from
// there reaches the spin field as well, since the window has only these two fields.
TEST_P(FocusInTest, AutoSelectSelectsAllUnlessClickedInto) {
    const FocusCase& row = GetParam();
    edit()->setAutoSelect(row.autoSelect);
    other()->setFocus();
    switch (row.how) {
    case Arrival::TabKey:
        QTest::keyClick(other(), Qt::Key_Tab);
        break;
    case Arrival::BacktabKey:
        QTest::keyClick(other(), Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Arrival::LeftClick:
        // A click at x = 10 places the cursor where clicked, and auto-select must not override it.
        QTest::mouseClick(edit(), Qt::LeftButton, {}, QPoint(10, edit()->height() / 2));
        break;
    case Arrival::Code:
        edit()->setFocus();
        break;
    }
    ASSERT_TRUE(edit()->hasFocus());
    // A selection equal to the whole text means everything was selected.
    EXPECT_EQ(edit()->selectedText() == edit()->text(), row.selectsAll);
}

INSTANTIATE_TEST_SUITE_P(
    Entering, FocusInTest,
    testing::Values(
        FocusCase{"TabSelectsAll", true, Arrival::TabKey, true},
        FocusCase{"BacktabSelectsAll", true, Arrival::BacktabKey, true},
        FocusCase{"FocusByCodeSelectsAll", true, Arrival::Code, true},
        FocusCase{"LeftClickKeepsTheCursorWhereClicked", true, Arrival::LeftClick, false},
        FocusCase{"TabWithoutAutoSelectSelectsNothing", false, Arrival::TabKey, false},
        FocusCase{"FocusByCodeWithoutAutoSelectSelectsNothing", false, Arrival::Code, false}),
    [](const auto& info) { return rowName(info.param.name); });

// Layout.

class LayoutTest : public SpinEditTest, public testing::WithParamInterface<QSize> {};

// The long value 123456.789 gives "123456.789000000000", 19 characters, which is wider than the
// field at the small sizes. The cursor is moved to the end, and the repaint scrolls to it.
TEST_P(LayoutTest, ButtonSitsInsideTheFrameRightOfTheText) {
    edit()->resize(GetParam());
    edit()->setValue(123456.789);
    edit()->setCursorPosition(edit()->text().size());
    edit()->repaint(); // the field scrolls to its cursor when it paints
    const QRect button = edit()->Button()->geometry();
    // Inset by one pixel on each side, the field's rectangle must still contain the button, so the
    // button stays inside the frame.
    EXPECT_TRUE(edit()->rect().adjusted(1, 1, -1, -1).contains(button));
    EXPECT_GE(button.right(), edit()->width() - 4) << "the button is at the right edge";
    // The cursor's rectangle in the field's coordinates. Its centre must lie left of the button
    // even when the text is scrolled to its end.
    const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_LT(cursor.center().x(), button.left()) << "text never runs under it";
}

// Instances are named by size, for example "62x22", the fixture's own size.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutTest,
                         testing::Values(QSize(62, 22), QSize(160, 40), QSize(300, 30)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

// A height of 4 is raised to MinEditHeight(). Doubling the font's point size raises that minimum,
// and the field's height follows it.
TEST_F(SpinEditTest, HeightIsRaisedToTheMinimumForItsFont) {
    edit()->resize(62, 4);
    EXPECT_EQ(edit()->height(), edit()->MinEditHeight());

    QFont larger = edit()->font();
    larger.setPointSize(larger.pointSize() * 2);
    const int smallMinimum = edit()->MinEditHeight();
    edit()->setFont(larger);
    EXPECT_GT(edit()->MinEditHeight(), smallMinimum);
    EXPECT_EQ(edit()->height(), edit()->MinEditHeight());
}

} // namespace
