/*
 * Adds two shortcuts owned by the tab widget, one stepping forward and one back, each active while
 * the focus is anywhere inside the widget.
 */
#include "controls/PageSwitchKeys.h"

#include <QShortcut>
#include <QTabWidget>

namespace {

void addKeys(QTabWidget* pages, const QList<QKeySequence>& keys, int step) {
    auto* shortcut = new QShortcut(pages);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, pages, [pages, step] {
        const int count = pages->count();
        // With zero or one page there is nowhere to switch; adding count before the modulo keeps a
        // step back from page 0 non-negative: with 3 pages, (0 - 1 + 3) % 3 = 2.
        if (count > 1)
            pages->setCurrentIndex((pages->currentIndex() + step + count) % count);
    });
}

} // namespace

void addPageSwitchKeys(QTabWidget* pages) {
    addKeys(pages, {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, 1);
    // Shift turns Tab into Backtab on some platforms and not on others.
    addKeys(pages,
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
            -1);
}
