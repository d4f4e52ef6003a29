#pragma once

#include "model/datagram_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// The transfers of a capture stream: sigrok-cli prints a transfer's MISO line,
// then its MOSI line, both with the transfer's sample range; the two lines of
// one instance and one range are one transfer. Lines without class that share
// a range cannot be told apart (which is the write?) and are refused, both.
// Every other reading passes through as it is.
namespace travix {

struct CaptureTransfer {
    InputPlace place; // the write's line, or the reply's when there is no write
    std::string instance;
    std::optional<SampleRange> samples;
    std::optional<std::uint32_t> write; // the datagram shifted in
    std::optional<std::uint32_t> reply; // bits 19..0 shifted out
    // The write is a transfer line without class, taken as MOSI: sure for
    // decode's reading, not for a header or an encoding.
    bool classlessWrite = false;
    std::uint32_t padding = 0; // of the write's 24-bit frame, when not 0
};

// The note on a write's padding, for every reader of a capture's writes.
inline std::string paddingNoteOf(const CaptureTransfer& transfer) {
    const char digits[] = "0123456789ABCDEF";
    return paddingNote(std::string_view(&digits[transfer.padding & 0xF], 1));
}

// What comes out of the pairing: a transfer, or a line's own reading (which is
// never a capture line's datagram or reply).
using PairedReading = std::variant<LineReading, CaptureTransfer>;

// Pairs the readings of consecutive lines. A reply or a line without class
// that has a sample range waits for the next line, so the readings come out
// at most one line late, and the last at finish().
class TransferPairing {
  public:
    // `emit` is called as emit(const InputPlace&, const PairedReading&).
    template <typename Emit>
    void take(const InputPlace& place, const LineReading& reading, Emit&& emit) {
        const auto* datagram = std::get_if<LineDatagram>(&reading);
        const auto* reply = std::get_if<ReplyLine>(&reading);
        const CaptureFacts* facts = datagram && datagram->capture ? &*datagram->capture
                                    : reply                       ? &reply->capture
                                                                  : nullptr;
        // A note on skipped lines passes without ending a transfer.
        if (std::holds_alternative<SkippedLines>(reading)) {
            emit(place, PairedReading(reading));
            return;
        }
        if (facts == nullptr) {
            finish(emit);
            emit(place, PairedReading(reading));
            return;
        }
        const bool sameTransfer = pending_ && facts->samples &&
                                  pending_->samples == facts->samples &&
                                  pending_->instance == facts->instance;
        if (sameTransfer && sameRangeRefused_) {
            emit(place, PairedReading(LineReading(classlessPair())));
            return;
        }
        if (sameTransfer && pending_->reply && datagram && facts->directionNamed) {
            // Handed out in place: a capture is millions of such pairs.
            pending_->place = place;
            pending_->write = datagram->datagram.word;
            pending_->padding = facts->padding;
            emitPending(emit);
            return;
        }
        if (sameTransfer && pending_->write && datagram && !facts->directionNamed &&
            !pendingNamed_) {
            emit(pending_->place, PairedReading(LineReading(classlessPair())));
            emit(place, PairedReading(LineReading(classlessPair())));
            sameRangeRefused_ = true;
            return;
        }
        finish(emit);
        // A write whose line names MOSI ends its transfer: its reply came first.
        const bool whole = !facts->samples || (datagram && facts->directionNamed);
        CaptureTransfer& transfer =
            whole ? paired_.template emplace<CaptureTransfer>() : pending_.emplace();
        transfer.place = place;
        transfer.instance.assign(facts->instance);
        transfer.samples = facts->samples;
        if (datagram) {
            transfer.write = datagram->datagram.word;
            transfer.classlessWrite = facts->classlessTransfer;
            transfer.padding = facts->padding;
        } else
            transfer.reply = reply->reply;
        if (whole) {
            emit(place, paired_);
            return;
        }
        pendingNamed_ = facts->directionNamed || reply;
    }

    // Hands out the reading still waiting; at the end of the input.
    template <typename Emit> void finish(Emit&& emit) {
        const bool refused = sameRangeRefused_;
        sameRangeRefused_ = false;
        if (!pending_ || refused) {
            pending_.reset();
            return;
        }
        emitPending(emit);
    }

  private:
    // The transfer waiting, handed out and forgotten.
    template <typename Emit> void emitPending(Emit&& emit) {
        paired_.template emplace<CaptureTransfer>(std::move(*pending_));
        pending_.reset();
        emit(std::get<CaptureTransfer>(paired_).place, paired_);
    }

    static MalformedLine classlessPair() {
        return MalformedLine{"lines without class share the sample range of one transfer, so "
                             "nothing tells the MOSI line from the MISO line; " +
                             std::string(UnambiguousCaptureOptions)};
    }

    std::optional<CaptureTransfer> pending_;
    PairedReading paired_; // the transfer handed out last
    bool pendingNamed_ = false;
    bool sameRangeRefused_ = false; // the pending range's lines were refused
};

// Every line of `source` read by `reader` and paired; `take` as emit above.
template <typename Take>
void readTransfers(std::streambuf& source, std::string_view sourceName, DatagramReader& reader,
                   Take&& take, std::function<void()> beforeWaiting = {}) {
    TransferPairing pairing;
    readLines(
        source, sourceName, reader,
        [&](const InputPlace& place, const LineReading& reading) {
            pairing.take(place, reading, take);
        },
        std::move(beforeWaiting));
    pairing.finish(take);
}

} // namespace travix
