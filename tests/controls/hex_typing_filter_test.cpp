/*
 * Tests THexTypingFilter, an object created as a child of a QLineEdit. It lets the field take hex
 * digits, editing and navigation keys, and refuses other character keys and Ctrl shortcuts with
 * one beep. The fixture installs the filter on one field and leaves a second field beside it
 * without one. The tests send real key, input-method and context-menu events and check the field's
 * text and selection, the clipboard and the beep count. Other tests cover how the window's own
 * actions and shortcuts interact with the filter, and refuseKey() is also called directly.
 */
#include "controls/HexTypingFilter.h"
#include "desktop/Platform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A bare field with the filter installed and a plain field beside it.
class HexTypingFilter : public testing::Test {
  protected:
    // The filter's parent is the field, so the field owns it and tests find it with findChild. No
    // pointer is stored.
    void SetUp() override {
        new THexTypingFilter(&field);
        field.setGeometry(8, 8, 120, 22);
        other.setGeometry(8, 40, 120, 22);
        window.resize(140, 80);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field.setFocus();
    }

    // Declared before the fields, which take it as their parent, so it is constructed first.
    // Members are destroyed in reverse order, so each field is destroyed first and leaves the
    // window's children before the window goes.
    QWidget window;
    QLineEdit field{&window};
    QLineEdit other{&window};
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // An explicit UTF-8 text is needed where QTest cannot derive one from the key, such as
    // Key_unknown or a Ctrl key given as its control character.
    const char* text; // nullptr: the text the test library gives the key
};

// Makes gtest print a row by its name instead of by its raw bytes.
void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

// Rows with a text send a key event carrying exactly that text. The others let keyClick choose the
// text for the key and modifiers.
void press(QWidget* target, const KeyCase& row) {
    if (row.text != nullptr)
        QTest::sendKeyEvent(QTest::Click, target, row.key, QString::fromUtf8(row.text),
                            row.modifiers);
    else
        QTest::keyClick(target, row.key, row.modifiers);
}

// Characters that are no hex digit, and the character keys held with Ctrl that
// would change the field or the clipboard as commands.
const KeyCase RefusedKeys[] = {
    {"LetterG", Qt::Key_G, Qt::NoModifier, nullptr},
    {"ShiftG", Qt::Key_G, Qt::ShiftModifier, "G"},
    {"Space", Qt::Key_Space, Qt::NoModifier, nullptr},
    {"Minus", Qt::Key_Minus, Qt::NoModifier, nullptr},
    {"NonAsciiLetter", Qt::Key_Eacute, Qt::NoModifier, "\xc3\xa9"},
    {"FullwidthDigit", Qt::Key_unknown, Qt::NoModifier, "\xef\xbc\x91"},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
    {"CtrlV", Qt::Key_V, Qt::ControlModifier, nullptr},
    {"CtrlVAsItsControlCharacter", Qt::Key_V, Qt::ControlModifier, "\x16"},
    {"CtrlX", Qt::Key_X, Qt::ControlModifier, nullptr},
    {"CtrlC", Qt::Key_C, Qt::ControlModifier, nullptr},
    {"CtrlZ", Qt::Key_Z, Qt::ControlModifier, nullptr},
    {"CtrlA", Qt::Key_A, Qt::ControlModifier, nullptr},
    {"CtrlWithAHexDigit", Qt::Key_1, Qt::ControlModifier, nullptr},
};

// Runs each row of RefusedKeys against the filtered field.
class RefusedKey : public HexTypingFilter, public testing::WithParamInterface<KeyCase> {};

// With "AB" selected and "12" on the clipboard, every refused key beeps once
// and leaves field and clipboard as they were.
TEST_P(RefusedKey, BeepsAndChangesNeitherFieldNorClipboard) {
    // "AB" is typed and then selected backwards with Shift+Home. The selection is asserted first,
    // so the later check that it survives means something.
    QTest::keyClicks(&field, QStringLiteral("AB"));
    QTest::keyClick(&field, Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(field.selectedText(), QStringLiteral("AB"));
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    const int beeps = platform::beepCount();

    press(&field, GetParam());

    // Exactly one beep per refused key, including Ctrl commands such as Ctrl+V that would
    // otherwise paste silently.
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(field.text(), QStringLiteral("AB"));
    EXPECT_EQ(field.selectedText(), QStringLiteral("AB"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
}

INSTANTIATE_TEST_SUITE_P(Bare, RefusedKey, testing::ValuesIn(RefusedKeys),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClipboardCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The field's text expected afterwards.
    const char* field;
    // The clipboard text expected afterwards.
    const char* clipboard;
};

void PrintTo(const ClipboardCase& row, std::ostream* out) {
    *out << row.name;
}

// The clipboard's keys that are no character, with "AB" selected and "12" on
// the clipboard.
const ClipboardCase ClipboardKeys[] = {
    {"ShiftInsertPastes", Qt::Key_Insert, Qt::ShiftModifier, "12", "12"},
    {"CtrlInsertCopies", Qt::Key_Insert, Qt::ControlModifier, "AB", "AB"},
    {"ShiftDeleteCuts", Qt::Key_Delete, Qt::ShiftModifier, "", "AB"},
};

class ClipboardKey : public HexTypingFilter, public testing::WithParamInterface<ClipboardCase> {};

// The non-character clipboard keys pass the filter. Shift+Insert pastes "12" over "AB",
// Ctrl+Insert copies "AB", and Shift+Delete cuts "AB" and leaves the field empty, all without a
// beep.
TEST_P(ClipboardKey, WorksWithoutABeep) {
    const ClipboardCase& row = GetParam();
    QTest::keyClicks(&field, QStringLiteral("AB"));
    QTest::keyClick(&field, Qt::Key_Home, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    const int beeps = platform::beepCount();

    QTest::keyClick(&field, row.key, row.modifiers);

    EXPECT_EQ(field.text(), QString::fromLatin1(row.field));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(row.clipboard));
    EXPECT_EQ(platform::beepCount(), beeps);
}

INSTANTIATE_TEST_SUITE_P(Bare, ClipboardKey, testing::ValuesIn(ClipboardKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// The field's context menu names only shortcuts that the field takes; its
// entries still work.
TEST_F(HexTypingFilter, ContextMenuNamesNoRefusedShortcut) {
    QTest::keyClicks(&field, QStringLiteral("AB"));
    QTest::keyClick(&field, Qt::Key_Home, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    // Uses EXPECT_NE rather than ASSERT_NE because gtest's ASSERT macros only work in functions
    // that return void; callers assert on the returned pointer.
    const auto openMenu = [this] {
        const QPoint inside = field.rect().center();
        QContextMenuEvent opening(QContextMenuEvent::Mouse, inside, field.mapToGlobal(inside));
        QApplication::sendEvent(&field, &opening);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        return menu;
    };

    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    int entries = 0;
    // Separators have empty text and are not counted. For each entry with a shortcut after a tab,
    // the shortcut must be a single key combination that refuseKey accepts without beeping.
    for (const QAction* entry : menu->actions()) {
        const QString text = entry->text();
        entries += text.isEmpty() ? 0 : 1;
        const qsizetype tab = text.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QKeySequence shown(text.mid(tab + 1), QKeySequence::NativeText);
        ASSERT_EQ(shown.count(), 1) << text.toStdString();
        const int beeps = platform::beepCount();
        // Built without text, so refuseKey judges it from the key and modifiers alone, as a menu
        // shortcut would arrive.
        QKeyEvent key(QEvent::KeyPress, shown[0].key(), shown[0].keyboardModifiers());
        const auto* filter = field.findChild<THexTypingFilter*>();
        EXPECT_FALSE(filter->refuseKey(key)) << "the menu names " << text.toStdString();
        EXPECT_EQ(platform::beepCount(), beeps);
    }
    EXPECT_GE(entries, 6) << "undo, redo, cut, copy, paste, delete, select all";

    // "&Copy" by its accelerator, then "&Paste" in a menu opened again.
    QTest::keyClick(menu, Qt::Key_C);
    // Copy leaves "AB" selected, so after the clipboard is reset to "12", paste from a newly
    // opened menu replaces the selection with "12".
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("AB"));
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_P);
    EXPECT_EQ(field.text(), QStringLiteral("12"));
}

// The 22 typed hex digits pass. Backspace then removes the last "F", and after Home, Delete
// removes the "0". Right moves past the "1", Shift+Right selects the "2", and "7" replaces it,
// which gives "173456789abcdefABCDE". End and Ctrl+Left only move the cursor, and the whole
// sequence makes no beep.
TEST_F(HexTypingFilter, HexDigitsAndTheEditingKeysPassWithoutABeep) {
    const int beeps = platform::beepCount();
    QTest::keyClicks(&field, QStringLiteral("0123456789abcdefABCDEF"));
    EXPECT_EQ(field.text(), QStringLiteral("0123456789abcdefABCDEF"));

    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Home);
    // With the text DEL, as the X11 keyboard gives it.
    QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_Delete, QStringLiteral("\x7f"), {});
    QTest::keyClick(&field, Qt::Key_Right);
    QTest::keyClick(&field, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&field, Qt::Key_7);
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("173456789abcdefABCDE"));
    EXPECT_EQ(platform::beepCount(), beeps);
}

// Enter reaches the field and emits returnPressed once. Tab is not swallowed and moves focus to
// the other field.
TEST_F(HexTypingFilter, EnterReachesTheFieldAndTabLeavesIt) {
    const int beeps = platform::beepCount();
    QSignalSpy entered(&field, &QLineEdit::returnPressed);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1);

    QTest::keyClick(&field, Qt::Key_Tab);
    EXPECT_TRUE(other.hasFocus());
    EXPECT_EQ(platform::beepCount(), beeps);
}

// A refused key is the field's: a shortcut of the window does not act on it,
// while the same key in a field without the filter still reaches the shortcut.
TEST_F(HexTypingFilter, OnlyItsFieldIsFiltered) {
    // The window's Ctrl+G shortcut does not fire from the filtered field, which beeps instead.
    // From the plain field the shortcut fires once, "g-" is typed, and the beep count does not
    // change.
    int activations = 0;
    QShortcut shortcut(QKeySequence(Qt::CTRL | Qt::Key_G), &window);
    QObject::connect(&shortcut, &QShortcut::activated, &window, [&] { ++activations; });
    const int beeps = platform::beepCount();

    QTest::keyClick(&field, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(platform::beepCount(), beeps + 1);

    other.setFocus();
    QTest::keyClick(&other, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClicks(&other, QStringLiteral("g-"));
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(other.text(), QStringLiteral("g-"));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

// The window's own commands act from the field as from a menu; a disabled
// one, or a shortcut that is no action of the window, is still the field's.
TEST_F(HexTypingFilter, TheWindowsOwnActionsTakeTheirKeys) {
    // An enabled window action takes its shortcut from the field without a beep. Once the action
    // is disabled, Ctrl+S is refused like Ctrl+G, a shortcut that is no action: two beeps, no
    // save, no activation and no typed text.
    int saves = 0;
    QAction save(QStringLiteral("Save"), &window);
    save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.addAction(&save);
    QObject::connect(&save, &QAction::triggered, &window, [&] { ++saves; });
    int activations = 0;
    QShortcut shortcut(QKeySequence(Qt::CTRL | Qt::Key_G), &window);
    QObject::connect(&shortcut, &QShortcut::activated, &window, [&] { ++activations; });
    const int beeps = platform::beepCount();

    QTest::keyClick(&field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(platform::beepCount(), beeps);

    save.setEnabled(false);
    QTest::keyClick(&field, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(platform::beepCount(), beeps + 2);
    EXPECT_EQ(field.text(), QString());
}

// Text composed by an input method is typing as well.
TEST_F(HexTypingFilter, InputMethodTextPassesTheSameRule) {
    // The commit "1g" is refused as a whole, so even its "1" is not inserted, and it gives one
    // beep. "1f" is inserted after the "A" without a beep.
    QTest::keyClicks(&field, QStringLiteral("A"));
    const int beeps = platform::beepCount();

    QInputMethodEvent refused;
    refused.setCommitString(QStringLiteral("1g"));
    QApplication::sendEvent(&field, &refused);
    EXPECT_EQ(field.text(), QStringLiteral("A"));
    EXPECT_EQ(platform::beepCount(), beeps + 1);

    QInputMethodEvent passed;
    passed.setCommitString(QStringLiteral("1f"));
    QApplication::sendEvent(&field, &passed);
    EXPECT_EQ(field.text(), QStringLiteral("A1f"));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

// refuseKey() beeps by itself when it refuses and does not beep when it accepts. Calling it
// inserts nothing into the field.
TEST_F(HexTypingFilter, TheRuleAloneTellsARefusedKeyAndBeeps) {
    const auto* filter = field.findChild<THexTypingFilter*>();
    ASSERT_NE(filter, nullptr) << "the field owns its filter";
    const int beeps = platform::beepCount();
    const QKeyEvent digit(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    EXPECT_FALSE(filter->refuseKey(digit));
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_TRUE(filter->refuseKey(letter));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(field.text(), QString()) << "the rule alone types nothing";
}

} // namespace
