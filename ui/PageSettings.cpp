/*
 * Reaches a register page's setting controls through the object names in the model's layout. The
 * widget class comes from the setting's kind: List is a QComboBox, Check a QCheckBox and Spin a
 * QSpinBox. Each read, write or connection looks the control up again by name, and nothing is
 * cached. A list reads as its current index, a check box as 0 or 1 and a spin box as its value.
 * applySetting writes the same numbers back, so readSettings' output can be replayed entry by
 * entry.
 */
#include "ui/PageSettings.h"

#include <stdexcept>
#include <string>

namespace {

// findChild searches all descendants for an object of class Control with that name. A widget with
// the name but another class counts as missing, and the message names the class.
template <class Control> Control* findControl(const QWidget* form, const travix::Setting& setting) {
    // The model's name is converted with its explicit length, with no reliance on a terminating
    // null.
    const QString name =
        QString::fromUtf8(setting.control.data(), static_cast<qsizetype>(setting.control.size()));
    if (auto* control = form->findChild<Control*>(name))
        return control;
    throw std::runtime_error("The window has no " +
                             std::string(Control::staticMetaObject.className()) + " named " +
                             std::string(setting.control) + ".");
}

} // namespace

QComboBox* listControl(const QWidget* form, const travix::Setting& setting) {
    return findControl<QComboBox>(form, setting);
}

QCheckBox* checkControl(const QWidget* form, const travix::Setting& setting) {
    return findControl<QCheckBox>(form, setting);
}

QSpinBox* spinControl(const QWidget* form, const travix::Setting& setting) {
    return findControl<QSpinBox>(form, setting);
}

QWidget* settingControl(const QWidget* form, const travix::Setting& setting) {
    switch (setting.kind) {
    case travix::SettingKind::List:
        return listControl(form, setting);
    case travix::SettingKind::Check:
        return checkControl(form, setting);
    case travix::SettingKind::Spin:
        return spinControl(form, setting);
    }
    // Reached only for a kind value outside the three enumerators.
    throw std::logic_error("Unknown setting kind.");
}

int readSetting(const QWidget* form, const travix::Setting& setting) {
    switch (setting.kind) {
    case travix::SettingKind::List:
        return listControl(form, setting)->currentIndex();
    case travix::SettingKind::Check:
        return checkControl(form, setting)->isChecked() ? 1 : 0;
    case travix::SettingKind::Spin:
        return spinControl(form, setting)->value();
    }
    throw std::logic_error("Unknown setting kind.");
}

// Values follow registerLayout(id) order. The first missing control throws, so no partial vector
// is ever returned.
std::vector<int> readSettings(const QWidget* form, travix::RegisterId id) {
    std::vector<int> values;
    for (const travix::FieldLayout& layout : travix::registerLayout(id))
        values.push_back(readSetting(form, layout.setting));
    return values;
}

// A kind outside the three enumerators does nothing here, where readSetting throws.
void applySetting(QWidget* form, const travix::FieldLayout& layout, int value) {
    const travix::Setting& setting = layout.setting;
    switch (setting.kind) {
    case travix::SettingKind::List:
        listControl(form, setting)->setCurrentIndex(value);
        break;
    case travix::SettingKind::Check:
        checkControl(form, setting)->setChecked(value != 0);
        break;
    case travix::SettingKind::Spin:
        spinControl(form, setting)->setValue(value);
        break;
    }
}
