#pragma once

#include <QLabel>

class QMouseEvent;

// A label that reports a left click released over it, so that a picture on a
// page can act as a link.
class TClickableLabel : public QLabel {
    Q_OBJECT

  public:
    explicit TClickableLabel(QWidget* parent = nullptr);

  Q_SIGNALS:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
