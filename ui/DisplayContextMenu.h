#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QPoint;
class QWidget;

// The context menu of the register display, on its hex and binary fields and
// on the group around them: "Copy" for the field under the mouse, then the
// register-file commands. The fields themselves let the mouse select their
// text and Ctrl+C copy it (the form makes them selectable); this adds the menu.
class TDisplayContextMenu : public QObject {
    Q_OBJECT

  public:
    // The form's actions, in the order the menu shows them after Copy.
    struct Commands {
        QAction* copy;
        QAction* copyAllDatagrams;
        QAction* openRegisterFile;
        QAction* saveRegisterFile;
        QAction* exportCHeader;
    };

    // Watches the display group and its fields; the group owns the object.
    TDisplayContextMenu(QWidget* display, const QList<QLabel*>& fields, const Commands& commands);

    // What Copy puts on the clipboard: the field's selected text, or its whole
    // text when nothing is selected, without the space the display puts first.
    static QString copiedText(const QLabel& field);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showMenu(QWidget* owner, QLabel* field, const QPoint& at);
    void copyField();

    QList<QLabel*> fields;
    Commands commands;
    QPointer<QLabel> menuField; // the field the open menu belongs to, if any
};
