// Tests of the message dialog: its texts, its layout, the answers of its buttons and keys, and
// the copy of its text to the clipboard.
#include "controls/ArdelMsgBox.h"
#include "desktop/ClipboardText.h"
#include "desktop/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

namespace {

// Shared messages. The title becomes the application name through ApplicationSettingsGuard, so
// Custom dialogs, which take that name as their caption, have a known caption.
const QString decoderError = QStringLiteral("Something is wrong in the input data.");
const QString coilCurrentNote = QStringLiteral("This can also be coil current data.");
const QString applicationTitle = QStringLiteral("Travik Configurator");

// Test listings name a row by its name rather than by its bytes.
template <typename Row>
requires requires(const Row& row) {
    // The constraint limits this template to types with a name member, so gtest picks it only for
    // the case rows of this file.
    row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

using Form = std::unique_ptr<TMessageForm>;

// The unique_ptr takes ownership of the form that BuildMsgForm returns, so a test's dialog is
// deleted when the test ends.
Form buildForm(const QString& text, MsgKind kind, MsgButtons buttons) {
    return Form(BuildMsgForm(text, kind, buttons));
}

// Buttons are found by object name, which is the button's name without the ampersand (for example
// "OK" while the caption is "&OK"). Gives null when the dialog has no such button.
QPushButton* buttonNamed(const TMessageForm& form, const QString& name) {
    return form.findChild<QPushButton*>(name);
}

// Keys go where the keyboard would send them: to the focused button, from which the keys it
// does not take travel up to the dialog.
void pressKey(TMessageForm& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Falls back to the dialog itself when no child has focus, for example in a dialog without
    // buttons.
    QWidget* target = form.focusWidget() != nullptr ? form.focusWidget() : &form;
    QTest::keyClick(target, key, modifiers);
}

// Schedules the answer to the message dialog that the caller is about to open with MsgBox. It
// runs inside the dialog's modal loop; a dialog it leaves open is closed so that no test can wait
// in exec() for ever.
void answerMessageDialog(std::function<void(TMessageForm&)> answer) {
    // A zero-delay single shot fires only once an event loop runs, and the first one to run is
    // inside the dialog's exec(). The caller must therefore schedule before calling MsgBox, and
    // the answer then sees the dialog already open.
    QTimer::singleShot(0, qApp, [answer = std::move(answer)] {
        auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
        if (form == nullptr) {
            ADD_FAILURE() << "no message dialog is open";
            // Some other modal window is closed, so that the loop the caller waits in can still
            // end.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        answer(*form);
        if (form->isVisible()) {
            ADD_FAILURE() << "the answer left the dialog open";
            // done(-1) ends the modal loop with -1, a result no case expects, so the caller's
            // check of the result fails as well.
            form->done(-1);
        }
    });
}

// Application-wide settings a test changes, put back when it ends.
class ApplicationSettingsGuard {
  public:
    // Saves the three settings before any test changes them. It also sets the application name,
    // which KindTest and DialogTextTest expect as the Custom caption.
    ApplicationSettingsGuard()
        : FName(QCoreApplication::applicationName()),
          FDirection(QGuiApplication::layoutDirection()), FFont(QApplication::font()) {
        QCoreApplication::setApplicationName(applicationTitle);
    }
    // Restoring here keeps the right-to-left direction and the enlarged font of single tests from
    // reaching later tests in the same process.
    ~ApplicationSettingsGuard() {
        QCoreApplication::setApplicationName(FName);
        QGuiApplication::setLayoutDirection(FDirection);
        QApplication::setFont(FFont);
    }

  private:
    QString FName;
    Qt::LayoutDirection FDirection;
    QFont FFont;
};

class ClipboardLocatorGuard {
  public:
    // SetClipboardLocator returns the locator it replaces, which is kept so the destructor can put
    // it back.
    explicit ClipboardLocatorGuard(ClipboardLocator locator)
        : FPrevious(SetClipboardLocator(locator)) {}
    ~ClipboardLocatorGuard() { SetClipboardLocator(FPrevious); }

  private:
    ClipboardLocator FPrevious;
};

// A locator that reports no clipboard. The clipboard tests below expect CopyTextToClipboard to
// turn this into the error "Cannot open clipboard".
QClipboard* noClipboard() {
    return nullptr;
}

// The layout unit measured independently of the dialog: average letter width and line height.
struct LayoutUnit {
    int charWidth;
    int lineHeight;
};

LayoutUnit layoutUnitOf(const QWidget& form) {
    const QFontMetrics metrics = form.fontMetrics();
    const int alphabetWidth = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average width is the advance of all 52 letters divided by 52, using integer division.
    // For example, an alphabet 364 pixels wide gives a charWidth of 7.
    return {alphabetWidth / 52, metrics.height()};
}

int halfScreenWidth(const QWidget& form) {
    // Uses the screen the dialog is on. The layout tests use half its width as the limit within
    // which long messages wrap.
    return form.screen()->geometry().width() / 2;
}

class MsgBoxTest : public testing::Test {
  protected:
    // As a fixture member, the guard saves the settings before each derived test and restores them
    // after it.
    ApplicationSettingsGuard FSettings;
};

// --- The text that Ctrl+C copies ---------------------------------------------------------------

struct DialogTextCase {
    const char* name;
    QString message;
    MsgKind kind;
    MsgButtons buttons;
    QString expected;
};

class DialogTextTest : public MsgBoxTest, public testing::WithParamInterface<DialogTextCase> {};

TEST_P(DialogTextTest, FramesCaptionMessageAndButtonsWithDashedLines) {
    const DialogTextCase& row = GetParam();
    const Form form = buildForm(row.message, row.kind, row.buttons);
    // Compared as std::string so that gtest prints a failing text readably.
    EXPECT_EQ(form->DialogText().toStdString(), row.expected.toStdString());
}

// One dashed separator line ending in CRLF, used to build the expected texts.
const QString dashes = QStringLiteral("---------------------------\r\n");

// Each line ends in CRLF, and the caption, message and button lines are separated by dashed lines.
// Each button caption loses its ampersand and is followed by three spaces. Buttons come in a fixed
// table order whatever order the flags are written in, so All|No|Yes gives "Yes   No   All   ". A
// dialog without buttons still has an empty button line.
INSTANTIATE_TEST_SUITE_P(
    MsgBox, DialogTextTest,
    testing::Values(DialogTextCase{"DecoderErrorWithOk", decoderError, MsgKind::Error,
                                   MsgButton::OK,
                                   QStringLiteral("---------------------------\r\n"
                                                  "Error\r\n"
                                                  "---------------------------\r\n"
                                                  "Something is wrong in the input data.\r\n"
                                                  "---------------------------\r\n"
                                                  "OK   \r\n"
                                                  "---------------------------\r\n")},
                    DialogTextCase{"ButtonsInTableOrderWithoutAmpersands",
                                   QStringLiteral("Overwrite?"), MsgKind::Confirmation,
                                   MsgButton::All | MsgButton::No | MsgButton::Yes,
                                   dashes + "Confirmation\r\n" + dashes + "Overwrite?\r\n" +
                                       dashes + "Yes   No   All   \r\n" + dashes},
                    DialogTextCase{"CustomWithoutButtonsHasEmptyButtonLine",
                                   QStringLiteral("Hello"), MsgKind::Custom, MsgButtons(),
                                   dashes + applicationTitle + "\r\n" + dashes + "Hello\r\n" +
                                       dashes + "\r\n" + dashes}),
    [](const testing::TestParamInfo<DialogTextCase>& info) { return info.param.name; });

// --- Caption and icon of each kind -------------------------------------------------------------

struct KindCase {
    const char* name;
    MsgKind kind;
    QString caption;
    bool hasIcon;
};

class KindTest : public MsgBoxTest, public testing::WithParamInterface<KindCase> {};

TEST_P(KindTest, ChoosesCaptionAndIcon) {
    const KindCase& row = GetParam();
    const Form form = buildForm(coilCurrentNote, row.kind, MsgButton::OK);
    EXPECT_EQ(form->windowTitle(), row.caption);
    const auto* image = form->findChild<QLabel*>(QStringLiteral("Image"));
    // Asserts on presence. A Custom dialog has no Image label, while the other kinds have a 32 by
    // 32 label with a non-null pixmap.
    ASSERT_EQ(image != nullptr, row.hasIcon);
    if (image != nullptr) {
        EXPECT_FALSE(image->pixmap().isNull());
        EXPECT_EQ(image->size(), QSize(32, 32));
    }
}

INSTANTIATE_TEST_SUITE_P(
    MsgBox, KindTest,
    testing::Values(
        KindCase{"Warning", MsgKind::Warning, QStringLiteral("Warning"), true},
        KindCase{"Error", MsgKind::Error, QStringLiteral("Error"), true},
        KindCase{"Information", MsgKind::Information, QStringLiteral("Information"), true},
        KindCase{"Confirmation", MsgKind::Confirmation, QStringLiteral("Confirmation"), true},
        KindCase{"CustomHasApplicationTitleAndNoIcon", MsgKind::Custom, applicationTitle, false}),
    [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST_F(MsgBoxTest, DecoderErrorHasOneOkButtonThatIsDefault) {
    const Form form = buildForm(decoderError, MsgKind::Error, MsgButton::OK);
    const QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->objectName(), QStringLiteral("OK"));
    // The object name has no ampersand, while the caption keeps it as the accelerator.
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(buttons[0]->isDefault());
    EXPECT_EQ(form->Message->objectName(), QStringLiteral("Message"));
    EXPECT_EQ(form->Message->text(), decoderError);
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
}

// --- Answers ------------------------------------------------------------------------------------

enum class Answer { Enter, Escape, CloseBox };

struct AnswerCase {
    const char* name;
    MsgButtons buttons;
    Answer answer;
    int expectedResult;
};

class AnswerTest : public MsgBoxTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, ReturnsTheModalResult) {
    const AnswerCase& row = GetParam();
    // The answer is captured by value because the lambda runs later, inside the dialog's loop.
    answerMessageDialog([answer = row.answer](TMessageForm& form) {
        switch (answer) {
        case Answer::Enter:
            pressKey(form, Qt::Key_Return);
            break;
        case Answer::Escape:
            pressKey(form, Qt::Key_Escape);
            break;
        case Answer::CloseBox:
            form.close();
            break;
        }
    });
    // MsgBox runs the modal loop, and the scheduled answer ends it.
    EXPECT_EQ(MsgBox(decoderError, MsgKind::Error, row.buttons, 0), row.expectedResult);
    // Once MsgBox returns, no TMessageForm may remain among the top-level widgets.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* window) {
        return qobject_cast<TMessageForm*>(window) != nullptr;
    })) << "the dialog outlived MsgBox";
}

// The results follow ButtonTest's table: OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5, Yes 6, No 7.
// Enter presses the default button, so Yes|No gives 6 and Abort|Retry|Ignore gives Retry, 4.
// Escape picks Cancel when present, otherwise No, and with OK alone presses OK, giving 1. The
// close box gives 2 even where no Cancel button exists.
INSTANTIATE_TEST_SUITE_P(
    MsgBox, AnswerTest,
    testing::Values(
        AnswerCase{"OkEnterGivesOk", MsgButton::OK, Answer::Enter, 1},
        AnswerCase{"OkEscapePressesOk", MsgButton::OK, Answer::Escape, 1},
        AnswerCase{"OkCloseBoxGivesCancel", MsgButton::OK, Answer::CloseBox, 2},
        AnswerCase{"YesNoEnterPressesYes", MsgButton::Yes | MsgButton::No, Answer::Enter, 6},
        AnswerCase{"YesNoEscapePressesNo", MsgButton::Yes | MsgButton::No, Answer::Escape, 7},
        AnswerCase{"YesNoCancelEscapePressesCancel",
                   MsgButton::Yes | MsgButton::No | MsgButton::Cancel, Answer::Escape, 2},
        AnswerCase{"OkCancelEnterPressesOk", MsgButton::OK | MsgButton::Cancel, Answer::Enter, 1},
        AnswerCase{"AbortRetryIgnoreEnterPressesRetry",
                   MsgButton::Abort | MsgButton::Retry | MsgButton::Ignore, Answer::Enter, 4},
        AnswerCase{"AbortRetryIgnoreCloseBoxGivesCancel",
                   MsgButton::Abort | MsgButton::Retry | MsgButton::Ignore, Answer::CloseBox, 2},
        AnswerCase{"NoButtonsCloseBoxGivesCancel", MsgButtons(), Answer::CloseBox, 2}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

struct ButtonCase {
    MsgButton button;
    const char* name;
    const char* caption;
    int modalResult;
};

class ButtonTest : public MsgBoxTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, ClickReturnsTheButtonsResult) {
    const ButtonCase& row = GetParam();
    // row refers to the test parameter, which lives through the MsgBox call below, during which
    // the lambda runs.
    answerMessageDialog([&row](TMessageForm& form) {
        QPushButton* button = buttonNamed(form, QString::fromLatin1(row.name));
        // A failing ASSERT returns only from the lambda. The dialog then stays open,
        // answerMessageDialog ends it with -1, and the result check fails as well.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(row.caption));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(MsgBox(coilCurrentNote, MsgKind::Information, row.button, 0), row.modalResult);
}

// Each row gives the button's name, its caption with accelerator and its modal result. The NoToAll
// and YesToAll captions have no accelerator.
INSTANTIATE_TEST_SUITE_P(
    MsgBox, ButtonTest,
    testing::Values(ButtonCase{MsgButton::Yes, "Yes", "&Yes", 6},
                    ButtonCase{MsgButton::No, "No", "&No", 7},
                    ButtonCase{MsgButton::OK, "OK", "&OK", 1},
                    ButtonCase{MsgButton::Cancel, "Cancel", "&Cancel", 2},
                    ButtonCase{MsgButton::Abort, "Abort", "&Abort", 3},
                    ButtonCase{MsgButton::Retry, "Retry", "&Retry", 4},
                    ButtonCase{MsgButton::Ignore, "Ignore", "&Ignore", 5},
                    ButtonCase{MsgButton::All, "All", "A&ll", 8},
                    ButtonCase{MsgButton::NoToAll, "NoToAll", "No to all", 9},
                    ButtonCase{MsgButton::YesToAll, "YesToAll", "Yes to all", 10},
                    ButtonCase{MsgButton::Continue, "Continue", "C&ontinue", 11}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST_F(MsgBoxTest, HelpButtonLeavesTheDialogOpen) {
    const Form form = buildForm(decoderError, MsgKind::Error, MsgButton::OK | MsgButton::Help);
    // The dialog is shown without exec(), so after the click the test can still check whether it
    // is visible.
    form->show();
    QPushButton* help = buttonNamed(*form, QStringLiteral("Help"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QStringLiteral("&Help"));
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MsgBoxTest, EscapeWithoutCancelButtonLeavesTheDialogOpen) {
    // With neither Cancel nor No, Escape has no button to press here. Compare the close box, which
    // gives 2 for Abort|Retry|Ignore.
    const Form form = buildForm(decoderError, MsgKind::Error, MsgButton::Abort | MsgButton::Retry);
    form->show();
    pressKey(*form, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
}

// --- Position -----------------------------------------------------------------------------------

struct PositionCase {
    const char* name;
    int x;
    int y;
};

class PositionTest : public MsgBoxTest, public testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, TakesGivenEdgesAndCentresTheOthersOnTheScreen) {
    const PositionCase& row = GetParam();
    QPoint position;
    QPoint screenCentred;
    answerMessageDialog([&](TMessageForm& form) {
        position = form.pos();
        const QRect screen = form.screen()->geometry();
        // The top-left point that would centre the dialog on its screen. For example, a
        // 1920-pixel-wide screen at x 0 and a 400-pixel-wide dialog give 760.
        screenCentred = QPoint(screen.x() + screen.width() / 2 - form.width() / 2,
                               screen.y() + screen.height() / 2 - form.height() / 2);
        form.close();
    });
    // -1 for an edge means that edge is not given. Given edges become the dialog's top-left
    // coordinates, and each missing one is centred on the screen when no window is active.
    MsgBoxPos(decoderError, MsgKind::Error, MsgButton::OK, 0, row.x, row.y, QString());
    EXPECT_EQ(position.x(), row.x >= 0 ? row.x : screenCentred.x());
    EXPECT_EQ(position.y(), row.y >= 0 ? row.y : screenCentred.y());
}

INSTANTIATE_TEST_SUITE_P(MsgBox, PositionTest,
                         testing::Values(PositionCase{"BothEdgesGiven", 17, 23},
                                         PositionCase{"LeftEdgeGiven", 17, -1},
                                         PositionCase{"TopEdgeGiven", -1, 23},
                                         PositionCase{"NoEdgeAndNoActiveWindow", -1, -1}),
                         [](const testing::TestParamInfo<PositionCase>& info) {
                             return info.param.name;
                         });

TEST_F(MsgBoxTest, CentresOnTheActiveWindow) {
    QWidget mainWindow;
    mainWindow.setGeometry(40, 50, 600, 400);
    mainWindow.show();
    mainWindow.activateWindow();
    // Activation is asynchronous. Without this wait the dialog could find no active window and
    // centre on the screen instead.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    QPoint dialogCentre;
    answerMessageDialog([&](TMessageForm& form) {
        dialogCentre = form.geometry().center();
        form.close();
    });
    MsgBox(coilCurrentNote, MsgKind::Information, MsgButton::OK, 0);
    const QPoint mainCentre = mainWindow.geometry().center();
    // A tolerance of 2 pixels allows for halving odd sizes.
    EXPECT_LE((dialogCentre - mainCentre).manhattanLength(), 2);
}

// --- Layout -------------------------------------------------------------------------------------

TEST_F(MsgBoxTest, LongMessageWrapsWithinHalfTheScreenWidth) {
    // 60 copies of a 27-character sentence, with the trailing space trimmed, are far wider than
    // half a screen and so must wrap.
    const QString longText = QStringLiteral("The datagram does not fit. ").repeated(60).trimmed();
    const Form form = buildForm(longText, MsgKind::Error, MsgButton::OK);
    const QRect message = form->Message->geometry();
    EXPECT_LE(message.width(), halfScreenWidth(*form));
    // A width above a quarter of the screen shows that the text fills most of the allowed width
    // rather than a narrow column.
    EXPECT_GT(message.width(), halfScreenWidth(*form) / 2);
    // At least three lines tall.
    EXPECT_GE(message.height(), 3 * layoutUnitOf(*form).lineHeight);
    EXPECT_TRUE(form->Message->wordWrap());
    // The text ends above the button row.
    EXPECT_LT(message.bottom(), buttonNamed(*form, QStringLiteral("OK"))->y());
}

TEST_F(MsgBoxTest, ShortMessageWithIconIsAtLeastIconHigh) {
    const Form form = buildForm(QStringLiteral("Hi"), MsgKind::Information, MsgButton::OK);
    const auto* image = form->findChild<QLabel*>(QStringLiteral("Image"));
    ASSERT_NE(image, nullptr);
    // "Hi" is one line, lower than the 32-pixel icon. Its top is aligned with the icon's, and the
    // buttons start below the icon's bottom, so the icon sets the height.
    EXPECT_LT(form->Message->height(), 32);
    EXPECT_EQ(form->Message->y(), image->y());
    EXPECT_GT(buttonNamed(*form, QStringLiteral("OK"))->y(), image->geometry().bottom());
}

TEST_F(MsgBoxTest, WithoutButtonsIsAsWideAsIconAndTextWithMargins) {
    const Form form = buildForm(coilCurrentNote, MsgKind::Information, MsgButtons());
    EXPECT_TRUE(form->findChildren<QPushButton*>().isEmpty());
    const LayoutUnit unit = layoutUnitOf(*form);
    // The margin is two average letter widths. The icon-to-text gap is ten quarter widths,
    // rounded. With charWidth 7 that gives a margin of 14 and a gap of (70+2)/4 = 18, so the width
    // is 32+18+textWidth+28.
    const int margin = 2 * unit.charWidth;
    const int gap = (10 * unit.charWidth + 2) / 4;
    // The text is measured wrapped within half the screen width, the same limit the dialog uses.
    const int textWidth =
        form->fontMetrics()
            .boundingRect(QRect(0, 0, halfScreenWidth(*form), 0), Qt::TextWordWrap, coilCurrentNote)
            .width();
    EXPECT_EQ(form->width(), 32 + gap + textWidth + 2 * margin);
    EXPECT_EQ(form->Message->x(), margin + 32 + gap);
}

TEST_F(MsgBoxTest, ButtonRowIsCentredInTableOrder) {
    // The flags are given in reverse order. The children are listed in creation order, which shows
    // the buttons were made in table order: Yes, No, Cancel.
    const Form form = buildForm(QStringLiteral("Save the changes?"), MsgKind::Confirmation,
                                MsgButton::Cancel | MsgButton::No | MsgButton::Yes);
    const QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->objectName(), QStringLiteral("Yes"));
    EXPECT_EQ(buttons[1]->objectName(), QStringLiteral("No"));
    EXPECT_EQ(buttons[2]->objectName(), QStringLiteral("Cancel"));
    EXPECT_TRUE(buttons[0]->isDefault());
    for (int index = 1; index < buttons.size(); ++index) {
        // Each button starts right of the previous one, on the same row and with the same size.
        EXPECT_GT(buttons[index]->x(), buttons[index - 1]->geometry().right());
        EXPECT_EQ(buttons[index]->y(), buttons[0]->y());
        EXPECT_EQ(buttons[index]->size(), buttons[0]->size());
    }
    const int leftSpace = buttons.first()->x();
    // geometry().right() is x+width-1, hence the extra -1. The free space on the two sides may
    // differ by 1 for an odd leftover.
    const int rightSpace = form->width() - buttons.last()->geometry().right() - 1;
    EXPECT_LE(std::abs(leftSpace - rightSpace), 1);
}

TEST_F(MsgBoxTest, RightToLeftMirrorsIconAndText) {
    // The guard puts the application's layout direction back after the test.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const Form form = buildForm(coilCurrentNote, MsgKind::Information, MsgButtons());
    const auto* image = form->findChild<QLabel*>(QStringLiteral("Image"));
    ASSERT_NE(image, nullptr);
    const QRect message = form->Message->geometry();
    EXPECT_GT(image->x(), message.right());
    // Mirrored, the text's left margin equals the icon's right margin.
    EXPECT_EQ(form->width() - image->geometry().right() - 1, message.x());
    EXPECT_EQ(form->Message->layoutDirection(), Qt::RightToLeft);
}

TEST_F(MsgBoxTest, ButtonCaptionWidthIsMeasuredOnceForTheProcess) {
    const MsgButtons buttons = MsgButton::YesToAll | MsgButton::NoToAll;
    // Another test of this process may have shown these kinds already.
    const int unmeasured = int(!CachedButtonWidth(MsgButton::YesToAll).has_value()) +
                           int(!CachedButtonWidth(MsgButton::NoToAll).has_value());
    // ButtonCaptionMeasurements counts every caption measurement made in the process.
    const int measurementsBefore = ButtonCaptionMeasurements();
    buildForm(decoderError, MsgKind::Warning, buttons);
    EXPECT_EQ(ButtonCaptionMeasurements(), measurementsBefore + unmeasured);
    const std::optional<int> width = CachedButtonWidth(MsgButton::YesToAll);
    ASSERT_TRUE(width.has_value());

    // A later dialog in a much larger font still takes the width kept from the first one.
    QFont larger = QApplication::font();
    // A tripled point size would give a different width if measured again, so an equal width shows
    // the cached value was used. The guard restores the font.
    larger.setPointSize(larger.pointSize() * 3);
    QApplication::setFont(larger);
    const int measurementsAfterFirst = ButtonCaptionMeasurements();
    buildForm(decoderError, MsgKind::Warning, buttons);
    EXPECT_EQ(ButtonCaptionMeasurements(), measurementsAfterFirst);
    EXPECT_EQ(CachedButtonWidth(MsgButton::YesToAll), width);
}

// --- Clipboard ----------------------------------------------------------------------------------

struct CopyKeyCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool copies;
};

class CopyKeyTest : public MsgBoxTest, public testing::WithParamInterface<CopyKeyCase> {};

TEST_P(CopyKeyTest, CopiesOnlyWithExactlyCtrl) {
    const CopyKeyCase& row = GetParam();
    const QString untouched = QStringLiteral("left alone");
    // A marker text, so that a case that does not copy can be told apart from one that does.
    QGuiApplication::clipboard()->setText(untouched);
    const Form form = buildForm(decoderError, MsgKind::Error, MsgButton::OK);
    form->show();
    // The difference of the counts shows that Ctrl+C beeps exactly once and the other keys do not
    // beep.
    const int beepsBefore = platform::beepCount();

    pressKey(*form, Qt::Key_C, row.modifiers);

    // Only Ctrl with no other modifier copies DialogText. In every case the dialog stays open.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), row.copies ? form->DialogText() : untouched);
    EXPECT_EQ(platform::beepCount() - beepsBefore, row.copies ? 1 : 0);
    EXPECT_TRUE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    MsgBox, CopyKeyTest,
    testing::Values(CopyKeyCase{"CtrlCopies", Qt::ControlModifier, true},
                    CopyKeyCase{"CtrlShiftDoesNothing", Qt::ControlModifier | Qt::ShiftModifier,
                                false},
                    CopyKeyCase{"CtrlAltDoesNothing", Qt::ControlModifier | Qt::AltModifier, false},
                    CopyKeyCase{"PlainKeyDoesNothing", Qt::NoModifier, false}),
    [](const testing::TestParamInfo<CopyKeyCase>& info) { return info.param.name; });

TEST_F(MsgBoxTest, CopyWithoutClipboardFails) {
    const ClipboardLocatorGuard unavailable(&noClipboard);
    try {
        // With a locator that gives null, CopyTextToClipboard throws a runtime_error carrying this
        // message.
        CopyTextToClipboard(decoderError);
        ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cannot open clipboard");
    }
}

TEST_F(MsgBoxTest, ClipboardFailureIsShownAndTheDialogStaysOpen) {
    const ClipboardLocatorGuard unavailable(&noClipboard);
    QString shownError;
    bool openAfterError = false;
    answerMessageDialog([&](TMessageForm& form) {
        // This is scheduled before Ctrl+C, so it fires inside the modal loop of the error box that
        // the failed copy opens. It reads that box's text and closes it.
        QTimer::singleShot(0, qApp, [&shownError] {
            auto* errorBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (errorBox == nullptr)
                return;
            shownError = errorBox->text();
            errorBox->close();
        });
        pressKey(form, Qt::Key_C, Qt::ControlModifier);
        // The Ctrl+C call returns only after the error box has closed, so this checks the dialog's
        // state after the error.
        openAfterError = form.isVisible();
        // Escape with OK alone presses OK, so MsgBox returns 1.
        pressKey(form, Qt::Key_Escape);
    });
    EXPECT_EQ(MsgBox(decoderError, MsgKind::Error, MsgButton::OK, 0), 1);
    EXPECT_EQ(shownError, QStringLiteral("Cannot open clipboard"));
    EXPECT_TRUE(openAfterError);
}

} // namespace
