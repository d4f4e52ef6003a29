#pragma once

#include "model/capture_line.h"
#include "model/datagram_text.h"
#include "model/field_layout.h"
#include "model/input_lines.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The one reader of datagram input, for every client: the lines of a file,
// of standard input or of a register file, and the arguments of a command.
// Each line is read by the first form of its input that takes it, with one
// line loop (LineReader: LF, CR LF or CR, a byte-order mark dropped) and one
// way to name the place of a line in messages and notes.
namespace travix {

// Where a text came from: "standard input line 4", "\"motor.travix\" line 2",
// "argument 3".
struct InputPlace {
    enum class Kind { Line, Argument };
    Kind kind = Kind::Line;
    std::size_t number = 0; // 1 for the first
    // The input a line is in, as a message names it; outlives the place.
    std::string_view source;
};

std::string placeText(const InputPlace& place);

// What a line holds.
struct NoDatagram {}; // a blank line, a comment, a header

// Where a capture line's data was seen: the decoder instance (one chip) and
// the samples, when the line gives them.
struct CaptureFacts {
    std::string_view instance; // "spi-1"
    std::optional<SampleRange> samples;
    // The line's class names MOSI; without class a line is taken as MOSI, as
    // sigrok-cli prints it for -A spi=mosi-transfer or -A spi=mosi-data.
    bool directionNamed = false;
    // A transfer line without class: MOSI is taken, but MISO prints alike.
    bool classlessTransfer = false;
    // The 4 bits before the datagram in a 24-bit frame, when not 0: the
    // chip keeps the last 20 bits, which are the datagram.
    std::uint32_t padding = 0;
};

struct LineDatagram {
    DatagramText datagram;
    std::string_view text; // the datagram as written, for its note
    // The register a register-file line names; its word selects it.
    std::optional<RegisterId> named;
    std::optional<CaptureFacts> capture; // for a capture line
};

// The chip's reply shifted out on MISO while a datagram was shifted in: never a
// datagram. In a frame of more than 20 bits the reply is the first 20 bits
// clocked out.
struct ReplyLine {
    std::uint32_t reply; // bits 19..0
    CaptureFacts capture;
};

struct SenseResistanceReading {
    double ohms;
};

struct MalformedLine {
    std::string message;
    // The rest of the input cannot be read either (a header without the
    // column asked for): reading stops here.
    bool endsInput = false;
};

// Lines the reader skips on purpose: the first of an input carries the note
// that says which and why, the others are no datagram.
struct SkippedLines {
    std::string_view note;
};

using LineReading = std::variant<NoDatagram, LineDatagram, SenseResistanceReading, MalformedLine,
                                 ReplyLine, SkippedLines>;

// The note a datagram's reading carries, "" for none; the same text for every
// client: "\"0b1000\" is read as hexadecimal 0B1000; ...".
std::string noteOf(const LineDatagram& line);

// The forms an input's lines may take:
//   datagram     a datagram text alone: "080180", "0x94557", "0b1000..."
//   display      the register display's line, "080183 10000000000110000011"
//   register     a register file's line, "CHOPCONF 080180", "RSENSE 0.33",
//                optionally followed by the word's binary text as encode
//                prints all five words ("CHOPCONF  080183 1000...")
//   capture      sigrok-cli's SPI decoder, "spi-1: 08 01 80", with -l 4
//                "10-62 spi-1: miso-transfer: \"00 31 10\"" (capture_line.h);
//                a line whose direction or unit cannot be told (a bit, a byte
//                that may be a word of 8 bits, a line of sigrok-cli's every
//                level) is malformed, with the options that avoid it
// White space around words and a "#" comment starting a word are no part of
// any form.
enum class InputForm {
    DatagramLines, // every form above, mixed as they come: the tool's input
    RegisterFile,  // register lines only: the window's Open
};

// A column of comma-separated values, fields optionally in double quotes (""
// for a quote inside); the field holds a datagram text. With a name, the
// first line that is not blank is the header that names the column; with a
// number, a first line whose field is no datagram is the header.
struct CsvColumn {
    std::string name;       // the column's header text (any case), or empty
    std::size_t number = 0; // 1 for the first column, when no name is given
};

// Reads lines one by one; lines come in input order, each once. A reading's
// views point into the line, or into the reader for a CSV field in quotes,
// and are valid until the next line is read.
class DatagramReader {
  public:
    explicit DatagramReader(InputForm form);
    explicit DatagramReader(CsvColumn column);

    // One line without its end.
    LineReading read(std::string_view line);

    // The spi decoder's word size, one of FrameBits, for a capture of words:
    // the decoder does not pad a word, so a reply "31100" may be 20 bits or
    // 24, and a word "04" a byte or a datagram. Throws std::out_of_range for
    // another size.
    void setCaptureWordBits(std::optional<int> bits);

    // For a reader of writes alone: a capture's lines whose class names MISO
    // are no datagram, whatever their width.
    void skipReplies() { skipReplies_ = true; }

    // A CSV column of one byte per row, as a logic analyser exports an SPI
    // capture in bytes, holds no datagram: a value of two digits or fewer
    // is a datagram only once a longer one shows the column is of words
    // (or the word size is given). Until then, whether the last reading
    // is held back; readLines holds it and those after it, and hands them
    // out once a longer value comes or refuses their datagrams at the end.
    bool holdsBack() const { return holdBack_; }
    bool columnOfWords() const { return csvWords_ || captureWordBits_.has_value(); }

  private:
    // What the lines of one decoder instance have shown before.
    struct CaptureInstance {
        std::string name;
        bool wordsAboveAByte = false;   // a word of more than two digits: not word size 8
        bool wordsAbove20Bits = false;  // a word beyond 20 bits: word size 24 (or more)
        bool wordsBeyondFrames = false; // a word beyond 24 bits: no frame of the chip
        bool everyLevel = false;        // a bit or byte without class: sigrok-cli without -A
        bool everyClass = false;        // a bit with class: -A spi, whose transfers are read
    };
    LineReading skipped();
    LineReading readCapture(std::string_view text, const CaptureLine& line);
    CaptureInstance& instanceNamed(std::string_view name);

    LineReading readCsv(std::string_view line);
    LineReading readCsvHeader(std::string_view line);
    std::string csvColumnName() const;

    InputForm form_;
    std::optional<CsvColumn> csv_;
    std::size_t csvIndex_ = 0;
    bool seenFirstLine_ = false;
    std::string field_; // the last quoted field read
    std::vector<CaptureInstance> captureInstances_;
    std::optional<int> captureWordBits_;
    bool notedSkipped_ = false;
    bool skipReplies_ = false;
    bool holdBack_ = false;
    bool csvWords_ = false; // a value of more than two digits
};

// A datagram given as an argument: a datagram text with white space around.
LineReading readDatagramArgument(std::string_view text);

// A text held whole as a stream buffer, without a copy.
class TextBuffer : public std::streambuf {
  public:
    explicit TextBuffer(std::string_view text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

// Every line of `lines`, named after `sourceName`, read by `reader`; `take`
// gets each line that holds something (a datagram, a resistance, why it is
// malformed), as take(const InputPlace&, const LineReading&). A line the
// LineReader cut is malformed. Reading stops at the input's end or after a
// line whose reading ends the input. The one line loop of every client,
// inline: a capture of millions of lines passes through it.
// Why the datagrams of a CSV column of bytes are refused.
inline constexpr std::string_view CsvOfBytesRefusal =
    "every value of the column has two digits or fewer, as an export of one byte per row "
    "writes them, and a byte is no datagram: export the transfers (or words of 20 or 24 bits), "
    "or give --wordsize 20 or 24 if these are words";

namespace detail {

// A reading held back with a copy of its line, which its views then point into.
struct HeldReading {
    InputPlace place;
    std::string text;
    LineReading reading;
};

template <typename Take> void takeHeld(std::vector<HeldReading>& held, bool refuse, Take& take) {
    for (HeldReading& h : held) {
        if (auto* datagram = std::get_if<LineDatagram>(&h.reading)) {
            if (refuse) {
                take(h.place, LineReading(MalformedLine{std::string(CsvOfBytesRefusal)}));
                continue;
            }
            datagram->text = h.text;
        }
        take(h.place, h.reading);
    }
    held.clear();
}

} // namespace detail

template <typename Take>
void readLines(LineReader& lines, std::string_view sourceName, DatagramReader& reader,
               Take&& take) {
    std::vector<detail::HeldReading> held;
    for (InputLine line; lines.next(line);) {
        const InputPlace place{InputPlace::Kind::Line, line.number, sourceName};
        if (line.cut()) [[unlikely]] {
            take(place, LineReading(MalformedLine{"the line is longer than " +
                                                  std::to_string(line.text.size()) + " bytes"}));
            continue;
        }
        const LineReading reading = reader.read(line.text);
        if (std::holds_alternative<NoDatagram>(reading))
            continue;
        if ((reader.holdsBack() || !held.empty()) && !reader.columnOfWords()) [[unlikely]] {
            // The datagram's text is the field, copied whole: it views no other part.
            held.push_back({place, {}, reading});
            if (const auto* datagram = std::get_if<LineDatagram>(&reading))
                held.back().text.assign(datagram->text);
            continue;
        }
        if (!held.empty()) [[unlikely]]
            detail::takeHeld(held, false, take);
        take(place, reading);
        if (const auto* malformed = std::get_if<MalformedLine>(&reading);
            malformed && malformed->endsInput) [[unlikely]]
            return;
    }
    detail::takeHeld(held, true, take);
}

// The lines of a stream; `beforeWaiting` as for LineReader.
template <typename Take>
void readLines(std::streambuf& source, std::string_view sourceName, DatagramReader& reader,
               Take&& take, std::function<void()> beforeWaiting = {}) {
    LineReader lines(source, std::move(beforeWaiting));
    readLines(lines, sourceName, reader, take);
}

// The lines of a text held whole (a register file read from disk), kept
// whole whatever their length.
template <typename Take>
void readLines(std::string_view text, std::string_view sourceName, DatagramReader& reader,
               Take&& take) {
    TextBuffer buffer(text);
    LineReader lines(buffer, {}, std::max(LineReader::MaxLineLength, text.size()));
    readLines(lines, sourceName, reader, take);
}

} // namespace travix
