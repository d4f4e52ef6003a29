// Start-up of a bare Qt window as large and as full as the configurator's, the
// floor that any window of this kind pays: timed the same way.
#include "bench/bare_window.h"
#include "bench/first_paint_probe.h"
#include "bench/launch_clock.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
    const LaunchClock clock;
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Bare Window"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QWidget> window = makeBareWindow();
    FirstPaintProbe probe(window.get(), clock);
    window->show();
    return app.exec();
}
