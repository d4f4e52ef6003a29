#include "model/c_header.h"

#include "model/coil_current.h"
#include "model/datagram_decoding.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace travix {
namespace {

// "µ" (U+00B5, or the Greek U+03BC) as "u", the unit the tool also reads it
// as; every other non-ASCII character as one "?".
std::string asciiText(std::string_view text) {
    std::string ascii;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ascii += text[i++];
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("\xC2\xB5") || rest.starts_with("\xCE\xBC")) {
            ascii += 'u';
            i += 2;
            continue;
        }
        // One "?" for the whole UTF-8 sequence: its lead byte, then its
        // continuation bytes.
        ascii += '?';
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return ascii;
}

// The names a header gives its constants, array and guard.
struct HeaderNames {
    std::string constantPrefix; // "TRAVIX_"
    std::string arrayName;      // "travix_datagrams"
    std::string guard;          // "TRAVIX_REGISTERS_H"
};

HeaderNames headerNames(const std::optional<std::string>& prefix) {
    if (!prefix)
        return {"TRAVIX_", "travix_datagrams", "TRAVIX_REGISTERS_H"};
    if (const std::optional<std::string> problem = headerPrefixProblem(*prefix))
        throw std::invalid_argument("cHeaderText: " + *problem);
    std::string lower;
    for (char c : *prefix)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return {*prefix + "_", lower + "_datagrams", *prefix + "_H"};
}

// A caption inside a block comment must neither end it ("*/"), open a nested
// one ("/*", which compilers warn of) nor form a trigraph ("??/" is a
// backslash in C99), and a comment line must not break.
std::string commentSafe(std::string_view text) {
    std::string safe;
    for (char c : asciiText(text)) {
        if (c == '\n' || c == '\r')
            c = ' ';
        if (!safe.empty() && ((safe.back() == '*' && c == '/') ||
                              (safe.back() == '/' && c == '*') || (safe.back() == '?' && c == '?')))
            safe += ' ';
        safe += c;
    }
    return safe;
}

std::string constantName(const HeaderNames& names, RegisterId id) {
    return names.constantPrefix + std::string(registerInfo(id).name);
}

std::string hexLiteral(RegisterWord word) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "0x%05X", static_cast<unsigned>(word));
    return digits;
}

} // namespace

std::optional<std::string> headerPrefixProblem(std::string_view prefix) {
    constexpr std::size_t Longest = 64;
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (prefix.empty())
        return "the prefix is empty";
    if (prefix.size() > Longest)
        return "the prefix is longer than " + std::to_string(Longest) + " characters";
    if (!isLetter(prefix.front()))
        return "the prefix must start with a letter";
    for (char c : prefix) {
        if (!isLetter(c) && !isDigit(c) && c != '_')
            return "the prefix may hold only letters, digits and \"_\"";
    }
    return std::nullopt;
}

std::string cHeaderText(const std::array<RegisterWord, 5>& words, const EntryCaptions& captions,
                        const std::optional<std::string>& prefix) {
    const HeaderNames names = headerNames(prefix);
    std::string text = "/* Travix register words, written by the Travix Configurator.\n"
                       " * Each constant is the datagram of one register; the comment above it\n"
                       " * lists the settings it holds. */\n"
                       "#ifndef " +
                       names.guard +
                       "\n"
                       "#define " +
                       names.guard +
                       "\n"
                       "\n"
                       "#include <stdint.h>\n";
    const DrvCtrlForm form = drvCtrlFormAfter(words[static_cast<std::size_t>(RegisterId::DrvConf)]);
    for (RegisterId id : AllRegisters) {
        const RegisterWord word = words[static_cast<std::size_t>(id)];
        const DecodeResult decoded = decodeWord(word);
        const auto* settings = std::get_if<DecodedRegister>(&decoded);
        if (settings == nullptr || settings->id != id)
            throw std::invalid_argument("cHeaderText: the word " + hexText(word) +
                                        " does not select " + std::string(registerInfo(id).name));
        const bool coilCurrents = id == RegisterId::DrvCtrl && form == DrvCtrlForm::CoilCurrent;
        text += "\n/* " + std::string(registerInfo(id).name) +
                (coilCurrents ? " (" + std::string(drvCtrlFormName(form)) + ")" : "") + ": " +
                commentSafe(describeConfigurationWord(*settings, form, captions)) + " */\n";
        text += "#define " + constantName(names, id) + " UINT32_C(" + hexLiteral(word) + ")\n";
    }
    // The chip reads DRVCTRL in the form the last DRVCONF written set, so
    // coil currents go after the DRVCONF that sets SDOFF.
    std::array<RegisterId, AllRegisters.size()> order{};
    std::copy(AllRegisters.begin(), AllRegisters.end(), order.begin());
    if (form == DrvCtrlForm::CoilCurrent) {
        text += "\n"
                "/* The datagrams in the order to write them to the chip: DRVCONF first,\n"
                " * since its SDOFF=1 makes the chip read DRVCTRL as coil currents (PHA,\n"
                " * CA, PHB, CB), then DRVCTRL, CHOPCONF, SMARTEN, SGCSCONF. */\n";
        std::stable_partition(order.begin(), order.end(),
                              [](RegisterId id) { return id == RegisterId::DrvConf; });
    } else {
        text += "\n"
                "/* The datagrams in the order to write them to the chip: DRVCTRL, CHOPCONF,\n"
                " * SMARTEN, SGCSCONF, DRVCONF, the registers' order throughout the\n"
                " * configurator. */\n";
    }
    text += "#define " + names.constantPrefix + "DATAGRAM_COUNT 5\n" + "static const uint32_t " +
            names.arrayName + "[" + names.constantPrefix + "DATAGRAM_COUNT] = {\n";
    for (RegisterId id : order)
        text += "    " + constantName(names, id) + ",\n";
    text += "};\n"
            "\n"
            "#endif /* " +
            names.guard + " */\n";
    return text;
}

} // namespace travix
