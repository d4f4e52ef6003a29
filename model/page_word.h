#pragma once

#include "model/datagram_decoding.h"
#include "model/register_words.h"

// What a register's page makes of a datagram written into it.
namespace travix {

// The word the register's page composes once the decoded settings are written
// into its controls: the decoded word without the bits that no control holds
// (bits 31..20, the bits no setting uses, a resolution code above full step,
// which leaves the list with no selection). The settings the word does not
// assign, those of the other chopper mode, do not reach the word.
RegisterWord pageWord(const DecodedRegister& decoded);

// Whether the page shows the datagram exactly as it is.
inline bool pageHoldsExactly(const DecodedRegister& decoded) {
    return pageWord(decoded) == decoded.word;
}

} // namespace travix
