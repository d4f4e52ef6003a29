// The console's code page while the tool runs: UTF-8 where the tool writes to
// a console, the console's own given back at the end, and no console touched
// where the tool writes to none. On a console of the test's own, since a
// test under wine has none.
#include "cli/console_code_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

class FakeConsole : public travix::cli::Console {
  public:
    FakeConsole(bool output, bool errors, unsigned codePage)
        : output_(output), errors_(errors), codePage_(codePage) {}

    bool writesTo(int fd) const override { return (fd == 1 && output_) || (fd == 2 && errors_); }
    unsigned outputCodePage() const override { return codePage_; }
    void setOutputCodePage(unsigned codePage) override {
        codePage_ = codePage;
        set.push_back(codePage);
    }

    std::vector<unsigned> set; // every code page set, in turn

  private:
    bool output_;
    bool errors_;
    unsigned codePage_;
};

struct ConsoleCase {
    const char* name;
    bool outputIsConsole;
    bool errorsIsConsole;
    unsigned codePage; // the console's before the tool runs
    unsigned whileRunning;
    std::vector<unsigned> set; // at the end
};

void PrintTo(const ConsoleCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsoleCodePage : public testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleCodePage, IsUtf8WhileTheToolWritesToItAndTheOwnAfter) {
    const ConsoleCase& c = GetParam();
    FakeConsole console(c.outputIsConsole, c.errorsIsConsole, c.codePage);
    {
        const travix::cli::Utf8ConsoleOutput utf8(console);
        EXPECT_EQ(console.outputCodePage(), c.whileRunning);
    }
    EXPECT_EQ(console.outputCodePage(), c.codePage);
    EXPECT_EQ(console.set, c.set);
}

constexpr unsigned Oem = 437;
constexpr unsigned Utf8 = travix::cli::Utf8CodePage;

INSTANTIATE_TEST_SUITE_P(
    Streams, ConsoleCodePage,
    testing::Values(
        ConsoleCase{"Output_on_a_console", true, true, Oem, Utf8, {Utf8, Oem}},
        ConsoleCase{"Output_piped_messages_on_a_console", false, true, Oem, Utf8, {Utf8, Oem}},
        ConsoleCase{"Output_on_a_console_messages_in_a_file", true, false, 850, Utf8, {Utf8, 850}},
        ConsoleCase{"Console_already_in_UTF_8_is_left_alone", true, true, Utf8, Utf8, {}},
        ConsoleCase{"No_console_is_touched", false, false, Oem, Oem, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
