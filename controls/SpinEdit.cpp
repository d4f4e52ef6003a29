#include "controls/SpinEdit.h"

#include <QLineEdit>

#include <algorithm>
#include <optional>

namespace {

// A text the user is about to type a number into.
bool holdsNoNumberYet(QStringView text) {
    return text.isEmpty() || text == u"-" || text == u"+";
}

// The number in a text of an optional sign and ASCII digits; nothing for any
// other text, or for a number beyond int.
std::optional<int> integerOf(QStringView text) {
    const QStringView digits =
        text.startsWith(u'-') || text.startsWith(u'+') ? text.sliced(1) : text;
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool converted = false;
    const int value = text.toInt(&converted);
    return converted ? std::optional<int>(value) : std::nullopt;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
    // The spin box reports a new value, whether stepped, set from code or
    // typed; its field reports every edit, also one that keeps the value
    // ("5" to "+5"). The spin box connected to its field first, so it has
    // taken an edit in (and reported a new value) when fieldTextChanged runs.
    connect(this, &QSpinBox::textChanged, this, &TSpinEdit::valueShown);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::fieldTextChanged);
}

QValidator::State TSpinEdit::validate(QString& input, int&) const {
    if (holdsNoNumberYet(input))
        return QValidator::Acceptable;
    const std::optional<int> number = integerOf(input);
    return number && *number >= minimum() && *number <= maximum() ? QValidator::Acceptable
                                                                  : QValidator::Invalid;
}

int TSpinEdit::valueFromText(const QString& text) const {
    return integerOf(text).value_or(minimum());
}

QString TSpinEdit::textFromValue(int value) const {
    return QString::number(value);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    // Leaving writes the value back as text, which the spin box does not
    // report: a text that held no number yet becomes the minimum it read as.
    const QString before = text();
    FReportedText.reset();
    QSpinBox::focusOutEvent(event);
    if (text() != before && FReportedText != text())
        Q_EMIT changed(value());
    FReportedText.reset();
}

void TSpinEdit::valueShown() {
    FReportedText = text();
    Q_EMIT changed(value());
}

void TSpinEdit::fieldTextChanged() {
    if (FReportedText != text())
        Q_EMIT changed(value());
    FReportedText.reset();
}
