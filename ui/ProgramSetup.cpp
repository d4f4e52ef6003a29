#include "ui/ProgramSetup.h"

#include "controls/AccessibleInterfaces.h"

#include <QApplication>
#include <QStyleFactory>

void setUpProgram() {
    // The name, not the display name: the latter would be appended to the
    // window's caption. Dialogs without a caption of their own show it.
    QCoreApplication::setApplicationName(QStringLiteral("Travik Configurator"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRAVIX_VERSION));
    // The form's pixel geometry was drawn for compact controls; Fusion keeps
    // them the same on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installAccessibleInterfaces();
}
