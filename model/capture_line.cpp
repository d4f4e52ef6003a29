#include "model/capture_line.h"

#include "model/datagram_decoding.h"
#include "model/datagram_text.h"
#include "model/text_rules.h"

#include <algorithm>
#include <iterator>
#include <utility>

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

std::uint64_t numberOf(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// The sample range "10-62 " that --protocol-decoder-samplenum and -l 4 put
// before the instance, and its length with the space; a length of 0 for none.
// Sample numbers beyond 19 digits are no sample range.
std::pair<std::size_t, SampleRange> sampleRangeOf(std::string_view line) {
    constexpr std::size_t MostDigits = 19;
    const std::size_t first = digitsFrom(line, 0);
    if (first == 0 || first > MostDigits || first == line.size() || line[first] != '-')
        return {0, {}};
    const std::size_t last = digitsFrom(line, first + 1);
    const std::size_t end = first + 1 + last;
    if (last == 0 || last > MostDigits || end == line.size() || line[end] != ' ')
        return {0, {}};
    return {end + 1, {numberOf(line.substr(0, first)), numberOf(line.substr(first + 1, last))}};
}

// The length of "spi-N:" at the start of `line`, or 0.
std::size_t instanceLength(std::string_view line) {
    if (!line.starts_with(InstancePrefix))
        return 0;
    const std::size_t digits = digitsFrom(line, InstancePrefix.size());
    const std::size_t colon = InstancePrefix.size() + digits;
    if (digits == 0 || colon == line.size() || line[colon] != ':')
        return 0;
    return colon + 1;
}

struct AnnotationClass {
    std::string_view name;
    CaptureDirection direction;
    CaptureUnit unit;
};

// The spi decoder's classes.
constexpr AnnotationClass DataClasses[] = {
    {"mosi-transfer", CaptureDirection::Mosi, CaptureUnit::Transfer},
    {"miso-transfer", CaptureDirection::Miso, CaptureUnit::Transfer},
    {"mosi-data", CaptureDirection::Mosi, CaptureUnit::Data},
    {"miso-data", CaptureDirection::Miso, CaptureUnit::Data},
    {"mosi-bits", CaptureDirection::Mosi, CaptureUnit::Bits},
    {"miso-bits", CaptureDirection::Miso, CaptureUnit::Bits},
    {"warnings", CaptureDirection::Unnamed, CaptureUnit::Other},
};

// The words after the instance.
struct Tokens {
    std::size_t count = 0;
    std::string_view first;
    std::string_view notAByte; // the first token that is no byte
    bool oneDigitEach = true;  // as the spi decoder prints words of 4 bits or 1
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
        tokens.oneDigitEach = tokens.oneDigitEach && token.size() == 1;
        tokens.bytes = tokens.bytes << 8 | (value & 0xFF);
    }
}

// Why the tokens are no transfer the tool reads, or nullopt.
std::optional<CaptureError> transferError(const Tokens& tokens) {
    // A frame in words of 4 bits has 5 or 6 of them, in words of 1 bit 20 or more.
    if (tokens.oneDigitEach && tokens.count > MostBytes)
        return CaptureError{
            "the transfer's " + std::to_string(tokens.count) +
            " words have one digit each: the spi decoder's word size " +
            (tokens.count >= static_cast<std::size_t>(DatagramBits) ? "1" : "4") +
            ", which serves the protocol decoder; for this tool give the spi decoder the "
            "frame's size, wordsize=20 for 20-bit frames and 24 (or the default 8) for 24-bit "
            "ones"};
    if (!tokens.notAByte.empty())
        return CaptureError{quoted(tokens.notAByte) +
                            " is not a byte: a transfer of several words is read as bytes, "
                            "two hexadecimal digits each"};
    // The decoder shows both chips of a daisy chain; a datagram is one chip's.
    if (tokens.count > MostBytes)
        return CaptureError{daisyChainNote(std::to_string(tokens.count * 8)) +
                            " A line holds one chip's datagram of at most 32 bits: decode the "
                            "chain with the protocol decoder travix"};
    if (tokens.count < LeastBytes)
        return CaptureError{"the transfer holds " + std::to_string(tokens.count * 8) +
                            " bits, fewer than a datagram's 20; a 20-bit transfer split into "
                            "bytes loses its last bits: decode it with wordsize=20"};
    return std::nullopt;
}

// The quoted text after a data class's colon: sets the line's direction and
// unit and gives the text in the quotes.
std::variant<std::string_view, CaptureError> quotedText(std::string_view afterColon,
                                                        const AnnotationClass* found,
                                                        std::string_view prefix,
                                                        CaptureLine& line) {
    line.direction = found->direction;
    line.unit = found->unit;
    const std::string_view text = trimmed(afterColon);
    // The first text of the annotation; the spi decoder gives its data one.
    const std::size_t close = text.find('"', 1);
    if (text.size() < 2 || text.front() != '"' || close == std::string_view::npos)
        return CaptureError{"the text of " + quoted(found->name) + " after " + quoted(prefix) +
                            " is not in quotes"};
    return text.substr(1, close - 1);
}

// The class and the quoted text that -l 4 prints, "mosi-transfer: \"08 01 80\"":
// sets the line's direction and unit and gives the text in the quotes, or why
// the line holds no data; nullopt when `rest` starts with no class.
std::optional<std::variant<std::string_view, CaptureError>>
classifiedText(std::string_view rest, std::string_view prefix, CaptureLine& line) {
    // The classes as the spi decoder prints them, matched whole first: a
    // capture is millions of such lines.
    const auto* found = std::find_if(
        std::begin(DataClasses), std::end(DataClasses), [rest](const AnnotationClass& c) {
            return rest.size() > c.name.size() && rest[c.name.size()] == ':' &&
                   rest.starts_with(c.name);
        });
    if (found != std::end(DataClasses))
        return quotedText(rest.substr(found->name.size() + 1), found, prefix, line);
    // A class name is one word ending in a colon; a byte never holds one.
    std::size_t colon = 0;
    while (colon < rest.size() && rest[colon] != ':' && !isSpace(rest[colon]) && rest[colon] != '"')
        ++colon;
    if (colon == 0 || colon == rest.size() || rest[colon] != ':')
        return std::nullopt;
    return CaptureError{"the spi decoder's class " + quoted(rest.substr(0, colon)) +
                        " holds no datagram; " + std::string(UnambiguousCaptureOptions)};
}

} // namespace

bool isFrameBits(int bits) {
    return std::find(FrameBits.begin(), FrameBits.end(), bits) != FrameBits.end();
}

std::string frameBitsText() {
    std::string text;
    for (std::size_t i = 0; i < FrameBits.size(); ++i) {
        if (i > 0)
            text += i + 1 == FrameBits.size() ? " or " : ", ";
        text += std::to_string(FrameBits[i]);
    }
    return text;
}

std::string paddingNote(std::string_view padding) {
    return "Padding " + std::string(padding) + ", not 0: the chip keeps the last " +
           std::to_string(DatagramBits) + " bits, shown as the datagram.";
}

std::string daisyChainNote(std::string_view frameBits) {
    const std::string unit = std::to_string(DatagramBits);
    return "Frame of " + std::string(frameBits) + " bits: the last " + unit +
           " bits are the datagram of the chip next to MOSI, the " + unit +
           " before them the far chip's (a daisy chain).";
}

std::string frameLengthNote(std::string_view frameBits) {
    return "Frame of " + std::string(frameBits) + " bits: its last " +
           std::to_string(DatagramBits) +
           " bits are the datagram the chip next to MOSI keeps (a daisy chain, or a frame cut "
           "short).";
}

std::optional<CaptureReading> readCaptureLine(std::string_view line) {
    const auto [rangeLength, range] = sampleRangeOf(line);
    const std::size_t instance = instanceLength(line.substr(rangeLength));
    if (instance == 0)
        return std::nullopt;
    const std::size_t prefix = rangeLength + instance;
    CaptureLine capture;
    capture.instance = line.substr(rangeLength, instance - 1);
    if (rangeLength > 0)
        capture.samples = range;
    std::string_view data = line.substr(prefix);
    if (auto classified = classifiedText(trimmed(data), line.substr(0, prefix), capture)) {
        if (auto* error = std::get_if<CaptureError>(&*classified))
            return std::move(*error);
        data = std::get<std::string_view>(*classified);
        if (capture.unit == CaptureUnit::Other)
            return capture;
    }
    const Tokens tokens = tokensOf(data);
    capture.tokens = tokens.count;
    if (tokens.count == 0)
        return CaptureError{"the capture line holds no data after " +
                            quoted(line.substr(0, prefix))};
    if (tokens.count > 1) {
        if (capture.unit != CaptureUnit::Unnamed && capture.unit != CaptureUnit::Transfer)
            return CaptureError{"a " +
                                std::string(capture.unit == CaptureUnit::Bits ? "bit" : "word") +
                                " of several tokens is not what the spi decoder prints"};
        if (std::optional<CaptureError> error = transferError(tokens))
            return std::move(*error);
        capture.value = tokens.bytes;
        return capture;
    }
    capture.digits = tokens.first.size();
    if (const std::optional<std::uint32_t> word = parseHexDatagram(tokens.first)) {
        capture.value = *word;
        return capture;
    }
    return CaptureError{notADatagramMessage(tokens.first)};
}

} // namespace travix
