// The SPI decoder group of the configurator window: the typing filter of the
// datagram field and the Decode button, which loads a datagram into its page.
#include "ui/ConfigTravikMain.h"

#include "ui/PageSettings.h"
#include "ui_ConfigTravikMain.h"

#include "controls/ArdelMsgBox.h"
#include "controls/Platform.h"
#include "model/datagram_decoding.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <variant>

namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Backspace, tab and enter pass along with the digits: they edit the field or
// leave it, and put no character into it.
bool passesTyped(const QString& typed) {
    return std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return c == u'\b' || c == u'\t' || c == u'\r' || isHexDigit(c);
    });
}

// A character key held with Ctrl is a command, not typing; the clipboard's
// other keys (Shift+Insert, Ctrl+Insert, Shift+Delete) are commands as well.
bool isCommandKey(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Copy) ||
        key.matches(QKeySequence::Cut))
        return true;
    return key.modifiers().testFlag(Qt::ControlModifier) && key.key() < Qt::Key_Escape;
}

bool passesKey(const QKeyEvent& key) {
    if (isCommandKey(key))
        return false;
    // Some platforms give Delete the text DEL; it removes a character and
    // inserts none, as the arrows, Home and End move without inserting.
    return key.key() == Qt::Key_Delete || passesTyped(key.text());
}

// Sets a flag for as long as it lives, so that a failure while a page is being
// loaded cannot leave the flag set behind it.
class FlagRaised {
  public:
    explicit FlagRaised(bool& flag) : raised(flag) { raised = true; }
    ~FlagRaised() { raised = false; }
    FlagRaised(const FlagRaised&) = delete;
    FlagRaised& operator=(const FlagRaised&) = delete;

  private:
    bool& raised;
};

} // namespace

bool TFormConfigTravik::EditSPIDataKeyPress(const QKeyEvent& key) {
    if (passesKey(key))
        return false;
    platform::beep();
    return true;
}

bool TFormConfigTravik::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui->EditSPIData)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed for the field, so that no shortcut of the window acts on a
        // key that the field then refuses.
        if (!passesKey(static_cast<const QKeyEvent&>(*event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        return EditSPIDataKeyPress(static_cast<const QKeyEvent&>(*event));
    case QEvent::InputMethod: {
        // An input method types too: its composed text passes the same filter.
        const auto& composed = static_cast<const QInputMethodEvent&>(*event);
        if (passesTyped(composed.commitString()))
            break;
        platform::beep();
        QInputMethodEvent withoutCommit(composed.preeditString(), composed.attributes());
        QCoreApplication::sendEvent(watched, &withoutCommit);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormConfigTravik::BtnDecodeSPIDataClick() {
    const QByteArray text = ui->EditSPIData->text().toUtf8();
    const travix::DecodeResult result = travix::decodeDatagram(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (std::holds_alternative<travix::ParseFailure>(result)) {
        MsgBox(QStringLiteral("Something is wrong in the input data."), MsgKind::Error,
               MsgButton::OK, 0);
        return;
    }
    // A word whose selector bits name no register loads nothing.
    const auto* decoded = std::get_if<travix::DecodedRegister>(&result);
    if (decoded == nullptr)
        return;
    {
        // Every check box and spin box written below fires its change event;
        // the page is composed once, after the last of them.
        const FlagRaised guard(NoUpdate);
        for (const travix::Assignment& assignment : decoded->assignments)
            applySetting(this, *assignment.layout, assignment.value);
        ui->PageControl->setCurrentWidget(partsOf(decoded->id).page);
        if (decoded->maybeCoilCurrent)
            MsgBox(QString::fromUtf8(travix::CoilCurrentNote.data(),
                                     static_cast<qsizetype>(travix::CoilCurrentNote.size())),
                   MsgKind::Information, MsgButton::OK, 0);
    }
    (this->*partsOf(decoded->id).handler)();
}
