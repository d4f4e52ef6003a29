// The fonts the program's windows show once the program's set-up has made the
// form's font the application's: every one as it is when the same windows are
// built on the platform's fonts, where the window sets the form's font itself
// and each page changes to it as it joins the window.
#include "controls/ArdelMsgBox.h"
#include "ui/ConfigTravikMain.h"
#include "ui/FormFont.h"
#include "ui/ProgramSetup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>

#include <memory>
#include <ostream>

// Found by GoogleTest's printer for a font, which sits in the global namespace.
static void PrintTo(const QFont& font, std::ostream* out) {
    *out << font.toString().toStdString();
}

namespace {

// Every widget of a window with its font, by its path of object names; the
// unnamed parts inside Qt's widgets go by class and rank among their siblings
// of that class, since they are made in another order when a list builds its
// popup early.
using WidgetFonts = QMap<QString, QFont>;

void collectFonts(const QWidget& widget, const QString& path, WidgetFonts& fonts) {
    fonts.insert(path, widget.font());
    QMap<QString, int> rank;
    for (QObject* child : widget.children()) {
        const auto* childWidget = qobject_cast<const QWidget*>(child);
        if (childWidget == nullptr)
            continue;
        QString name = childWidget->objectName();
        if (name.isEmpty()) {
            const QString kind = QString::fromLatin1(childWidget->metaObject()->className());
            name = kind + QLatin1Char('#') + QString::number(rank[kind]++);
        }
        collectFonts(*childWidget, path + QLatin1Char('/') + name, fonts);
    }
}

// As shown: a font that Qt gives a kind of widget reaches it when it is polished.
WidgetFonts fontsOf(const QWidget& window) {
    window.ensurePolished();
    WidgetFonts fonts;
    collectFonts(window, window.objectName(), fonts);
    return fonts;
}

// The window's fonts with every list's popup built, as opening it builds it.
WidgetFonts windowFonts() {
    TFormConfigTravik window;
    for (QComboBox* list : window.findChildren<QComboBox*>())
        list->view();
    return fontsOf(window);
}

WidgetFonts messageDialogFonts() {
    const std::unique_ptr<TMessageForm> form(BuildMsgForm(
        QStringLiteral("Something is wrong in the input data."), MsgKind::Error, MsgButton::OK));
    return fontsOf(*form);
}

// The box the default error display shows.
WidgetFonts errorBoxFonts() {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Travik Configurator"),
                    QStringLiteral("An unknown error occurred."));
    return fontsOf(box);
}

WidgetFonts contextMenuFonts() {
    TFormConfigTravik window;
    const std::unique_ptr<QMenu> menu(
        window.findChild<QLineEdit*>(QStringLiteral("EditSPIData"))->createStandardContextMenu());
    return fontsOf(*menu);
}

struct Fonts {
    QFont platformMessageFont;
    QFont platformMenuFont;
    WidgetFonts window;
    WidgetFonts messageDialog;
    WidgetFonts errorBox;
    WidgetFonts contextMenu;
};

Fonts& onThePlatformsFonts() {
    static Fonts fonts;
    return fonts;
}

// Records the fonts on the platform's fonts, then sets the program up as its
// entry does, before any test runs.
class ProgramSetUpAfterRecording : public testing::Environment {
  public:
    void SetUp() override {
        Fonts& before = onThePlatformsFonts();
        before.platformMessageFont = QApplication::font("QMessageBox");
        before.platformMenuFont = QApplication::font("QMenu");
        before.window = windowFonts();
        before.messageDialog = messageDialogFonts();
        before.errorBox = errorBoxFonts();
        before.contextMenu = contextMenuFonts();
        setUpProgram();
    }
};

const testing::Environment* const programSetUp =
    testing::AddGlobalTestEnvironment(new ProgramSetUpAfterRecording);

// Every widget that was there before is there again, in the same font.
void expectSameFonts(const WidgetFonts& after, const WidgetFonts& before) {
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(after.keys(), before.keys());
    for (auto widget = before.cbegin(); widget != before.cend(); ++widget) {
        if (after.contains(widget.key())) {
            EXPECT_EQ(after.value(widget.key()), widget.value()) << widget.key().toStdString();
        }
    }
}

void expectAllIn(const WidgetFonts& fonts, const QFont& font) {
    for (auto widget = fonts.cbegin(); widget != fonts.cend(); ++widget)
        EXPECT_EQ(widget.value(), font) << widget.key().toStdString();
}

class ProgramFonts : public testing::Test {
  protected:
    void SetUp() override {
        // Otherwise a font that leaked from the form into a dialog would go unseen.
        ASSERT_NE(before().platformMessageFont, formFont());
        ASSERT_NE(before().platformMenuFont, formFont());
    }
    static const Fonts& before() { return onThePlatformsFonts(); }
};

TEST_F(ProgramFonts, EveryControlOfTheWindowAndEveryListPopupKeepsTheFormFont) {
    const WidgetFonts after = windowFonts();
    expectSameFonts(after, before().window);
    expectAllIn(after, formFont());
}

TEST_F(ProgramFonts, TheMessageDialogKeepsThePlatformsMessageFont) {
    const WidgetFonts after = messageDialogFonts();
    expectSameFonts(after, before().messageDialog);
    expectAllIn(after, before().platformMessageFont);
}

TEST_F(ProgramFonts, TheErrorDisplayKeepsThePlatformsMessageFont) {
    const WidgetFonts after = errorBoxFonts();
    expectSameFonts(after, before().errorBox);
    expectAllIn(after, before().platformMessageFont);
}

TEST_F(ProgramFonts, ContextMenusKeepThePlatformsMenuFont) {
    const WidgetFonts after = contextMenuFonts();
    expectSameFonts(after, before().contextMenu);
    expectAllIn(after, before().platformMenuFont);
}

} // namespace
