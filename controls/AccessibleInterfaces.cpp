#include "controls/AccessibleInterfaces.h"

#include "controls/AccessibleText.h"
#include "controls/FloatSpinEditAccessible.h"
#include "controls/MessageForm.h"
#include "controls/StaticText.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>

namespace {

// A drop-down list. Qt names a list after its current entry on this platform
// and leaves the caption to a relation that not every reader follows; here
// the list is named by its caption (its accessible name or the label whose
// buddy it is), and the current entry is its value and text.
class TComboBoxAccessible : public QAccessibleWidget, public TAccessibleShownText {
  public:
    explicit TComboBoxAccessible(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The entries, as the popup shows them.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == list()->view() ? 0 : -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = list()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

  protected:
    QString shownText() const override { return list()->currentText(); }

  private:
    QComboBox* list() const { return static_cast<QComboBox*>(object()); }
};

// A read-only value field: named by its accessible name or its label, and
// read as the text it shows.
class TStaticTextAccessible : public QAccessibleWidget, public TAccessibleShownText {
  public:
    explicit TStaticTextAccessible(TStaticText* field)
        : QAccessibleWidget(field, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return shownText();
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

  protected:
    QString shownText() const override { return static_cast<QLabel*>(object())->text(); }
};

// The message dialog is an alert: a reader announces it with its caption and
// carries the message as its description, so the message is heard even when
// only the dialog itself is read.
class TMessageFormAccessible : public QAccessibleWidget {
  public:
    explicit TMessageFormAccessible(TMessageForm* form)
        : QAccessibleWidget(form, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Description)
            return static_cast<TMessageForm*>(object())->Message->text();
        return QAccessibleWidget::text(kind);
    }
};

// Asked for each class of an object from the most derived one up; the first
// class answered here wins over Qt's own interfaces.
QAccessibleInterface* accessibleInterfaceOf(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox"))
        return new TComboBoxAccessible(static_cast<QComboBox*>(object));
    if (className == QLatin1String("TStaticText"))
        return new TStaticTextAccessible(static_cast<TStaticText*>(object));
    if (className == QLatin1String("TFloatSpinEdit"))
        return new TFloatSpinEditAccessible(static_cast<TFloatSpinEdit*>(object));
    if (className == QLatin1String("TMessageForm"))
        return new TMessageFormAccessible(static_cast<TMessageForm*>(object));
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleInterfaceOf);
        return true;
    }();
    Q_UNUSED(installed);
}
