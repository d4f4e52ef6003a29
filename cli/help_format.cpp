/*
 * Turns the help prose and the command table into terminal text. textBlocks splits prose at blank
 * lines and classifies each block by its indentation; rendered fills those blocks at LineWidth
 * columns; toolHelp and commandHelp assemble synopses, option descriptions, exit statuses and, for
 * commands whose operands are settings, every register's settings. withModelFacts replaces each
 * "@Name@" with a value taken from the model, and synopsisForms throws std::logic_error when a
 * command's written forms name an unknown option or leave one of its options out.
 */
#include "cli/help.h"

#include "cli/form_facts.h"
#include "model/datagram_decoding.h"
#include "model/input_lines.h"
#include "model/motor_current.h"
#include "model/register_words.h"
#include "model/reply_layout.h"
#include "model/sense_resistance.h"
#include "model/text_rules.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace travix::cli {
namespace {

constexpr std::size_t LineWidth = 79;
constexpr std::size_t TermIndent = 2;
constexpr std::size_t TextIndent = 10;
constexpr std::size_t FieldColumn = 8;
constexpr std::size_t ControlColumn = 28;
// The marks that classify a block: two spaces for verbatim lines, "- " for a list item, four
// spaces for a definition's text.
constexpr std::string_view VerbatimMark = "  ";
constexpr std::string_view ItemMark = "- ";
constexpr std::string_view DefinitionMark = "    ";

std::string replacedAll(std::string text, std::string_view placeholder, std::string_view with) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // cannot loop.
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos;
         at += with.size())
        text.replace(at, placeholder.size(), with);
    return text;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    // Running while start <= size keeps a trailing empty line: "a\n" gives "a" and "", and an
    // empty text gives one empty line.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines joined into one text, each line's indentation dropped.
std::string joined(std::span<const std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        const std::string_view words = trimmed(line);
        if (words.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += words;
    }
    return text;
}

TextBlock blockOf(std::span<const std::string_view> lines) {
    const auto indented = [](std::string_view line, std::string_view mark) {
        return line.starts_with(mark);
    };
    // Tested first: a block whose every line is indented is verbatim even when its lines start
    // with "- " or with four spaces.
    if (std::all_of(lines.begin(), lines.end(),
                    [&](std::string_view line) { return indented(line, VerbatimMark); }))
        return {TextBlock::Kind::Verbatim, {lines.begin(), lines.end()}};
    std::vector<std::string> parts;
    if (lines.front().starts_with(ItemMark)) {
        std::size_t start = 0;
        // i runs one past the end so that the last item is flushed; lines "- a", "  b", "- c" give
        // the items "a b" and "c".
        for (std::size_t i = 1; i <= lines.size(); ++i) {
            if (i < lines.size() && !lines[i].starts_with(ItemMark))
                continue;
            std::string item = joined(lines.subspan(start, i - start));
            // The line is joined with its "- " still at the front, so the mark's size is cut off
            // here.
            parts.push_back(item.substr(ItemMark.size()));
            start = i;
        }
        return {TextBlock::Kind::List, parts};
    }
    // Only the second line decides; every later line that lacks the four spaces starts a new term.
    if (lines.size() > 1 && indented(lines[1], DefinitionMark)) {
        for (std::size_t term = 0; term < lines.size();) {
            std::size_t end = term + 1;
            while (end < lines.size() && indented(lines[end], DefinitionMark))
                ++end;
            // A term directly followed by another term, or by the block's end, has no text.
            if (end == term + 1)
                throw std::logic_error("the help's term \"" + std::string(lines[term]) +
                                       "\" has no text");
            parts.emplace_back(trimmed(lines[term]));
            parts.push_back(joined(lines.subspan(term + 1, end - term - 1)));
            term = end;
        }
        return {TextBlock::Kind::Definitions, parts};
    }
    // Whatever does not match the other kinds becomes one paragraph, with its lines joined by
    // single spaces.
    return {TextBlock::Kind::Paragraph, {joined(lines)}};
}

// The columns a text takes on a terminal: one per character of UTF-8.
std::size_t columns(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte
        // character such as µ takes one column.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The words filled into lines of at most LineWidth columns, the first
// starting at `first`, the others at `indent`.
std::string filled(std::string_view text, std::size_t first, std::size_t indent) {
    std::string lines(first, ' ');
    std::size_t column = first;
    bool lineEmpty = true;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        // Runs of spaces give empty words, which are skipped.
        if (word.empty())
            continue;
        // A word wraps only when the line already holds one, so a word wider than the line stands
        // alone and overruns it. At column 75 a 4-column word needs 75 + 1 + 4 = 80 > 79 columns
        // and wraps.
        if (!lineEmpty && column + 1 + columns(word) > LineWidth) {
            lines += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            lines += ' ';
            ++column;
        }
        lines += word;
        column += columns(word);
        lineEmpty = false;
    }
    // Always ends in a newline; an empty text gives just the first indentation and the newline.
    return lines + "\n";
}

// The blocks of a text, each after a blank line but the first.
std::string rendered(std::string_view text, std::size_t indent) {
    std::string out;
    // Facts are filled before the blocks are split, so a fact's text is wrapped like the
    // surrounding words.
    for (const TextBlock& block : textBlocks(withModelFacts(std::string(text)))) {
        // Each block after the first is preceded by an empty line.
        if (!out.empty())
            out += '\n';
        switch (block.kind) {
        case TextBlock::Kind::Paragraph:
            out += filled(block.parts.front(), indent, indent);
            break;
        case TextBlock::Kind::Verbatim:
            for (const std::string& line : block.parts)
                out += std::string(indent, ' ') + line + "\n";
            break;
        case TextBlock::Kind::List:
            for (const std::string& item : block.parts)
                out += filled(std::string(ItemMark) + item, indent, indent + ItemMark.size());
            break;
        case TextBlock::Kind::Definitions:
            // parts alternate term and text: the term goes on its own line at indent + 2, and its
            // text is filled at indent + 10 on the lines below.
            for (std::size_t i = 0; i + 1 < block.parts.size(); i += 2)
                out += std::string(indent + TermIndent, ' ') + block.parts[i] + "\n" +
                       filled(block.parts[i + 1], indent + TextIndent, indent + TextIndent);
            break;
        }
    }
    return out;
}

// The values a setting takes, as words for wrapping: 0|1, a range, or the
// entries' captions with their indexes.
std::vector<std::string> valueWords(const Setting& setting) {
    switch (setting.kind) {
    case SettingKind::Check:
        return {"0|1"};
    case SettingKind::Spin:
        return {std::to_string(setting.minimum) + ".." + std::to_string(setting.maximum)};
    case SettingKind::List:
        break;
    }
    std::vector<std::string> words;
    const auto captions = entryCaptions(setting);
    for (std::size_t i = 0; i < captions.size(); ++i)
        words.push_back("#" + std::to_string(i) + "=\"" + std::string(captions[i]) + "\"");
    return words;
}

// "    FIELD   CONTROL   VALUES", the values wrapped under each other.
std::string settingLines(const Setting& setting) {
    // Each column set apart by a space, however wide its text.
    std::string text = "    ";
    // One less than each column's width leaves room for the space appended after it.
    appendPadded(text, setting.field, FieldColumn - 1);
    text += ' ';
    appendPadded(text, setting.control, ControlColumn - 1);
    text += ' ';
    // Values that wrap continue under the first value, not under the field.
    const std::size_t valueIndent = text.size();
    std::size_t column = valueIndent;
    bool firstWord = true;
    for (const std::string& word : valueWords(setting)) {
        // The same wrapping rule as in filled: a value too wide still stands alone on its line.
        if (!firstWord && column + 1 + columns(word) > LineWidth) {
            text += "\n" + std::string(valueIndent, ' ');
            column = valueIndent;
        } else if (!firstWord) {
            text += ' ';
            ++column;
        }
        text += word;
        column += columns(word);
        firstWord = false;
    }
    return text + "\n";
}

std::string settingsOfEveryRegister() {
    std::string text;
    // Each register's name at an indentation of two, followed by its settings in layout order.
    for (RegisterId id : AllRegisters) {
        text += "  " + std::string(registerInfo(id).name) + "\n";
        for (const FieldLayout& layout : registerLayout(id))
            text += settingLines(layout.setting);
    }
    return text;
}

// The synopsis's words after `lead`, a group in brackets or parentheses
// kept whole, wrapped under each other at the line width.
std::string wrapped(const std::string& lead, std::string_view synopsis) {
    std::vector<std::string> groups;
    int depth = 0;
    std::string group;
    // depth counts the open brackets, so a space splits only at the outer level: "[--json] [HEX |
    // - ...]" gives "[--json]" and "[HEX | - ...]".
    for (char c : synopsis) {
        if (c == ' ' && depth == 0) {
            groups.push_back(group);
            group.clear();
            continue;
        }
        // The bools convert to 0 or 1: +1 for an opener, -1 for a closer.
        depth += (c == '[' || c == '(') - (c == ']' || c == ')');
        group += c;
    }
    groups.push_back(group);
    // A group too wide for a line of its own is wrapped by its words.
    std::vector<std::string> words;
    for (const std::string& whole : groups) {
        // A group that fits on a line after the lead is kept whole.
        if (lead.size() + whole.size() <= LineWidth) {
            words.push_back(whole);
            continue;
        }
        // Before each of its alternatives.
        std::size_t start = 0;
        // start = bar + 1 leaves the bar at the front of the next piece: "(A | B)" splits into
        // "(A" and "| B)".
        for (std::size_t bar; (bar = whole.find(" | ", start)) != std::string::npos;
             start = bar + 1)
            words.push_back(whole.substr(start, bar - start));
        words.push_back(whole.substr(start));
    }
    std::string text = lead;
    std::size_t column = lead.size();
    bool first = true;
    for (const std::string& word : words) {
        // Widths here are counted in bytes, not by columns().
        if (!first && column + 1 + word.size() > LineWidth) {
            // Continuation lines are indented as wide as the lead, so each line starts under the
            // first word.
            text += "\n" + std::string(lead.size(), ' ');
            column = lead.size();
        } else if (!first) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
        first = false;
    }
    return text + "\n";
}

const OptionSpec& optionNamed(const CommandSpec& command, std::string_view name) {
    const auto it = std::find_if(command.options.begin(), command.options.end(),
                                 [name](const OptionSpec& option) { return option.name == name; });
    if (it == command.options.end())
        throw std::logic_error("a synopsis of " + std::string(command.name) + " names " +
                               std::string(name) + ", which is none of its options");
    return *it;
}

// "--csv COLUMN", "--input FILE ...": the option as a synopsis writes it.
std::string optionUsage(const OptionSpec& option) {
    std::string usage(option.name);
    // A repeatable option also takes a value, since only a flag is written without one.
    if (option.kind != OptionKind::Flag)
        usage += " " + std::string(option.valueName);
    if (option.kind == OptionKind::Repeatable)
        usage += " ...";
    return usage;
}

// The form with each option's name followed by its value and repetition.
std::string completedForm(const CommandSpec& command, std::string_view form,
                          std::vector<std::string_view>& named) {
    std::string text;
    for (std::size_t i = 0; i < form.size();) {
        // Everything other than an option name, such as brackets, bars and operands, is copied
        // character by character.
        if (!form.substr(i).starts_with("--")) {
            text += form[i++];
            continue;
        }
        std::size_t end = i;
        // The name is "--" followed by lower-case letters and hyphens; it ends at the first other
        // character, such as "]" or a space.
        while (end < form.size() && (form[end] == '-' || (form[end] >= 'a' && form[end] <= 'z')))
            ++end;
        const OptionSpec& option = optionNamed(command, form.substr(i, end - i));
        // Names are recorded so that synopsisForms can check that every option appears in some
        // form.
        named.push_back(option.name);
        text += optionUsage(option);
        i = end;
    }
    return text;
}

std::string exitStatusText(const CommandSpec* command) {
    std::string text = "Exit status:";
    for (const ExitStatusMeaning& meaning : exitStatusMeanings()) {
        // A command's help gives that command's own failure prose; the tool's help, passed
        // nullptr, gives the general meaning.
        const std::string_view what = command && meaning.status == ExitStatus::Failure
                                          ? command->prose->failure
                                          : meaning.meaning;
        // Only the success entry is set off by a space; every other entry is preceded by "; ", so
        // the text reads as one sentence ending in a period.
        text += (meaning.status == ExitStatus::Success ? " " : "; ") +
                std::to_string(static_cast<int>(meaning.status)) + " " + std::string(what);
    }
    return text + ".";
}

} // namespace

std::vector<TextBlock> textBlocks(std::string_view text) {
    std::vector<TextBlock> blocks;
    const std::vector<std::string_view> lines = linesOf(text);
    std::size_t start = 0;
    // i runs to lines.size() so that the last block is closed; the i > start test skips the empty
    // block left by consecutive blank lines.
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        if (i < lines.size() && !trimmed(lines[i]).empty())
            continue;
        if (i > start)
            blocks.push_back(blockOf(std::span(lines).subspan(start, i - start)));
        start = i + 1;
    }
    return blocks;
}

// The texts name the model's facts by placeholders, so that no number the
// model owns is copied into them; a phrase several texts share is filled in
// alike.
std::string withModelFacts(std::string text) {
    // Facts are replaced in array order, so a fact's text that holds a placeholder listed later
    // gets filled, while one listed earlier stays as it is.
    const std::pair<std::string_view, std::string> facts[] = {
        {"@DatagramBits@", std::to_string(DatagramBits)},
        {"@LargestCurrentScale@", std::to_string(largestCurrentScale())},
        {"@CurrentScaleSteps@", std::to_string(largestCurrentScale() + 1)},
        {"@HighSenseMillivolts@", std::to_string(senseMillivoltsOf(HighSenseRange))},
        {"@LowSenseMillivolts@", std::to_string(senseMillivoltsOf(LowSenseRange))},
        {"@CoilCurrentNote@", std::string(CoilCurrentNote)},
        {"@LeastSenseResistance@", senseResistanceText(LeastSenseResistance)},
        {"@GreatestSenseResistance@", senseResistanceText(GreatestSenseResistance)},
        {"@LargestReadoutSelection@", std::to_string(ReadoutSelections - 1)},
        {"@LongestLine@", std::to_string(LineReader::MaxLineLength)},
        {"@MessageTextLength@", std::to_string(MessageTextLength)},
        {"@RegisterNames@", registerNameList()},
        {"@DangerousWords@", std::string(DangerousWords)},
    };
    for (const auto& [placeholder, fact] : facts)
        text = replacedAll(std::move(text), placeholder, fact);
    return text;
}

std::vector<std::string> synopsisForms(const CommandSpec& command) {
    std::vector<std::string> forms;
    const std::string operands =
        command.operands.empty() ? std::string() : " " + std::string(command.operands);
    // A command with no written forms gets a single form: every option in brackets, in table
    // order, followed by the operands.
    if (command.forms.empty()) {
        std::string form;
        for (const OptionSpec& option : command.options)
            form += (form.empty() ? "[" : " [") + optionUsage(option) + "]";
        forms.push_back(withModelFacts(form + operands));
        return forms;
    }
    // named is shared by all forms, so an option needs to appear in only one of them.
    std::vector<std::string_view> named;
    for (std::string_view form : command.forms)
        forms.push_back(withModelFacts(completedForm(command, form, named) + operands));
    // An option that no form names would be missing from the synopsis, so this throws instead.
    for (const OptionSpec& option : command.options)
        if (std::find(named.begin(), named.end(), option.name) == named.end())
            throw std::logic_error("no synopsis of " + std::string(command.name) + " names " +
                                   std::string(option.name));
    return forms;
}

std::string optionHeading(const OptionSpec& option) {
    const std::string shortName =
        option.shortName.empty() ? std::string() : std::string(option.shortName) + ", ";
    return withModelFacts(shortName + optionUsage(option));
}

std::string toolHelp() {
    // Each further form is indented seven spaces, the width of "Usage: ", so that the forms line
    // up.
    std::string text = "Usage: " + std::string(ProgramName) + " COMMAND [ARGUMENT ...]\n";
    for (std::string_view form : toolForms())
        text += "       " + std::string(ProgramName) + " " + std::string(form) + "\n";
    text += "\n" + rendered(ToolDescription, 0) + "\nCommands:\n";
    for (const CommandSpec& command : commandTable()) {
        for (const std::string& form : synopsisForms(command))
            text += wrapped("  " + std::string(command.name) + " ", form);
        text += "      " + std::string(command.summary) + "\n";
    }
    // The closing notes follow, each preceded by an empty line: the help note, the exit statuses
    // without any command's failure prose, and the note on closed output.
    return text + "\n" + rendered(ToolHelpNote, 0) + "\n" + rendered(exitStatusText(nullptr), 0) +
           "\n" + rendered(ClosedOutputNote, 0);
}

std::string commandHelp(const CommandSpec& command) {
    std::string text;
    for (const std::string& form : synopsisForms(command))
        text += wrapped((text.empty() ? "Usage: " : "       ") + std::string(ProgramName) + " " +
                            std::string(command.name) + " ",
                        form);
    text += "\n" + rendered(command.prose->description, 0) + "\nOptions:\n";
    for (const OptionSpec& option : command.options)
        text += std::string(TermIndent, ' ') + optionHeading(option) + "\n" +
                rendered(option.description, TextIndent);
    if (!command.prose->details.empty())
        text += "\n" + rendered(command.prose->details, 0);
    text += "\n" + rendered(exitStatusText(&command), 0);
    // The settings table is added only for commands whose operands are settings.
    if (command.operandKind == OperandKind::Settings)
        text += "\n" + rendered(SettingsListHeading, 0) + settingsOfEveryRegister();
    return text;
}

} // namespace travix::cli
