#pragma once

#include "cli/tool.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Where a command's result goes: standard output, or the file its --output
// names, written whole or not at all, so that a failed run in a firmware
// build leaves the header it had and never half of one (result_output.cpp).
namespace travix::cli {

// Writes `bytes` into a new file in the folder of `path`, flushes it to the
// disk, closes it and renames it over `path`: a reader of `path` sees the
// old file or the new one, never a part. Any failure is a WriteError that
// names `path` and the reason, with `path` as it was and no new file left.
void writeWholeFile(const std::string& path, std::string_view bytes);

// A command's --output: none or "-" is standard output, an empty name a
// UsageError, thrown before the command reads any input.
class ResultOutput {
  public:
    explicit ResultOutput(const CommandLine& commandLine);

    // The whole result, on `out` or into the file.
    void write(std::ostream& out, std::string_view result) const;

  private:
    std::optional<std::string> path_;
};

} // namespace travix::cli
