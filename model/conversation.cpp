/*
 * Follows one chip's SPI conversation, decoding each transfer's write and reply with the RDSEL and
 * SDOFF in effect before that transfer. next() reads the reply first with the current RDSEL, then
 * hands the write to readWrite(). readWrite() decodes the write and, for a DRVCONF, updates both
 * settings for later transfers. A transfer with no captured write resets both settings to unknown.
 * drvCtrlFormOf() reports which DRVCTRL form a decoded write was read in.
 */
#include "model/conversation.h"

#include "model/field_codes.h"

#include <stdexcept>

namespace travix {
namespace {

// RDSEL read straight from a DRVCONF word, as its decoding reads it.
int readoutSelect(RegisterWord drvConf) {
    static const detail::DecodeStep step = detail::decodeStep(readoutSelectLayout());
    return step.decode(drvConf);
}

} // namespace

std::optional<DrvCtrlForm> drvCtrlFormOf(const DecodedWrite& write) {
    if (std::holds_alternative<CoilCurrentDatagram>(write))
        return DrvCtrlForm::CoilCurrent;
    if (const auto* decoded = std::get_if<DecodedRegister>(&write);
        decoded && decoded->id == RegisterId::DrvCtrl)
        return DrvCtrlForm::StepDirection;
    return std::nullopt;
}

Conversation::Conversation(ConversationOptions options)
    : rdsel_(options.rdsel), stepDirectionOff_(options.stepDirectionOff) {
    if (rdsel_ && (*rdsel_ < 0 || *rdsel_ >= ReadoutSelections))
        throw std::out_of_range("RDSEL is 0..3");
}

DecodedTransfer Conversation::next(std::optional<RegisterWord> write,
                                   std::optional<ReplyWord> reply) {
    DecodedTransfer transfer;
    // The reply is decoded before the write is read, so a DRVCONF in this same transfer cannot
    // change the RDSEL its own reply is read with.
    if (reply)
        transfer.reply.emplace(*reply, rdsel_);
    if (write)
        readWrite(*write, transfer.write);
    else
        forgetWhatIsInEffect();
    return transfer;
}

// Each write is built in the transfer's place: a decoded page is large enough
// that a copy of it shows in a stream of transfers.
void Conversation::readWrite(RegisterWord word, std::optional<DecodedWrite>& into) {
    const std::optional<RegisterId> id = selectedRegister(word);
    if (!id) {
        into.emplace(NoRegister{word});
        return;
    }
    switch (*id) {
    case RegisterId::DrvCtrl:
        if (!stepDirectionOff_)
            into.emplace(DrvCtrlOfUnknownForm{word});
        else if (*stepDirectionOff_)
            into.emplace(std::in_place_type<CoilCurrentDatagram>, word);
        else
            into.emplace(std::in_place_type<DecodedRegister>, *id, word);
        return;
    case RegisterId::DrvConf:
        rdsel_ = readoutSelect(word);
        // The DRVCONF itself is still decoded below as an ordinary register; only later transfers
        // see its new RDSEL and SDOFF.
        stepDirectionOff_ = drvCtrlFormAfter(word) == DrvCtrlForm::CoilCurrent;
        break;
    default:
        break;
    }
    into.emplace(std::in_place_type<DecodedRegister>, *id, word);
}

void Conversation::forgetWhatIsInEffect() {
    rdsel_.reset();
    stepDirectionOff_.reset();
}

} // namespace travix
