/*
 * Proxies the application's style and changes only group boxes. The caption rectangle moves right
 * by CaptionIndent, and the frame is drawn here as an etched rectangle. The base style then draws
 * the rest of the box without its own frame.
 */
#include "ui/GroupBoxStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace {
constexpr int CaptionIndent = 8;
}

// Builds a fresh instance of the style the application has when this runs, chosen by name, so the
// object must be created after that style is set.
TGroupBoxStyle::TGroupBoxStyle() : QProxyStyle(QApplication::style()->name()) {}

QRect TGroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl subControl, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    // Both painting and the widget's layout ask for this rectangle, so the moved caption and the
    // break in the frame stay in line.
    if (control == CC_GroupBox && subControl == SC_GroupBoxLabel)
        rect.translate(CaptionIndent, 0);
    return rect;
}

void TGroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (box->subControls & SC_GroupBoxFrame) {
        const QRect caption = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
        // The top line runs through the caption's middle. With no caption, the frame starts at the
        // box's top edge.
        const int top = box->text.isEmpty() ? 0 : caption.center().y();
        painter->save();
        // Clipping out the caption rectangle breaks the top line behind the text. save and restore
        // keep the clip from reaching later drawing.
        painter->setClipRegion(QRegion(box->rect) - caption);
        qDrawShadeRect(painter, box->rect.adjusted(0, top, 0, 0), box->palette, true);
        painter->restore();
    }
    QStyleOptionGroupBox rest(*box);
    // The copy lacks the frame bit, so the base style draws the caption and check box but no
    // second frame.
    rest.subControls = box->subControls & ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}
