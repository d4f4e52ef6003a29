/*
 * Builds a RegisterPage's setting controls and works through them. findSettings makes one
 * SettingControl per layout entry. The other functions read, write and display through those
 * stored controls and do not search the form again.
 */
#include "ui/RegisterPage.h"

#include "model/register_display.h"

#include <QLabel>

#include <stdexcept>
#include <string>

std::vector<SettingControl> findSettings(const QWidget& form, travix::RegisterId id) {
    // The form's labels are gathered once and shared by every SettingControl, each of which keeps
    // those whose buddy is its control.
    const QList<QLabel*> captions = form.findChildren<QLabel*>();
    std::vector<SettingControl> settings;
    for (const travix::FieldLayout& layout : travix::registerLayout(id))
        settings.emplace_back(form, layout, captions);
    return settings;
}

const SettingControl& settingOf(const RegisterPage& page, const travix::FieldLayout& layout) {
    for (const SettingControl& setting : page.settings)
        if (&setting.layout() == &layout)
            return setting;
    throw std::logic_error("The page " + std::string(travix::registerInfo(page.id).name) +
                           " holds no setting " + std::string(layout.setting.control) + ".");
}

std::vector<int> readSettings(const RegisterPage& page) {
    std::vector<int> values;
    values.reserve(page.settings.size());
    for (const SettingControl& setting : page.settings)
        values.push_back(setting.value());
    return values;
}

void applySetting(const RegisterPage& page, const travix::FieldLayout& layout, int value) {
    settingOf(page, layout).apply(value);
}

void showWord(const RegisterPage& page, travix::RegisterWord word) {
    // The hex and binary texts both come from one displayTexts call, so the two fields always show
    // the same word.
    const travix::DisplayTexts texts = travix::displayTexts(word);
    page.hexField->setText(QString::fromStdString(texts.hex));
    page.binaryField->setText(QString::fromStdString(texts.binary));
}
