#pragma once

#include "model/datagram_decoding.h"

#include <string>
#include <string_view>

// The messages the configurator shows in its message dialog, as the window
// and the page both show them: the kind, which gives the dialog's caption,
// the text, and whether the dialog asks to go on.
namespace travix {

// None stands for no message at all.
enum class MessageKind { None, Warning, Error, Information, Confirmation };

// "Warning", "Error", "Information", "Confirmation"; "" for None.
std::string_view messageCaption(MessageKind kind);

struct Message {
    MessageKind kind = MessageKind::None;
    std::string caption; // messageCaption(kind)
    std::string text;
    // OK and Cancel, and what the message is about goes on only on OK; else
    // OK alone.
    bool asks = false;
};

Message message(MessageKind kind, std::string text, bool asks = false);

// The captions of the message dialog's buttons, "&" before the letter that
// presses the button with Alt.
inline constexpr std::string_view OkButtonCaption = "&OK";
inline constexpr std::string_view CancelButtonCaption = "&Cancel";

// The decoder panel's message for a decoded text: "Something is wrong in the
// input data." (Error) for a text that is no datagram, which then changes
// nothing; CoilCurrentNote (Information) for a DRVCTRL word that may be the
// coil-current form, shown once its settings are on the page and before the
// page composes its word again; none otherwise, also for a word whose selector
// bits name no register.
Message decoderPanelMessage(const DecodeResult& result);

// Why a file was not written (the path as the user sees it, the system's
// reason): "<path> cannot be written: <reason>.\nAn existing file of that
// name is left as it was." (Error).
Message fileNotWrittenMessage(std::string_view shownPath, std::string_view reason);

} // namespace travix
