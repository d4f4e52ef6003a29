#include "cli/console_code_page.h"
#include "cli/streams.h"
#include "cli/tool.h"

#include <csignal>
#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A reader that has gone away is seen as a failed write, which ends the
    // command at once and quietly, rather than a death by signal that a
    // script running with pipefail would take for a failure.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    travix::cli::passStandardStreamsAsBytes();
#ifdef _WIN32
    const travix::cli::Utf8ConsoleOutput console(travix::cli::systemConsole());
#endif
    travix::cli::FdReadBuffer input(0, "standard input");
    travix::cli::FdWriteBuffer output(1, "standard output", 65536);
    // Where no one sees the messages beside the output, they are held in
    // whole lines until a block is full, the input makes the tool wait or
    // the command ends: a stream that notes every other datagram would
    // otherwise pay a write for each note. A block of PIPE_BUF bytes goes
    // into a pipe in one piece.
    const bool ordered = travix::cli::messagesKeepOrder(1, 2);
    output.setOrderedWithMessages(ordered);
    travix::cli::FdWriteBuffer errors(2, "standard error", ordered ? 0 : 4096);
    std::istream in(&input);
    std::ostream out(&output);
    std::ostream err(&errors);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return travix::cli::runTool(args, in, out, err);
}
