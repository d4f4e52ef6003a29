/*
 * Presents a TFloatSpinEdit to assistive tools as a spin box whose value, text and step actions
 * read from or drive the edit it wraps.
 */
#include "controls/FloatSpinEditAccessible.h"

#include <cmath>

TFloatSpinEditAccessible::TFloatSpinEditAccessible(TFloatSpinEdit* edit)
    : QAccessibleWidget(edit, QAccessible::SpinBox) {}

// The cast holds because the constructor only takes a TFloatSpinEdit.
TFloatSpinEdit* TFloatSpinEditAccessible::edit() const {
    return static_cast<TFloatSpinEdit*>(object());
}

void* TFloatSpinEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TFloatSpinEditAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value)
        return shownText();
    return QAccessibleWidget::text(kind);
}

// A field whose editor is disabled but which is not read-only is reported as neither editable nor
// read-only.
QAccessible::State TFloatSpinEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly() && edit()->EditorEnabled();
    state.readOnly = edit()->isReadOnly();
    return state;
}

QStringList TFloatSpinEditAccessible::actionNames() const {
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
}

// A disabled field ignores every action; a read-only one still steps into TFloatSpinEdit, which
// beeps instead of changing the value.
void TFloatSpinEditAccessible::doAction(const QString& action) {
    if (!edit()->isEnabled())
        return;
    if (action == increaseAction())
        edit()->StepUp();
    else if (action == decreaseAction())
        edit()->StepDown();
    else
        QAccessibleWidget::doAction(action);
}

QStringList TFloatSpinEditAccessible::keyBindingsForAction(const QString& action) const {
    if (action == increaseAction())
        return {QStringLiteral("Up")};
    if (action == decreaseAction())
        return {QStringLiteral("Down")};
    return QAccessibleWidget::keyBindingsForAction(action);
}

// Reports the unclamped value, or MinValue when the text reads as no number.
QVariant TFloatSpinEditAccessible::currentValue() const {
    return edit()->Value();
}

void TFloatSpinEditAccessible::setCurrentValue(const QVariant& value) {
    // The same way in as the buttons: clamped to the limits, with the read-only
    // and enabled states respected; what is no finite number changes nothing.
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!edit()->isEnabled() || edit()->isReadOnly() || !isNumber || !std::isfinite(number))
        return;
    // setValue clamps, so asking for 500 with limits 0..100 shows 100.
    edit()->setValue(number);
}

// With equal limits, which the edit treats as no limits, maximum and minimum report the same
// number.
QVariant TFloatSpinEditAccessible::maximumValue() const {
    return edit()->MaxValue();
}

QVariant TFloatSpinEditAccessible::minimumValue() const {
    return edit()->MinValue();
}

QVariant TFloatSpinEditAccessible::minimumStepSize() const {
    return edit()->Increment();
}

// Only index 0 exists; any other index, or no selection, yields the empty range 0..0.
void TFloatSpinEditAccessible::selection(int selectionIndex, int* startOffset,
                                         int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex == 0 && edit()->hasSelectedText()) {
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
}

int TFloatSpinEditAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

int TFloatSpinEditAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void TFloatSpinEditAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

// The raw text, which can differ from Value while typing is not yet normalised.
QString TFloatSpinEditAccessible::shownText() const {
    return edit()->text();
}
