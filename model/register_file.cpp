#include "model/register_file.h"

#include "model/datagram_decoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace travix {
namespace {

constexpr std::string_view Heading = "# Travix register file";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// The widest name, CHOPCONF or SGCSCONF, and the space after it.
constexpr std::size_t NameColumn = 9;
// A token quoted in a message is cut after this many characters: a pasted
// line of a megabyte must not become a message of a megabyte.
constexpr std::size_t QuotedCharacters = 40;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The line's tokens up to the first that starts with "#".
std::vector<std::string_view> tokensOf(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        if (at == line.size() || line[at] == '#')
            break;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        tokens.push_back(line.substr(start, at - start));
    }
    return tokens;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        return upper(x) == upper(y);
    });
}

// The token in double quotes for a message: printable ASCII as it is, every
// other byte as \xNN, so that no control character reaches a terminal or a
// dialog; cut when long.
std::string quoted(std::string_view token) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    std::size_t at = 0;
    for (; at < token.size() && text.size() < QuotedCharacters; ++at) {
        const auto byte = static_cast<unsigned char>(token[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            text += static_cast<char>(byte);
        } else {
            text += "\\x";
            text += Digits[byte >> 4];
            text += Digits[byte & 0xF];
        }
    }
    if (at < token.size())
        text += "...";
    return '"' + text + '"';
}

std::string nameOf(RegisterId id) {
    return std::string(registerInfo(id).name);
}

std::optional<RegisterId> registerNamed(std::string_view name) {
    for (RegisterId id : AllRegisters)
        if (equalsIgnoringCase(name, registerInfo(id).name))
            return id;
    return std::nullopt;
}

RegisterFileLine registerLine(RegisterId id, std::string_view datagram) {
    // Firmware sources write hexadecimal with "0x"; the digits after it are
    // what the decoder reads.
    std::string_view digits = datagram;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    const std::optional<std::uint32_t> word = parseHexDatagram(digits);
    if (!word)
        return LineError{quoted(datagram) +
                         " is not a datagram: expected hexadecimal digits, at most FFFFFFFF"};
    const DecodeResult decoded = decodeWord(*word);
    if (const auto* found = std::get_if<DecodedRegister>(&decoded); found == nullptr)
        return LineError{quoted(datagram) + " selects no register, not " + nameOf(id)};
    else if (found->id != id)
        return LineError{quoted(datagram) + " selects " + nameOf(found->id) + ", not " +
                         nameOf(id)};
    return RegisterLine{id, *word};
}

RegisterFileLine senseResistanceLine(std::string_view value) {
    double ohms = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ohms);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(ohms) ||
        !(ohms >= 0))
        return LineError{quoted(value) + " is not a resistance: expected ohms, at least 0, "
                                         "with \".\" as decimal separator, such as 0.33"};
    return SenseResistanceLine{ohms};
}

// The length of the UTF-8 sequence at the start of text, or 0 when it is
// malformed: a stray continuation byte, a truncated sequence, an overlong
// form, a surrogate or a code point above U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below U+0800
        if (lead == 0xED)
            high = 0x9F; // the surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong below U+10000
        if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// The offset of the first byte that is a NUL or not UTF-8, if any.
std::optional<std::size_t> firstNonTextByte(std::string_view text, bool& isNul) {
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\0') {
            isNul = true;
            return at;
        }
        const std::size_t length = utf8SequenceLength(text.substr(at));
        if (length == 0) {
            isNul = false;
            return at;
        }
        at += length;
    }
    return std::nullopt;
}

std::size_t lineNumberAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

std::string shortestText(double ohms) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, ohms);
    return std::string(digits, result.ptr);
}

// A comment ends at the end of its line, so it must hold no line break.
std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

void appendPadded(std::string& text, std::string_view value, std::size_t width) {
    text += value;
    if (value.size() < width)
        text.append(width - value.size(), ' ');
}

} // namespace

RegisterFileLine parseRegisterFileLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::vector<std::string_view> tokens = tokensOf(line);
    if (tokens.empty())
        return BlankLine{};
    const std::string_view name = tokens[0];
    const std::optional<RegisterId> id = registerNamed(name);
    const bool isSenseResistance = equalsIgnoringCase(name, SenseResistanceName);
    if (!id && !isSenseResistance)
        return LineError{quoted(name) + " is not a register name: expected DRVCTRL, CHOPCONF, "
                                        "SMARTEN, SGCSCONF, DRVCONF or RSENSE"};
    if (tokens.size() < 2)
        return LineError{id ? nameOf(*id) + " needs a datagram after its name"
                            : std::string("RSENSE needs a resistance in ohms after its name")};
    if (tokens.size() > 2)
        return LineError{quoted(tokens[2]) + " follows the value; a line holds one name and one "
                                             "value"};
    return id ? registerLine(*id, tokens[1]) : senseResistanceLine(tokens[1]);
}

RegisterFileParse parseRegisterFile(std::string_view text) {
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    bool isNul = false;
    if (const std::optional<std::size_t> offset = firstNonTextByte(text, isNul))
        return RegisterFileError{lineNumberAt(text, *offset),
                                 isNul ? "holds a NUL byte; a register file is text"
                                       : "is not UTF-8 text"};

    RegisterFile file;
    // Two words for one register are a slip of editing, a line copied or a
    // merge gone wrong; loading either of them could be the wrong one.
    std::array<std::size_t, 5> registerLines{};
    std::size_t senseResistanceLineNumber = 0;
    std::size_t number = 0;
    for (std::size_t start = 0; start <= text.size();) {
        ++number;
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const RegisterFileLine line = parseRegisterFileLine(text.substr(start, end - start));
        start = end + 1;
        if (const auto* error = std::get_if<LineError>(&line))
            return RegisterFileError{number, error->message};
        if (const auto* entry = std::get_if<RegisterLine>(&line)) {
            std::size_t& first = registerLines[static_cast<std::size_t>(entry->id)];
            if (first != 0)
                return RegisterFileError{number, nameOf(entry->id) +
                                                     " appears a second time; first on line " +
                                                     std::to_string(first)};
            first = number;
            file.word(entry->id) = entry->word;
        } else if (const auto* resistance = std::get_if<SenseResistanceLine>(&line)) {
            if (senseResistanceLineNumber != 0)
                return RegisterFileError{number, "RSENSE appears a second time; first on line " +
                                                     std::to_string(senseResistanceLineNumber)};
            senseResistanceLineNumber = number;
            file.senseResistance = resistance->ohms;
        }
    }
    if (file == RegisterFile{})
        return RegisterFileError{0, "holds no register word and no RSENSE"};
    return file;
}

std::string describe(const RegisterFileError& error) {
    if (error.line == 0)
        return error.message;
    return "line " + std::to_string(error.line) + ": " + error.message;
}

std::string registerFileText(const RegisterFile& file, const EntryCaptions* captions) {
    struct Row {
        std::string name;
        std::string value;
        std::string comment;
    };
    std::vector<Row> rows;
    for (RegisterId id : AllRegisters) {
        const std::optional<RegisterWord> word = file.word(id);
        if (!word)
            continue;
        const DecodeResult decoded = decodeWord(*word);
        const auto* settings = std::get_if<DecodedRegister>(&decoded);
        if (settings == nullptr || settings->id != id)
            throw std::invalid_argument("registerFileText: the word " + hexText(*word) +
                                        " does not select " + nameOf(id));
        rows.push_back(
            {nameOf(id), hexText(*word),
             captions != nullptr ? oneLine(describeSettings(*settings, *captions)) : ""});
    }
    if (file.senseResistance) {
        const double ohms = *file.senseResistance;
        if (!std::isfinite(ohms) || !(ohms >= 0))
            throw std::invalid_argument("registerFileText: RSENSE must be a finite number of "
                                        "ohms, at least 0");
        rows.push_back(
            {std::string(SenseResistanceName), shortestText(ohms), captions ? "ohms" : ""});
    }

    std::size_t valueColumn = 0;
    for (const Row& row : rows)
        valueColumn = std::max(valueColumn, row.value.size());
    std::string text(Heading);
    text += '\n';
    for (const Row& row : rows) {
        appendPadded(text, row.name, NameColumn);
        if (row.comment.empty()) {
            text += row.value;
        } else {
            appendPadded(text, row.value, valueColumn);
            text += "  # ";
            text += row.comment;
        }
        text += '\n';
    }
    return text;
}

} // namespace travix
