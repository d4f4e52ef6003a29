// --help and the man page follow the command table and say what the help's
// prose says; the examples in the prose are what the tool prints.
#include "tool_run.h"

#include "cli/generated_file.h"
#include "cli/help.h"
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace travix::cli;

std::string manPage() {
    // TRAVIX_MAN_PAGE is the page's path given at build. An unreadable file yields empty text,
    // which the second test stops on.
    std::ifstream in(TRAVIX_MAN_PAGE);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs of white space as one space, none at the ends.
std::string squeezed(const std::string& text) {
    // Every run of white space, newlines included, becomes one space, then a space left at either
    // end is removed: "  a\n b " gives "a b".
    std::string out = std::regex_replace(text, std::regex("\\s+"), " ");
    out = std::regex_replace(out, std::regex("^ | $"), "");
    return out;
}

// The text a part of roff source shows, without its fonts, escapes and
// requests, white space squeezed.
std::string shown(const std::string& roff) {
    std::string text;
    std::istringstream lines(roff);
    for (std::string line; std::getline(lines, line);) {
        // A bullet's request becomes "- ", the mark prose() gives a list item, and every other
        // request line is dropped. Text lines keep a newline so their words stay apart.
        if (line.starts_with(".IP \\(bu"))
            text += "- ";
        else if (!line.starts_with("."))
            text += line + "\n";
    }
    // Font changes and zero-width escapes vanish, an unbreakable space and \- become plain
    // characters, \[u00B5] becomes the micro sign and \e a backslash.
    const std::pair<std::regex, std::string> escapes[] = {
        {std::regex(R"(\\f[BIRP])"), ""},    {std::regex(R"(\\[%&])"), ""},
        {std::regex(R"(\\ )"), " "},         {std::regex(R"(\\-)"), "-"},
        {std::regex(R"(\\\[u00B5\])"), "µ"}, {std::regex(R"(\\e)"), "\\"},
    };
    for (const auto& [escape, plain] : escapes)
        text = std::regex_replace(text, escape, plain);
    return squeezed(text);
}

// The man page's part from `heading` to the next heading of the same level
// or above.
std::string partOf(const std::string& page, const std::string& heading) {
    // The heading must follow a newline, so a heading on the page's very first line is not found
    // and yields an empty part.
    const std::size_t start = page.find("\n" + heading + "\n");
    if (start == std::string::npos)
        return {};
    // A .SH ends any part, and an .SS part also ends at the next .SS. With no later heading end
    // stays npos, and substr takes the rest of the page.
    std::size_t end = page.find("\n.SH ", start + 1);
    if (heading.starts_with(".SS "))
        end = std::min(end, page.find("\n.SS ", start + 1));
    return page.substr(start + heading.size() + 2, end - start - heading.size() - 2);
}

// Each ".TP" item of a part: its tag as shown, and its text as shown.
std::vector<std::pair<std::string, std::string>> itemsOf(const std::string& part) {
    std::vector<std::pair<std::string, std::string>> items;
    for (std::size_t at = part.find(".TP\n"); at != std::string::npos;) {
        // The tag is the single line after .TP; the item's text runs to the next .TP or .PP, or to
        // the part's end.
        const std::size_t tagEnd = part.find('\n', at + 4);
        const std::size_t next = part.find("\n.TP\n", tagEnd);
        const std::size_t end = std::min(next, part.find("\n.PP\n", tagEnd));
        items.emplace_back(shown(part.substr(at + 4, tagEnd - at - 4)),
                           shown(part.substr(tagEnd, end - tagEnd)));
        // next + 1 lands on the .TP itself, past its leading newline, so the next pass reads the
        // tag after it.
        at = next == std::string::npos ? next : next + 1;
    }
    return items;
}

// The prose's text as the help and the man page show it, squeezed.
std::string prose(std::string_view text) {
    std::string plain;
    // withModelFacts fills the prose's placeholders as the help does. List items get the "- " that
    // shown() gives a bullet, so help text, page text and prose compare equal.
    for (const TextBlock& block : textBlocks(withModelFacts(std::string(text))))
        for (const std::string& part : block.parts)
            plain += (block.kind == TextBlock::Kind::List ? "- " : "") + part + " ";
    return squeezed(plain);
}

TEST(CommandTable, EachCommandsHelpStartsWithItsSynopsesAndDescribesEveryOption) {
    const std::string toolHelp = squeezed(runTool({"--help"}).out);
    for (const CommandSpec& command : commandTable()) {
        const ToolRun help = runTool({std::string(command.name), "--help"});
        EXPECT_EQ(help.status, 0);
        std::string usage;
        for (const std::string& form : synopsisForms(command)) {
            const std::string line = "travix-datagram " + std::string(command.name) + " " + form;
            // The usage block is the synopsis lines, the first after "Usage: ", read up to the
            // help's first blank line.
            usage += (usage.empty() ? "Usage: " : " ") + line;
            // Dropping "travix-datagram " leaves the command and form, which the tool's own --help
            // must carry.
            EXPECT_NE(toolHelp.find(squeezed(line.substr(line.find(' ') + 1))), std::string::npos)
                << "the tool's --help lacks " << line;
        }
        EXPECT_EQ(squeezed(help.out.substr(0, help.out.find("\n\n"))), usage);
        const std::string text = squeezed(help.out);
        // Each option must appear as its heading followed by its description, one space apart once
        // squeezed.
        for (const OptionSpec& option : command.options)
            EXPECT_NE(text.find(squeezed(optionHeading(option) + " " + prose(option.description))),
                      std::string::npos)
                << command.name << " --help lacks " << option.name << " with its description";
        EXPECT_NE(text.find(prose(command.prose->description)), std::string::npos);
        EXPECT_NE(text.find(prose(command.prose->details)), std::string::npos);
    }
}

TEST(CommandTable, TheManPageDescribesEachCommandsOptionsAsTheTableDoes) {
    const std::string page = manPage();
    ASSERT_FALSE(page.empty()) << TRAVIX_MAN_PAGE;
    for (const CommandSpec& command : commandTable()) {
        const std::string part = partOf(page, ".SS " + std::string(command.name));
        ASSERT_FALSE(part.empty()) << "the man page has no section " << command.name;
        std::map<std::string, std::string> described;
        // Only items whose tag starts with "-" are options; other .TP items of the section are not
        // compared.
        for (const auto& [tag, text] : itemsOf(part))
            if (tag.starts_with("-"))
                described[tag] = text;
        std::set<std::string> headings;
        for (const OptionSpec& option : command.options) {
            const std::string heading = optionHeading(option);
            headings.insert(heading);
            ASSERT_TRUE(described.contains(heading))
                << "the man page's " << command.name << " lacks " << heading;
            EXPECT_EQ(described[heading], prose(option.description)) << heading;
        }
        // The reverse check: the page describes no option that the table lacks.
        for (const auto& [heading, text] : described)
            EXPECT_TRUE(headings.contains(heading))
                << "the man page's " << command.name << " describes " << heading
                << ", which the command table lacks";
        const std::string text = shown(part);
        EXPECT_NE(text.find(prose(command.prose->description)), std::string::npos) << command.name;
        EXPECT_NE(text.find(prose(command.prose->details)), std::string::npos) << command.name;
    }
}

TEST(CommandTable, TheManPagesSynopsisVersionAndExitStatusesAreTheTools) {
    const std::string page = manPage();
    // The synopsis lists each command's forms in table order, then the tool's own forms, as one
    // squeezed line.
    const std::string synopsis = shown(partOf(page, ".SH SYNOPSIS"));
    std::string forms;
    for (const CommandSpec& command : commandTable())
        for (const std::string& form : synopsisForms(command))
            forms += "travix-datagram " + std::string(command.name) + " " + form + " ";
    for (std::string_view form : toolForms())
        forms += "travix-datagram " + std::string(form) + " ";
    EXPECT_EQ(synopsis, squeezed(forms));

    const std::string version = TRAVIX_PROJECT_VERSION;
    // The .TH line carries the project's version, which the first line of --version must print as
    // well.
    EXPECT_NE(page.find("\n.TH TRAVIX-DATAGRAM 1 \"\" \"travix-datagram " + version + "\""),
              std::string::npos);
    EXPECT_EQ(runTool({"--version"}).out.substr(0, runTool({"--version"}).out.find('\n')),
              "travix-datagram " + version);

    const auto statuses = itemsOf(partOf(page, ".SH EXIT STATUS"));
    // The EXIT STATUS items must be the exitStatusMeanings in order, each tagged with its number.
    ASSERT_EQ(statuses.size(), exitStatusMeanings().size());
    for (std::size_t i = 0; i < statuses.size(); ++i)
        EXPECT_EQ(statuses[i].first,
                  std::to_string(static_cast<int>(exitStatusMeanings()[i].status)));
    // The second item, status 1, must name every command followed by a colon.
    for (const CommandSpec& command : commandTable())
        EXPECT_NE(statuses[1].second.find(std::string(command.name) + ": "), std::string::npos)
            << "status 1 of " << command.name;
    // A placeholder left standing.
    EXPECT_EQ(page.find('@'), std::string::npos);
}

// "$ travix-datagram ..." in an example, its arguments as the shell splits
// them (words, double quotes), or nothing for a line that needs more of a
// shell (a pipe, a redirection).
std::optional<std::vector<std::string>> exampleArguments(const std::string& line) {
    // Searching from index 1 skips the prompt's leading "$". Any other shell character means the
    // example is not run at all, rather than split wrongly.
    if (line.find_first_of("<>|$`'\\", 1) != std::string::npos)
        return std::nullopt;
    std::vector<std::string> args;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    // Quotes toggle quoting and are dropped, but they mark a word, so "" gives an empty argument.
    // For --rms "0.5" the arguments are --rms and 0.5.
    for (char c : line.substr(std::string("$ travix-datagram ").size())) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord)
                args.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        args.push_back(word);
    return args;
}

TEST(CommandTable, TheExamplesOfTheHelpAreWhatTheToolPrints) {
    std::size_t checked = 0;
    for (const CommandSpec& command : commandTable()) {
        for (std::string_view text : {command.prose->description, command.prose->details}) {
            for (const TextBlock& block : textBlocks(withModelFacts(std::string(text)))) {
                if (block.kind != TextBlock::Kind::Verbatim)
                    continue;
                // Examples: a command, continued after a backslash, and the lines it prints.
                std::vector<std::pair<std::string, std::string>> examples;
                for (const std::string& typed : block.parts) {
                    // Drops the two spaces of indentation a verbatim line keeps, as "  $ an
                    // example" shows in the HelpMarkup test.
                    const std::string line = typed.substr(2);
                    if (line.starts_with("$ "))
                        examples.emplace_back(line, "");
                    else if (!examples.empty() && examples.back().first.ends_with("\\"))
                        examples.back().first =
                            examples.back().first.substr(0, examples.back().first.size() - 1) +
                            squeezed(line);
                    else if (!examples.empty())
                        examples.back().second += line + "\n";
                }
                for (const auto& [line, output] : examples) {
                    const auto args = exampleArguments(line);
                    // Examples that need more of a shell, and commands shown without output, are
                    // not run.
                    if (!args || output.empty())
                        continue;
                    const ToolRun run = runTool(*args);
                    EXPECT_EQ(run.out, output) << line;
                    EXPECT_EQ(run.status, 0) << line;
                    ++checked;
                }
            }
        }
    }
    // Fails if the parsing finds too few examples, since a loop that ran none would otherwise
    // pass.
    EXPECT_GE(checked, 5u);
}

TEST(HelpMarkup, ReadsParagraphsExamplesListsAndTerms) {
    const std::vector<TextBlock> blocks = textBlocks(R"(
A paragraph
over two lines.

  $ an example
    kept as typed

- an item
  over two lines
- another

TERM
    its text
    over two lines
OTHER
    its own)");
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].kind, TextBlock::Kind::Paragraph);
    EXPECT_EQ(blocks[0].parts, std::vector<std::string>{"A paragraph over two lines."});
    EXPECT_EQ(blocks[1].kind, TextBlock::Kind::Verbatim);
    EXPECT_EQ(blocks[1].parts, (std::vector<std::string>{"  $ an example", "    kept as typed"}));
    EXPECT_EQ(blocks[2].kind, TextBlock::Kind::List);
    EXPECT_EQ(blocks[2].parts, (std::vector<std::string>{"an item over two lines", "another"}));
    EXPECT_EQ(blocks[3].kind, TextBlock::Kind::Definitions);
    EXPECT_EQ(blocks[3].parts,
              (std::vector<std::string>{"TERM", "its text over two lines", "OTHER", "its own"}));
    // A term with no indented text after it is refused with logic_error.
    EXPECT_THROW(textBlocks("TERM\n    its text\nLONELY"), std::logic_error);
}

TEST(HelpMarkup, ASynopsisNamesEachOptionOfItsCommandOnce) {
    constexpr OptionSpec Options[] = {
        {"--from", OptionKind::Repeatable, "HEX", {}, "from"},
        {"--json", OptionKind::Flag, {}, "-j", "json"},
    };
    constexpr std::string_view Complete[] = {"--json (--from | -)", "[--from]"};
    constexpr std::string_view Unknown[] = {"--json [--from] [--csv]"};
    constexpr std::string_view Lacking[] = {"[--from]"};
    CommandSpec command{"x", "", Options, "[HEX]", OperandKind::Datagrams, {}, nullptr, nullptr};
    // Without forms the synopsis is one line, with each option optional in table order: a
    // repeatable option as --from HEX ..., a flag by its long name, then the operands.
    EXPECT_EQ(synopsisForms(command), std::vector<std::string>{"[--from HEX ...] [--json] [HEX]"});
    command.forms = Complete;
    // Each given form keeps its own text, with the option's value name and "..." added after it
    // and the operands appended.
    EXPECT_EQ(synopsisForms(command), (std::vector<std::string>{"--json (--from HEX ... | -) [HEX]",
                                                                "[--from HEX ...] [HEX]"}));
    // Forms may name only the command's options and together must name all of them: --csv is
    // unknown, and Lacking leaves out --json.
    command.forms = Unknown;
    EXPECT_THROW(synopsisForms(command), std::logic_error);
    command.forms = Lacking;
    EXPECT_THROW(synopsisForms(command), std::logic_error);
    EXPECT_EQ(optionHeading(Options[0]), "--from HEX ...");
    EXPECT_EQ(optionHeading(Options[1]), "-j, --json");
}

// The man page and the completion are made whole or not at all: a template
// that lacks a part, or a placeholder nothing fills, stops the build.
TEST(GeneratedFile, FillsEveryPlaceholderOrRefusesTheTemplate) {
    // @DatagramBits@ is filled with 20 without being passed, and a placeholder used twice is
    // filled both times.
    EXPECT_EQ(filledTemplate("@Part@ of @DatagramBits@ bits, @Part@", {{"@Part@", "one"}}),
              "one of 20 bits, one");
    // A template that lacks a given part, or keeps a placeholder nothing fills, throws
    // runtime_error.
    EXPECT_THROW(filledTemplate("no part", {{"@Part@", "one"}}), std::runtime_error);
    EXPECT_THROW(filledTemplate("@Part@ and @Other@", {{"@Part@", "one"}}), std::runtime_error);
}

} // namespace
