#include "controls/Platform.h"

#include <QApplication>
#include <QLocale>

#include <clocale>
#include <locale>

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
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric));
}

} // namespace platform
