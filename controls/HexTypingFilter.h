#pragma once

#include <QObject>

class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;

// The typing filter of a field that takes a hexadecimal number, on the
// model's rule for the decoder field (model/hex_field.h). Hex digits of
// either case, backspace, tab and enter pass, as do the keys that edit or move
// without typing (Delete, the arrows, Home, End, and the clipboard's
// Shift+Insert, Ctrl+Insert and Shift+Delete); any other character and any
// character key held with Ctrl (Ctrl+V among them) are refused with a beep. A
// refused key is claimed before the window's shortcuts see it, unless one of
// the window's own actions has it as its shortcut; an input method's composed
// text follows the same rule. The field's context menu names no shortcut that
// the field refuses. Text can still reach the field by other means than
// typing, so whoever reads the field checks it.
class THexTypingFilter : public QObject {
    Q_OBJECT

  public:
    // Installs the filter on the field, which owns it.
    explicit THexTypingFilter(QLineEdit* field);

    // The rule for one key press: true when the key is refused (and the beep
    // has sounded), so that it must not reach the field.
    bool refuseKey(const QKeyEvent& key) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showContextMenu(const QContextMenuEvent& event);

    QLineEdit* field;
};
