#pragma once

#include "cli/fd_streams.h"
#include "model/capture_transfers.h"
#include "model/datagram_reader.h"
#include "model/word_warnings.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tool's side of the model's datagram reader: which reader a command's
// options ask for, the inputs by name, and the messages and notes that name
// the place of what they are about, the same for every command.
namespace travix::cli {

// The operand that names standard input.
inline constexpr std::string_view StandardInputOperand = "-";
// Standard input as messages name it: "standard input line 4: ...".
inline constexpr std::string_view StandardInputName = "standard input";

// The value of a --csv option: a column's header name or its number; a
// UsageError for neither.
CsvColumn csvColumnOption(std::string_view text);

// The reader of a command's input lines: one column of CSV when --csv is
// given, else every form of datagram line.
DatagramReader inputReader(std::optional<std::string_view> csvOption);

// A file's name as messages name it, in quotes.
std::string fileSourceName(std::string_view path);

// The lines of the input an operand or an --input names, a file or "-" for
// standard input, each named after its input ("\"motor.travix\" line 2"),
// through the one reader as readLines reads them. A file that cannot be read
// is a ReadError.
template <typename Take>
void readInput(std::string_view path, std::istream& in, DatagramReader& reader, Take&& take,
               std::function<void()> beforeWaiting = {}) {
    if (path == StandardInputOperand) {
        readLines(*in.rdbuf(), StandardInputName, reader, take, std::move(beforeWaiting));
        return;
    }
    FdReadBuffer file{std::string(path)};
    const std::string name = fileSourceName(path);
    readLines(file, name, reader, take, std::move(beforeWaiting));
}

// The same input with a capture's lines paired into transfers, as
// readTransfers hands them out; each input is paired on its own.
template <typename Take>
void readInputTransfers(std::string_view path, std::istream& in, DatagramReader& reader,
                        Take&& take, std::function<void()> beforeWaiting = {}) {
    if (path == StandardInputOperand) {
        readTransfers(*in.rdbuf(), StandardInputName, reader, take, std::move(beforeWaiting));
        return;
    }
    FdReadBuffer file{std::string(path)};
    const std::string name = fileSourceName(path);
    readTransfers(file, name, reader, take, std::move(beforeWaiting));
}

// "travix-datagram: standard input line 4: message".
void reportAt(std::ostream& err, const InputPlace& place, std::string_view message);
// "travix-datagram: argument 2: note: message".
void noteAt(std::ostream& err, const InputPlace& place, std::string_view message);
// The model's warnings on a word that a command prints or reads, each on
// standard error: a note, or with `strict` an error that says --strict made
// it one. `where` is the place's text ("standard input line 5") or empty;
// `subject` names the word ("FFFFFFFF", "DRVCONF 0E0001").
void reportWordWarnings(std::ostream& err, std::string_view where, std::string_view subject,
                        const std::vector<WordWarning>& warnings, bool strict);

// The note a datagram's reading carries, if any.
void noteReading(std::ostream& err, const InputPlace& place, const LineDatagram& datagram);

} // namespace travix::cli
