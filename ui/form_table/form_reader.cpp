#include "ui/form_table/form_reader.h"

#include <QHash>
#include <QIODevice>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <utility>

namespace travix::form {
namespace {

// The integer properties the table holds; other kinds under these names (a
// double spin box's <double> value) are no integers and are left out.
constexpr std::array<std::pair<QStringView, std::optional<int> FormWidget::*>, 4> NumberProperties{{
    {u"currentIndex", &FormWidget::currentIndex},
    {u"value", &FormWidget::value},
    {u"minimum", &FormWidget::minimum},
    {u"maximum", &FormWidget::maximum},
}};

// The text properties the description holds, by the kind of their value.
constexpr std::array<std::pair<QStringView, QString FormWidget::*>, 7> TextProperties{{
    {u"text", &FormWidget::caption},
    {u"title", &FormWidget::caption},
    {u"windowTitle", &FormWidget::caption},
    {u"accessibleName", &FormWidget::accessibleName},
    {u"accessibleDescription", &FormWidget::accessibleDescription},
    {u"placeholderText", &FormWidget::placeholderText},
    {u"buddy", &FormWidget::buddy},
}};

// A form without an encoding declaration is UTF-8 unless a byte-order mark
// says it is UTF-16 or UTF-32, which the reader then decodes itself.
bool isUtf8(QStringView declared) {
    return declared.isEmpty() || declared.compare(u"UTF-8", Qt::CaseInsensitive) == 0;
}

// QXmlStreamReader decodes a whole block before it parses it, so it reports
// a byte that is no UTF-8 at the block's first line; this finds its own.
std::optional<qint64> firstLineNotUtf8(const QByteArray& form) {
    if (form.startsWith("\xFE\xFF") || form.startsWith("\xFF\xFE") ||
        form.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    qint64 line = 1;
    for (qsizetype start = 0; start < form.size(); ++line) {
        const qsizetype end = form.indexOf('\n', start);
        const qsizetype next = end < 0 ? form.size() : end + 1;
        const QString text = utf8.decode(QByteArrayView(form).sliced(start, next - start));
        if (utf8.hasError())
            return line;
        start = next;
    }
    return std::nullopt;
}

// Where a widget lies: the named widget around it and the tab page.
struct Place {
    QString parent;
    QString tabPage;
    bool inTabWidget = false;
};

// Walks the form element by element. Every fault after the encoding check,
// the XML reader's own and those of the form's content, goes through
// QXmlStreamReader::raiseError, so reading stops at the first and its line is
// the reader's.
class FormReader {
  public:
    explicit FormReader(const QByteArray& form) : form_(form), xml_(form) {}

    FormReading read() {
        if (xml_.readNext() == QXmlStreamReader::StartDocument && isUtf8(xml_.documentEncoding())) {
            if (const std::optional<qint64> line = firstLineNotUtf8(form_))
                return FormError{*line, QStringLiteral("this line is not valid UTF-8")};
        }
        if (xml_.readNextStartElement()) {
            if (xml_.name() == u"ui")
                readContent();
            else
                xml_.raiseError(
                    QStringLiteral(
                        "this is no Qt Designer form: its root element is <%1>, not <ui>")
                        .arg(xml_.name()));
        }
        // Reads on to the end, so that a fault after the form is found too.
        while (!xml_.atEnd())
            xml_.readNext();
        if (xml_.hasError())
            return FormError{xml_.lineNumber(), xml_.errorString()};
        return std::move(read_);
    }

  private:
    // Inside an element that is no widget (a layout, its items, the form
    // itself): the widgets anywhere below it, the tab order and the actions.
    void readContent(const Place& place = {}) {
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"widget")
                readWidget(place);
            else if (xml_.name() == u"tabstop")
                read_.tabOrder.append(xml_.readElementText().trimmed());
            else if (xml_.name() == u"action")
                readAction();
            else
                readContent(place);
        }
    }

    // A widget's own properties and list entries are its direct children;
    // those of a layout or of a widget inside it are not.
    void readWidget(const Place& place) {
        FormWidget widget;
        widget.name = attribute("name");
        widget.widgetClass = attribute("class");
        widget.parent = place.parent;
        widget.tabPage = place.tabPage;
        if (!widget.name.isEmpty() && !claimName(widget.name))
            return;
        // A widget straight inside a tab widget is one of its pages.
        Place inside = place;
        if (!widget.name.isEmpty()) {
            inside.parent = widget.name;
            if (place.inTabWidget)
                inside.tabPage = widget.name;
        }
        inside.inTabWidget = widget.widgetClass == u"QTabWidget";
        // The widget goes before the widgets inside it, as in the form.
        const std::size_t at = read_.widgets.size();
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"property")
                readProperty(widget);
            else if (xml_.name() == u"attribute" && attribute("name") == u"title")
                widget.caption = readString();
            else if (xml_.name() == u"item")
                widget.items.append(readItemText());
            else if (xml_.name() == u"widget")
                readWidget(inside);
            else if (xml_.name() == u"action")
                readAction();
            else
                readContent(inside);
        }
        if (!widget.name.isEmpty())
            read_.widgets.insert(read_.widgets.begin() + static_cast<std::ptrdiff_t>(at),
                                 std::move(widget));
    }

    void readAction() {
        FormAction action{attribute("name"), {}, {}};
        while (xml_.readNextStartElement()) {
            const QString property = attribute("name");
            if (xml_.name() == u"property" && property == u"text")
                action.caption = readString();
            else if (xml_.name() == u"property" && property == u"shortcut")
                action.shortcut = readString();
            else
                xml_.skipCurrentElement();
        }
        read_.actions.push_back(std::move(action));
    }

    // The text of a property or attribute that holds a <string> or <cstring>.
    QString readString() {
        QString text;
        if (xml_.readNextStartElement()) {
            if (xml_.name() == u"string" || xml_.name() == u"cstring")
                text = xml_.readElementText();
            else
                xml_.skipCurrentElement();
        }
        skipRest();
        return text;
    }

    // A <rect> of <x>, <y>, <width> and <height>.
    QRect readRect(const QString& widget) {
        QRect rect;
        while (xml_.readNextStartElement()) {
            const QString part = xml_.name().toString();
            const std::optional<int> number = readNumber(part, widget);
            if (!number)
                return {};
            if (part == u"x")
                rect.moveLeft(*number);
            else if (part == u"y")
                rect.moveTop(*number);
            else if (part == u"width")
                rect.setWidth(*number);
            else if (part == u"height")
                rect.setHeight(*number);
        }
        return rect;
    }

    // The table finds widgets by name, so a name must be unique.
    bool claimName(const QString& name) {
        if (const auto first = lines_.constFind(name); first != lines_.constEnd()) {
            xml_.raiseError(QStringLiteral("the widget name \"%1\" is used twice; first at line %2")
                                .arg(name)
                                .arg(*first));
            return false;
        }
        lines_.insert(name, xml_.lineNumber());
        return true;
    }

    void readProperty(FormWidget& widget) {
        const QString property = attribute("name");
        if (!xml_.readNextStartElement())
            return; // a property without a value states nothing
        const QString kind = xml_.name().toString();
        const auto number =
            std::find_if(NumberProperties.begin(), NumberProperties.end(),
                         [&property](const auto& entry) { return entry.first == property; });
        const auto text =
            std::find_if(TextProperties.begin(), TextProperties.end(),
                         [&property](const auto& entry) { return entry.first == property; });
        if (number != NumberProperties.end() && kind == u"number")
            widget.*(number->second) = readNumber(property, widget.name);
        else if (text != TextProperties.end() && (kind == u"string" || kind == u"cstring"))
            widget.*(text->second) = xml_.readElementText();
        else if (property == u"checked" && kind == u"bool")
            widget.checked = readBool(property, widget.name);
        else if (property == u"enabled" && kind == u"bool")
            widget.enabled = readBool(property, widget.name);
        else if (property == u"geometry" && kind == u"rect")
            widget.geometry = readRect(widget.name);
        else if (property == u"MinValue" && kind == u"double")
            widget.minValue = readDouble(property, widget.name);
        else if (property == u"MaxValue" && kind == u"double")
            widget.maxValue = readDouble(property, widget.name);
        else if (property == u"Increment" && kind == u"double")
            widget.increment = readDouble(property, widget.name);
        else if (property == u"Value" && kind == u"double")
            widget.doubleValue = readDouble(property, widget.name);
        else if (property == u"MaxLength" && kind == u"number")
            widget.maxLength = readNumber(property, widget.name);
        else
            xml_.skipCurrentElement();
        skipRest();
    }

    // An entry's caption is its "text" property; an entry without one has an
    // empty caption, and still takes its place in the list.
    QString readItemText() {
        QString text;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"property" && attribute("name") == u"text")
                text = readEntryCaption();
            else
                xml_.skipCurrentElement(); // icons, and the entries of a tree item
        }
        return text;
    }

    QString readEntryCaption() {
        QString caption;
        if (xml_.readNextStartElement()) {
            if (xml_.name() == u"string")
                caption = xml_.readElementText();
            else
                xml_.raiseError(QStringLiteral("the text of a list entry is a <%1>, not a <string>")
                                    .arg(xml_.name()));
        }
        skipRest();
        return caption;
    }

    std::optional<double> readDouble(const QString& property, const QString& widget) {
        const QString text = xml_.readElementText().trimmed();
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok)
            return number;
        xml_.raiseError(
            QStringLiteral("the %1 of %2 is \"%3\", not a number").arg(property, widget, text));
        return std::nullopt;
    }

    std::optional<int> readNumber(const QString& property, const QString& widget) {
        const QString text = xml_.readElementText().trimmed();
        bool ok = false;
        const int number = text.toInt(&ok);
        if (ok)
            return number;
        xml_.raiseError(
            QStringLiteral("the %1 of %2 is \"%3\", not an integer").arg(property, widget, text));
        return std::nullopt;
    }

    std::optional<bool> readBool(const QString& property, const QString& widget) {
        const QString text = xml_.readElementText().trimmed();
        if (text == u"true" || text == u"false")
            return text == u"true";
        xml_.raiseError(QStringLiteral("the %1 of %2 is \"%3\", not true or false")
                            .arg(property, widget, text));
        return std::nullopt;
    }

    QString attribute(const char* name) const {
        return xml_.attributes().value(QLatin1StringView(name)).toString();
    }

    // Skips whatever else the current element holds, up to its end.
    void skipRest() {
        while (xml_.readNextStartElement())
            xml_.skipCurrentElement();
    }

    const QByteArray& form_;
    QXmlStreamReader xml_;
    Form read_;
    QHash<QString, qint64> lines_;
};

} // namespace

FormReading readForm(QIODevice& form) {
    const QByteArray bytes = form.readAll();
    return FormReader(bytes).read();
}

} // namespace travix::form
