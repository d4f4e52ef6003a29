#include "model/c_header.h"

#include "model/datagram_decoding.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace travix {
namespace {

// A caption inside a block comment must neither end it ("*/"), open a nested
// one ("/*", which compilers warn of) nor form a trigraph ("??/" is a
// backslash in C99), and a comment line must not break.
std::string commentSafe(std::string_view text) {
    std::string safe;
    for (char c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
        if (!safe.empty() && ((safe.back() == '*' && c == '/') ||
                              (safe.back() == '/' && c == '*') || (safe.back() == '?' && c == '?')))
            safe += ' ';
        safe += c;
    }
    return safe;
}

std::string constantName(RegisterId id) {
    return "TRAVIX_" + std::string(registerInfo(id).name);
}

std::string hexLiteral(RegisterWord word) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "0x%05X", static_cast<unsigned>(word));
    return digits;
}

} // namespace

std::string cHeaderText(const std::array<RegisterWord, 5>& words, const EntryCaptions& captions) {
    std::string text = "/* Travix register words, written by the Travix Configurator.\n"
                       " * Each constant is the datagram of one register; the comment above it\n"
                       " * lists the settings it holds. */\n"
                       "#ifndef TRAVIX_REGISTERS_H\n"
                       "#define TRAVIX_REGISTERS_H\n"
                       "\n"
                       "#include <stdint.h>\n";
    for (RegisterId id : AllRegisters) {
        const RegisterWord word = words[static_cast<std::size_t>(id)];
        const DecodeResult decoded = decodeWord(word);
        const auto* settings = std::get_if<DecodedRegister>(&decoded);
        if (settings == nullptr || settings->id != id)
            throw std::invalid_argument("cHeaderText: the word " + hexText(word) +
                                        " does not select " + std::string(registerInfo(id).name));
        text += "\n/* " + std::string(registerInfo(id).name) + ": " +
                commentSafe(describeSettings(*settings, captions)) + " */\n";
        text += "#define " + constantName(id) + " UINT32_C(" + hexLiteral(word) + ")\n";
    }
    text += "\n"
            "/* The datagrams in the order to write them to the chip: DRVCTRL, CHOPCONF,\n"
            " * SMARTEN, SGCSCONF, DRVCONF, the registers' order throughout the\n"
            " * configurator. */\n"
            "#define TRAVIX_DATAGRAM_COUNT 5\n"
            "static const uint32_t travix_datagrams[TRAVIX_DATAGRAM_COUNT] = {\n";
    for (RegisterId id : AllRegisters)
        text += "    " + constantName(id) + ",\n";
    text += "};\n"
            "\n"
            "#endif /* TRAVIX_REGISTERS_H */\n";
    return text;
}

} // namespace travix
