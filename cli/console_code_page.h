#pragma once

#include <optional>

// Everything the tool writes is UTF-8, which a Windows console shows right
// only in its UTF-8 code page. While the tool runs, a console on standard
// output or standard error is put in that code page, and given back the one
// it had at the end: the console is the user's and outlives the tool.
namespace travix::cli {

inline constexpr unsigned Utf8CodePage = 65001;

// What the tool sees of a console, a test's own or the system's.
class Console {
  public:
    virtual ~Console() = default;
    // Whether the descriptor writes to the console.
    virtual bool writesTo(int fd) const = 0;
    virtual unsigned outputCodePage() const = 0;
    virtual void setOutputCodePage(unsigned codePage) = 0;
};

// The UTF-8 code page for as long as it lives, where descriptor 1 or 2 is
// the console and its code page is another.
class Utf8ConsoleOutput {
  public:
    explicit Utf8ConsoleOutput(Console& console);
    ~Utf8ConsoleOutput();
    Utf8ConsoleOutput(const Utf8ConsoleOutput&) = delete;
    Utf8ConsoleOutput& operator=(const Utf8ConsoleOutput&) = delete;

  private:
    Console& console_;
    std::optional<unsigned> given_; // the code page to give back
};

#ifdef _WIN32
// The console of the process, if it has one.
Console& systemConsole();
#endif

} // namespace travix::cli
