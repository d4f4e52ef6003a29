#pragma once

#include "model/register_words.h"
#include "model/sense_resistance.h"
#include "model/settings_description.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The register file: a plain, line-based UTF-8 text that holds a word for
// some or all of the five registers and the sense resistance, for people to
// read, edit and diff, and for every part of the program to load.
//
//   # Travix register file
//   DRVCTRL  000008
//   CHOPCONF 080180
//   RSENSE   0.33
//
// A "#" at the start of a token starts a comment that runs to the end of the
// line; blank lines are skipped; names are case-insensitive; a word is read as
// the decoder reads it, with an optional "0x"; RSENSE is in ohms with "." as
// decimal separator.
namespace travix {

// What a register file holds: a word per register (in RegisterId order) that
// the file names, and the sense resistance in ohms when it names one.
struct RegisterFile {
    std::array<std::optional<RegisterWord>, 5> words{};
    std::optional<double> senseResistance;

    std::optional<RegisterWord>& word(RegisterId id) { return words[static_cast<std::size_t>(id)]; }
    const std::optional<RegisterWord>& word(RegisterId id) const {
        return words[static_cast<std::size_t>(id)];
    }
    bool operator==(const RegisterFile&) const = default;
};

// Why a whole text is not a register file: the number of its first bad line
// (counted from 1) and what is wrong with it.
struct RegisterFileError {
    std::size_t line;
    std::string message;
};
using RegisterFileParse = std::variant<RegisterFile, RegisterFileError>;

// The whole text must be UTF-8 without NUL bytes (a leading byte-order mark is
// skipped), every line must read, each register and RSENSE may appear at most
// once, and at least one of them must appear.
RegisterFileParse parseRegisterFile(std::string_view text);

// "line 3: 080180 selects CHOPCONF, not DRVCONF".
std::string describe(const RegisterFileError& error);

// The text of a register file: the heading comment "# Travix register file",
// one line per word the file holds in RegisterId order with the names and
// values in aligned columns, then RSENSE with the shortest decimal text that
// reads back as the same number. With captions, each register line ends in a
// comment listing the word's settings. Reading the text back gives the same
// words and RSENSE. std::invalid_argument when a word does not select its own
// register or RSENSE is no finite number of at least 0, which no file holds.
std::string registerFileText(const RegisterFile& file, const EntryCaptions* captions = nullptr);

} // namespace travix
