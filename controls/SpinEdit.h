#pragma once

#include <QSpinBox>

#include <optional>

// The integer spin box of the register pages: a text field with up and down
// buttons that holds a whole number within its minimum and maximum.
//
// Its text follows the model's integer spin text rules
// (model/integer_spin_text.h): ASCII digits with "-" for a negative number,
// whatever the user's locale. A text that holds no number yet (empty, or a
// sign alone) reads as the minimum at once, stepping starts from there, and
// leaving the field writes the minimum back. Typing, pasting or dropping text that would
// read as a number outside the range is refused: a setting's code must never
// leave its bits, and the value is always the one the text shows.
class TSpinEdit : public QSpinBox {
    Q_OBJECT

  public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;

  Q_SIGNALS:
    // On every change of the text: typed, pasted, stepped, a new value set
    // from code, or the value written back on leaving the field or on Enter.
    void changed(int value);

  protected:
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void valueShown();
    void fieldTextChanged();

    // The text changed() was last emitted for while the spin box took in an
    // edit of its field; that edit needs no second signal.
    std::optional<QString> FReportedText;
};
