#pragma once

#include "controls/SpinEdit.h"
#include "model/register_words.h"

#include <QCheckBox>
#include <QComboBox>
#include <QList>
#include <QPointer>

class QLabel;

// The control that holds one setting of a page, found once by the name and of
// the widget class the setting's layout names, with the labels that caption it.
// A control the layout names but the form lacks is a fault of ours: finding it
// throws std::runtime_error naming the control, and so does using a control
// that has been removed from the form since.
class SettingControl {
  public:
    // captions: the form's labels, each with the control it captions (its buddy).
    SettingControl(const QWidget& form, const travix::FieldLayout& layout,
                   const QList<QLabel*>& captions);

    const travix::FieldLayout& layout() const { return *settingLayout; }
    QWidget* widget() const;

    // List index (-1 for no selection), check 0/1 or spin value.
    int value() const;
    // A list takes the index (one without an entry leaves it with no
    // selection), a check box the checked state, a spin box the value (clamped
    // into its range).
    void apply(int value) const;
    // A disabled control greys out its caption too.
    void setEnabled(bool enabled) const;

    // Runs handler whenever the setting changes: a list when the user picks an
    // entry, a check box on every change of its state, a spin box on every
    // change of its text.
    template <class Receiver> void onChange(Receiver* receiver, void (Receiver::*handler)()) const {
        switch (layout().setting.kind) {
        case travix::SettingKind::List:
            QObject::connect(as<QComboBox>(), &QComboBox::activated, receiver, handler);
            break;
        case travix::SettingKind::Check:
            QObject::connect(as<QCheckBox>(), &QCheckBox::toggled, receiver, handler);
            break;
        case travix::SettingKind::Spin:
            QObject::connect(as<TSpinEdit>(), &TSpinEdit::changed, receiver, handler);
            break;
        }
    }

  private:
    // The control as the class its kind needs, which finding it has checked.
    template <class Control> Control* as() const { return static_cast<Control*>(widget()); }

    const travix::FieldLayout* settingLayout;
    QPointer<QWidget> control;
    QList<QPointer<QLabel>> labels;
};
