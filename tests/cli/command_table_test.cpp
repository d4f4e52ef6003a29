// --help, the man page and the bash completion follow the command table.
#include "tool_run.h"

#include "cli/tool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace travix::cli;

std::string manPage() {
    std::ifstream in(TRAVIX_MAN_PAGE);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// roff writes a hyphen-minus as "\-".
std::string roff(const std::string& text) {
    std::string escaped;
    for (char c : text)
        escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

// The options a part of the man page names anywhere ("\-\-csv"), and
// those it describes as items: the line after ".TP", ".BI \-\-csv " COLUMN"".
struct ManOptions {
    std::set<std::string> named;
    std::set<std::string> described;
};

ManOptions optionsIn(const std::string& part) {
    ManOptions options;
    const std::regex option(R"re(\\-\\-((?:[a-z]|\\-)+))re");
    const auto plain = [](std::string name) {
        for (std::size_t at; (at = name.find("\\-")) != std::string::npos;)
            name.replace(at, 2, "-");
        return "--" + name;
    };
    for (std::sregex_iterator it(part.begin(), part.end(), option), end; it != end; ++it)
        options.named.insert(plain((*it)[1].str()));
    const std::regex item(R"re(\n\.TP\n\.BI? \\-\\-((?:[a-z]|\\-)+))re");
    for (std::sregex_iterator it(part.begin(), part.end(), item), end; it != end; ++it)
        options.described.insert(plain((*it)[1].str()));
    return options;
}

std::set<std::string> tableOptions(const CommandSpec& command) {
    std::set<std::string> options;
    for (const OptionSpec& option : command.options)
        options.insert(std::string(option.name));
    return options;
}

TEST(CommandTable, EachCommandsHelpStartsWithItsSynopsisAndNamesEveryOption) {
    const std::string toolHelp = runTool({"--help"}).out;
    for (const CommandSpec& command : commandTable()) {
        const ToolRun help = runTool({std::string(command.name), "--help"});
        EXPECT_EQ(help.status, 0);
        std::string usage = help.out.substr(0, help.out.find("\n\n"));
        usage = std::regex_replace(usage, std::regex("\n +"), " ");
        EXPECT_EQ(usage, "Usage: " + usageLine(command));
        for (const OptionSpec& option : command.options)
            EXPECT_NE(help.out.find(option.name), std::string::npos)
                << command.name << " --help lacks " << option.name;
        const std::string listed = std::regex_replace(toolHelp, std::regex("\n +"), " ");
        EXPECT_NE(listed.find(usageLine(command).substr(std::string("travix-datagram ").size())),
                  std::string::npos)
            << "the tool's --help lacks " << command.name;
    }
}

TEST(CommandTable, TheManPageHasEachCommandsSynopsisAndDescribesOnlyItsOptions) {
    const std::string page = manPage();
    ASSERT_FALSE(page.empty()) << TRAVIX_MAN_PAGE;
    for (const CommandSpec& command : commandTable()) {
        const std::string heading =
            ".SS " + roff(usageLine(command).substr(std::string("travix-datagram ").size()));
        const std::size_t start = page.find(heading + "\n");
        ASSERT_NE(start, std::string::npos) << "the man page lacks " << heading;
        const std::size_t end =
            std::min(page.find("\n.SS ", start + 1), page.find("\n.SH ", start));
        const ManOptions options = optionsIn(page.substr(start, end - start));
        for (const std::string& option : tableOptions(command))
            EXPECT_TRUE(options.named.contains(option))
                << "the man page's " << command.name << " lacks " << option;
        for (const std::string& option : options.described)
            EXPECT_TRUE(tableOptions(command).contains(option))
                << "the man page's " << command.name << " describes " << option
                << ", which the command table lacks";
    }
}

TEST(CommandTable, TheCompletionOffersEveryCommandAndEachCommandsOptions) {
    const std::string completion = bashCompletion();
    for (const CommandSpec& command : commandTable()) {
        std::string options = "--help";
        for (const OptionSpec& option : command.options) {
            options += " " + std::string(option.name);
            if (!option.shortName.empty())
                options += " " + std::string(option.shortName);
        }
        EXPECT_NE(
            completion.find("    " + std::string(command.name) + ") options=\"" + options + "\""),
            std::string::npos)
            << command.name;
        EXPECT_NE(completion.find(" " + std::string(command.name)), std::string::npos);
    }
}

} // namespace
