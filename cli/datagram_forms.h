#pragma once

#include "cli/datagram_text.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

// The forms in which the tool's input lines hold datagrams, one reader per
// form. Each turns one line into a datagram, nothing (a blank line, a
// comment, a header), a register file's sense resistance or the reason why
// the line holds none; the caller numbers the lines and reports.
namespace travix::cli {

struct NoDatagram {};

struct LineDatagram {
    DatagramText datagram;
    std::string_view text; // the datagram as written, for notes
};

struct MalformedLine {
    std::string message;
    // The rest of the input cannot be read either (a header without the
    // column asked for): reading stops here.
    bool endsInput = false;
};

// A register file's RSENSE line, in ohms.
struct SenseResistance {
    double ohms;
};

using LineReading = std::variant<NoDatagram, LineDatagram, MalformedLine, SenseResistance>;

class DatagramForm {
  public:
    virtual ~DatagramForm() = default;
    // Lines come in input order, each once; the text is valid for this call
    // only, and the reading's views point into it.
    virtual LineReading read(std::string_view line) = 0;
};

// One datagram per line with white space around it; "#" at the start of a
// token starts a comment that runs to the end of the line ("8 # fullstep"),
// while a "#" within a token is part of it ("08B6#6B" is no datagram). A line
// may also be a line of a register file ("CHOPCONF 080180", "RSENSE 0.33"),
// read by the model's register-file rules, or a line that sigrok-cli's SPI
// decoder prints ("spi-1: 08 01 80"); the forms may mix.
std::unique_ptr<DatagramForm> plainDatagramForm();

// Comma-separated values, one record per line, with fields optionally in
// double quotes ("" for a quote inside). The datagram is the field of one
// column, white space around it ignored.
struct CsvColumn {
    std::string name;       // the column's header text (any case), or empty
    std::size_t number = 0; // 1 for the first column, when no name is given
};

// With a name, the first line that is not blank is the header that names the
// column. With a number, a first line whose field in that column is no
// datagram is taken as the header and skipped.
std::unique_ptr<DatagramForm> csvDatagramForm(CsvColumn column);

// The value of a --csv option: a column's header name or its number; a
// UsageError for neither.
CsvColumn csvColumnOption(std::string_view text);

} // namespace travix::cli
