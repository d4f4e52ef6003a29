#pragma once

#include <QProxyStyle>

// Draws a group box as the form's boxes were laid out for: an etched frame
// whose top line runs through the middle of the caption, broken behind it,
// with the caption a little in from the left edge. The controls inside sit a
// few pixels below the box's top, where a caption drawn above the frame would
// push the frame line through them. Everything else is the application's style.
class TGroupBoxStyle : public QProxyStyle {
    Q_OBJECT

  public:
    TGroupBoxStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};
