#include "controls/SpinEdit.h"

#include "model/integer_spin_text.h"

#include <QLineEdit>
#include <QStyle>

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
    // The spin box reports a new value, whether stepped, set from code or
    // typed; its field reports every edit, also one that keeps the value
    // ("5" to "+5"). The spin box connected to its field first, so it has
    // taken an edit in (and reported a new value) when fieldTextChanged runs.
    connect(this, &QSpinBox::textChanged, this, &TSpinEdit::valueShown);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::fieldTextChanged);
}

QValidator::State TSpinEdit::validate(QString& input, int&) const {
    return travix::integerSpinAllows(input.toStdString(), minimum(), maximum())
               ? QValidator::Acceptable
               : QValidator::Invalid;
}

void TSpinEdit::stepBy(int steps) {
    setValue(travix::integerSpinStep(text().toStdString(), minimum(), maximum(), steps));
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this, nullptr))
        selectAll();
}

int TSpinEdit::valueFromText(const QString& text) const {
    return travix::integerSpinValue(text.toStdString(), minimum(), maximum());
}

QString TSpinEdit::textFromValue(int value) const {
    return QString::fromStdString(travix::integerSpinText(value));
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
