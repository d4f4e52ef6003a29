#include "app/FirstPaintExit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

class FirstPaintExit : public QObject {
  public:
    explicit FirstPaintExit(QWidget& window) : QObject(&window), window(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window && event->type() == QEvent::Paint) {
            window.removeEventFilter(this);
            // The children paint after the window in the same pass, and the
            // pass ends with the flush to the screen; a queued call runs after
            // both.
            QMetaObject::invokeMethod(this, &FirstPaintExit::report, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    static void report() {
        std::puts("first paint");
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QWidget& window;
};

} // namespace

void exitAfterFirstPaintWhenAsked(QWidget& window) {
    if (!qEnvironmentVariableIsEmpty("TRAVIX_EXIT_AFTER_FIRST_PAINT"))
        new FirstPaintExit(window);
}
