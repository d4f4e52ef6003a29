#include "model/reply_decoding.h"

#include "model/field_codes.h"

namespace travix {

DecodedReply::DecodedReply(ReplyWord word, std::optional<int> rdsel)
    : word(word & detail::lowBits(DatagramBits)), rdsel(rdsel) {
    if (!rdsel)
        return;
    for (const ReadoutField& field : readoutOf(*rdsel).fields)
        values_[count_++] = {&field, readoutValue(field, this->word)};
}

} // namespace travix
