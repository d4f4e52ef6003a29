#pragma once

#include "model/coil_current.h"
#include "model/datagram_decoding.h"
#include "model/register_words.h"
#include "model/reply_decoding.h"
#include "model/reply_layout.h"

#include <optional>
#include <variant>

// One chip's side of the SPI bus, followed transfer by transfer. The rules,
// which every reader of a capture follows alike:
//  - Each transfer carries the datagram written and, when it was captured,
//    the chip's reply shifted out meanwhile.
//  - A reply is read with the RDSEL of the last DRVCONF written BEFORE its
//    transfer: a DRVCONF write takes effect for the next transfer's reply,
//    not its own.
//  - A DRVCTRL datagram is in its coil-current form while the last DRVCONF
//    written had SDOFF set, in its step/direction form while it had SDOFF
//    clear.
//  - Until the first DRVCONF, RDSEL and SDOFF are what the options say, by
//    default unknown: a capture may start at any moment. While RDSEL is
//    unknown a reply has its flags and no readout; while SDOFF is unknown a
//    DRVCTRL datagram is not read at all.
//  - A transfer whose write was not captured may have been a DRVCONF: after
//    it, RDSEL and SDOFF are unknown again until the next DRVCONF.
//  - Bits 31..20 of a datagram or a reply are no part of it.
// Several chips on one bus are several conversations.
namespace travix {

// What is in effect at the start, for a capture that starts mid-session.
struct ConversationOptions {
    std::optional<int> rdsel{};             // 0..3
    std::optional<bool> stepDirectionOff{}; // SDOFF
};

// A DRVCTRL datagram written while SDOFF is unknown: its form, and so its
// settings, cannot be told.
struct DrvCtrlOfUnknownForm {
    RegisterWord word;
};

// A write as read in the form in effect: a register's settings (DRVCTRL's
// step/direction form among them), DRVCTRL's coil currents, a DRVCTRL of
// unknown form, or a word whose bits 19..17 select no register.
using DecodedWrite =
    std::variant<NoRegister, DecodedRegister, CoilCurrentDatagram, DrvCtrlOfUnknownForm>;

// The form a decoded DRVCTRL write was read in; nullopt for a DRVCTRL of
// unknown form and for the writes of other registers or none.
std::optional<DrvCtrlForm> drvCtrlFormOf(const DecodedWrite& write);

struct DecodedTransfer {
    std::optional<DecodedWrite> write; // nullopt when none was captured
    std::optional<DecodedReply> reply; // nullopt when none was captured
};

class Conversation {
  public:
    // Throws std::out_of_range for an RDSEL outside 0..3.
    explicit Conversation(ConversationOptions options = {});

    // Reads the next transfer with what is in effect, then lets its write take
    // effect for the transfers after it.
    DecodedTransfer next(std::optional<RegisterWord> write, std::optional<ReplyWord> reply);

  private:
    // Reads the write in the form in effect into `into`, then lets a DRVCONF
    // take effect.
    void readWrite(RegisterWord word, std::optional<DecodedWrite>& into);
    // A write not captured may have been a DRVCONF.
    void forgetWhatIsInEffect();

    std::optional<int> rdsel_;
    std::optional<bool> stepDirectionOff_;
};

} // namespace travix
