/*
 * Routes every event through QApplication::notify inside a try block, so an exception thrown by
 * any handler becomes a modal error box over the active window and the event counts as unhandled.
 */
#include "desktop/TravixApplication.h"

#include <QMessageBox>

#include <exception>

TravixApplication::TravixApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TravixApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("An unknown error occurred."));
    }
    return false;
}

void TravixApplication::showError(const QString& text) {
    QMessageBox::critical(activeWindow(), applicationName(), text);
}
