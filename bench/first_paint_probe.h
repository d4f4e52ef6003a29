#pragma once

#include "bench/launch_clock.h"

#include <QObject>

class QWidget;

// Watches a window for its first paint. Once the paint pass that the window's
// first paint event begins has finished, it prints one line with the time
// since launch, the processor time and the peak memory, then quits the
// application.
class FirstPaintProbe : public QObject {
    Q_OBJECT

  public:
    FirstPaintProbe(QWidget* window, const LaunchClock& clock);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void report();

    QWidget* window;
    const LaunchClock& clock;
    bool painted = false;
};
