#include "ui/ProgramSetup.h"

#include "controls/AccessibleInterfaces.h"
#include "ui/FormFont.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace {

// The form's code fills each page before it adds the page to the window; had
// the page a font other than the window's, every control on it would change
// font there, and a list answers a font change by building its popup. With
// the form's font in place before the window is built, every control is born
// in it. The program's other windows, the message dialogs and the context
// menus, keep the fonts the platform gives them.
void useFormFontApplicationWide() {
    const QFont messageFont = QApplication::font("QMessageBox");
    const QFont menuFont = QApplication::font("QMenu");
    QApplication::setFont(formFont());
    QApplication::setFont(messageFont, "QMessageBox");
    QApplication::setFont(menuFont, "QMenu");
}

} // namespace

void setUpProgram() {
    // The name, not the display name: the latter would be appended to the
    // window's caption. Dialogs without a caption of their own show it.
    QCoreApplication::setApplicationName(QStringLiteral("Travik Configurator"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRAVIX_VERSION));
    // The form's pixel geometry was drawn for compact controls; Fusion keeps
    // them the same on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    useFormFontApplicationWide();
    installAccessibleInterfaces();
}
