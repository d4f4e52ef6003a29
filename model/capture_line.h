#pragma once

#include "model/field_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The lines that sigrok-cli's SPI decoder prints for MOSI: the decoder's
// instance ("spi-1:"), then either one word (-A spi=mosi-data, "spi-1: 80180"
// with wordsize=20) or the bytes of one transfer (-A spi=mosi-transfer,
// "spi-1: 08 01 80"), in hexadecimal, most significant first. With
// --protocol-decoder-samplenum the line starts with the transfer's samples,
// "10-62 spi-1: 08 01 80".
namespace travix {

struct CaptureWord {
    std::uint32_t word;
};

struct CaptureError {
    std::string message;
};

using CaptureReading = std::variant<CaptureWord, CaptureError>;

// nullopt when the line does not start with an "spi-N:" instance (after a
// sample range). The bytes
// of a transfer are joined into one datagram. A transfer of more than 32 bits
// is refused, and so is one of two bytes: the decoder prints only whole words,
// so a 20-bit transfer split into bytes comes out as two with its last four
// bits lost, and reading those 16 bits as a datagram would be a wrong word.
std::optional<CaptureReading> readCaptureLine(std::string_view line);

} // namespace travix
