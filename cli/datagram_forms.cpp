/*
 * Turns input lines into LineReadings in one of two forms, made by the factory functions. The
 * plain form drops a # comment and then reads the line as a capture line, a register-file line or
 * datagram text, in that order. The CSV form keeps state across calls: its first non-blank line
 * may be a header that fixes the column, and quoted fields are unescaped into a buffer that the
 * form owns. csvColumnOption turns the --csv text into the CsvColumn that the CSV form takes.
 */
#include "cli/datagram_forms.h"

#include "cli/capture_lines.h"
#include "cli/errors.h"
#include "cli/typed_text.h"
#include "model/register_file.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace travix::cli {
namespace {

LineReading datagramOrWhy(std::string_view text) {
    if (const std::optional<DatagramText> datagram = readDatagramText(text))
        return LineDatagram{*datagram, text};
    return MalformedLine{notADatagramMessage(text)};
}

LineReading captureReading(std::string_view text, const CaptureReading& capture) {
    // A capture line that yields a word becomes a datagram with no reading note. Any other capture
    // result is taken as its error.
    if (const auto* word = std::get_if<CaptureWord>(&capture))
        return LineDatagram{{word->word, ReadingNote::None}, text};
    return MalformedLine{std::get<CaptureError>(capture).message};
}

// Whether the line's first word is a name that starts a register file's line.
bool startsRegisterFileLine(std::string_view text) {
    const std::string_view name =
        text.substr(0, std::find_if(text.begin(), text.end(), isSpace) - text.begin());
    if (equalsIgnoringCase(name, SenseResistanceName))
        return true;
    return std::any_of(AllRegisters.begin(), AllRegisters.end(), [name](RegisterId id) {
        return equalsIgnoringCase(name, registerInfo(id).name);
    });
}

LineReading registerFileReading(std::string_view text) {
    const RegisterFileLine line = parseRegisterFileLine(text);
    if (const auto* entry = std::get_if<RegisterLine>(&line))
        return LineDatagram{{entry->word, ReadingNote::None}, text};
    if (const auto* resistance = std::get_if<SenseResistanceLine>(&line))
        return SenseResistance{resistance->ohms};
    if (const auto* error = std::get_if<LineError>(&line))
        return MalformedLine{error->message};
    return NoDatagram{};
}

class PlainDatagramForm : public DatagramForm {
  public:
    LineReading read(std::string_view line) override {
        const std::string_view text = trimmed(line.substr(0, commentStart(line)));
        if (text.empty())
            return NoDatagram{};
        // Capture lines are tried first, so a line that parses as a capture never reaches the
        // register-file or datagram readers.
        if (const std::optional<CaptureReading> capture = readCaptureLine(text))
            return captureReading(text, *capture);
        if (startsRegisterFileLine(text))
            return registerFileReading(text);
        return datagramOrWhy(text);
    }

  private:
    static std::size_t commentStart(std::string_view line) {
        // A # starts a comment only at the line's start or after whitespace. So "a#b" keeps its #,
        // while in "x #y" the comment starts at index 2.
        for (std::size_t at = line.find('#'); at != std::string_view::npos;
             at = line.find('#', at + 1)) {
            if (at == 0 || isSpace(line[at - 1]))
                return at;
        }
        return line.size();
    }
};

// Walks the fields of one CSV record; a quoted field is unquoted into
// `scratch`, which must outlive the views handed out.
class CsvFields {
  public:
    CsvFields(std::string_view line, std::string& scratch) : line_(line), field_(scratch) {}

    // The next field, unquoted; nullopt after the last one.
    std::optional<std::string_view> next() {
        if (done_)
            return std::nullopt;
        std::size_t start = position_;
        // Spaces before an opening quote are skipped only to find the quote. A plain field keeps
        // them, because it starts at position_.
        while (start < line_.size() && line_[start] == ' ')
            ++start;
        if (start < line_.size() && line_[start] == '"')
            return quotedField(start + 1);
        const std::size_t comma = line_.find(',', position_);
        return plainField(comma);
    }

  private:
    std::string_view plainField(std::size_t comma) {
        const std::string_view field = line_.substr(position_, comma - position_);
        advancePast(comma);
        return field;
    }

    std::string_view quotedField(std::size_t position) {
        field_.clear();
        while (position < line_.size()) {
            const char c = line_[position++];
            if (c != '"') {
                field_ += c;
            } else if (position < line_.size() && line_[position] == '"') {
                field_ += '"';
                ++position;
            } else {
                break;
            }
        }
        // Whatever stands between the closing quote and the comma is kept.
        const std::size_t comma = line_.find(',', position);
        field_ += line_.substr(position, comma - position);
        advancePast(comma);
        return field_;
    }

    void advancePast(std::size_t comma) {
        // A field with no comma after it is the last one. A line with no comma at all still yields
        // one field.
        if (comma == std::string_view::npos)
            done_ = true;
        else
            position_ = comma + 1;
    }

    std::string_view line_;
    std::string& field_;
    std::size_t position_ = 0;
    bool done_ = false;
};

// The field with the zero-based index; nullopt when the record has fewer.
std::optional<std::string_view> fieldAt(CsvFields& fields, std::size_t index) {
    for (std::size_t i = 0;; ++i) {
        const std::optional<std::string_view> field = fields.next();
        // The fields before the wanted one are read and dropped, so a CsvFields is used up by one
        // lookup.
        if (!field || i == index)
            return field;
    }
}

class CsvDatagramForm : public DatagramForm {
  public:
    // With a named column the number is 0, so index_ only holds a real column once readHeader has
    // found the name on the first non-blank line.
    explicit CsvDatagramForm(CsvColumn column)
        : column_(std::move(column)), index_(column_.number - 1) {}

    LineReading read(std::string_view line) override {
        // Blank lines are skipped before the first-line flag is set, so a header may follow blank
        // lines.
        if (trimmed(line).empty())
            return NoDatagram{};
        const bool first = !seenFirstLine_;
        seenFirstLine_ = true;
        if (first && !column_.name.empty())
            return readHeader(line);

        CsvFields fields(line, field_);
        const std::optional<std::string_view> field = fieldAt(fields, index_);
        if (!field)
            return MalformedLine{"the record has no " + columnName()};
        const std::string_view text = trimmed(*field);
        if (text.empty())
            return MalformedLine{"the " + columnName() + " is empty"};
        // With no header name given, a first record whose field is not a datagram is taken to be a
        // header and skipped. On later records the same text is reported as malformed.
        if (first && !readDatagramText(text))
            return NoDatagram{}; // the header
        return datagramOrWhy(text);
    }

  private:
    std::string columnName() const {
        if (column_.name.empty())
            return "column " + std::to_string(column_.number);
        return "column " + quoted(column_.name) + " (column " + std::to_string(index_ + 1) + ")";
    }

    LineReading readHeader(std::string_view line) {
        CsvFields fields(line, field_);
        std::vector<std::string> names;
        for (std::optional<std::string_view> field; (field = fields.next());) {
            const std::string_view name = trimmed(*field);
            // Names are trimmed and compared ignoring case, and the first match sets the index.
            if (equalsIgnoringCase(name, column_.name)) {
                index_ = names.size();
                return NoDatagram{};
            }
            names.push_back(quoted(name));
        }
        std::string message =
            "the header has no column " + quoted(column_.name) + "; its columns are ";
        for (std::size_t i = 0; i < names.size(); ++i)
            message += (i == 0 ? "" : ", ") + names[i];
        return MalformedLine{message, true};
    }

    CsvColumn column_;
    std::size_t index_;
    bool seenFirstLine_ = false;
    std::string field_; // the last quoted field read, which a reading may point into
};

} // namespace

std::unique_ptr<DatagramForm> plainDatagramForm() {
    return std::make_unique<PlainDatagramForm>();
}

std::unique_ptr<DatagramForm> csvDatagramForm(CsvColumn column) {
    return std::make_unique<CsvDatagramForm>(std::move(column));
}

CsvColumn csvColumnOption(std::string_view text) {
    const std::optional<int> number = parseInteger(text);
    // A positive integer is a column number. "0", a negative number or blank text is refused, and
    // any other text is a trimmed header name, so a header that reads as an integer can only be
    // chosen by its number.
    if (number && *number >= 1)
        return {{}, static_cast<std::size_t>(*number)};
    if (number || trimmed(text).empty())
        throw UsageError("--csv takes a column's header name or its number, 1 for the first, not " +
                         quoted(text));
    return {std::string(trimmed(text)), 0};
}

} // namespace travix::cli
