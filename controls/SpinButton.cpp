/*
 * Draws the two halves as style bevels with arrows and turns a left press into upClicked or
 * downClicked. A press records the half in FPressed, emits once and starts FRepeatTimer with the
 * long delay; each timeout switches to the short interval and emits again while the mouse is still
 * over that half. Mouse moves only toggle the sunken look, and a left release, disabling or hiding
 * all go through release(), which stops the timer and clears the press, so no repeat outlives the
 * gesture.
 */
#include "controls/SpinButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace {
// Pause before a held half starts repeating, and the pace of the repeats.
constexpr int initialRepeatDelayMs = 400;
constexpr int repeatIntervalMs = 100;
} // namespace

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(15, 17);
    connect(&FRepeatTimer, &QTimer::timeout, this, &TSpinButton::repeatClick);
}

TSpinButton::Half TSpinButton::halfAt(QPoint position) const {
    if (halfRect(Half::Up).contains(position))
        return Half::Up;
    if (halfRect(Half::Down).contains(position))
        return Half::Down;
    return Half::None;
}

QRect TSpinButton::halfRect(Half half) const {
    // The up half is rounded down, so an odd height gives the extra row to the down half: at 17
    // pixels, up covers rows 0 to 7 and down rows 8 to 16.
    const int upHeight = height() / 2;
    switch (half) {
    case Half::Up:
        return QRect(0, 0, width(), upHeight);
    case Half::Down:
        return QRect(0, upHeight, width(), height() - upHeight);
    case Half::None:
        break;
    }
    return {};
}

void TSpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintHalf(painter, Half::Up);
    paintHalf(painter, Half::Down);
}

void TSpinButton::paintHalf(QPainter& painter, Half half) const {
    QStyleOptionButton bevel;
    bevel.initFrom(this);
    bevel.rect = halfRect(half);
    // A half looks pressed only while it is the pressed half and the mouse is still over it;
    // dragging off raises it again without ending the press.
    const bool sunken = half == FPressed && FPressedUnderMouse;
    bevel.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &bevel, &painter, this);

    QStyleOption arrow = bevel;
    // The arrow is inset from the bevel and, when sunken, shifted by the style's button-shift
    // metrics, as a pressed push button's label is.
    arrow.rect = bevel.rect.adjusted(2, 1, -2, -1);
    if (sunken)
        arrow.rect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &bevel, this),
                             style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &bevel, this));
    const auto indicator =
        half == Half::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown;
    style()->drawPrimitive(indicator, &arrow, &painter, this);
}

void TSpinButton::mousePressEvent(QMouseEvent* event) {
    const Half half = halfAt(event->position().toPoint());
    // Other mouse buttons, and presses outside both halves, go to the base class and start no
    // repeat.
    if (event->button() != Qt::LeftButton || half == Half::None) {
        QWidget::mousePressEvent(event);
        return;
    }
    FPressed = half;
    FPressedUnderMouse = true;
    update();
    // The timer starts before the first signal, so that a slot which disables or hides the button
    // on that signal stops it through release() rather than having it started afterwards.
    FRepeatTimer.start(initialRepeatDelayMs);
    click(half);
}

void TSpinButton::mouseMoveEvent(QMouseEvent* event) {
    if (FPressed == Half::None)
        return;
    const bool underMouse = halfAt(event->position().toPoint()) == FPressed;
    if (underMouse != FPressedUnderMouse) {
        FPressedUnderMouse = underMouse;
        update();
    }
}

void TSpinButton::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button ends the press, matching mousePressEvent, which starts one only for it.
    if (event->button() == Qt::LeftButton)
        release();
}

void TSpinButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        release();
    QWidget::changeEvent(event);
}

void TSpinButton::hideEvent(QHideEvent* event) {
    release();
    QWidget::hideEvent(event);
}

void TSpinButton::click(Half half) {
    if (half == Half::Up)
        Q_EMIT upClicked();
    else if (half == Half::Down)
        Q_EMIT downClicked();
}

void TSpinButton::repeatClick() {
    // The first timeout comes after the initial delay; from then on the timer keeps the shorter
    // interval, and the next press restarts it with the long delay.
    FRepeatTimer.setInterval(repeatIntervalMs);
    // Dragged off the half it pressed, the button waits until the mouse comes back.
    if (FPressedUnderMouse)
        click(FPressed);
}

void TSpinButton::release() {
    FRepeatTimer.stop();
    // Repainting only when a half was pressed spares an update on a plain hide or disable.
    if (FPressed != Half::None) {
        FPressed = Half::None;
        update();
    }
}
