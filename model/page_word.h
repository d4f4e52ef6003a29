#pragma once

#include "model/datagram_decoding.h"
#include "model/register_words.h"

#include <optional>
#include <span>
#include <string>

// What a register's page makes of a datagram written into it: the rule by
// which the window loads a word, which the tool follows.
namespace travix {

// The value a setting's control takes when `value` is written into it: a
// list given an index without an entry (an MRES code above full step) is
// left with no selection, -1; every other value is held as it is.
int pageValue(const Setting& setting, int value);

// Writes the decoded settings into `values`, one per entry of
// registerLayout(decoded.id), as the page's controls take them. The settings
// the word does not assign, those of the other chopper mode, keep theirs.
void loadOntoPage(const DecodedRegister& decoded, std::span<int> values);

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

// Why the page holds another word than the datagram, for a note:
//   "the settings of DRVCTRL hold 00000B as 000009 (MRES code 11 has no
//   entry; the list is left with no selection)";
// nullopt when the page holds it exactly.
std::optional<std::string> pageWordNote(const DecodedRegister& decoded);

} // namespace travix
