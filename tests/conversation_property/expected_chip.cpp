/*
 * Works out what a reader that knows every frame's write and reply should find in one chip's
 * frames, for the judges to compare tool output against. Both functions walk `capture.frames` in
 * order and skip frames of other chips. expectedTransfers feeds each frame into a
 * default-constructed model `Conversation`, whose state carries the RDSEL in effect from one frame
 * to the next. expectedWords keeps only the last decodable datagram per register, plus flags for
 * frames it could not place.
 */
#include "expected_chip.h"

#include "model/conversation.h"
#include "model/register_words.h"

namespace travix::test {

std::vector<ExpectedTransfer> expectedTransfers(const DrawnCapture& capture, int chip) {
    std::vector<ExpectedTransfer> expected;
    Conversation model;
    for (const DrawnFrame& frame : capture.frames) {
        if (frame.chip != chip)
            continue;
        // Every frame of the chip must pass through `next` in order, since what a reply is read
        // with depends on the writes before it.
        const DecodedTransfer read = model.next(frame.write, frame.reply);
        ExpectedTransfer transfer{&frame, std::nullopt, {}, false, std::nullopt};
        if (read.reply) {
            transfer.rdsel = read.reply->rdsel;
            for (const ReadoutAssignment& value : read.reply->readout())
                transfer.readout[std::string(value.field->name)] = value.value;
        }
        if (read.write) {
            const auto* decoded = std::get_if<DecodedRegister>(&*read.write);
            // DRVCTRL shows up in three shapes: a coil-current datagram, one of unknown form, or a
            // decoded register whose id is DrvCtrl.
            transfer.drvCtrl = std::holds_alternative<CoilCurrentDatagram>(*read.write) ||
                               std::holds_alternative<DrvCtrlOfUnknownForm>(*read.write) ||
                               (decoded && decoded->id == RegisterId::DrvCtrl);
            transfer.form = drvCtrlFormOf(*read.write);
        }
        expected.push_back(std::move(transfer));
    }
    return expected;
}

ExpectedWords expectedWords(const DrawnCapture& capture, int chip) {
    ExpectedWords words;
    for (const DrawnFrame& frame : capture.frames) {
        if (frame.chip != chip)
            continue;
        // A frame with no known write may have changed any register, so it only sets `unknown` and
        // leaves `last` as it was.
        if (!frame.write) {
            words.unknown = true;
            continue;
        }
        const DecodeResult decoded = decodeWord(*frame.write);
        // Indexed by register id and overwritten each time, so the last write wins; any result
        // other than DecodedRegister counts as `noRegister`.
        if (const auto* known = std::get_if<DecodedRegister>(&decoded))
            words.last[static_cast<std::size_t>(known->id)] = *frame.write;
        else
            words.noRegister = true;
    }
    return words;
}

} // namespace travix::test
