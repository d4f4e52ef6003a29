/*
 * Writes the C++ source of the generated widget table. Each widget becomes one FormControl row
 * written with designated initializers. Its list entries go into a separate constexpr array that
 * the row names. Every text becomes an ASCII-only string literal. Only the name, class, entries
 * and the integer, bool and range values that FormControl has are written; FormWidget's other
 * members stay out of the table.
 */
#include "ui/form_table/table_source.h"

namespace travix::form {
namespace {

// A C++ string literal of the text's UTF-8 bytes. Bytes outside printable
// ASCII become three-digit octal escapes, which no following digit can
// extend, so the source is plain ASCII whatever the compiler's charset.
QByteArray literal(const QString& text) {
    QByteArray source = "\"";
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // A quote or backslash would end or escape the literal, so it gets a backslash before it.
        if (c == '"' || c == '\\') {
            source += '\\';
            source += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            source += c;
        } else {
            // Worked example: byte 0xC3 (195) gives 195>>6 = 3, (195>>3)&7 = 0 and 195&7 = 3, so
            // it is written as \303.
            source += '\\';
            source += static_cast<char>('0' + (byte >> 6));
            source += static_cast<char>('0' + ((byte >> 3) & 7));
            source += static_cast<char>('0' + (byte & 7));
        }
    }
    return source + '"';
}

// Every digit the double needs, and a point, so that the literal is a double.
QByteArray doubleLiteral(double value) {
    // Seventeen significant digits are enough to give back the same double. An integral value such
    // as 2 prints as "2" and becomes "2.0", while an exponent form such as "1e+20" already reads
    // as a double.
    QByteArray digits = QByteArray::number(value, 'g', 17);
    if (!digits.contains('.') && !digits.contains('e') && !digits.contains("inf") &&
        !digits.contains("nan"))
        digits += ".0";
    return digits;
}

// An unstated value writes std::nullopt, and a stated one writes a bare literal that converts to
// the optional member.
template <typename T> QByteArray optionalLiteral(const std::optional<T>& value) {
    if (!value)
        return "std::nullopt";
    if constexpr (std::is_same_v<T, bool>)
        return *value ? "true" : "false";
    else if constexpr (std::is_same_v<T, double>)
        return doubleLiteral(*value);
    else
        return QByteArray::number(*value);
}

// Each array is named by the widget's position, so the widget at index 3 gets Items3 and no two
// arrays clash.
QByteArray itemsName(std::size_t index) {
    return "Items" + QByteArray::number(static_cast<qulonglong>(index));
}

} // namespace

QByteArray tableSource(const std::vector<FormWidget>& widgets, const QString& formName) {
    QByteArray items;
    QByteArray rows;
    // The entry arrays go into their own buffer, which is written above Controls so that each row
    // can name its array.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const FormWidget& widget = widgets[i];
        if (!widget.items.isEmpty()) {
            items += "constexpr std::string_view " + itemsName(i) + "[] = {\n";
            for (const QString& item : widget.items)
                items += "    " + literal(item) + ",\n";
            items += "};\n";
        }
        // The members follow FormControl's declaration order, as C++ designated initializers
        // require.
        rows += "    {.name = " + literal(widget.name) +
                ", .widgetClass = " + literal(widget.widgetClass) +
                ", .items = " + (widget.items.isEmpty() ? QByteArray("{}") : itemsName(i)) +
                ", .currentIndex = " + optionalLiteral(widget.currentIndex) +
                ", .value = " + optionalLiteral(widget.value) +
                ", .minimum = " + optionalLiteral(widget.minimum) +
                ", .maximum = " + optionalLiteral(widget.maximum) +
                ", .checked = " + optionalLiteral(widget.checked) +
                ", .minValue = " + optionalLiteral(widget.minValue) +
                ", .maxValue = " + optionalLiteral(widget.maxValue) + "},\n";
    }
    // A C++ array cannot be empty: a form without widgets gives an empty span.
    const QByteArray controls =
        rows.isEmpty() ? QByteArray() : "constexpr FormControl Controls[] = {\n" + rows + "};\n";
    // Newlines in the form's name are replaced by spaces, so the name stays inside this one-line
    // comment.
    return "// Generated from " + formName.toUtf8().replace('\n', ' ') +
           " by travix_form_table; edit the form instead.\n"
           "#include \"ui/form_table/form_control.h\"\n"
           "\n"
           "namespace travix::form {\n"
           "namespace {\n"
           "\n" +
           items + "\n" + controls +
           "\n"
           "} // namespace\n"
           "\n"
           "std::span<const FormControl> formControls() {\n"
           "    return " +
           (rows.isEmpty() ? "{}" : "Controls") +
           ";\n"
           "}\n"
           "\n"
           "} // namespace travix::form\n";
}

} // namespace travix::form
