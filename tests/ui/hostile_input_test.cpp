/*
 * Feeds hostile text into two fields of the configurator window and checks that nothing else
 * changes. HostileInput first moves several settings off their start-up values and shows the
 * sense-resistor page. RefusedDatagram enters each datagram text by typing, context-menu paste or
 * Shift+Insert, then presses the decode button and expects exactly one error dialog and an
 * unchanged state. RSensePaste pastes into the sense-resistor edit and presses Enter. It then
 * expects the rows' texts, a value within 0..1000, outputs that follow the controls and unchanged
 * register words.
 */
#include "DialogAnswer.h"
#include "WindowFixture.h"

#include "controls/FloatSpinEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <ostream>

namespace {

// Settings away from the start-up ones, so that a refused input that reset the
// window would show.
class HostileInput : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The window must be active before any keys are sent, since the key-driven entries need
        // keyboard focus inside it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_NO_FATAL_FAILURE(pickEntry(QStringLiteral("CbChopConfChm"), 1));
        typeInto(QStringLiteral("EditSGSConfCurrentScale"), QStringLiteral("7"));
        ASSERT_NO_FATAL_FAILURE(pickEntry(QStringLiteral("CbDrvConfVSense"), 1));
        // Leaves the sense resistor's page shown so that RSensePaste's clicks land on a visible
        // editor.
        ASSERT_NO_FATAL_FAILURE(showPageOf(rSense()));
    }

    QLineEdit* field() const { return control<QLineEdit>(QStringLiteral("EditSPIData")); }
    TFloatSpinEdit* rSense() const { return control<TFloatSpinEdit>(QStringLiteral("EditRSense")); }
};

// CtrlV serves only the sense-resistor rows; a datagram row using it fails at once.
enum class Entry { Typed, ContextMenuPaste, ShiftInsert, CtrlV };

struct DatagramCase {
    const char* name;
    QString text;
    Entry entry;
};

void PrintTo(const DatagramCase& row, std::ostream* out) {
    *out << row.name;
}

// Texts a log or a logic analyser may print. Typing passes hexadecimal digits
// only, so everything else arrives by a paste, from the context menu or by
// Shift+Insert: the field's typing filter refuses Ctrl+V.
const DatagramCase RefusedDatagrams[] = {
    {"EmptyField", QString(), Entry::Typed},
    {"NineSignificantDigitsExceed32Bits", QStringLiteral("100000000"), Entry::Typed},
    {"LeadingZerosBeforeNineSignificantDigits", QStringLiteral("000FFFFFFFFF"), Entry::Typed},
    {"SpacesAroundTheDigits", QStringLiteral(" 12 "), Entry::ContextMenuPaste},
    {"TabBeforeAndLineBreakAfterTheDigits", QStringLiteral("\t80180\n"), Entry::ContextMenuPaste},
    {"CPrefix", QStringLiteral("0x1F"), Entry::ContextMenuPaste},
    {"CPrefixByShiftInsert", QStringLiteral("0x1F"), Entry::ShiftInsert},
    {"WordsByShiftInsert", QStringLiteral("DRVCTRL 8"), Entry::ShiftInsert},
    {"DollarPrefix", QStringLiteral("$1F"), Entry::ContextMenuPaste},
    {"MinusSign", QStringLiteral("-8"), Entry::ContextMenuPaste},
    {"PlusSign", QStringLiteral("+8"), Entry::ContextMenuPaste},
    {"MegabyteOfDigits", QString(1 << 20, QLatin1Char('1')), Entry::ContextMenuPaste},
    {"AccentedLetter", QStringLiteral("8\u00E9"), Entry::ContextMenuPaste},
    {"FullwidthDigits", QStringLiteral("\uFF11\uFF12"), Entry::ContextMenuPaste},
    {"ArabicIndicDigits", QStringLiteral("\u0661\u0662"), Entry::ContextMenuPaste},
    {"Emoji", QStringLiteral("8\U0001F600"), Entry::ContextMenuPaste},
    {"EmbeddedNul",
     QString::fromUtf16(u"8\0"
                        u"1",
                        3),
     Entry::ContextMenuPaste},
    {"RightToLeftMarks", QStringLiteral("\u200F80180\u200F"), Entry::ContextMenuPaste},
    {"RightToLeftOverride", QStringLiteral("\u202E80180"), Entry::ContextMenuPaste},
};

class RefusedDatagram : public HostileInput, public ::testing::WithParamInterface<DatagramCase> {};

TEST_P(RefusedDatagram, ShowsTheErrorAndChangesNothing) {
    const DatagramCase& row = GetParam();
    // The click gives the field focus before any keys or paste arrive.
    QTest::mouseClick(field(), Qt::LeftButton);
    switch (row.entry) {
    case Entry::Typed:
        QTest::keyClicks(field(), row.text);
        break;
    case Entry::ShiftInsert:
        QGuiApplication::clipboard()->setText(row.text);
        QTest::keyClick(field(), Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Entry::ContextMenuPaste:
        ASSERT_TRUE(pasteByContextMenu(field(), row.text));
        break;
    case Entry::CtrlV:
        FAIL() << "the field refuses Ctrl+V";
    }
    // A text longer than the field holds is cut to the field's length.
    ASSERT_EQ(field()->text().toStdU16String(),
              row.text.left(field()->maxLength()).toStdU16String());
    // The snapshot is taken after the text is in place, so the comparison judges only what the
    // decode click changed.
    const WindowState before = state();

    // Answers the next dialog with Escape and records how many appeared and with what caption and
    // message; it exists before the click so that it is waiting when the dialog opens.
    const DialogAnswer answer(Qt::Key_Escape);
    QTest::mouseClick(control<QPushButton>(QStringLiteral("BtnDecodeSPIData")), Qt::LeftButton);

    ASSERT_EQ(answer.seen().count, 1);
    EXPECT_EQ(answer.seen().caption, QStringLiteral("Error"));
    EXPECT_EQ(answer.seen().message, QStringLiteral("Something is wrong in the input data."));
    EXPECT_EQ(state(), before);
    // A refused decode must not leave the update guard raised, which would keep later edits from
    // reaching the register word.
    EXPECT_FALSE(window->NoUpdate);
}

INSTANTIATE_TEST_SUITE_P(Window, RefusedDatagram, ::testing::ValuesIn(RefusedDatagrams),
                         [](const auto& info) { return std::string(info.param.name); });

struct RSenseCase {
    const char* name;
    QString pasted;
    Entry entry;
    bool editorEnabled;
    bool allSelected; // else the caret is at the end of the text
    QString shownAfterPaste;
    QString shownAfterEnter;
};

void PrintTo(const RSenseCase& row, std::ostream* out) {
    *out << row.name;
}

// The spin edit shows twelve decimals, starting at 0.33, with limits 0 and 1000.
const QString StartText = QStringLiteral("0.330000000000");
const QString MinimumText = QStringLiteral("0.000000000000");
const QString MaximumText = QStringLiteral("1000.000000000000");

// Paste skips the typing filter and is cut to the room that the limit of six
// characters leaves; Enter then writes the value back within 0..1000.
const RSenseCase RSenseCases[] = {
    {"LettersFromTheMenuWithTheEditorDisabled", QStringLiteral("abc"), Entry::ContextMenuPaste,
     false, true, StartText, StartText},
    {"LettersByCtrlVWithTheEditorDisabled", QStringLiteral("abc"), Entry::CtrlV, false, true,
     StartText, StartText},
    {"LettersAreNoNumber", QStringLiteral("abc"), Entry::ContextMenuPaste, true, true,
     QStringLiteral("abc"), MinimumText},
    {"HugeNumber", QStringLiteral("1e308"), Entry::ContextMenuPaste, true, true,
     QStringLiteral("1e308"), MaximumText},
    {"OverflowingNumberCutToSixCharacters", QStringLiteral("1e30800"), Entry::CtrlV, true, true,
     QStringLiteral("1e3080"), MinimumText},
    {"TinyNumber", QStringLiteral("1e-300"), Entry::ContextMenuPaste, true, true,
     QStringLiteral("1e-300"), MinimumText},
    {"NegativeZero", QStringLiteral("-0"), Entry::CtrlV, true, true, QStringLiteral("-0"),
     MinimumText},
    {"NotANumber", QStringLiteral("nan"), Entry::ContextMenuPaste, true, true,
     QStringLiteral("nan"), MinimumText},
    {"Infinity", QStringLiteral("inf"), Entry::CtrlV, true, true, QStringLiteral("inf"),
     MinimumText},
    {"ThousandsSeparator", QStringLiteral("1,000"), Entry::ContextMenuPaste, true, true,
     QStringLiteral("1,000"), MinimumText},
    {"NegativeInfinity", QStringLiteral("-inf"), Entry::ContextMenuPaste, true, true,
     QStringLiteral("-inf"), MinimumText},
    {"NoRoomLeftBesideTheWholeText", QStringLiteral("5"), Entry::ContextMenuPaste, true, false,
     StartText, StartText},
};

class RSensePaste : public HostileInput, public ::testing::WithParamInterface<RSenseCase> {};

TEST_P(RSensePaste, KeepsTheOutputsToTheValueRead) {
    const RSenseCase& row = GetParam();
    TFloatSpinEdit* edit = rSense();
    // With the editor disabled a paste changes nothing, and the context menu offers no Paste,
    // which pasteByContextMenu reports as false.
    edit->setEditorEnabled(row.editorEnabled);
    QTest::mouseClick(edit, Qt::LeftButton);
    // Ctrl+A selects the whole text so that a paste replaces it. End puts the caret after the
    // fourteen characters of 0.330000000000, which leave no room under the six-character limit, so
    // nothing is added.
    QTest::keyClick(edit, row.allSelected ? Qt::Key_A : Qt::Key_End,
                    row.allSelected ? Qt::ControlModifier : Qt::NoModifier);
    // Register words before the paste, compared after Enter: editing the sense resistor must leave
    // them as they were.
    const auto words = this->words();

    if (row.entry == Entry::CtrlV) {
        QGuiApplication::clipboard()->setText(row.pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        EXPECT_EQ(pasteByContextMenu(edit, row.pasted), row.editorEnabled)
            << "the menu offers Paste only while the editor is enabled";
    }
    EXPECT_EQ(edit->text(), row.shownAfterPaste);
    // The outputs must already follow the text as read, before Enter confirms it.
    expectCurrentOutputsFollowTheControls();

    // Enter writes the value back in twelve-decimal form. 1e308 is clamped to 1000.000000000000,
    // while abc, nan and 1e3080 end at 0.000000000000.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), row.shownAfterEnter);
    EXPECT_GE(edit->Value(), 0.0);
    EXPECT_LE(edit->Value(), 1000.0);
    expectCurrentOutputsFollowTheControls();
    EXPECT_EQ(this->words(), words);
}

INSTANTIATE_TEST_SUITE_P(Window, RSensePaste, ::testing::ValuesIn(RSenseCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
