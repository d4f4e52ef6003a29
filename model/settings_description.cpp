/*
 * Writes a decoded word's assignments as one line of FIELD=value. For a configuration's DRVCTRL in
 * the coil-current form, it first replaces the assignments with those the coil-current datagram
 * reads from the same bits.
 */
#include "model/settings_description.h"

namespace travix {

std::string describeSettings(const DecodedRegister& decoded, const EntryCaptions& captions) {
    std::string text;
    for (const Assignment& assignment : decoded.assignments) {
        const Setting& setting = assignment.layout->setting;
        if (!text.empty())
            text += ' ';
        text += setting.field;
        text += '=';
        // Only a list goes through captions. An empty captions function counts as no caption, so
        // the entry prints as NoEntryText.
        if (setting.kind != SettingKind::List) {
            text += std::to_string(assignment.value);
        } else if (const std::optional<std::string> caption =
                       captions ? captions(setting, assignment.value) : std::nullopt) {
            text += '"';
            text += *caption;
            text += '"';
        } else {
            text += NoEntryText;
        }
    }
    return text;
}

std::string describeConfigurationWord(const DecodedRegister& decoded, DrvCtrlForm drvCtrlForm,
                                      const EntryCaptions& captions) {
    if (decoded.id != RegisterId::DrvCtrl || drvCtrlForm != DrvCtrlForm::CoilCurrent)
        return describeSettings(decoded, captions);
    // A fresh DecodedRegister keeps the id and word but takes the coil-current form's assignments.
    DecodedRegister coil(RegisterId::DrvCtrl, decoded.word);
    coil.assignments = CoilCurrentDatagram(decoded.word).assignments;
    return describeSettings(coil, captions);
}

} // namespace travix
