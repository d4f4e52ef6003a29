#include "model/conversation.h"

#include "model/field_codes.h"

#include <stdexcept>

namespace travix {
namespace {

// RDSEL and SDOFF read straight from a DRVCONF word, as its decoding reads them.
int readoutSelect(RegisterWord drvConf) {
    static const detail::DecodeStep step = detail::decodeStep(readoutSelectLayout());
    return step.decode(drvConf);
}

bool stepDirectionOff(RegisterWord drvConf) {
    static const detail::DecodeStep step = detail::decodeStep(stepDirectionOffLayout());
    return step.decode(drvConf) != 0;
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
    if (reply)
        transfer.reply.emplace(*reply, rdsel_);
    if (!write) {
        rdsel_.reset();
        stepDirectionOff_.reset();
        return transfer;
    }
    transfer.write.emplace(decodeWrite(*write));
    if (const auto* decoded = std::get_if<DecodedRegister>(&*transfer.write);
        decoded && decoded->id == RegisterId::DrvConf) {
        rdsel_ = readoutSelect(decoded->word);
        stepDirectionOff_ = stepDirectionOff(decoded->word);
    }
    return transfer;
}

DecodedWrite Conversation::decodeWrite(RegisterWord word) const {
    const DecodeResult decoded = decodeWord(word);
    const auto* registerWrite = std::get_if<DecodedRegister>(&decoded);
    if (!registerWrite)
        return std::get<NoRegister>(decoded);
    if (registerWrite->id == RegisterId::DrvCtrl) {
        if (!stepDirectionOff_)
            return DrvCtrlOfUnknownForm{word};
        if (*stepDirectionOff_)
            return DecodedWrite(std::in_place_type<CoilCurrentDatagram>, word);
    }
    return *registerWrite;
}

} // namespace travix
