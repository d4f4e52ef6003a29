#include "cli/input.h"

#include "cli/tool.h"
#include "model/text_rules.h"

namespace travix::cli {

CsvColumn csvColumnOption(std::string_view text) {
    const std::optional<int> number = parseInteger(text);
    if (number && *number >= 1)
        return {{}, static_cast<std::size_t>(*number)};
    if (number || trimmed(text).empty())
        throw UsageError("--csv takes a column's header name or its number, 1 for the first, not " +
                         quoted(text));
    return {std::string(trimmed(text)), 0};
}

DatagramReader inputReader(std::optional<std::string_view> csvOption) {
    if (csvOption)
        return DatagramReader(csvColumnOption(*csvOption));
    return DatagramReader(InputForm::DatagramLines);
}

std::string fileSourceName(std::string_view path) {
    return quotedPath(path);
}

} // namespace travix::cli
