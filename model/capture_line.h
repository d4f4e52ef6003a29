#pragma once

#include "model/field_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The lines that sigrok-cli's SPI decoder prints: the decoder's instance
// ("spi-1:"), then either one word (-A spi=mosi-data, "spi-1: 80180" with
// wordsize=20) or the bytes of one transfer (-A spi=mosi-transfer,
// "spi-1: 08 01 80"), in hexadecimal, most significant first. With
// --protocol-decoder-samplenum the line starts with the transfer's samples,
// "10-62 spi-1: 08 01 80". At log level 4 (-l 4) the line names the
// annotation's class and quotes its text, with the samples always:
// "10-62 spi-1: miso-transfer: \"00 31 10\"".
namespace travix {

// The first and last sample of what a line annotates.
struct SampleRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    bool operator==(const SampleRange&) const = default;
};

// The line the data was shifted on, as the annotation's class names it;
// Unnamed for a line without class.
enum class CaptureDirection { Unnamed, Mosi, Miso };

// What the annotation holds: a whole transfer (between chip select edges), one
// word of the decoder's word size, one bit, a text of no data (the decoder's
// warnings), or, without class, either of the first two.
enum class CaptureUnit { Unnamed, Transfer, Data, Bits, Other };

struct CaptureLine {
    std::string_view instance; // "spi-1"
    std::optional<SampleRange> samples;
    CaptureDirection direction = CaptureDirection::Unnamed;
    CaptureUnit unit = CaptureUnit::Unnamed;
    std::uint32_t value = 0;
    std::size_t tokens = 0; // 1 for one word, else the bytes of a transfer
    std::size_t digits = 0; // of a single word: the decoder does not pad it
};

struct CaptureError {
    std::string message;
};

using CaptureReading = std::variant<CaptureLine, CaptureError>;

// nullopt when the line does not start with an "spi-N:" instance (after a
// sample range). A line of a class without data holds no value. The bytes of a transfer are joined
// into one value. A transfer of more than 32 bits is refused, and so is one of two bytes: the
// decoder prints only whole words, so a 20-bit transfer split into bytes comes
// out as two with its last four bits lost, and reading those 16 bits as a
// datagram would be a wrong word. Which lines are datagrams, replies or
// neither is the DatagramReader's decision: it sees the lines before.
std::optional<CaptureReading> readCaptureLine(std::string_view line);

// The frames the chip is written in, in bits: a datagram alone, or after 4
// bits of padding to three bytes. A capture whose every frame is one word of
// the spi decoder has one of them as its word size.
inline constexpr std::array<int, 2> FrameBits{DatagramBits, DatagramBits + 4};

// Whether a word size is one of FrameBits.
bool isFrameBits(int bits);

// FrameBits for messages: "20 or 24".
std::string frameBitsText();

// What a frame the chip takes other than whole says, in the words that the
// protocol decoder shows too (its table module carries them): the padding
// of a 24-bit frame that is not 0, in hexadecimal ("A"); a frame of 40 bits
// or more (frameBits in decimal), the datagrams of a daisy chain's two
// chips; another length, the datagram the chip next to MOSI keeps.
std::string paddingNote(std::string_view padding);
std::string daisyChainNote(std::string_view frameBits);
std::string frameLengthNote(std::string_view frameBits);

// The sigrok-cli options that give a stream whose every line the tool can be
// sure of, for the messages that refuse one it cannot.
inline constexpr std::string_view UnambiguousCaptureOptions =
    "run sigrok-cli with -l 4 -A spi=mosi-transfer:miso-transfer 2>/dev/null (and the spi "
    "decoder's wordsize=20 for 20-bit frames)";

// Why a transfer line without class ("spi-1: 0C 3A 51") is no write a header
// or an encoding may take: sigrok-cli prints a MISO transfer line alike.
inline constexpr std::string_view ClasslessTransferRefusal =
    "a transfer line without class may be the chip's reply (MISO) as well as a write (MOSI): "
    "sigrok-cli prints both alike; run sigrok-cli -l 4 ... -A spi=mosi-transfer 2>/dev/null "
    "(or -A spi=mosi-transfer:miso-transfer) so that every line names its class";

// What a reader says once, at the first line of a class it skips: at -l 4,
// -A spi prints every class of the spi decoder, and its transfer lines hold
// every datagram and reply.
inline constexpr std::string_view OtherClassesNote =
    "the spi decoder's lines of bits, words and warnings are skipped (each names its class): "
    "its mosi-transfer and miso-transfer lines hold every datagram and reply";

// Why the words of an input are none when it held lines of those classes
// and no transfer line.
inline constexpr std::string_view NoTransferLinesRefusal =
    "the spi decoder's lines of bits and words are skipped, and no mosi-transfer or "
    "miso-transfer line follows them: run sigrok-cli with -l 4 -A spi=mosi-transfer:miso-transfer "
    "2>/dev/null (or -A spi)";

// What decode says once, at the first such line: it reads them as writes, as
// a pipeline of -A spi=mosi-transfer expects.
inline constexpr std::string_view ClasslessTransferNote =
    "transfer lines without class are taken as MOSI transfers (writes), though sigrok-cli "
    "prints MISO ones alike; for lines the tool can be sure of, run sigrok-cli -l 4 ... "
    "-A spi=mosi-transfer 2>/dev/null (or -A spi=mosi-transfer:miso-transfer)";

} // namespace travix
