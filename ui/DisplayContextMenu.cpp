/*
 * Shows the register display's context menu and copies the field it was opened on. The constructor
 * installs one event filter on the display group and on each label field, and connects the Copy
 * action once. Each context-menu event records its field in menuField and builds a fresh menu from
 * the shared actions, so Copy always acts on the field of the latest menu.
 */
#include "ui/DisplayContextMenu.h"

#include "desktop/ClipboardText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>

TDisplayContextMenu::TDisplayContextMenu(QWidget* display, const QList<QLabel*>& fields,
                                         const Commands& commands)
    : QObject(display), fields(fields), commands(commands) {
    display->installEventFilter(this);
    // Filtering the labels too lets the event tell which field was clicked, and the filter's
    // consuming it keeps the label from handling it itself.
    for (QLabel* field : fields)
        field->installEventFilter(this);
    connect(commands.copy, &QAction::triggered, this, &TDisplayContextMenu::copyField);
}

QString TDisplayContextMenu::copiedText(const QLabel& field) {
    // trimmed() removes whitespace at both ends, from a selection as well as from the whole text.
    return (field.hasSelectedText() ? field.selectedText() : field.text()).trimmed();
}

bool TDisplayContextMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    auto* owner = static_cast<QWidget*>(watched);
    // Stays null when the event came to the group itself, and that disables Copy.
    QLabel* field = nullptr;
    for (QLabel* candidate : fields)
        if (candidate == watched)
            field = candidate;
    showMenu(owner, field, static_cast<QContextMenuEvent*>(event)->globalPos());
    // Returning true consumes the event, so no other menu opens for it.
    return true;
}

void TDisplayContextMenu::showMenu(QWidget* owner, QLabel* field, const QPoint& at) {
    // Held in a QPointer, so Copy finds null rather than a dangling pointer if the label is
    // destroyed while the menu is open.
    menuField = field;
    commands.copy->setEnabled(field != nullptr);
    // Not modal, as the menus of Qt's own fields: the event loop runs on.
    auto* menu = new QMenu(owner);
    // Each menu deletes itself on closing, while the actions added to it belong to the caller and
    // outlive it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(commands.copy);
    menu->addSeparator();
    menu->addAction(commands.copyAllDatagrams);
    menu->addSeparator();
    menu->addAction(commands.openRegisterFile);
    menu->addAction(commands.saveRegisterFile);
    menu->addAction(commands.exportCHeader);
    menu->popup(at);
}

void TDisplayContextMenu::copyField() {
    // Null when the menu was opened off a field or when its label has been destroyed since.
    if (!menuField.isNull())
        CopyTextToClipboard(copiedText(*menuField));
}
