/*
 * Turns the --csv and --wordsize options into a configured DatagramReader and names files for
 * messages. A command that builds its reader here checks these options the same way as the others.
 */
#include "cli/input.h"

#include "cli/tool.h"
#include "model/capture_line.h"
#include "model/text_rules.h"

namespace travix::cli {

CsvColumn csvColumnOption(std::string_view text) {
    const std::optional<int> number = parseInteger(text);
    if (number && *number >= 1)
        return {{}, static_cast<std::size_t>(*number)};
    // A number of 0 or less, or blank text, is refused. "3" is column 3 with no name; "Value" is
    // the column named Value, with number 0.
    if (number || trimmed(text).empty())
        throw UsageError("--csv takes a column's header name or its number, 1 for the first, not " +
                         quoted(text));
    return {std::string(trimmed(text)), 0};
}

DatagramReader inputReader(std::optional<std::string_view> csvOption, std::optional<int> wordBits) {
    DatagramReader reader = csvOption ? DatagramReader(csvColumnOption(*csvOption))
                                      : DatagramReader(InputForm::DatagramLines);
    // Set even without --wordsize, in which case the reader gets nullopt.
    reader.setCaptureWordBits(wordBits);
    return reader;
}

DatagramReader writesReader(std::optional<std::string_view> csvOption,
                            std::optional<int> wordBits) {
    DatagramReader reader = inputReader(csvOption, wordBits);
    reader.skipReplies();
    return reader;
}

std::optional<int> wordSizeOption(const CommandLine& commandLine) {
    const std::optional<std::string_view> text = commandLine.value("--wordsize");
    if (!text)
        return std::nullopt;
    const std::optional<int> bits = parseInteger(*text);
    if (!bits || !isFrameBits(*bits))
        throw UsageError("--wordsize takes " + frameBitsText() + ", not " + quoted(*text));
    return bits;
}

std::string fileSourceName(std::string_view path) {
    return quotedPath(path);
}

} // namespace travix::cli
