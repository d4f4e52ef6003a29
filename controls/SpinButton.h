#pragma once

#include <QTimer>
#include <QWidget>

// The small up/down button beside a spin box: an up half over a down half.
// Pressing a half emits its signal at once and then again and again for as
// long as the mouse is held down over that half. It never takes the focus
// itself, so a click on it focuses the control it belongs to.
class TSpinButton : public QWidget {
    Q_OBJECT

  public:
    explicit TSpinButton(QWidget* parent = nullptr);

  Q_SIGNALS:
    void upClicked();
    void downClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    enum class Half { None, Up, Down };

    Half halfAt(QPoint position) const;
    QRect halfRect(Half half) const;
    void paintHalf(QPainter& painter, Half half) const;
    void click(Half half);
    void repeatClick();
    void release();

    Half FPressed = Half::None;
    bool FPressedUnderMouse = false;
    QTimer FRepeatTimer;
};
