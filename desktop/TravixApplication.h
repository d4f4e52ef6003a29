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
};
