#include "cli/generated_file.h"
#include "cli/help.h"
#include "cli/tool.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Writes the tool's man page: the template's sections of its own with the
// synopses, the commands and their options and the exit statuses of the
// command table and the help's prose, in roff.
namespace travix::cli {
namespace {

constexpr std::size_t SourceWidth = 79;
constexpr std::string_view VerbatimMark = "  ";

// The code point of the UTF-8 sequence at `at`, which it moves past.
unsigned codePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size())
        throw std::logic_error("the help holds a byte that is no UTF-8: " + std::string(text));
    unsigned point = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i)
        point = (point << 6) | (byte(at + i) & 0x3F);
    at += length - 1;
    return point;
}

// Text as roff prints it: a backslash, a hyphen-minus and characters beyond
// ASCII escaped.
std::string roff(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", codePoint(text, i));
            out += "\\[u" + std::string(hex) + "]";
        } else {
            out += c;
        }
    }
    return out;
}

// A line of text that starts with a control character is guarded.
std::string textLine(std::string line) {
    if (!line.empty() && (line.front() == '.' || line.front() == '\''))
        line.insert(0, "\\&");
    return line + "\n";
}

// True for the last word of a sentence: "set.", "0..31).", "\"165mV\"."; not
// "...", nor the "\".\"" of a decimal separator.
bool endsSentence(std::string_view word) {
    const auto isAlnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    while (!word.empty() && std::string_view(")\"'").find(word.back()) != std::string_view::npos)
        word.remove_suffix(1);
    if (word.size() < 2 || std::string_view(".?!").find(word.back()) == std::string_view::npos)
        return false;
    const char before = word[word.size() - 2];
    return isAlnum(before) || before == ')' ||
           (before == '"' && std::any_of(word.begin(), word.end(), isAlnum));
}

// A paragraph's text as lines of roff source, each sentence on lines of its
// own, as roff needs them to see where a sentence ends; roff fills them anew.
std::string filledSource(std::string_view text) {
    std::string out;
    std::string line;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        const std::string escaped = roff(word);
        if (!line.empty() && line.size() + 1 + escaped.size() > SourceWidth) {
            out += textLine(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + escaped;
        if (endsSentence(word)) {
            out += textLine(line);
            line.clear();
        }
    }
    return line.empty() ? out : out + textLine(line);
}

// A synopsis, a heading or a term with its fonts: literal words in bold,
// the names of what to give (COLUMN, HEX, SETTING=VALUE) in italics, the
// brackets, bars and "..." of the notation in roman; no word is hyphenated
// and spaces inside brackets do not break the line.
std::string withFonts(std::string_view notation) {
    std::string out = "\\%";
    int depth = 0;
    for (std::size_t i = 0; i < notation.size();) {
        const char c = notation[i];
        if (std::string_view("[]()|, ").find(c) != std::string_view::npos) {
            depth += (c == '[' || c == '(') - (c == ']' || c == ')');
            out += c != ' ' ? std::string(1, c) : depth > 0 ? std::string("\\ ") : " \\%";
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < notation.size() &&
               std::string_view("[]()|, ").find(notation[end]) == std::string_view::npos)
            ++end;
        const std::string_view word = notation.substr(i, end - i);
        i = end;
        const bool hasUpper = word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != word.npos;
        const bool hasLower = word.find_first_of("abcdefghijklmnopqrstuvwxyz") != word.npos;
        if (word == "...")
            out += word;
        else if (word.front() != '-' && hasUpper && !hasLower)
            out += "\\fI" + roff(word) + "\\fR";
        else
            out += "\\fB" + roff(word) + "\\fR";
    }
    return textLine(out);
}

std::string verbatim(const TextBlock& block) {
    std::string out = ".nf\n";
    for (const std::string& line : block.parts)
        out += textLine(roff(std::string_view(line).substr(VerbatimMark.size())));
    return out + ".fi\n";
}

// The blocks of a text at the left margin of its section.
std::string sectionText(std::string_view text) {
    std::string out;
    for (const TextBlock& block : textBlocks(withModelFacts(std::string(text)))) {
        switch (block.kind) {
        case TextBlock::Kind::Paragraph:
            out += ".PP\n" + filledSource(block.parts.front());
            break;
        case TextBlock::Kind::Verbatim:
            out += ".PP\n.RS\n" + verbatim(block) + ".RE\n";
            break;
        case TextBlock::Kind::List:
            for (const std::string& item : block.parts)
                out += ".IP \\(bu 2\n" + filledSource(item);
            break;
        case TextBlock::Kind::Definitions:
            for (std::size_t i = 0; i + 1 < block.parts.size(); i += 2)
                out += ".TP\n" + withFonts(block.parts[i]) + filledSource(block.parts[i + 1]);
            break;
        }
    }
    return out;
}

// An item of a tagged list: its tag, then the blocks of its text, indented.
std::string item(std::string_view tag, std::string_view text) {
    std::string out = ".TP\n" + withFonts(tag);
    bool first = true;
    for (const TextBlock& block : textBlocks(withModelFacts(std::string(text)))) {
        if (!first)
            out += ".IP\n";
        first = false;
        switch (block.kind) {
        case TextBlock::Kind::Paragraph:
            out += filledSource(block.parts.front());
            break;
        case TextBlock::Kind::Verbatim:
            out += verbatim(block);
            break;
        case TextBlock::Kind::List:
        case TextBlock::Kind::Definitions:
            throw std::logic_error("an option's text holds a list: " + std::string(text));
        }
    }
    return out;
}

// Each form on lines of its own, not adjusted, those after its first
// indented.
std::string synopsis() {
    std::vector<std::string> forms;
    for (const CommandSpec& command : commandTable())
        for (const std::string& form : synopsisForms(command))
            forms.push_back(std::string(ProgramName) + " " + std::string(command.name) + " " +
                            form);
    for (std::string_view form : toolForms())
        forms.push_back(std::string(ProgramName) + " " + std::string(form));
    std::string out = ".na\n.in +4n\n";
    for (const std::string& form : forms)
        out +=
            (&form == &forms.front() ? "" : ".br\n") + std::string(".ti -4n\n") + withFonts(form);
    return out + ".in\n.ad\n";
}

std::string commands() {
    std::string out;
    for (const CommandSpec& command : commandTable()) {
        out += ".SS " + std::string(command.name) + "\n" + sectionText(command.prose->description);
        for (const OptionSpec& option : command.options)
            out += item(optionHeading(option), option.description);
        out += sectionText(command.prose->details);
    }
    return out;
}

// "success" as a sentence: "Success."
std::string sentence(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out.front() >= 'a' && out.front() <= 'z')
        out.front() = static_cast<char>(out.front() - 'a' + 'A');
    return out + ".";
}

std::string exitStatuses() {
    std::string out;
    for (const ExitStatusMeaning& meaning : exitStatusMeanings()) {
        out += item(std::to_string(static_cast<int>(meaning.status)), sentence(meaning.meaning));
        if (meaning.status != ExitStatus::Failure)
            continue;
        for (const CommandSpec& command : commandTable())
            out += ".IP\n\\fB" + std::string(command.name) +
                   "\\fR: " + filledSource(sentence(command.prose->failure));
    }
    return out + sectionText(ClosedOutputNote);
}

std::string manPage(std::string templateText) {
    return filledTemplate(std::move(templateText),
                          {
                              {"@Version@", std::string(toolVersion())},
                              {"@Synopsis@", synopsis()},
                              {"@Description@", sectionText(ToolDescription)},
                              {"@Commands@", commands()},
                              {"@ExitStatus@", exitStatuses()},
                          });
}

} // namespace
} // namespace travix::cli

int main(int argc, char** argv) {
    return travix::cli::generatorMain(argc, argv, travix::cli::manPage);
}
