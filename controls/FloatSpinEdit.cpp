#include "controls/FloatSpinEdit.h"

#include "desktop/Platform.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QStyle>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr int fixedDecimals = 12;
constexpr int significantDigits = 12;

QString decimalSeparator() {
    return QLocale().decimalPoint();
}

// Fixed notation with twelve decimals, rounded once to at most twelve
// significant digits, zeros padding the rest: 0.33 gives "0.330000000000",
// 1000 gives "1000.000000000000" (rounded to eight decimals, padded to twelve).
QString fixedNotation(double value) {
    if (!std::isfinite(value))
        return QLocale().toString(value);

    // "-d.ddddddddddde+XX": the twelve significant digits and the exponent.
    std::array<char, 64> buffer{};
    const auto scientific = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::scientific, significantDigits - 1);
    const QString digits = QString::fromLatin1(buffer.data(), scientific.ptr - buffer.data());
    const qsizetype exponentMark = digits.indexOf(u'e');
    const int exponent = digits.mid(exponentMark + 1).toInt();

    QString text;
    if (exponent < 0) {
        // Below 1 the twelve decimals hold at most twelve significant digits,
        // so rounding at the twelfth decimal is the only rounding.
        const auto fixed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, fixedDecimals);
        text = QString::fromLatin1(buffer.data(), fixed.ptr - buffer.data());
    } else {
        const bool negative = digits.startsWith(u'-');
        QString mantissa = digits.left(exponentMark).remove(u'-').remove(u'.');
        const int integerDigits = exponent + 1;
        if (mantissa.size() < integerDigits)
            mantissa = mantissa.leftJustified(integerDigits, u'0');
        text = (negative ? QStringLiteral("-") : QString()) + mantissa.left(integerDigits) + u'.' +
               mantissa.mid(integerDigits).leftJustified(fixedDecimals, u'0');
    }
    // A value that rounds to zero shows no sign.
    if (text.startsWith(u'-') &&
        !std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        text.remove(0, 1);
    return text.replace(u'.', decimalSeparator());
}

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
    // The process-wide number format, which takes no thousands separator
    // inside a number ("1,000") and knows no words for infinity or "not a
    // number"; an exponent ("1e-3") is part of a number.
    QLocale format;
    format.setNumberOptions(format.numberOptions() | QLocale::RejectGroupSeparator);
    bool parsed = false;
    const double value = format.toDouble(text(), &parsed);
    return parsed && std::isfinite(value) ? value : FMinValue;
}

void TFloatSpinEdit::setValue(double value) {
    setText(fixedNotation(ClampValue(value)));
    // Show the leading digits, which matter, rather than the trailing zeros.
    setCursorPosition(0);
}

void TFloatSpinEdit::StepUp() {
    if (isReadOnly())
        platform::beep();
    else
        setValue(Value() + FIncrement);
}

void TFloatSpinEdit::StepDown() {
    if (isReadOnly())
        platform::beep();
    else
        setValue(Value() - FIncrement);
}

double TFloatSpinEdit::ClampValue(double value) const {
    if (FMaxValue == FMinValue)
        return value;
    // Written so that NaN, which fails every comparison, ends at MinValue.
    if (!(value >= FMinValue))
        return FMinValue;
    if (value > FMaxValue)
        return FMaxValue;
    return value;
}

bool TFloatSpinEdit::Admits(double value) const {
    return FMaxValue == FMinValue || (value >= FMinValue && value <= FMaxValue);
}

void TFloatSpinEdit::CommitTyping() {
    const QString typed = text();
    const int cursor = cursorPosition();
    normalise();
    if (text() == typed)
        setCursorPosition(cursor);
}

bool TFloatSpinEdit::AcceptsChar(QChar c) const {
    const QString separator = decimalSeparator();
    const bool numberChar =
        c.unicode() < 256 && (c == u'+' || c == u'-' || (c >= u'0' && c <= u'9') ||
                              (separator.size() == 1 && c == separator.front()));
    const bool controlChar = c.unicode() < 32 && c != u'\r';
    if (!numberChar && !controlChar)
        return false;
    return FEditorEnabled || (c.unicode() < 32 && c != u'\b');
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
    return std::all_of(typed.begin(), typed.end(), [this](QChar c) { return AcceptsChar(c); });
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
