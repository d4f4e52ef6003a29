#pragma once

#include "cli/streams.h"
#include "model/capture_transfers.h"
#include "model/datagram_reader.h"

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The tool's side of the model's datagram reader: which reader a command's
// options ask for, and the inputs by name, each read through it the same way
// for every command.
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
// through the one reader, with a capture's lines paired into transfers as
// readTransfers hands them out; each input is paired on its own. A file that
// cannot be read is a ReadError.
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

} // namespace travix::cli
