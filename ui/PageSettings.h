#pragma once

#include "model/register_words.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QWidget>

#include <vector>

// Reads the settings of a register's page from the controls its layout names,
// writes a setting back, and wires the controls' change events to the page's
// handler. A control the layout names but the form lacks is a fault of ours
// and throws std::runtime_error.

// The control holding the setting, of the widget class its kind needs.
QComboBox* listControl(const QWidget* form, const travix::Setting& setting);
QCheckBox* checkControl(const QWidget* form, const travix::Setting& setting);
QSpinBox* spinControl(const QWidget* form, const travix::Setting& setting);
QWidget* settingControl(const QWidget* form, const travix::Setting& setting);

// List index (-1 for no selection), check 0/1 or spin value.
int readSetting(const QWidget* form, const travix::Setting& setting);

// One value per entry of the register's layout, in layout order.
std::vector<int> readSettings(const QWidget* form, travix::RegisterId id);

// A list takes the index (one without an entry leaves it with no selection),
// a check box the checked state, a spin box the value (clamped into its range).
void applySetting(QWidget* form, const travix::FieldLayout& layout, int value);

// Runs handler whenever a setting of the page changes: a list when the user
// picks an entry, a check box on every change of its state, a spin box on
// every change of its value.
template <class Receiver>
void connectSettings(QWidget* form, travix::RegisterId id, Receiver* receiver,
                     void (Receiver::*handler)()) {
    for (const travix::FieldLayout& layout : travix::registerLayout(id)) {
        const travix::Setting& setting = layout.setting;
        switch (setting.kind) {
        case travix::SettingKind::List:
            QObject::connect(listControl(form, setting), &QComboBox::activated, receiver, handler);
            break;
        case travix::SettingKind::Check:
            QObject::connect(checkControl(form, setting), &QCheckBox::toggled, receiver, handler);
            break;
        case travix::SettingKind::Spin:
            QObject::connect(spinControl(form, setting), &QSpinBox::valueChanged, receiver,
                             handler);
            break;
        }
    }
}
