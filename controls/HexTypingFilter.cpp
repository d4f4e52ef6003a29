#include "controls/HexTypingFilter.h"

#include "controls/Platform.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Backspace, tab and enter pass along with the digits: they edit the field or
// leave it, and put no character into it.
bool passesTyped(const QString& typed) {
    return std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return c == u'\b' || c == u'\t' || c == u'\r' || isHexDigit(c);
    });
}

// A character key held with Ctrl is a command, not typing; the clipboard's
// other keys (Shift+Insert, Ctrl+Insert, Shift+Delete) are commands as well.
bool isCommandKey(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Copy) ||
        key.matches(QKeySequence::Cut))
        return true;
    return key.modifiers().testFlag(Qt::ControlModifier) && key.key() < Qt::Key_Escape;
}

// The field takes no command from the keyboard; which keys count as commands
// is isCommandKey's alone.
bool passesKey(const QKeyEvent& key) {
    if (isCommandKey(key))
        return false;
    // Some platforms give Delete the text DEL; it removes a character and
    // inserts none, as the arrows, Home and End move without inserting.
    return key.key() == Qt::Key_Delete || passesTyped(key.text());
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
    case QEvent::InputMethod: {
        // An input method types too: its composed text passes the same filter.
        const auto& composed = static_cast<const QInputMethodEvent&>(*event);
        if (passesTyped(composed.commitString()))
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
