/*
 * Keeps one chip's register words from paired readings: take routes capture transfers through
 * instance filtering in takeTransfer, and routes plain datagram lines straight to takeWord, which
 * decodes each word and keeps the last one per register with its place. Along the way it records
 * every instance seen and whether transfers or skipped lines occurred. chipRefusal reads those
 * facts only after the whole input has been taken.
 */
#include "model/chip_words.h"

#include "model/capture_line.h"
#include "model/text_rules.h"

#include <algorithm>
#include <utility>

namespace travix {

// Readings other than a malformed line, a datagram line, an RSENSE value or skipped lines give
// nothing.
ChipReading ChipWords::take(const InputPlace& place, const PairedReading& paired) {
    if (const auto* transfer = std::get_if<CaptureTransfer>(&paired))
        return takeTransfer(*transfer);
    const LineReading& reading = std::get<LineReading>(paired);
    if (const auto* malformed = std::get_if<MalformedLine>(&reading))
        return refuse(malformed->message);
    if (const auto* datagram = std::get_if<LineDatagram>(&reading))
        return takeWord(place, datagram->datagram.word);
    if (const auto* resistance = std::get_if<SenseResistanceReading>(&reading))
        return *resistance;
    // Remembered so that input holding only skipped bit and word lines is refused afterwards.
    if (std::holds_alternative<SkippedLines>(reading))
        skippedLines_ = true;
    return {};
}

std::optional<std::string> ChipWords::chipRefusal(std::string_view purpose) const {
    // Checked in order: several chips with none named, then skipped lines without any transfer,
    // then a named instance never seen; e.g. spi-1 and spi-2 give "(spi-1, spi-2)".
    if (!instance_ && instances_.size() > 1) {
        std::string names;
        for (const std::string& name : instances_)
            names += (names.empty() ? "" : ", ") + name;
        return "the capture holds the words of several chips (" + names +
               "): give --instance NAME, the one " + std::string(purpose);
    }
    if (skippedLines_ && !sawTransfer_)
        return std::string(NoTransferLinesRefusal);
    if (instance_ && !seenInstance_)
        return "the input holds no line of the instance " + quoted(*instance_);
    return std::nullopt;
}

ChipReading ChipWords::takeTransfer(const CaptureTransfer& transfer) {
    sawTransfer_ = true;
    // Recorded before filtering, so other chips' instances count toward the several-chips refusal.
    if (std::find(instances_.begin(), instances_.end(), transfer.instance) == instances_.end())
        instances_.push_back(transfer.instance);
    if (instance_ && transfer.instance != *instance_)
        return {};
    seenInstance_ = true;
    if (transfer.classlessWrite) {
        // Said once; every such line leaves the words unwritten.
        const bool said = std::exchange(refusedClassless_, true);
        refusedAny_ = true;
        if (said)
            return {};
        return ChipWordRefusal{std::string(ClasslessTransferRefusal)};
    }
    // A capture's replies are the chip's, not words written to it.
    if (!transfer.write)
        return {};
    return takeWord(transfer.place, *transfer.write);
}

ChipReading ChipWords::takeWord(const InputPlace& place, std::uint32_t word) {
    DecodeResult result = decodeWord(word);
    auto* datagram = std::get_if<DecodedRegister>(&result);
    if (!datagram)
        return refuse(hexText(word) + " selects no register");
    // A later word for the same register replaces the earlier one.
    last_[static_cast<std::size_t>(datagram->id)] = PlacedWord{datagram->word, placeText(place)};
    return std::move(*datagram);
}

ChipReading ChipWords::refuse(std::string message) {
    refusedAny_ = true;
    return ChipWordRefusal{std::move(message)};
}

} // namespace travix
