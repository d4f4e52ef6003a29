#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

class QIODevice;

// Reads a Qt Designer form as the command-line tool and the page need it:
// every named widget, in the order of the form, with its class, the texts of
// its list entries, the properties that fix its state when the form opens and
// those that place and caption it; the form's tab order and its actions.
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
    // Its step, starting value and longest text.
    std::optional<double> increment;
    std::optional<double> doubleValue;
    std::optional<int> maxLength;

    // The named widget this one lies in, empty for the form itself; and the
    // page of a tab widget it lies on, empty when on none.
    QString parent;
    QString tabPage;
    // The rectangle within its parent, as the form states it.
    std::optional<QRect> geometry;
    // The text it shows: its text, a group's title, a page's tab title, the
    // form's window title.
    QString caption;
    // The control a label names, and the name and description that assistive
    // technology reads where the form states them.
    QString buddy;
    QString accessibleName;
    QString accessibleDescription;
    QString placeholderText;
    std::optional<bool> enabled;
};

// A command of the form (a menu entry), with its caption and key.
struct FormAction {
    QString name;
    QString caption;
    QString shortcut;
};

struct Form {
    std::vector<FormWidget> widgets;
    // The widgets the Tab key visits, in order.
    QStringList tabOrder;
    std::vector<FormAction> actions;
};

// Why a form cannot be read, and the line where that shows.
struct FormError {
    qint64 line;
    QString message;
};

using FormReading = std::variant<Form, FormError>;

FormReading readForm(QIODevice& form);

} // namespace travix::form
