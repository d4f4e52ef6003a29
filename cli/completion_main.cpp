#include "cli/form_facts.h"
#include "cli/generated_file.h"
#include "cli/settings.h"
#include "cli/tool.h"
#include "model/register_words.h"
#include "model/reply_layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Writes the tool's bash completion: the template's functions with the
// command table's commands and options, and the registers' settings with
// the values encode reads back, each checked by encode's own reader.
namespace travix::cli {
namespace {

// Characters a word may hold unquoted on a bash command line, bytes of UTF-8
// beyond ASCII included.
bool plainForShell(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("._+,/-").find(c) != std::string_view::npos ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool plainForShell(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return plainForShell(c); });
}

// The text as typed on a bash command line without quotes.
std::string escapedForShell(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (!plainForShell(c))
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The text as one word of bash source, in single quotes.
std::string bashWord(std::string_view text) {
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// A name as a pattern of a bash case; the names of the model need no quotes.
std::string casePattern(std::string_view name) {
    if (!std::all_of(name.begin(), name.end(),
                     [](char c) { return plainForShell(c) && c != '/' && c != '.'; }))
        throw std::logic_error("the setting name " + std::string(name) + " needs quotes in bash");
    return upper(name);
}

// The caption with its runs of white space as one space.
std::string singleSpaced(std::string_view caption) {
    std::string text;
    for (char c : caption) {
        if (c == ' ' && (text.empty() || text.back() == ' '))
            continue;
        text += c;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The caption with "us" for the micro sign and without the space between a
// number and its unit, as encode matches captions: "1/2 CS" is "1/2CS".
std::string compacted(std::string_view caption) {
    constexpr std::string_view Micro = "\u00B5";
    const std::string single = singleSpaced(caption);
    std::string text;
    for (std::size_t i = 0; i < single.size(); ++i) {
        if (std::string_view(single).substr(i).starts_with(Micro)) {
            text += 'u';
            i += Micro.size() - 1;
            continue;
        }
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        const auto isLetter = [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        };
        if (single[i] == ' ' && i > 0 && isDigit(single[i - 1]) && i + 1 < single.size() &&
            isLetter(single[i + 1]))
            continue;
        text += single[i];
    }
    return text;
}

bool readsBackAs(RegisterId id, const Setting& setting, const std::string& spelling, int index) {
    try {
        return parseAssignment(id, std::string(setting.field) + "=" + spelling).value == index;
    } catch (const UsageError&) {
        return false;
    }
}

// The entry as encode reads it back: the caption itself, its number or its
// compact form where one of them needs no quotes, else the caption escaped,
// else its index.
std::string entrySpelling(RegisterId id, const Setting& setting, int index) {
    const std::string caption(*entryCaption(setting, index));
    for (const std::string& plain : {caption, captionNumber(caption), compacted(caption)})
        if (plainForShell(plain) && readsBackAs(id, setting, plain, index))
            return plain;
    for (const std::string& spaced : {singleSpaced(caption), caption})
        if (readsBackAs(id, setting, spaced, index))
            return escapedForShell(spaced);
    const std::string byIndex = "#" + std::to_string(index);
    if (!readsBackAs(id, setting, byIndex, index))
        throw std::logic_error("encode reads no spelling of " + std::string(setting.field) + " " +
                               byIndex + " back");
    return byIndex;
}

std::vector<std::string> valuesOf(RegisterId id, const Setting& setting) {
    std::vector<std::string> values;
    if (setting.kind == SettingKind::List) {
        for (int index = setting.minimum; index <= setting.maximum; ++index)
            values.push_back(entrySpelling(id, setting, index));
        return values;
    }
    for (int value = setting.minimum; value <= setting.maximum; ++value)
        values.push_back(std::to_string(value));
    return values;
}

std::string wordsOf(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// The settings encode takes after a register: its layout's, and for DRVCTRL
// those of its coil-current form too.
std::vector<const FieldLayout*> settingsAfter(RegisterId id) {
    std::vector<const FieldLayout*> layouts;
    for (const FieldLayout& layout : registerLayout(id))
        layouts.push_back(&layout);
    if (id == RegisterId::DrvCtrl)
        for (const FieldLayout& layout : coilCurrentLayout())
            layouts.push_back(&layout);
    return layouts;
}

std::string namesCase(std::string_view pattern, const std::vector<const FieldLayout*>& layouts) {
    std::vector<std::string> fields;
    std::vector<std::string> controls;
    for (const FieldLayout* layout : layouts) {
        fields.push_back(bashWord(std::string(layout->setting.field) + "="));
        if (!layout->setting.control.empty())
            controls.push_back(bashWord(std::string(layout->setting.control) + "="));
    }
    return "    " + std::string(pattern) + ") fields=(" + wordsOf(fields) + ") controls=(" +
           wordsOf(controls) + ") ;;\n";
}

// Each register's setting names, and without a register those of all five.
std::string settingNameCases() {
    std::string cases;
    std::vector<const FieldLayout*> all;
    for (RegisterId id : AllRegisters) {
        cases += namesCase(casePattern(registerInfo(id).name), settingsAfter(id));
        for (const FieldLayout& layout : registerLayout(id))
            all.push_back(&layout);
    }
    return cases + namesCase("*", all);
}

std::string settingValueCases() {
    std::string cases;
    std::vector<std::string> patterns;
    for (RegisterId id : AllRegisters) {
        for (const FieldLayout* layout : settingsAfter(id)) {
            const Setting& setting = layout->setting;
            std::string pattern = casePattern(setting.field);
            if (!setting.control.empty())
                pattern += "|" + casePattern(setting.control);
            if (std::find(patterns.begin(), patterns.end(), pattern) != patterns.end())
                throw std::logic_error("two settings are named " + pattern);
            patterns.push_back(pattern);
            std::vector<std::string> values;
            for (const std::string& value : valuesOf(id, setting))
                values.push_back(bashWord(value));
            cases += "    " + pattern + ") values=(" + wordsOf(values) + ") ;;\n";
        }
    }
    return cases;
}

std::string operandsName(OperandKind kind) {
    switch (kind) {
    case OperandKind::None:
    case OperandKind::Datagrams:
        return "";
    case OperandKind::Files:
        return "files";
    case OperandKind::Settings:
        return "settings";
    }
    return "";
}

// Each command's options, those that take a value and those whose value is a
// file, between spaces for a whole-word match.
std::string commandCases() {
    std::string cases;
    for (const CommandSpec& command : commandTable()) {
        std::string options = "--help -h";
        std::string valued = " ";
        std::string files = " ";
        for (const OptionSpec& option : command.options) {
            std::string names(option.name);
            if (!option.shortName.empty())
                names += " " + std::string(option.shortName);
            options += " " + names;
            if (option.kind != OptionKind::Flag)
                valued += names + " ";
            if (option.valueName == "FILE")
                files += names + " ";
        }
        cases += "    " + std::string(command.name) + ") options=\"" + options + "\" valued=\"" +
                 valued + "\" files=\"" + files +
                 "\" operands=" + operandsName(command.operandKind) + " ;;\n";
    }
    return cases;
}

std::string completion(std::string templateText) {
    std::vector<std::string> commands;
    std::vector<std::string> registers;
    for (const CommandSpec& command : commandTable())
        commands.emplace_back(command.name);
    for (RegisterId id : AllRegisters)
        registers.emplace_back(registerInfo(id).name);
    return filledTemplate(std::move(templateText),
                          {
                              {"@Commands@", "--help -h --version " + std::string(HelpCommand) +
                                                 " " + wordsOf(commands)},
                              {"@CommandNames@", wordsOf(commands)},
                              {"@HelpCommand@", std::string(HelpCommand)},
                              {"@CommandCases@", commandCases()},
                              {"@Registers@", wordsOf(registers)},
                              {"@SettingNameCases@", settingNameCases()},
                              {"@SettingValueCases@", settingValueCases()},
                          });
}

} // namespace
} // namespace travix::cli

int main(int argc, char** argv) {
    return travix::cli::generatorMain(argc, argv, travix::cli::completion);
}
