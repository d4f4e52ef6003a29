#pragma once

#include "cli/input.h"
#include "cli/messages.h"
#include "cli/tool.h"
#include "model/chip_words.h"

#include <istream>
#include <ostream>
#include <string_view>
#include <variant>

// The tool's side of the words of one chip (model/chip_words.h), for every
// command that reads datagram lines into register words: each reading's note
// and each refusal said at its place, the same for every such command.
namespace travix::cli {

// The input `path` names, a file or "-" for standard input, read into
// `words`; `take` gets what each reading gives them, as
// take(const InputPlace&, const ChipReading&). A file that cannot be read is
// a ReadError.
template <typename Take>
void readChipWords(std::string_view path, std::istream& in, DatagramReader& reader,
                   ChipWords& words, std::ostream& err, Take&& take) {
    readInputTransfers(path, in, reader, [&](const InputPlace& place, const PairedReading& paired) {
        if (const auto* transfer = std::get_if<CaptureTransfer>(&paired);
            transfer && transfer->padding != 0)
            noteAt(err, place, paddingNoteOf(*transfer));
        if (const auto* line = std::get_if<LineReading>(&paired)) {
            if (const auto* datagram = std::get_if<LineDatagram>(line))
                noteReading(err, place, *datagram);
            else if (const auto* skipped = std::get_if<SkippedLines>(line))
                noteAt(err, place, skipped->note);
        }
        const ChipReading reading = words.take(place, paired);
        if (const auto* refusal = std::get_if<ChipWordRefusal>(&reading))
            reportAt(err, place, refusal->message);
        take(place, reading);
    });
}

// After every input: false when a reading was refused or the words are no
// one chip's, which is said; `purpose` as for ChipWords::chipRefusal.
inline bool chipWordsRead(const ChipWords& words, std::string_view purpose, std::ostream& err) {
    if (const std::optional<std::string> refusal = words.chipRefusal(purpose)) {
        reportError(err, *refusal);
        return false;
    }
    return !words.refusedAny();
}

} // namespace travix::cli
