/*
 * Builds the dialog's messages, each taking its caption from its kind. The decoder panel's message
 * is picked from the decode result: a parse failure first, then a DRVCTRL word that may be in the
 * coil-current form.
 */
#include "model/window_messages.h"

#include <utility>
#include <variant>

namespace travix {

std::string_view messageCaption(MessageKind kind) {
    switch (kind) {
    case MessageKind::None:
        break;
    case MessageKind::Warning:
        return "Warning";
    case MessageKind::Error:
        return "Error";
    case MessageKind::Information:
        return "Information";
    case MessageKind::Confirmation:
        return "Confirmation";
    }
    // None leaves the switch and gets the empty caption, as does any value cast from outside the
    // enum.
    return "";
}

Message message(MessageKind kind, std::string text, bool asks) {
    return {kind, std::string(messageCaption(kind)), std::move(text), asks};
}

Message decoderPanelMessage(const DecodeResult& result) {
    if (std::holds_alternative<ParseFailure>(result))
        return message(MessageKind::Error, "Something is wrong in the input data.");
    if (const auto* decoded = std::get_if<DecodedRegister>(&result);
        decoded != nullptr && decoded->maybeCoilCurrent)
        return message(MessageKind::Information, std::string(CoilCurrentNote));
    // An empty Message has kind None, the no-message value.
    return {};
}

Message fileNotWrittenMessage(std::string_view shownPath, std::string_view reason) {
    return message(MessageKind::Error, std::string(shownPath) +
                                           " cannot be written: " + std::string(reason) +
                                           ".\nAn existing file of that name is left as it was.");
}

} // namespace travix
