#pragma once

#include "cli/tool.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The tool's help, as --help prints it (help_format.cpp) and the man page
// shows it (man_page_main.cpp): the command table's synopses and options, and
// the prose no table can make, written once (help_texts.cpp).
//
// The prose is plain text in a small markup that both render:
// - blocks are separated by blank lines;
// - a block whose lines all start with two spaces is shown as typed (an
//   example, the lines a command prints);
// - a block whose first line starts with "- " is a list, each "- " line an
//   item, the item's further lines indented by two spaces;
// - a block whose first line is not indented and whose second is indented by
//   four spaces defines terms: each line not indented is a term, the indented
//   lines after it its text;
// - any other block is a paragraph.
// Paragraphs and texts are filled anew at the width they are shown in.
// "@Name@" stands for a fact of the model, filled in by withModelFacts.
namespace travix::cli {

struct TextBlock {
    enum class Kind { Paragraph, Verbatim, List, Definitions };
    Kind kind;
    // A paragraph's one text; a verbatim block's lines as typed; a list's
    // items; the terms and their texts, in turn.
    std::vector<std::string> parts;
};

// std::logic_error for a block the markup does not have (a term without
// text).
std::vector<TextBlock> textBlocks(std::string_view text);

// The text with every "@Name@" of the model's facts replaced.
std::string withModelFacts(std::string text);

// The prose of the tool as a whole and of its exit statuses.
extern const std::string_view ToolDescription; // what it is, before its commands
extern const std::string_view ToolHelpNote;    // after the commands, in --help only
extern const std::string_view ClosedOutputNote;
extern const std::string_view SettingsListHeading; // before the settings encode --help lists
// "@DangerousWords@": the words --strict refuses, as several texts name them.
extern const std::string_view DangerousWords;

// The prose of each command, its table entry's.
extern const CommandProse DecodeProse;
extern const CommandProse EncodeProse;
extern const CommandProse HeaderProse;
extern const CommandProse CurrentProse;

struct ExitStatusMeaning {
    ExitStatus status;
    std::string_view meaning; // "success"
};
std::span<const ExitStatusMeaning> exitStatusMeanings();

// The tool's own forms beside its commands: "help [COMMAND]", "--help | --version".
std::span<const std::string_view> toolForms();

// What follows the command's name in each of its synopses, with the model's
// facts: "[--json] [--changes] ... [HEX | - ...]". std::logic_error when a
// form names an option the command lacks or leaves one out.
std::vector<std::string> synopsisForms(const CommandSpec& command);

// The option as its description's heading shows it: "-j, --json",
// "--csv COLUMN", "--input FILE ...", with the model's facts.
std::string optionHeading(const OptionSpec& option);

} // namespace travix::cli
