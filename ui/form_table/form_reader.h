#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

class QIODevice;

// Reads a Qt Designer form as the command-line tool needs it: every named
// widget, in the order of the form, with its class, the texts of its list
// entries and the properties that fix its state when the form opens.
namespace travix::form {

struct FormWidget {
    QString name;
    QString widgetClass;
    QStringList items;
    // Properties the form states; an absent one takes the widget's default.
    std::optional<int> currentIndex;
    std::optional<int> value;
    std::optional<int> minimum;
    std::optional<int> maximum;
    std::optional<bool> checked;
    // The range of our own TFloatSpinEdit, its <double> MinValue and MaxValue.
    std::optional<double> minValue;
    std::optional<double> maxValue;
};

// Why a form cannot be read, and the line where that shows.
struct FormError {
    qint64 line;
    QString message;
};

using FormReading = std::variant<std::vector<FormWidget>, FormError>;

FormReading readForm(QIODevice& form);

} // namespace travix::form
