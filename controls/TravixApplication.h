#pragma once

#include <QApplication>
#include <QString>

// The application object. An exception that escapes any event handler is
// caught here, its text shown in a message box, and the event loop goes on:
// the program's default handling of failures it does not handle itself.
class TravixApplication : public QApplication {
    Q_OBJECT

  public:
    TravixApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The default error display: a modal message box with the error's text.
    static void showError(const QString& text);

    // The platform's simple beep. Beeps are counted so that a test can tell
    // that one sounded, since a beep leaves no other trace.
    static void beep();
    static int beepCount();
};

// Fixes the number format for the whole process: "." as decimal separator and
// "," as thousands separator, for Qt's default locale and the C/C++ locale
// alike, whatever LANG or LC_ALL say. Call it after the application object is
// created, since creating it adopts the environment's locale.
void fixNumberFormat();
