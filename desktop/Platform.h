#pragma once

class QUrl;

// The desktop services the program calls directly, outside any widget.
namespace platform {

// The desktop's simple beep. Beeps are counted so that a test can tell that
// one sounded, since a beep leaves no other trace.
void beep();
int beepCount();

// Fixes the number format for the whole process: "." as decimal separator and
// "," as thousands separator, for Qt's default locale and the C/C++ locale
// alike, whatever LANG or LC_ALL say. Call it after the application object is
// created, since creating it adopts the environment's locale.
void fixNumberFormat();

// Opens the address in the program the desktop has for it (a browser for a
// web page); without one nothing opens.
void openAddress(const QUrl& address);

} // namespace platform
