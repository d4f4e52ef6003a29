// The SPI decoder group of the configurator window: the typing filter of the
// datagram field and the Decode button, which loads a datagram into its page.
#include "ui/ConfigTravikMain.h"

#include "ui/PageSettings.h"
#include "ui_ConfigTravikMain.h"

#include "controls/ArdelMsgBox.h"
#include "controls/HexTypingFilter.h"
#include "model/datagram_decoding.h"

#include <cstddef>
#include <string_view>
#include <variant>

namespace {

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
    return spiDataTyping->refuseKey(key);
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
