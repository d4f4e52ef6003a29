#pragma once

#include "model/capture_transfers.h"
#include "model/datagram_decoding.h"
#include "model/datagram_reader.h"
#include "model/register_words.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The register words of one chip in datagram input: the writes of one
// decoder instance of a capture, with the input's datagram lines that name no
// instance, the last word of each register counting. The writes of a capture
// with several chips are no one chip's words unless one is named: its words
// would mix the chips' registers. The readings come from the one reader,
// paired into transfers (capture_transfers.h), over as many inputs as given.
namespace travix {

// Why a reading leaves the chip's words unwritten, said at its place.
struct ChipWordRefusal {
    std::string message;
};

// What one reading gives: nothing (another chip's write, a reply, a refusal
// already said), a word of the chip, a refusal, or a register file's RSENSE.
using ChipReading =
    std::variant<std::monostate, DecodedRegister, ChipWordRefusal, SenseResistanceReading>;

// A register's last word and the place it was read at ("standard input line 4").
struct PlacedWord {
    RegisterWord word;
    std::string place;
};

class ChipWords {
  public:
    // The words of the instance named ("spi-2"), or of the one chip the input
    // holds when none is.
    explicit ChipWords(std::optional<std::string> instance = std::nullopt)
        : instance_(std::move(instance)) {}

    ChipReading take(const InputPlace& place, const PairedReading& paired);

    // After the input, why its words are no one chip's: several chips and
    // none named, no line of the one named, or lines of bits and words
    // skipped with no transfer line; nullopt when they are one chip's. `purpose` ends the advice:
    // "whose header to write".
    std::optional<std::string> chipRefusal(std::string_view purpose) const;

    // Whether a reading was refused.
    bool refusedAny() const { return refusedAny_; }

    // The register's last word, nullopt when the input gave none.
    const std::optional<PlacedWord>& last(RegisterId id) const {
        return last_[static_cast<std::size_t>(id)];
    }

  private:
    ChipReading takeTransfer(const CaptureTransfer& transfer);
    ChipReading takeWord(const InputPlace& place, std::uint32_t word);
    ChipReading refuse(std::string message);

    std::optional<std::string> instance_;
    std::vector<std::string> instances_; // of the capture's lines, in order
    bool seenInstance_ = false;
    std::array<std::optional<PlacedWord>, AllRegisters.size()> last_;
    bool refusedAny_ = false;
    bool refusedClassless_ = false;
    bool skippedLines_ = false; // of the spi decoder's bits and words
    bool sawTransfer_ = false;
};

} // namespace travix
