/*
 * Tests the SPI datagram panel: the hex field EditSPIData, its decode button, and what a decode
 * does to the window. A decode is expected to switch to the datagram's register page, load that
 * page's controls, and compose only that page's word again. The tests snapshot the whole window
 * state before acting and compare it afterwards. Dialogs are read and answered through
 * DialogAnswer, and the NoUpdate guard must be clear at the end. Further tests cover the field's
 * key filter, which beeps once for each refused key as counted by platform::beepCount, the keys
 * that press the button, and a failure while a page is loading.
 */
#include "DialogAnswer.h"
#include "WindowFixture.h"

#include "desktop/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <ostream>
#include <utility>

namespace {

using travix::RegisterId;
using travix::RegisterWord;

// The message the Information box must carry for the row marked coilCurrentNote.
const QString CoilCurrentNote = QStringLiteral("This can also be coil current data.");

// The display's binary rendering, written independently of the window's.
QString binaryDisplay(RegisterWord word) {
    // Base 2, padded to 20 digits, with a leading space. For example, 0x00008 gives a space,
    // sixteen zeros and "1000".
    return QLatin1Char(' ') + QString::number(word, 2).rightJustified(20, QLatin1Char('0'));
}

class DecoderPanel : public WindowFixture {
  protected:
    // Focus and shortcuts follow the active window.
    void SetUp() override {
        // If the window never becomes active, the assertion stops the test here, before any key is
        // sent.
        WindowFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Lookups by object name, done again on every call rather than cached.
    QLineEdit* field() const { return control<QLineEdit>(QStringLiteral("EditSPIData")); }
    QPushButton* decodeButton() const {
        return control<QPushButton>(QStringLiteral("BtnDecodeSPIData"));
    }
    QTabWidget* pages() const { return control<QTabWidget>(QStringLiteral("PageControl")); }

    // Focus comes first so the clicks reach the field's own key handling, as typing by a user
    // does.
    void typeDatagram(const QString& typed) {
        field()->setFocus();
        QTest::keyClicks(field(), typed);
    }
    void clickDecode() { QTest::mouseClick(decodeButton(), Qt::LeftButton); }
    // Clicks the centre of the tab's rectangle, as a user would, and asserts that the page really
    // changed.
    void showPage(int index) {
        QTabBar* tabs = pages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(pages()->currentIndex(), index);
    }

    // Maps a control name to its FieldLayout and returns the value its setting shows. An unknown
    // name logs a failure and yields 0.
    int settingShown(const char* controlName) const {
        const travix::FieldLayout* layout = travix::findLayout(controlName);
        EXPECT_NE(layout, nullptr) << controlName;
        return layout != nullptr ? shownValue(layout->setting) : 0;
    }
};

// A setting the user changes before decoding, so the decode has something to undo.
struct UserSetting {
    // A null control means the row changes nothing before decoding.
    const char* control = nullptr;
    int value = 0;
};

struct DecodeCase {
    const char* name;
    const char* typed;
    UserSetting before;
    RegisterId page;
    RegisterWord word; // the page's word composed again after loading
    const char* hex;
    // For a list, -1 means no entry is selected.
    std::vector<std::pair<const char*, int>> shown; // control, value it then shows
    bool coilCurrentNote;
    const char* rms; // nullptr: the current outputs do not matter
    const char* peak;
};

void PrintTo(const DecodeCase& row, std::ostream* out) {
    *out << row.name;
}

// Each row's expected word is the one composed again from the loaded controls, which can differ
// from what was typed. For example, "3FFFF" yields 0x00309 and "FFFFFFFF" yields 0xFF7F0.
const DecodeCase DecodeCases[] = {
    {"EightLoadsFullstepAndClearsInterpolation",
     "8",
     {"CheckDrvCtrlIntpol", 1},
     RegisterId::DrvCtrl,
     0x00008,
     " 000008",
     {{"CheckDrvCtrlIntpol", 0}, {"CheckDrvCtrlDEdge", 0}, {"CbDrvCtrlMRes", 0}},
     false,
     nullptr,
     nullptr},
    {"CoilCurrentBitsLeaveTheResolutionUnselected",
     "3FFFF",
     {},
     RegisterId::DrvCtrl,
     0x00309,
     " 000309",
     {{"CheckDrvCtrlIntpol", 1}, {"CheckDrvCtrlDEdge", 1}, {"CbDrvCtrlMRes", -1}},
     true,
     nullptr,
     nullptr},
    {"ConstantOffTimeEveryFieldAtItsLargest",
     "9FFFF",
     {},
     RegisterId::ChopConf,
     0x9FFFF,
     " 09FFFF",
     {{"CbChopConfTbl", 3},
      {"CbChopConfChm", 1},
      {"CheckChopConfRndTf", 1},
      {"EditChopConfTOff", 15},
      {"CheckChopConfFDMode", 1},
      {"EditChopConfSineWaveOffset", 12},
      {"CbChopConfFastDecayTime", 15}},
     false,
     nullptr,
     nullptr},
    {"LowerCaseWithLeadingZerosSmartEnAtItsLargest",
     "000aef6f",
     {},
     RegisterId::SmartEn,
     0xAEF6F,
     " 0AEF6F",
     {{"CbSmartEnSEIMin", 1},
      {"CbSmartEnSEDN", 3},
      {"EditSmartEnSEMax", 15},
      {"CbSmartEnSEUP", 3},
      {"EditSmartEnSEMin", 15}},
     false,
     nullptr,
     nullptr},
    {"CurrentScale31RefreshesTheCurrent",
     "C001F",
     {},
     RegisterId::SgcsConf,
     0xC001F,
     " 0C001F",
     {{"CheckSGSConfSFilt", 0}, {"EditSGSConfSGT", 0}, {"EditSGSConfCurrentScale", 31}},
     false,
     "0.664",
     "0.939"},
    {"FilterWithTheMostNegativeThreshold",
     "D4000",
     {},
     RegisterId::SgcsConf,
     0xD4000,
     " 0D4000",
     {{"CheckSGSConfSFilt", 1}, {"EditSGSConfSGT", -64}, {"EditSGSConfCurrentScale", 0}},
     false,
     "0.021",
     "0.029"},
    {"SenseRange165mVRefreshesTheCurrent",
     "E0040",
     {},
     RegisterId::DrvConf,
     0xE0040,
     " 0E0040",
     {{"CbDrvConfVSense", 1}, {"CheckDrvConfTestMode", 0}, {"CbDrvConfRdSel", 0}},
     false,
     "0.011",
     "0.016"},
    {"TopTwelveBitsAreIgnored",
     "FFFFFFFF",
     {},
     RegisterId::DrvConf,
     0xFF7F0,
     " 0FF7F0",
     {{"CheckDrvConfTestMode", 1},
      {"CbDrvConfSLPH", 3},
      {"CbDrvConfSLPL", 3},
      {"CheckDrvConfDisS2G", 1},
      {"CbDrvConfTS2G", 3},
      {"CheckDrvConfSDOff", 1},
      {"CbDrvConfVSense", 1},
      {"CbDrvConfRdSel", 3}},
     false,
     "0.011",
     "0.016"},
};

class DecodedDatagram : public DecoderPanel, public ::testing::WithParamInterface<DecodeCase> {};

// The datagram reaches its page from wherever the user is; only that page's
// word changes, the field keeps its text, and the guard is released.
TEST_P(DecodedDatagram, LoadsItsPageAndRecomposesItsWord) {
    const DecodeCase& row = GetParam();
    // Setting the value through setByUser first gives the decode something to overwrite. For
    // example, interpolation is switched on so that "8" must clear it.
    if (row.before.control != nullptr) {
        ASSERT_NO_FATAL_FAILURE(
            setByUser(travix::findLayout(row.before.control)->setting, row.before.value));
    }
    const int page = static_cast<int>(row.page);
    // The decode starts from another of the five pages: page 0 from page 2, page 4 from page 1.
    ASSERT_NO_FATAL_FAILURE(showPage((page + 2) % 5));
    typeDatagram(QString::fromLatin1(row.typed));
    const WindowState before = state();

    QString hexWhileOpen;
    RegisterWord wordWhileOpen = 0;
    // Answers a dialog with Return and runs the lambda while it is still open. The lambda records
    // the page's hex text and word at that moment, to show the note comes before the word is
    // composed again.
    const DialogAnswer answer(Qt::Key_Return, [&] {
        hexWhileOpen = hexField(row.page)->text();
        wordWhileOpen = wordOf(words(), row.page);
    });
    clickDecode();

    if (row.coilCurrentNote) {
        ASSERT_EQ(answer.seen().count, 1);
        EXPECT_EQ(answer.seen().caption, QStringLiteral("Information"));
        EXPECT_EQ(answer.seen().message, CoilCurrentNote);
        EXPECT_EQ(wordWhileOpen, wordOf(before.words, row.page)) << "not yet recomposed";
        // The snapshot's texts are read at index 2 * page for this page's hex text.
        EXPECT_EQ(hexWhileOpen, before.texts[2 * page]);
    } else {
        EXPECT_EQ(answer.seen().count, 0) << answer.seen().message.toStdString();
    }
    // NoUpdate must be clear once the decode is done, whether a note was shown or not.
    EXPECT_FALSE(window->NoUpdate);
    EXPECT_EQ(pages()->currentIndex(), page);
    for (const auto& [name, value] : row.shown)
        EXPECT_EQ(settingShown(name), value) << name;
    EXPECT_EQ(hexField(row.page)->text(), QString::fromLatin1(row.hex));
    EXPECT_EQ(binaryField(row.page)->text(), binaryDisplay(row.word));
    // Only the decoded page's word may change; every other register keeps its snapshot word.
    for (RegisterId id : travix::AllRegisters)
        EXPECT_EQ(wordOf(words(), id), id == row.page ? row.word : wordOf(before.words, id))
            << travix::registerInfo(id).name;
    if (row.rms != nullptr) {
        EXPECT_EQ(text(QStringLiteral("StaticCurrentRMS")), QString::fromLatin1(row.rms));
        EXPECT_EQ(text(QStringLiteral("StaticCurrentPeak")), QString::fromLatin1(row.peak));
    }
    // Decoding leaves the typed text in the field.
    EXPECT_EQ(field()->text(), QString::fromLatin1(row.typed));
}

INSTANTIATE_TEST_SUITE_P(Window, DecodedDatagram, ::testing::ValuesIn(DecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Switching to standard mode enables its controls with the decoded values and
// disables the constant off-time ones, which keep what the user gave them.
TEST_F(DecoderPanel, StandardModeWordLeavesTheConstantOffTimeSettingsAlone) {
    // Constant off-time mode with FDMODE, offset 7 and fast decay 5 is set up first, so the
    // standard controls start disabled.
    ASSERT_NO_FATAL_FAILURE(pickEntry(QStringLiteral("CbChopConfChm"), 1));
    ASSERT_NO_FATAL_FAILURE(clickCheck(QStringLiteral("CheckChopConfFDMode")));
    typeInto(QStringLiteral("EditChopConfSineWaveOffset"), QStringLiteral("7"));
    ASSERT_NO_FATAL_FAILURE(pickEntry(QStringLiteral("CbChopConfFastDecayTime"), 5));
    ASSERT_FALSE(control<QWidget>(QStringLiteral("CbChopConfHDec"))->isEnabled());
    // 0x80180 holds code 3 in bits 10..7 and 0 in bits 6..4. Since HEND is stored plus 3 and
    // HSTART minus 1, that reads as HEND 0 and HSTART 1, with mode entry 0.
    typeDatagram(QStringLiteral("80180"));

    const DialogAnswer answer;
    clickDecode();

    EXPECT_EQ(answer.seen().count, 0);
    EXPECT_EQ(window->ChopConf, 0x80180u);
    EXPECT_EQ(settingShown("CbChopConfChm"), 0);
    for (const char* name : {"CbChopConfHDec", "EditChopConfHEnd", "EditChopConfHStart",
                             "LblChopConfHDec", "LblChopConfHEnd", "LblChopConfHStart"})
        EXPECT_TRUE(control<QWidget>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_EQ(control<QComboBox>(QStringLiteral("CbChopConfHDec"))->currentText(),
              QStringLiteral("16 clocks"));
    EXPECT_EQ(settingShown("EditChopConfHEnd"), 0);
    EXPECT_EQ(settingShown("EditChopConfHStart"), 1);
    for (const char* name :
         {"CheckChopConfFDMode", "EditChopConfSineWaveOffset", "CbChopConfFastDecayTime",
          "LblChopConfSineWaveOffset", "LblChopConfFastDecayTime"})
        EXPECT_FALSE(control<QWidget>(QString::fromLatin1(name))->isEnabled()) << name;
    // The disabled constant off-time controls still show what the user gave them.
    EXPECT_EQ(settingShown("CheckChopConfFDMode"), 1);
    EXPECT_EQ(settingShown("EditChopConfSineWaveOffset"), 7);
    EXPECT_EQ(settingShown("CbChopConfFastDecayTime"), 5);
}

// "4FFFF" belongs to no register. Afterwards, edits must still compose their words, which proves
// the guard was released.
TEST_F(DecoderPanel, WordOfNoRegisterChangesNothingAndReleasesTheGuard) {
    ASSERT_NO_FATAL_FAILURE(showPage(2));
    typeDatagram(QStringLiteral("4FFFF"));
    const WindowState before = state();

    const DialogAnswer answer;
    clickDecode();

    EXPECT_EQ(answer.seen().count, 0);
    EXPECT_EQ(state(), before);
    ASSERT_NO_FATAL_FAILURE(pickEntry(QStringLiteral("CbSmartEnSEUP"), 3));
    EXPECT_EQ(window->SmartEn, 0xA0060u);
    ASSERT_NO_FATAL_FAILURE(clickCheck(QStringLiteral("CheckDrvCtrlDEdge")));
    // Clicking DEdge sets bit 8 over the start word 0x00008.
    EXPECT_EQ(window->DrvCtrl, 0x00108u);
}

// A default button would take Enter from the field, so its absence is checked first. Neither
// Return nor keypad Enter may decode or beep.
TEST_F(DecoderPanel, EnterInTheFieldDoesNotDecode) {
    typeDatagram(QStringLiteral("3FFFF"));
    EXPECT_FALSE(decodeButton()->isDefault()) << "the window has a default button";
    const WindowState before = state();
    const int beeps = platform::beepCount();

    const DialogAnswer answer;
    QTest::keyClick(field(), Qt::Key_Return);
    QTest::keyClick(field(), Qt::Key_Enter);

    EXPECT_EQ(answer.seen().count, 0);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(platform::beepCount(), beeps);
}

struct ButtonKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* typed;
    // When false, the row expects the error box for an empty field.
    bool decodes; // else the error message shows
};

void PrintTo(const ButtonKeyCase& row, std::ostream* out) {
    *out << row.name;
}

const ButtonKeyCase ButtonKeys[] = {
    {"ReturnDecodes", Qt::Key_Return, Qt::NoModifier, "C001F", true},
    {"KeypadEnterDecodes", Qt::Key_Enter, Qt::KeypadModifier, "C001F", true},
    {"SpaceDecodes", Qt::Key_Space, Qt::NoModifier, "C001F", true},
    {"ReturnReportsAnEmptyField", Qt::Key_Return, Qt::NoModifier, "", false},
    {"KeypadEnterReportsAnEmptyField", Qt::Key_Enter, Qt::KeypadModifier, "", false},
};

class KeyOnDecode : public DecoderPanel, public ::testing::WithParamInterface<ButtonKeyCase> {};

// The focused button, reached from the field by Tab, takes Enter as a click.
TEST_P(KeyOnDecode, PressesTheFocusedButtonAsAClick) {
    const ButtonKeyCase& row = GetParam();
    typeDatagram(QString::fromLatin1(row.typed));
    // Tab moves focus from the field to the button, which must then hold it for the key to act on
    // it.
    QTest::keyClick(field(), Qt::Key_Tab);
    ASSERT_TRUE(decodeButton()->hasFocus());
    const WindowState before = state();
    const int beeps = platform::beepCount();

    const DialogAnswer answer;
    QTest::keyClick(decodeButton(), row.key, row.modifiers);

    if (row.decodes) {
        EXPECT_EQ(answer.seen().count, 0) << answer.seen().message.toStdString();
        // "C001F" lands in SgsConf and switches to its page, and scale 31 gives "0.664".
        EXPECT_EQ(window->SgsConf, 0xC001Fu);
        EXPECT_EQ(pages()->currentIndex(), static_cast<int>(RegisterId::SgcsConf));
        EXPECT_EQ(text(QStringLiteral("StaticCurrentRMS")), QStringLiteral("0.664"));
    } else {
        // An empty field shows the error box and changes nothing.
        ASSERT_EQ(answer.seen().count, 1);
        EXPECT_EQ(answer.seen().message, QStringLiteral("Something is wrong in the input data."));
        EXPECT_EQ(state(), before);
    }
    // Neither a decode nor the error beeps.
    EXPECT_EQ(platform::beepCount(), beeps);
}

INSTANTIATE_TEST_SUITE_P(Window, KeyOnDecode, ::testing::ValuesIn(ButtonKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure while the page is being loaded (here: the page has lost a control)
// reaches the default error display and must not leave the guard set. The
// click is stood in for by a posted call: an exception unwinding through Qt's
// input handling skips the clean-up of its locals.
TEST_F(DecoderPanel, AFailureWhileLoadingReleasesTheGuard) {
    // Deleting DEdge makes loading "208" fail at that control, and the error text is expected to
    // name it.
    delete control<QCheckBox>(QStringLiteral("CheckDrvCtrlDEdge"));
    typeDatagram(QStringLiteral("208"));

    QString shownError;
    // The error box is modal. A timer polls every 10 ms for it, stops once it appears, records its
    // text and clicks OK so the wait below can end.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, window.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        answer.stop();
        shownError = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    answer.start();
    // The queued call runs the handler from the event loop that qWaitFor processes.
    QMetaObject::invokeMethod(window.get(), &TFormConfigTravik::BtnDecodeSPIDataClick,
                              Qt::QueuedConnection);

    // QTRY_* report to Qt Test's log, which GoogleTest does not read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownError.isEmpty(); })) << "no error shown";
    EXPECT_TRUE(shownError.contains(QStringLiteral("CheckDrvCtrlDEdge")))
        << shownError.toStdString();
    // After the box closes, the guard must be clear and edits must still compose their words, e.g.
    // SmartEn 0xA0060.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(window->NoUpdate);
    ASSERT_NO_FATAL_FAILURE(pickEntry(QStringLiteral("CbSmartEnSEUP"), 3));
    EXPECT_EQ(window->SmartEn, 0xA0060u);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Rows with text send it along with the key, as some keyboards give it.
    const char* text; // nullptr: the text the test library gives the key
};

void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

// The keys that would change the field or the clipboard if they got through:
// characters, and character keys held with Ctrl.
const KeyCase RefusedKeys[] = {
    {"LetterG", Qt::Key_G, Qt::NoModifier, nullptr},
    {"Space", Qt::Key_Space, Qt::NoModifier, nullptr},
    {"Minus", Qt::Key_Minus, Qt::NoModifier, nullptr},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
    {"CtrlV", Qt::Key_V, Qt::ControlModifier, nullptr},
    {"CtrlVAsItsControlCharacter", Qt::Key_V, Qt::ControlModifier, "\x16"},
    {"CtrlX", Qt::Key_X, Qt::ControlModifier, nullptr},
    {"CtrlC", Qt::Key_C, Qt::ControlModifier, nullptr},
    {"CtrlZ", Qt::Key_Z, Qt::ControlModifier, nullptr},
    {"CtrlA", Qt::Key_A, Qt::ControlModifier, nullptr},
    {"CtrlWithAHexDigit", Qt::Key_1, Qt::ControlModifier, nullptr},
};

class RefusedKey : public DecoderPanel, public ::testing::WithParamInterface<KeyCase> {};

// With "AB" selected and "12" on the clipboard, every refused key beeps once
// and leaves field and clipboard as they were.
TEST_P(RefusedKey, BeepsAndChangesNeitherFieldNorClipboard) {
    const KeyCase& row = GetParam();
    typeDatagram(QStringLiteral("AB"));
    // Shift+Home selects "AB", so a key that got through would replace or copy the selection.
    QTest::keyClick(field(), Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(field()->selectedText(), QStringLiteral("AB"));
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    const int beeps = platform::beepCount();

    if (row.text != nullptr)
        QTest::sendKeyEvent(QTest::Click, field(), row.key, QString::fromLatin1(row.text),
                            row.modifiers);
    else
        QTest::keyClick(field(), row.key, row.modifiers);

    // Exactly one beep, and field and clipboard unchanged.
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(field()->text(), QStringLiteral("AB"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
}

INSTANTIATE_TEST_SUITE_P(Window, RefusedKey, ::testing::ValuesIn(RefusedKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecoderPanel, HexDigitsAndTheEditingKeysPassWithoutABeep) {
    const int beeps = platform::beepCount();
    typeDatagram(QStringLiteral("0123456789abcdefABCDEF"));
    EXPECT_EQ(field()->text(), QStringLiteral("0123456789abcdefABCDEF"));

    // Trace: Backspace drops the final F, Home then Delete drops "0", and Right followed by
    // Shift+Right selects "2". Typing 7 replaces it, giving "173456789abcdefABCDE"; End and
    // Ctrl+Left only move the cursor.
    QTest::keyClick(field(), Qt::Key_Backspace);
    QTest::keyClick(field(), Qt::Key_Home);
    // With the text DEL, as the X11 keyboard gives it.
    QTest::sendKeyEvent(QTest::Click, field(), Qt::Key_Delete, QStringLiteral("\x7f"), {});
    QTest::keyClick(field(), Qt::Key_Right);
    QTest::keyClick(field(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(field(), Qt::Key_7);
    QTest::keyClick(field(), Qt::Key_End);
    QTest::keyClick(field(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(field()->text(), QStringLiteral("173456789abcdefABCDE"));
    EXPECT_EQ(platform::beepCount(), beeps);

    // Tab must pass the filter and move focus without a beep.
    QTest::keyClick(field(), Qt::Key_Tab);
    EXPECT_TRUE(decodeButton()->hasFocus()) << "Tab leaves the field";
    EXPECT_EQ(platform::beepCount(), beeps);
}

// The clipboard's keys that are no character work in the field, in the window
// with its own shortcuts around it.
TEST_F(DecoderPanel, ClipboardKeysThatAreNoCharacterWork) {
    // The text is selected and then copied with Ctrl+Insert and cut with Shift+Delete. Pasting
    // twice with Shift+Insert gives "C001FC001F", with no beep.
    typeDatagram(QStringLiteral("C001F"));
    QTest::keyClick(field(), Qt::Key_Home, Qt::ShiftModifier);
    const int beeps = platform::beepCount();

    QTest::keyClick(field(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("C001F")) << "Ctrl+Insert";
    QTest::keyClick(field(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(field()->text(), QString()) << "Shift+Delete";
    QTest::keyClick(field(), Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(field(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(field()->text(), QStringLiteral("C001FC001F")) << "Shift+Insert";
    EXPECT_EQ(platform::beepCount(), beeps);
}

// A refused key is the field's: a shortcut of the window does not act on it,
// while the same keys elsewhere in the window still reach the shortcut.
TEST_F(DecoderPanel, WindowShortcutsDoNotTakeARefusedKey) {
    int activations = 0;
    // A window shortcut on Ctrl+G, counted by activations.
    QShortcut shortcut(QKeySequence(Qt::CTRL | Qt::Key_G), window.get());
    QObject::connect(&shortcut, &QShortcut::activated, window.get(), [&] { ++activations; });
    const int beeps = platform::beepCount();

    typeDatagram(QString());
    // In the field, Ctrl+G is refused with one beep and never reaches the shortcut.
    QTest::keyClick(field(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(platform::beepCount(), beeps + 1);

    decodeButton()->setFocus();
    // Away from the field, the same keys activate the shortcut once.
    QTest::keyClick(decodeButton(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(activations, 1);
}

// Text composed by an input method is typing as well.
TEST_F(DecoderPanel, InputMethodTextPassesTheSameFilter) {
    typeDatagram(QStringLiteral("A"));
    const int beeps = platform::beepCount();

    // The commit "1g" is refused as a whole: the field keeps "A" and beeps once.
    QInputMethodEvent refused;
    refused.setCommitString(QStringLiteral("1g"));
    QApplication::sendEvent(field(), &refused);
    EXPECT_EQ(field()->text(), QStringLiteral("A"));
    EXPECT_EQ(platform::beepCount(), beeps + 1);

    // An all-hex commit such as "1f" is appended without a beep.
    QInputMethodEvent passed;
    passed.setCommitString(QStringLiteral("1f"));
    QApplication::sendEvent(field(), &passed);
    EXPECT_EQ(field()->text(), QStringLiteral("A1f"));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

// The window's key-press handler of the field gives the field's own rule.
TEST_F(DecoderPanel, EditSPIDataKeyPressRefusesWhatTheFieldRefuses) {
    const int beeps = platform::beepCount();
    const QKeyEvent digit(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    // The handler returns false for a passed key and true for a refused one, and it beeps only for
    // the refused one.
    EXPECT_FALSE(window->EditSPIDataKeyPress(digit));
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_TRUE(window->EditSPIDataKeyPress(letter));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

} // namespace
