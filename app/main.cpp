#include "controls/TravixApplication.h"
#include "ui/ConfigTravikMain.h"

#include <QStyleFactory>

int main(int argc, char** argv) {
    TravixApplication app(argc, argv);
    // The name, not the display name: the latter would be appended to the
    // window's caption.
    QCoreApplication::setApplicationName(QStringLiteral("Travik Configurator"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRAVIX_VERSION));
    // The form's pixel geometry was drawn for compact controls; Fusion keeps
    // them the same on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TFormConfigTravik form;
    form.show();
    return app.exec();
}
