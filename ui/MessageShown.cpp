/*
 * Maps the model's message kinds onto the dialog's kinds and shows one message, reporting whether
 * the user chose OK.
 */
#include "ui/MessageShown.h"

#include "controls/ArdelMsgBox.h"

#include <QString>

namespace {

// The modal result of the message dialog's OK button.
constexpr int OkResult = 1;

MsgKind dialogKindOf(travix::MessageKind kind) {
    switch (kind) {
    case travix::MessageKind::Warning:
        return MsgKind::Warning;
    case travix::MessageKind::Error:
        return MsgKind::Error;
    case travix::MessageKind::Confirmation:
        return MsgKind::Confirmation;
    // showMessage returns before None reaches this switch; here it falls through to Information
    // together with Information itself.
    case travix::MessageKind::None:
    case travix::MessageKind::Information:
        break;
    }
    return MsgKind::Information;
}

} // namespace

bool showMessage(const travix::Message& message) {
    if (message.kind == travix::MessageKind::None)
        return true;
    const MsgButtons buttons =
        message.asks ? MsgButton::OK | MsgButton::Cancel : MsgButtons(MsgButton::OK);
    // Any result other than OkResult, such as Cancel's, reads as false.
    return MsgBox(QString::fromStdString(message.text), dialogKindOf(message.kind), buttons, 0) ==
           OkResult;
}
