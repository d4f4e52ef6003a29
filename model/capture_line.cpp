#include "model/capture_line.h"

#include "model/datagram_decoding.h"
#include "model/datagram_text.h"
#include "model/text_rules.h"

namespace travix {
namespace {

constexpr std::string_view InstancePrefix = "spi-";
constexpr std::size_t MostBytes = 4;
// A 20-bit datagram needs three bytes; the decoder never prints a part byte.
constexpr std::size_t LeastBytes = 3;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::size_t digitsFrom(std::string_view line, std::size_t at) {
    const std::size_t start = at;
    while (at < line.size() && isDigit(line[at]))
        ++at;
    return at - start;
}

// The length of the sample range "10-62 " that --protocol-decoder-samplenum
// puts before the instance, or 0.
std::size_t sampleRangeLength(std::string_view line) {
    const std::size_t first = digitsFrom(line, 0);
    if (first == 0 || first == line.size() || line[first] != '-')
        return 0;
    const std::size_t last = digitsFrom(line, first + 1);
    const std::size_t end = first + 1 + last;
    if (last == 0 || end == line.size() || line[end] != ' ')
        return 0;
    return end + 1;
}

// The length of "spi-N:" at the start of the line, after a sample range if
// any, or 0.
std::size_t instanceLength(std::string_view line) {
    const std::size_t range = sampleRangeLength(line);
    line.remove_prefix(range);
    if (!line.starts_with(InstancePrefix))
        return 0;
    const std::size_t digits = digitsFrom(line, InstancePrefix.size());
    const std::size_t colon = InstancePrefix.size() + digits;
    if (digits == 0 || colon == line.size() || line[colon] != ':')
        return 0;
    return range + colon + 1;
}

// The words after the instance, read in one pass: a capture is millions of
// such lines, and the tool must keep up with the pipe that brings them.
struct Tokens {
    std::size_t count = 0;
    std::string_view first;
    std::string_view notAByte; // the first token that is no byte
    std::uint32_t bytes = 0;   // the tokens joined as bytes, the last in the low bits
};

Tokens tokensOf(std::string_view text) {
    Tokens tokens;
    for (std::size_t at = 0;;) {
        while (at < text.size() && isSpace(text[at]))
            ++at;
        if (at == text.size())
            return tokens;
        const std::size_t start = at;
        std::uint32_t value = 0;
        bool hexadecimal = true;
        for (; at < text.size() && !isSpace(text[at]); ++at) {
            const int digit = hexDigitValue(text[at]);
            hexadecimal = hexadecimal && digit >= 0;
            value = value << 4 | static_cast<std::uint32_t>(digit & 0xF);
        }
        const std::string_view token = text.substr(start, at - start);
        if (++tokens.count == 1)
            tokens.first = token;
        if ((!hexadecimal || token.size() > 2) && tokens.notAByte.empty())
            tokens.notAByte = token;
        tokens.bytes = tokens.bytes << 8 | (value & 0xFF);
    }
}

CaptureReading transferOf(const Tokens& tokens) {
    if (!tokens.notAByte.empty())
        return CaptureError{quoted(tokens.notAByte) +
                            " is not a byte: a transfer of several words is read as bytes, "
                            "two hexadecimal digits each"};
    if (tokens.count > MostBytes)
        return CaptureError{"the transfer holds " + std::to_string(tokens.count * 8) +
                            " bits, more than the 32 a datagram has at most"};
    if (tokens.count < LeastBytes)
        return CaptureError{"the transfer holds " + std::to_string(tokens.count * 8) +
                            " bits, fewer than a datagram's 20; a 20-bit transfer split into "
                            "bytes loses its last bits: decode it with wordsize=20"};
    return CaptureWord{tokens.bytes};
}

} // namespace

std::optional<CaptureReading> readCaptureLine(std::string_view line) {
    const std::size_t prefix = instanceLength(line);
    if (prefix == 0)
        return std::nullopt;
    const Tokens tokens = tokensOf(line.substr(prefix));
    if (tokens.count == 0)
        return CaptureError{"the capture line holds no data after " +
                            quoted(line.substr(0, prefix))};
    if (tokens.count > 1)
        return transferOf(tokens);
    if (const std::optional<std::uint32_t> word = parseHexDatagram(tokens.first))
        return CaptureWord{*word};
    return CaptureError{notADatagramMessage(tokens.first)};
}

} // namespace travix
