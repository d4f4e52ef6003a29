#include "controls/FloatSpinEdit.h"

#include "desktop/Platform.h"
#include "model/decimal_spin_text.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QStyle>

#include <algorithm>
#include <array>

namespace {

bool isEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The characters a key types. Delete and Ctrl shortcuts are commands that
// type nothing, whatever text the platform attaches to them.
QString typedText(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Delete || modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return {};
    return event.text();
}

qsizetype printableLength(const QString& text) {
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 32; });
}

// Keys that change the text without typing a character.
bool isEditingCommand(const QKeyEvent& event) {
    static constexpr std::array commands{
        QKeySequence::Delete,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::Undo,
        QKeySequence::Redo,
    };
    return std::any_of(commands.begin(), commands.end(),
                       [&event](QKeySequence::StandardKey key) { return event.matches(key); });
}

// Focus arriving from or leaving for another control, not the window being
// activated or a popup such as the context menu opening or closing.
bool movesBetweenControls(const QFocusEvent& event) {
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

} // namespace

TFloatSpinEdit::TFloatSpinEdit(QWidget* parent)
    : QLineEdit(parent), FButton(new TSpinButton(this)), FMaxLength(QLineEdit::maxLength()) {
    connect(FButton, &TSpinButton::upClicked, this, &TFloatSpinEdit::StepUp);
    connect(FButton, &TSpinButton::downClicked, this, &TFloatSpinEdit::StepDown);
    // A screen reader follows the value of a spin box, not only its text.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, Value());
            QAccessible::updateAccessibility(&event);
        }
    });
    setTextMargins(0, 0, FButton->width() + 2, 0);
    setText(QStringLiteral("0.0"));
    setMinimumHeight(MinEditHeight());
    placeButton();
}

double TFloatSpinEdit::Value() const {
    return travix::decimalSpinValue(text().toStdString(), FMinValue);
}

void TFloatSpinEdit::setValue(double value) {
    setText(QString::fromStdString(travix::decimalSpinText(value, FMinValue, FMaxValue)));
    // Show the leading digits, which matter, rather than the trailing zeros.
    setCursorPosition(0);
}

void TFloatSpinEdit::StepUp() {
    step(true);
}

void TFloatSpinEdit::StepDown() {
    step(false);
}

double TFloatSpinEdit::ClampValue(double value) const {
    return travix::decimalSpinClamp(value, FMinValue, FMaxValue);
}

bool TFloatSpinEdit::Admits(double value) const {
    return travix::decimalSpinAdmits(value, FMinValue, FMaxValue);
}

void TFloatSpinEdit::CommitTyping() {
    const QString typed = text();
    const int cursor = cursorPosition();
    normalise();
    if (text() == typed)
        setCursorPosition(cursor);
}

bool TFloatSpinEdit::AcceptsChar(QChar c) const {
    return acceptsTyped(QString(c));
}

int TFloatSpinEdit::MinEditHeight() const {
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    const int ownHeight = fontMetrics().height();
    const int border =
        std::max(1, style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this));
    return ownHeight + std::min(systemHeight, ownHeight) / 4 + 4 * border + 2;
}

void TFloatSpinEdit::normalise() {
    setValue(Value());
}

bool TFloatSpinEdit::editingAllowed() const {
    return FEditorEnabled && !isReadOnly();
}

bool TFloatSpinEdit::acceptsTyped(const QString& typed) const {
    return travix::decimalSpinTakesText(typed.toStdString(), FEditorEnabled);
}

void TFloatSpinEdit::step(bool up) {
    if (isReadOnly())
        platform::beep();
    else
        setValue(
            travix::decimalSpinStep(text().toStdString(), FMinValue, FMaxValue, FIncrement, up));
}

bool TFloatSpinEdit::fitsMaxLength(qsizetype inserted, qsizetype replaced) const {
    return inserted == 0 || text().size() - replaced + inserted <= FMaxLength;
}

bool TFloatSpinEdit::acceptsDrop(const QDragEnterEvent& event) const {
    if (!editingAllowed() || !event.mimeData()->hasText())
        return false;
    const bool movesOwnText = event.source() == this && event.dropAction() == Qt::MoveAction;
    return fitsMaxLength(event.mimeData()->text().size(), movesOwnText ? selectedText().size() : 0);
}

void TFloatSpinEdit::pasteWithinMaxLength(const QString& pasted) {
    const qsizetype room = FMaxLength - (text().size() - selectedText().size());
    if (room > 0)
        insert(pasted.left(room));
}

void TFloatSpinEdit::pasteClipboard() {
    if (editingAllowed())
        pasteWithinMaxLength(QGuiApplication::clipboard()->text());
}

void TFloatSpinEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->key() == Qt::Key_Up ? StepUp() : StepDown();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (editingAllowed())
            cut();
        event->accept();
        return;
    }
    if (isEnterKey(*event)) {
        QLineEdit::keyPressEvent(event);
        normalise();
        // The field takes no line breaks: the enter character is refused, with the beep of
        // every refused character, after the key has done its work.
        platform::beep();
        return;
    }
    const QString typed = typedText(*event);
    if (!acceptsTyped(typed) || (!FEditorEnabled && isEditingCommand(*event))) {
        platform::beep();
        event->accept();
        return;
    }
    if (!fitsMaxLength(printableLength(typed), selectedText().size())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TFloatSpinEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString typed = event->commitString();
    if (acceptsTyped(typed) && fitsMaxLength(typed.size(), selectedText().size())) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (!acceptsTyped(typed))
        platform::beep();
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
}

void TFloatSpinEdit::focusInEvent(QFocusEvent* event) {
    const bool fromLeftPress = event->reason() == Qt::MouseFocusReason &&
                               QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    if (FAutoSelect && movesBetweenControls(*event) && !fromLeftPress)
        selectAll();
    // QLineEdit selects everything by itself when focused from the keyboard; without
    // AutoSelect the text stays as it was.
    const bool keyboardFocus = event->reason() == Qt::TabFocusReason ||
                               event->reason() == Qt::BacktabFocusReason ||
                               event->reason() == Qt::ShortcutFocusReason;
    if (!FAutoSelect && keyboardFocus) {
        QFocusEvent withoutSelection(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&withoutSelection);
        return;
    }
    QLineEdit::focusInEvent(event);
}

void TFloatSpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (movesBetweenControls(*event))
        normalise();
}

void TFloatSpinEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The standard menu leaves out its editing entries for a read-only field; a field
    // whose editor is disabled gets that same menu.
    const bool readOnly = isReadOnly();
    setReadOnly(!editingAllowed());
    QMenu* menu = createStandardContextMenu();
    setReadOnly(readOnly);
    // Its Paste entry is rewired to our paste, which keeps to MaxLength. Qt connects the
    // entry by signature, so the connection is found by meta-method; the function-pointer
    // form covers a Qt that connects it that way.
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    const QMetaMethod qtPaste = staticMetaObject.method(staticMetaObject.indexOfSlot("paste()"));
    for (QAction* action : menu->actions())
        if (disconnect(action, triggered, this, qtPaste) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
            connect(action, &QAction::triggered, this, &TFloatSpinEdit::pasteClipboard);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TFloatSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
    // A middle click pastes the X11 selection; it follows the rules of every paste.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        if (editingAllowed()) {
            deselect();
            pasteWithinMaxLength(clipboard->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TFloatSpinEdit::dragEnterEvent(QDragEnterEvent* event) {
    // A widget that ignores the enter gets neither the moves nor the drop.
    if (acceptsDrop(*event))
        QLineEdit::dragEnterEvent(event);
    else
        event->ignore();
}

void TFloatSpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButton();
}

void TFloatSpinEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        setMinimumHeight(MinEditHeight());
        placeButton();
    }
}

void TFloatSpinEdit::placeButton() {
    // Inside the frame: flush with its top, one pixel clear of its right and bottom edges.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    FButton->setGeometry(width() - frame - 1 - FButton->width(), frame, FButton->width(),
                         height() - 2 * frame - 1);
}
