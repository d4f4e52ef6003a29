#include "controls/HexTypingFilter.h"

#include "desktop/Platform.h"
#include "model/hex_field.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace {

// The clipboard's keys that are no character (Shift+Insert, Ctrl+Insert,
// Shift+Delete) edit the field as Delete does; a character key is one below
// Escape, Qt's first key that stands for no character.
bool passesKey(const QKeyEvent& key) {
    return travix::hexFieldTakesKey(key.text().toStdString(), key.key() < Qt::Key_Escape,
                                    key.modifiers().testFlag(Qt::ControlModifier),
                                    key.key() == Qt::Key_Delete);
}

// The standard menu names each entry's shortcut after a tab: the first key of
// its command, which for the clipboard and undo is a Ctrl key the field
// refuses. Such an entry names no key; the others keep theirs.
void dropRefusedShortcut(QAction* entry) {
    const QString text = entry->text();
    const qsizetype tab = text.indexOf(u'\t');
    if (tab < 0)
        return;
    const QKeySequence shown(text.mid(tab + 1), QKeySequence::NativeText);
    const bool passes = shown.count() == 1 && passesKey(QKeyEvent(QEvent::KeyPress, shown[0].key(),
                                                                  shown[0].keyboardModifiers()));
    if (!passes)
        entry->setText(text.left(tab));
}

// A key that one of the window's own shortcuts takes acts as from a menu,
// before the field sees it: Ctrl+S saves from the field too.
bool isWindowShortcut(const QWidget& field, const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction*> actions = field.window()->actions();
    return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction* action) {
        return action->isEnabled() && action->shortcuts().contains(pressed);
    });
}

} // namespace

THexTypingFilter::THexTypingFilter(QLineEdit* field) : QObject(field), field(field) {
    field->installEventFilter(this);
}

bool THexTypingFilter::refuseKey(const QKeyEvent& key) const {
    if (passesKey(key))
        return false;
    platform::beep();
    return true;
}

void THexTypingFilter::showContextMenu(const QContextMenuEvent& event) {
    QMenu* menu = field->createStandardContextMenu();
    for (QAction* entry : menu->actions())
        dropRefusedShortcut(entry);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event.globalPos());
}

bool THexTypingFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed for the field, so that no shortcut of the window acts on a
        // key that the field then refuses.
        if (const auto& key = static_cast<const QKeyEvent&>(*event);
            !passesKey(key) && !isWindowShortcut(*field, key)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        return refuseKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::ContextMenu:
        showContextMenu(static_cast<const QContextMenuEvent&>(*event));
        return true;
    case QEvent::InputMethod: {
        // An input method types too: its composed text passes the same filter.
        const auto& composed = static_cast<const QInputMethodEvent&>(*event);
        if (travix::hexFieldTakesText(composed.commitString().toStdString()))
            break;
        platform::beep();
        QInputMethodEvent withoutCommit(composed.preeditString(), composed.attributes());
        QCoreApplication::sendEvent(watched, &withoutCommit);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
