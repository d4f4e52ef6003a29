/*
 * Turns one line of sigrok-cli's SPI decoder, "spi-N:" followed by data, into a datagram word or a
 * CaptureError. A line without that prefix gives nullopt, so a caller can read it some other way.
 * One token after the prefix is read whole as a hexadecimal datagram. Several tokens are read as a
 * transfer of bytes, each of one or two hexadecimal digits, joined with the first byte highest,
 * and three or four of them are needed.
 */
#include "cli/capture_lines.h"

#include "cli/typed_text.h"
#include "model/datagram_decoding.h"

#include <algorithm>

namespace travix::cli {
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

// The length of "spi-N:" at the start of the line, or 0.
std::size_t instanceLength(std::string_view line) {
    // "spi-12: ..." gives 7. "spi-:", "spi-1 x" and a line that ends right after the digits give
    // 0.
    if (!line.starts_with(InstancePrefix))
        return 0;
    std::size_t at = InstancePrefix.size();
    const std::size_t digits = at;
    while (at < line.size() && isDigit(line[at]))
        ++at;
    if (at == digits || at == line.size() || line[at] != ':')
        return 0;
    return at + 1;
}

// The next token separated by white space, or an empty view at the end.
std::string_view nextToken(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && isSpace(rest[start]))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !isSpace(rest[end]))
        ++end;
    const std::string_view token = rest.substr(start, end - start);
    // The view moves past the token, so repeated calls walk the line. When only white space is
    // left the token is empty, which callers treat as the end.
    rest.remove_prefix(end);
    return token;
}

// A byte of a transfer: one or two hexadecimal digits.
std::optional<std::uint32_t> byteValue(std::string_view token) {
    if (token.empty() || token.size() > 2)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : token) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

CaptureReading transferOf(std::string_view rest) {
    std::uint32_t word = 0;
    std::size_t bytes = 0;
    for (std::string_view token; !(token = nextToken(rest)).empty(); ++bytes) {
        const std::optional<std::uint32_t> byte = byteValue(token);
        if (!byte)
            return CaptureError{quoted(token) +
                                " is not a byte: a transfer of several words is read as bytes, "
                                "two hexadecimal digits each"};
        // Each byte shifts the earlier ones up: 08 01 80 gives 0x08, then 0x0801, then 0x080180.
        word = word << 8 | *byte;
    }
    // The length is checked after the loop, so a transfer with a bad byte reports that byte first,
    // whatever its length.
    if (bytes > MostBytes)
        return CaptureError{"the transfer holds " + std::to_string(bytes * 8) +
                            " bits, more than the 32 a datagram has at most"};
    if (bytes < LeastBytes)
        return CaptureError{"the transfer holds " + std::to_string(bytes * 8) +
                            " bits, fewer than a datagram's 20; a 20-bit transfer split into "
                            "bytes loses its last bits: decode it with wordsize=20"};
    return CaptureWord{word};
}

} // namespace

std::optional<CaptureReading> readCaptureLine(std::string_view line) {
    const std::size_t prefix = instanceLength(line);
    if (prefix == 0)
        return std::nullopt;
    std::string_view rest = line.substr(prefix);
    const std::string_view first = nextToken(rest);
    if (first.empty())
        return CaptureError{"the capture line holds no data after " +
                            quoted(line.substr(0, prefix))};
    // The second token is only tested for existence. transferOf then rereads the data from just
    // after the prefix, because both tokens are already consumed from rest.
    if (nextToken(rest).empty()) {
        if (const std::optional<std::uint32_t> word = parseHexDatagram(first))
            return CaptureWord{*word};
        return CaptureError{quoted(first) +
                            " is not a datagram: expected hexadecimal digits, at most FFFFFFFF"};
    }
    return transferOf(line.substr(prefix));
}

} // namespace travix::cli
