// The fonts of the program's windows, and that building the configurator
// window makes no list build its popup: the window makes its font the
// application's while its form is built, and every other window, built before
// or after, must not see it.
#include "controls/ArdelMsgBox.h"
#include "ui/ConfigTravikMain.h"
#include "ui/FormFont.h"
#include "ui/ProgramSetup.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QLabel>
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
// of that class.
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
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    return fontsOf(*menu);
}

// A stand-in for any other window the program opens on the window, such as a
// file dialog: it takes the application's fonts.
WidgetFonts ownedDialogFonts(QWidget* owner) {
    QDialog dialog(owner);
    new QLabel(QStringLiteral("Save the register file as:"), &dialog);
    new QLineEdit(&dialog);
    return fontsOf(dialog);
}

// The fonts as they are before any configurator window exists.
struct Fonts {
    QFont application;
    QFont messageBox;
    QFont menu;
    WidgetFonts messageDialog;
    WidgetFonts errorBox;
    WidgetFonts contextMenu;
    WidgetFonts ownedDialog;
};

Fonts fontsNow() {
    return {QApplication::font(),
            QApplication::font("QMessageBox"),
            QApplication::font("QMenu"),
            messageDialogFonts(),
            errorBoxFonts(),
            contextMenuFonts(),
            ownedDialogFonts(nullptr)};
}

// A menu font of its own, as a desktop's theme may give one, so that a font
// lost from the fonts Qt keeps per kind of widget would show.
QFont themesMenuFont() {
    QFont font = QApplication::font();
    font.setItalic(true);
    font.setPointSizeF(font.pointSizeF() + 3);
    return font;
}

Fonts& beforeAnyWindow() {
    static Fonts fonts;
    return fonts;
}

// Sets the program up as its entry does, then records the fonts before any
// test builds a window.
class ProgramSetUpThenRecorded : public testing::Environment {
  public:
    void SetUp() override {
        setUpProgram();
        QApplication::setFont(themesMenuFont(), "QMenu");
        beforeAnyWindow() = fontsNow();
    }
};

const testing::Environment* const programSetUp =
    testing::AddGlobalTestEnvironment(new ProgramSetUpThenRecorded);

void expectAllIn(const WidgetFonts& fonts, const QFont& font) {
    ASSERT_FALSE(fonts.isEmpty());
    for (auto widget = fonts.cbegin(); widget != fonts.cend(); ++widget)
        EXPECT_EQ(widget.value(), font) << widget.key().toStdString();
}

class ProgramFonts : public testing::Test {
  protected:
    void SetUp() override {
        // Otherwise a font that leaked from the form into another window would go unseen.
        ASSERT_NE(before().application, formFont());
        ASSERT_NE(before().menu, formFont());
        ASSERT_NE(before().menu, before().application);
    }
    static const Fonts& before() { return beforeAnyWindow(); }
};

TEST_F(ProgramFonts, EveryControlOfTheWindowAndEveryListPopupIsInTheFormFont) {
    TFormConfigTravik window;
    for (QComboBox* list : window.findChildren<QComboBox*>())
        list->view(); // built as opening the list builds it
    expectAllIn(fontsOf(window), formFont());
}

TEST_F(ProgramFonts, NoListBuildsItsPopupWhileTheWindowIsBuilt) {
    const TFormConfigTravik window;
    const QList<QComboBox*> lists = window.findChildren<QComboBox*>();
    ASSERT_FALSE(lists.isEmpty());
    for (const QComboBox* list : lists)
        EXPECT_EQ(list->findChild<QAbstractItemView*>(), nullptr)
            << list->objectName().toStdString();
}

TEST_F(ProgramFonts, TheApplicationsFontsAreAsBeforeOnceAWindowIsBuilt) {
    const TFormConfigTravik window;
    EXPECT_EQ(QApplication::font(), before().application);
    EXPECT_EQ(QApplication::font("QMessageBox"), before().messageBox);
    EXPECT_EQ(QApplication::font("QMenu"), before().menu);
}

TEST_F(ProgramFonts, TheDialogsAndMenusBuiltOnceAWindowExistsKeepTheirFonts) {
    TFormConfigTravik window;
    EXPECT_EQ(messageDialogFonts(), before().messageDialog);
    expectAllIn(messageDialogFonts(), before().messageBox);
    EXPECT_EQ(errorBoxFonts(), before().errorBox);
    EXPECT_EQ(contextMenuFonts(), before().contextMenu);
    expectAllIn(contextMenuFonts(), before().menu);
    const std::unique_ptr<QMenu> fieldMenu(
        window.findChild<QLineEdit*>(QStringLiteral("EditSPIData"))->createStandardContextMenu());
    expectAllIn(fontsOf(*fieldMenu), before().menu);
    EXPECT_EQ(ownedDialogFonts(&window), before().ownedDialog);
    expectAllIn(ownedDialogFonts(&window), before().application);
}

} // namespace
