/*
 * Turns a read Form into the compact JSON that the page lays out. widgetObject builds one object
 * per widget, and the putIfStated overloads leave out every property the form does not state, so a
 * client sees only what the form says. formDescription gathers the widgets, the tab order and the
 * actions under three keys.
 */
#include "ui/form_table/form_description.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace travix::form {
namespace {

// An absent optional adds no key at all, not a null, so a reader tells "not stated" by the key's
// absence.
template <typename T>
void putIfStated(QJsonObject& object, const char* key, const std::optional<T>& value) {
    if (value)
        object.insert(QLatin1StringView(key), *value);
}

// Empty text counts as unstated, so a widget with an empty caption and one without a caption both
// give no "caption" key.
void putIfStated(QJsonObject& object, const char* key, const QString& value) {
    if (!value.isEmpty())
        object.insert(QLatin1StringView(key), value);
}

QJsonObject widgetObject(const FormWidget& widget) {
    QJsonObject object{{"name", widget.name}, {"class", widget.widgetClass}};
    putIfStated(object, "parent", widget.parent);
    putIfStated(object, "tabPage", widget.tabPage);
    // The rectangle goes out as its own object so the client need not parse a QRect form.
    if (widget.geometry)
        object.insert("geometry", QJsonObject{{"x", widget.geometry->x()},
                                              {"y", widget.geometry->y()},
                                              {"width", widget.geometry->width()},
                                              {"height", widget.geometry->height()}});
    putIfStated(object, "caption", widget.caption);
    // An empty list writes no "items", matching the other unstated members.
    if (!widget.items.isEmpty())
        object.insert("items", QJsonArray::fromStringList(widget.items));
    putIfStated(object, "currentIndex", widget.currentIndex);
    putIfStated(object, "value", widget.value);
    putIfStated(object, "minimum", widget.minimum);
    putIfStated(object, "maximum", widget.maximum);
    putIfStated(object, "checked", widget.checked);
    putIfStated(object, "enabled", widget.enabled);
    putIfStated(object, "minValue", widget.minValue);
    putIfStated(object, "maxValue", widget.maxValue);
    putIfStated(object, "increment", widget.increment);
    putIfStated(object, "doubleValue", widget.doubleValue);
    putIfStated(object, "maxLength", widget.maxLength);
    putIfStated(object, "buddy", widget.buddy);
    putIfStated(object, "accessibleName", widget.accessibleName);
    putIfStated(object, "accessibleDescription", widget.accessibleDescription);
    putIfStated(object, "placeholderText", widget.placeholderText);
    return object;
}

} // namespace

QByteArray formDescription(const Form& form) {
    QJsonArray widgets;
    for (const FormWidget& widget : form.widgets)
        widgets.append(widgetObject(widget));
    QJsonArray actions;
    for (const FormAction& action : form.actions) {
        QJsonObject object{{"name", action.name}, {"caption", action.caption}};
        putIfStated(object, "shortcut", action.shortcut);
        actions.append(object);
    }
    const QJsonObject description{{"widgets", widgets},
                                  {"tabOrder", QJsonArray::fromStringList(form.tabOrder)},
                                  {"actions", actions}};
    // QJsonObject keeps its keys sorted, so the members come out in key order rather than the
    // order of these insertions.
    return QJsonDocument(description).toJson(QJsonDocument::Compact);
}

} // namespace travix::form
