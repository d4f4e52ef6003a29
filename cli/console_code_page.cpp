#include "cli/console_code_page.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#endif

namespace travix::cli {

Utf8ConsoleOutput::Utf8ConsoleOutput(Console& console) : console_(console) {
    if (!console_.writesTo(1) && !console_.writesTo(2))
        return;
    const unsigned codePage = console_.outputCodePage();
    if (codePage == Utf8CodePage)
        return;
    console_.setOutputCodePage(Utf8CodePage);
    given_ = codePage;
}

Utf8ConsoleOutput::~Utf8ConsoleOutput() {
    if (given_)
        console_.setOutputCodePage(*given_);
}

#ifdef _WIN32
namespace {

class SystemConsole : public Console {
  public:
    // A console handle takes a console mode; a file, a pipe or NUL does not
    // (where _isatty would take NUL for a terminal).
    bool writesTo(int fd) const override {
        DWORD mode;
        return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
    }
    unsigned outputCodePage() const override { return GetConsoleOutputCP(); }
    void setOutputCodePage(unsigned codePage) override { SetConsoleOutputCP(codePage); }
};

} // namespace

Console& systemConsole() {
    static SystemConsole console;
    return console;
}
#endif

} // namespace travix::cli
