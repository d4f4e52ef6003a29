/*
 * Reads each line of input into a datagram, a reply, a sense resistance, a note, or a message
 * saying why the line is refused. read() cuts the comment and white space, then tries a capture
 * line of the spi decoder (except in register files), then the register and display forms in
 * LineForms order, and finally a bare datagram. Capture lines are judged by what earlier lines of
 * the same decoder instance showed, which is kept in CaptureInstance records. CSV input instead
 * takes one column per record through CsvFields, and a header row may name that column. The reader
 * keeps state between lines, so lines must be fed in file order.
 */
#include "model/datagram_reader.h"

#include "model/capture_line.h"
#include "model/datagram_decoding.h"
#include "model/register_words.h"
#include "model/sense_resistance.h"
#include "model/text_rules.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace travix {
namespace {

// DatagramMask keeps a word's low DatagramBits bits; the longest frame is taken to be FrameBits'
// last entry.
constexpr std::uint32_t DatagramMask = (std::uint32_t{1} << DatagramBits) - 1;
constexpr int LongestFrame = FrameBits.back();
constexpr std::uint32_t LongestFrameMask = (std::uint32_t{1} << LongestFrame) - 1;

// The words of a line without its comment: the first few, and how many.
struct Words {
    // Only the first Kept words are stored, but count goes on past them, so a caller can refuse a
    // line with too many words without seeing the extra ones.
    static constexpr std::size_t Kept = 4;
    std::array<std::string_view, Kept> word{};
    std::size_t count = 0;
};

// Words are split on runs of isSpace, so leading, trailing and repeated spaces make no empty
// words; "A B C D E" gives count 5 with four words kept.
Words wordsOf(std::string_view text) {
    Words words;
    for (std::size_t at = 0;;) {
        while (at < text.size() && isSpace(text[at]))
            ++at;
        if (at == text.size())
            return words;
        const std::size_t start = at;
        while (at < text.size() && !isSpace(text[at]))
            ++at;
        if (words.count < Words::Kept)
            words.word[words.count] = text.substr(start, at - start);
        ++words.count;
    }
}

std::string_view firstWord(std::string_view text) {
    return text.substr(0, static_cast<std::size_t>(std::find_if(text.begin(), text.end(), isSpace) -
                                                   text.begin()));
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool namesSenseResistance(std::string_view name) {
    return equalsIgnoringCase(name, SenseResistanceName);
}

std::string nameOf(RegisterId id) {
    return std::string(registerInfo(id).name);
}

// The LineDatagram keeps the text as it was written so notes can quote it; text that is not a
// datagram gets a message saying why.
LineReading datagramOrWhy(std::string_view text) {
    if (const std::optional<DatagramText> datagram = readDatagramText(text))
        return LineDatagram{*datagram, text, std::nullopt, std::nullopt};
    return MalformedLine{notADatagramMessage(text)};
}

// "080183 10000000000110000011": the word, then its binary text.
std::optional<LineReading> displayReading(std::string_view text, const Words& words) {
    // A line that is not exactly a datagram followed by DatagramBits binary digits returns nullopt
    // and goes on to the next form; a binary text that disagrees with the word is refused
    // outright.
    if (words.count != 2 || !readDatagramText(words.word[0]))
        return std::nullopt;
    const std::string_view binary = words.word[1];
    if (binary.size() != static_cast<std::size_t>(DatagramBits) ||
        binary.find_first_not_of("01") != std::string_view::npos)
        return std::nullopt;
    const DatagramText datagram = *readDatagramText(words.word[0]);
    if (!isDisplayBinaryOf(binary, datagram.word))
        return MalformedLine{quoted(binary) + " is not the binary text of " +
                             hexText(datagram.word) + ", which is " +
                             IntToBinStr(datagram.word, DatagramBits)};
    (void)text;
    // Only the first word is kept as the datagram's text, so notes quote the word and not the
    // binary text after it.
    return LineDatagram{datagram, words.word[0], std::nullopt, std::nullopt};
}

LineReading registerWordReading(RegisterId id, std::string_view value) {
    std::optional<DatagramText> datagram = readDatagramText(value);
    if (!datagram)
        return MalformedLine{notADatagramMessage(value)};
    // The word must select the very register the line names; a word that selects another register,
    // or none, is refused with both names in the message.
    const DecodeResult decoded = decodeWord(datagram->word);
    if (const auto* found = std::get_if<DecodedRegister>(&decoded); found == nullptr)
        return MalformedLine{quoted(value) + " selects no register, not " + nameOf(id)};
    else if (found->id != id)
        return MalformedLine{quoted(value) + " selects " + nameOf(found->id) + ", not " +
                             nameOf(id)};
    return LineDatagram{*datagram, value, id, std::nullopt};
}

LineReading senseResistanceReading(std::string_view value, InputForm form) {
    const std::optional<double> ohms = parseSenseResistance(value);
    if (!ohms)
        return MalformedLine{quoted(value) + " is not a resistance: expected ohms, at least 0, "
                                             "with \".\" as decimal separator, such as 0.33"};
    // The window's Open says so in its own words, with the field's range.
    if (form == InputForm::DatagramLines)
        if (const std::optional<std::string> outside = senseResistanceOutsideRange(*ohms))
            return MalformedLine{*outside};
    return SenseResistanceReading{*ohms};
}

// "NAME VALUE", and after a register's word optionally its binary text.
LineReading registerLineReading(const Words& words, InputForm form) {
    const std::string_view name = words.word[0];
    const std::optional<RegisterId> id = registerNamed(name);
    // In a register file every line reaches here, because the register form takes all lines there,
    // so an unknown first word is refused instead of being tried as a datagram.
    if (!id && !namesSenseResistance(name))
        return MalformedLine{quoted(name) + " is not a register name: expected " +
                             registerNameList() + " or " + std::string(SenseResistanceName)};
    if (words.count < 2)
        return MalformedLine{id ? nameOf(*id) + " needs a datagram after its name"
                                : std::string("RSENSE needs a resistance in ohms after its name")};
    // RSENSE takes exactly one value, with no binary text after it.
    if (!id)
        return words.count > 2
                   ? MalformedLine{quoted(words.word[2]) +
                                   " follows the value; a line holds one name and one value"}
                   : senseResistanceReading(words.word[1], form);
    LineReading reading = registerWordReading(*id, words.word[1]);
    const auto* datagram = std::get_if<LineDatagram>(&reading);
    // A refused register word is returned as it is, and a two-word line needs no further check.
    if (datagram == nullptr || words.count == 2)
        return reading;
    // A third word is allowed only when it is the binary text of the word just read; a fourth
    // word, or a third that does not match, is refused by quoting the third.
    if (words.count == 3 && isDisplayBinaryOf(words.word[2], datagram->datagram.word))
        return reading;
    return MalformedLine{quoted(words.word[2]) +
                         " follows the value; a line holds one name and one value"};
}

// The forms of a line that is not blank, its comment and the white space
// around it removed, in the order they are tried: the first that takes the
// line reads it, and a line no form takes is read as a datagram alone. The
// window's register files take register lines only, which then take every
// line, refusing what names no register.
// The capture form reads with what the reader saw before; it is tried first.
struct LineForm {
    std::string_view name;
    // Whether the form is tried in register files; read returns nullopt to pass the line on to the
    // next form.
    bool inRegisterFiles;
    std::optional<LineReading> (*read)(std::string_view text, InputForm form);
};

std::optional<LineReading> registerForm(std::string_view text, InputForm form) {
    // In a register file the name check is skipped so that the register form takes every line and
    // refuses unknown names itself.
    if (form != InputForm::RegisterFile) {
        // Every name a line may start with is a word of 6 to 8 letters; a
        // datagram, the most common line by far, mostly starts with a digit.
        const std::string_view name = firstWord(text);
        // A cheap test before the name lookup: "080183" starts with a digit, so it is passed on
        // without searching the register names.
        const bool mayBeName = name.size() >= 6 && name.size() <= 8 && isLetter(name.front());
        if (!mayBeName || (!registerNamed(name) && !namesSenseResistance(name)))
            return std::nullopt;
    }
    return registerLineReading(wordsOf(text), form);
}

std::optional<LineReading> displayForm(std::string_view text, InputForm) {
    // A one-word line cannot be a display line; nullopt lets it fall through to being read as a
    // datagram.
    if (firstWord(text).size() == text.size())
        return std::nullopt;
    return displayReading(text, wordsOf(text));
}

// The order matters: the register form is tried before the display form, and the first form that
// returns a reading wins.
constexpr LineForm LineForms[] = {
    {"register", true, registerForm},
    {"display", false, displayForm},
};

// Walks the fields of one CSV record; a quoted field is unquoted into
// `scratch`, which must outlive the views handed out.
class CsvFields {
  public:
    // The scratch string is shared by every quoted field, so a view from an earlier quoted field
    // no longer holds once the next quoted field is read.
    CsvFields(std::string_view line, std::string& scratch) : line_(line), field_(scratch) {}

    // The next field, unquoted; nullopt after the last one.
    std::optional<std::string_view> next() {
        // done_ is set after the field that has no comma behind it is handed out; an empty line
        // still yields one empty field.
        if (done_)
            return std::nullopt;
        std::size_t start = position_;
        // Spaces before an opening quote are skipped only to spot a quoted field; a plain field
        // keeps them, because it is sliced from position_.
        while (start < line_.size() && line_[start] == ' ')
            ++start;
        if (start < line_.size() && line_[start] == '"')
            return quotedField(start + 1);
        // With no comma left, comma is npos and substr runs to the end of the line.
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
            // A doubled quote stands for one quote and a single quote closes the field, so "a""b"x
            // gives a"bx; an unterminated quote runs the field to the end of the line.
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
    // The fields before the index are read and dropped, and the walker cannot go back, so each
    // record needs a fresh CsvFields.
    for (std::size_t i = 0;; ++i) {
        const std::optional<std::string_view> field = fields.next();
        if (!field || i == index)
            return field;
    }
}

} // namespace

std::string placeText(const InputPlace& place) {
    if (place.kind == InputPlace::Kind::Argument)
        return "argument " + std::to_string(place.number);
    std::string text(place.source);
    text += " line ";
    text += std::to_string(place.number);
    return text;
}

std::string noteOf(const LineDatagram& line) {
    return readingNoteMessage(line.text, line.datagram);
}

DatagramReader::DatagramReader(InputForm form) : form_(form) {}

// The column number counts from 1 and is kept as a 0-based index, so 0 falls back to the first
// column; reading the header replaces the index of a named column.
DatagramReader::DatagramReader(CsvColumn column)
    : form_(InputForm::DatagramLines), csv_(std::move(column)),
      csvIndex_(csv_->number > 0 ? csv_->number - 1 : 0) {}

LineReading DatagramReader::read(std::string_view line) {
    // CSV input never goes through the line forms; each record is read only through its column.
    if (csv_)
        return readCsv(line);
    // The comment is cut before trimming, so nothing after a comment marker ever counts.
    const std::string_view text = trimmed(line.substr(0, commentStart(line)));
    if (text.empty())
        return NoDatagram{};
    if (form_ != InputForm::RegisterFile)
        if (const std::optional<CaptureReading> capture = readCaptureLine(text)) {
            if (const auto* error = std::get_if<CaptureError>(&*capture))
                return MalformedLine{error->message};
            return readCapture(text, std::get<CaptureLine>(*capture));
        }
    for (const LineForm& lineForm : LineForms) {
        if (form_ == InputForm::RegisterFile && !lineForm.inRegisterFiles)
            continue;
        if (std::optional<LineReading> reading = lineForm.read(text, form_))
            return std::move(*reading);
    }
    return datagramOrWhy(text);
}

void DatagramReader::setCaptureWordBits(std::optional<int> bits) {
    // With no bits the word size is cleared; bits that are not one of the frame sizes throw and
    // leave the previous setting in place.
    if (bits && !isFrameBits(*bits))
        throw std::out_of_range("the spi decoder's word size of a capture is " + frameBitsText() +
                                ", not " + std::to_string(*bits));
    captureWordBits_ = bits;
}

// Instances are found by a linear search; a new name appends a record with all its facts cleared,
// and the returned reference is valid only until the next append.
DatagramReader::CaptureInstance& DatagramReader::instanceNamed(std::string_view name) {
    for (CaptureInstance& instance : captureInstances_)
        if (instance.name == name)
            return instance;
    return captureInstances_.emplace_back(CaptureInstance{std::string(name)});
}

// A line is a datagram, a reply or refused by what it says and what its
// instance's lines said before: the spi decoder prints a word unpadded, so a
// word of two digits may be a byte at word size 8 or a small 20-bit word.
LineReading DatagramReader::readCapture(std::string_view text, const CaptureLine& line) {
    CaptureInstance& instance = instanceNamed(line.instance);
    const bool classless = line.unit == CaptureUnit::Unnamed;
    const bool oneWord = line.tokens == 1;
    const auto refuse = [](std::string_view why) {
        return MalformedLine{std::string(why) + "; " + std::string(UnambiguousCaptureOptions)};
    };
    // Each line of -A spi names its class, and its transfer lines hold every word.
    if (line.unit == CaptureUnit::Bits && line.direction != CaptureDirection::Unnamed)
        instance.everyClass = true;
    // Later lines of other classes are skipped, and only the first of them carries a note.
    if (instance.everyClass && !classless && line.unit != CaptureUnit::Transfer)
        return skipped();
    if (line.unit == CaptureUnit::Other)
        return refuse("the spi decoder's class \"warnings\" holds no datagram");
    // A bits line, or a classless line holding a single one-digit word, is a lone bit; a classless
    // one marks the instance as printing every level.
    if (line.unit == CaptureUnit::Bits || (classless && oneWord && line.digits == 1)) {
        instance.everyLevel = instance.everyLevel || classless;
        return refuse("a single bit of the spi decoder is no datagram");
    }
    // This is read before the line updates wordsAboveAByte, so a line's own digits never decide
    // its own reading; a word size given with --wordsize counts as the same knowledge.
    const bool wordsAboveAByte = instance.wordsAboveAByte || captureWordBits_;
    if (oneWord && line.digits > 2)
        instance.wordsAboveAByte = true;
    if (line.value > DatagramMask)
        instance.wordsAbove20Bits = true;
    if (oneWord && line.value > LongestFrameMask)
        instance.wordsBeyondFrames = true;
    // Replies are dropped when skipping replies, but only after this line's facts have been
    // recorded for its instance.
    if (skipReplies_ && line.direction == CaptureDirection::Miso)
        return NoDatagram{};
    // A one-word "3F" with no longer word before it and no word size is refused, while "08F"
    // passes and lets later short words be read as small words.
    if (oneWord && line.digits <= 2 && !wordsAboveAByte) {
        instance.everyLevel = instance.everyLevel || classless;
        return MalformedLine{"a word of two digits may be a single byte (the spi decoder's word "
                             "size 8) or a small word, and nothing before it in the capture tells "
                             "which: give --wordsize " +
                             frameBitsText() + ", the spi decoder's word size"};
    }
    if (classless && instance.everyLevel)
        return refuse("sigrok-cli without -A prints every bit, word and transfer of both MOSI "
                      "and MISO alike, so no line of it can be told for a datagram");
    CaptureFacts facts{line.instance, line.samples, line.direction == CaptureDirection::Mosi,
                       classless && !oneWord};
    // Several tokens make a padded frame when their bytes total LongestFrame bits. A single word
    // does when the word size is LongestFrame, or the instance has shown words above 20 bits, and
    // the value fits the frame.
    if (line.direction != CaptureDirection::Miso) {
        // A frame of 24 bits: three bytes, or one word at word size 24, which
        // a word wider than a datagram shows as well as --wordsize does.
        const bool paddedFrame =
            oneWord ? (captureWordBits_ == LongestFrame || instance.wordsAbove20Bits) &&
                          line.value <= LongestFrameMask
                    : line.tokens * 8 == static_cast<std::size_t>(LongestFrame);
        std::uint32_t word = line.value;
        // Bits above the datagram go to facts.padding: in a 24-bit frame, 0xA80183 keeps 0x80183
        // for the 20-bit datagram and records 0xA as padding.
        if (paddedFrame && word > DatagramMask) {
            facts.padding = word >> DatagramBits;
            word &= DatagramMask;
        }
        return LineDatagram{{word, ReadingNote::None}, text, std::nullopt, facts};
    }
    std::optional<int> frameBits;
    // Several tokens are bytes, so the frame is eight bits per token.
    if (!oneWord)
        frameBits = static_cast<int>(line.tokens * 8);
    else if (instance.wordsBeyondFrames)
        return refuse("a word of more than " + std::to_string(LongestFrame) +
                      " bits shows a word size of the spi decoder above " +
                      std::to_string(LongestFrame) +
                      ", and as it does not pad a word, where a reply of one word starts in it "
                      "cannot be told");
    else if (instance.wordsAbove20Bits)
        frameBits = LongestFrame;
    else
        frameBits = captureWordBits_;
    // When no word size is given or can be inferred, the reply's place within its frame cannot be
    // told.
    if (!frameBits)
        return MalformedLine{
            "the reply is one word of up to " + std::to_string(DatagramBits) +
            " bits, and nothing tells whether the spi decoder's word size is " + frameBitsText() +
            " (the reply is the first " + std::to_string(DatagramBits) + " bits of a " +
            std::to_string(LongestFrame) + "-bit frame): give --wordsize " + frameBitsText()};
    // The reply fills the frame's leading, most significant DatagramBits bits, so it is shifted
    // down by the frame's extra bits: in a 24-bit frame, 0xABCDE1 shifted by 4 gives 0xABCDE.
    return ReplyLine{(line.value >> (*frameBits - DatagramBits)) & DatagramMask, facts};
}

LineReading DatagramReader::skipped() {
    // std::exchange sets the flag and returns its old value, so only the first skipped line
    // carries the note and later ones read as nothing.
    if (std::exchange(notedSkipped_, true))
        return NoDatagram{};
    return SkippedLines{OtherClassesNote};
}

std::string DatagramReader::csvColumnName() const {
    // A named column cites both its name and the position the header gave it.
    if (csv_->name.empty())
        return "column " + std::to_string(csv_->number);
    return "column " + quoted(csv_->name) + " (column " + std::to_string(csvIndex_ + 1) + ")";
}

LineReading DatagramReader::readCsv(std::string_view line) {
    // holdBack_ is cleared for every line and set only for a short datagram read before any longer
    // one.
    holdBack_ = false;
    if (trimmed(line).empty())
        return NoDatagram{};
    const bool first = !seenFirstLine_;
    seenFirstLine_ = true;
    // With a named column, the first non-blank line is the header, and reading it sets the
    // column's index.
    if (first && !csv_->name.empty())
        return readCsvHeader(line);

    CsvFields fields(line, field_);
    const std::optional<std::string_view> field = fieldAt(fields, csvIndex_);
    if (!field)
        return MalformedLine{"the record has no " + csvColumnName()};
    const std::string_view text = trimmed(*field);
    if (text.empty())
        return MalformedLine{"the " + csvColumnName() + " is empty"};
    // Without a name, a first record whose field is not a datagram is taken for a header and
    // skipped; a first record that is a datagram is read as one.
    if (first && !readDatagramText(text))
        return NoDatagram{}; // the header
    LineReading reading = datagramOrWhy(text);
    if (std::holds_alternative<LineDatagram>(reading)) {
        // Once the column has shown a word of more than two digits, later short words are no
        // longer held back: "0x3F" before any longer word sets holdBack_, while "0x80183" sets
        // csvWords_.
        const std::string_view digits = afterHexPrefix(text).value_or(text);
        if (digits.size() > 2)
            csvWords_ = true;
        else
            holdBack_ = !csvWords_;
    }
    return reading;
}

LineReading DatagramReader::readCsvHeader(std::string_view line) {
    CsvFields fields(line, field_);
    std::vector<std::string> names;
    for (std::optional<std::string_view> field; (field = fields.next());) {
        const std::string_view name = trimmed(*field);
        // Names match ignoring case, and the first matching column wins; its 0-based position
        // replaces csvIndex_.
        if (equalsIgnoringCase(name, csv_->name)) {
            csvIndex_ = names.size();
            return NoDatagram{};
        }
        names.push_back(quoted(name));
    }
    std::string message = "the header has no column " + quoted(csv_->name) + "; its columns are ";
    for (std::size_t i = 0; i < names.size(); ++i)
        message += (i == 0 ? "" : ", ") + names[i];
    return MalformedLine{message, true};
}

// An argument is only trimmed, with no comment cut and no line forms tried, so it must be a
// datagram alone.
LineReading readDatagramArgument(std::string_view text) {
    return datagramOrWhy(trimmed(text));
}

} // namespace travix
