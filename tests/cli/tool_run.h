/*
 * Runs travix::cli::runTool in process on the given arguments, with `input` as its standard input,
 * and returns what it wrote to standard output and standard error together with its status.
 */
#pragma once

#include "cli/tool.h"

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// What one in-process run of travix-datagram printed and returned.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline ToolRun runTool(std::vector<std::string> args, const std::string& input = {}) {
    // The views point into `args`, which this function holds by value, so they stay valid for the
    // whole call.
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = travix::cli::runTool(views, in, out, err);
    return {status, out.str(), err.str()};
}
