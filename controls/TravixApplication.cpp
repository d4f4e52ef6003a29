/*
 * Wraps event delivery so that an exception thrown by any handler is shown in a critical message
 * box over the active window and the event counts as unhandled; also counts beeps and fixes the
 * process's number format.
 */
#include "controls/TravixApplication.h"

#include <QLocale>
#include <QMessageBox>

#include <clocale>
#include <exception>
#include <locale>

TravixApplication::TravixApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TravixApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("An unknown error occurred."));
    }
    // Reached only after an exception was caught and shown: the event counts as not handled.
    return false;
}

void TravixApplication::showError(const QString& text) {
    QMessageBox::critical(activeWindow(), applicationName(), text);
}

namespace {
int beepsSounded = 0;
}

void TravixApplication::beep() {
    ++beepsSounded;
    QApplication::beep();
}

int TravixApplication::beepCount() {
    return beepsSounded;
}

void fixNumberFormat() {
    // The C locale of Qt reads and writes "." with "," grouping.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    // The new global C++ locale keeps the current locale for every category but numeric, which it
    // takes from the classic locale.
    std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric));
}
