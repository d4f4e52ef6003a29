/*
 * Reports start-up figures once a window has painted for the first time. The constructor installs
 * an event filter on the window, and the filter queues report on the window's first paint event.
 * report prints the time since launch, the launch-to-main time, the processor time and the peak
 * memory on one line, then quits the application.
 */
#include "bench/first_paint_probe.h"

#include "bench/process_usage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <string>

namespace {

// Gives one decimal, or "n/a" when unknown; 12.36 becomes "12.4".
std::string milliseconds(std::optional<double> value) {
    if (!value)
        return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *value);
    return text;
}

} // namespace

FirstPaintProbe::FirstPaintProbe(QWidget* window, const LaunchClock& clock)
    : window(window), clock(clock) {
    window->installEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    // painted stops any paint events that arrive before the queued report runs from queueing a
    // second report.
    if (watched == window && event->type() == QEvent::Paint && !painted) {
        painted = true;
        // The children paint after the window in the same pass, and the pass
        // ends with the flush to the screen; a queued call runs after both.
        QMetaObject::invokeMethod(this, &FirstPaintProbe::report, Qt::QueuedConnection);
    }
    // The base result lets the paint through, so the window still draws.
    return QObject::eventFilter(watched, event);
}

void FirstPaintProbe::report() {
    const double firstPaint = clock.millisecondsSinceLaunch();
    const std::optional<double> processor = processorMilliseconds();
    const std::optional<long> peak = peakResidentKiB();
    std::printf("first_paint_ms=%s launch_to_main_ms=%s cpu_ms=%s peak_rss_kb=%s\n",
                milliseconds(firstPaint).c_str(),
                milliseconds(clock.millisecondsLaunchToMain()).c_str(),
                milliseconds(processor).c_str(), peak ? std::to_string(*peak).c_str() : "n/a");
    std::fflush(stdout);
    QCoreApplication::quit();
}
