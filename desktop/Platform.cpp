#include "desktop/Platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLocale>

#include <clocale>
#include <locale>
#include <string>

namespace platform {
namespace {
int beepsSounded = 0;
}

void beep() {
    ++beepsSounded;
    QApplication::beep();
}

int beepCount() {
    return beepsSounded;
}

void fixNumberFormat() {
    // The C locale of Qt reads and writes "." with "," grouping.
    QLocale::setDefault(QLocale::c());
    // A C++ locale whose facets are all classic is named "C", and making it
    // global sets every C category to "C" as well. Only the number format is
    // ours to fix: the categories the application object adopted from the
    // environment (character type, messages, ...) are put back.
    const std::string adopted = std::setlocale(LC_ALL, nullptr);
    std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric));
    std::setlocale(LC_ALL, adopted.c_str());
    std::setlocale(LC_NUMERIC, "C");
}

void openAddress(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

} // namespace platform
