#pragma once

#include "controls/AccessibleText.h"
#include "controls/FloatSpinEdit.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

// The decimal spin box as a screen reader meets it: a spin box named by its
// label, whose value, limits and step are those of the control, whose text is
// what the field shows with the caret and selection of the typing user, and
// whose Increase and Decrease actions step it as the attached button does.
class TFloatSpinEditAccessible : public QAccessibleWidget,
                                 public QAccessibleValueInterface,
                                 public TAccessibleShownText {
  public:
    explicit TFloatSpinEditAccessible(TFloatSpinEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

    // The attached button is part of the spin box, not a control of its own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;

  protected:
    QString shownText() const override;

  private:
    TFloatSpinEdit* edit() const;
};
