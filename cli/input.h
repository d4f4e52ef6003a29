#pragma once

#include "cli/streams.h"
#include "cli/tool.h"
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
// given, else every form of datagram line; with the spi decoder's word size
// when --wordsize gives it.
DatagramReader inputReader(std::optional<std::string_view> csvOption,
                           std::optional<int> wordBits = std::nullopt);

// The reader of a command that uses the writes alone: a capture's replies
// skipped, whatever their width.
DatagramReader writesReader(std::optional<std::string_view> csvOption, std::optional<int> wordBits);

// The value of --wordsize, the spi decoder's word size: one of the chip's
// frames; nullopt without it, a UsageError for another value.
std::optional<int> wordSizeOption(const CommandLine& commandLine);

// A file's name as messages name it, in quotes.
std::string fileSourceName(std::string_view path);

// The lines of the input an operand or an --input names, a file or "-" for
// standard input, each named after its input ("\"motor.travix\" line 2"),
// through the one reader, as readLines hands them out. A file that cannot be
// read is a ReadError.
template <typename Take>
void readInputLines(std::string_view path, std::istream& in, DatagramReader& reader, Take&& take,
                    std::function<void()> beforeWaiting = {}) {
    if (path == StandardInputOperand) {
        readLines(*in.rdbuf(), StandardInputName, reader, take, std::move(beforeWaiting));
        return;
    }
    FdReadBuffer file{std::string(path)};
    const std::string name = fileSourceName(path);
    readLines(file, name, reader, take, std::move(beforeWaiting));
}

// The same, with a capture's lines paired into transfers as readTransfers
// hands them out; each input is paired on its own.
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
