#pragma once

#include "model/register_words.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>

// Turns the decoder field's text into the settings of the register it addresses.
namespace travix {

// The note for a DRVCTRL word that uses bits the step/direction form leaves
// clear: such a word may be the register's coil-current form instead.
inline constexpr std::string_view CoilCurrentNote = "This can also be coil current data.";

// Only a non-empty run of hexadecimal digits (either case, leading zeros
// allowed) whose value is at most 0xFFFFFFFF parses. The text is taken as
// bytes; anything else, non-ASCII bytes included, gives nullopt.
std::optional<std::uint32_t> parseHexDatagram(std::string_view text);

struct ParseFailure {};

struct NoRegister {
    std::uint32_t word = 0;
};

struct DecodedRegister {
    // Reads the settings of register id out of the word.
    DecodedRegister(RegisterId id, std::uint32_t word);

    RegisterId id;
    std::uint32_t word;
    Assignments assignments;
    // DRVCTRL only: bits 17..10 or 7..4 are set, so the word may be the
    // coil-current form of the register rather than the step/direction form.
    bool maybeCoilCurrent = false;
};

using DecodeResult = std::variant<ParseFailure, NoRegister, DecodedRegister>;

// Selects the register by bits 19..17 and reads its settings; bits 31..20 and
// the bits no setting uses are ignored.
DecodeResult decodeWord(std::uint32_t word);

// The register bits 19..17 select, nullopt for none.
std::optional<RegisterId> selectedRegister(std::uint32_t word);

DecodeResult decodeDatagram(std::string_view text);

} // namespace travix
