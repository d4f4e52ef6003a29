/*
 * Finds a setting's control once, by object name and by the class its kind needs, and keeps it in
 * a QPointer along with the labels whose buddy it is. List, Check and Spin need QComboBox,
 * QCheckBox and TSpinEdit. value, apply and setEnabled all go through widget(), which throws once
 * the control has been destroyed. The pointer it returns is then cast to the class that was
 * checked at finding.
 */
#include "ui/SettingControl.h"

#include <QLabel>

#include <stdexcept>
#include <string>

namespace {

const char* classNameOf(travix::SettingKind kind) {
    switch (kind) {
    case travix::SettingKind::List:
        return QComboBox::staticMetaObject.className();
    case travix::SettingKind::Check:
        return QCheckBox::staticMetaObject.className();
    case travix::SettingKind::Spin:
        return TSpinEdit::staticMetaObject.className();
    }
    throw std::logic_error("Unknown setting kind.");
}

QWidget* findControl(const QWidget& form, const travix::Setting& setting) {
    const QString name =
        QString::fromUtf8(setting.control.data(), static_cast<qsizetype>(setting.control.size()));
    const char* className = classNameOf(setting.kind);
    // Takes every descendant widget with the name and keeps the first whose class inherits the one
    // the kind needs, so a subclass also counts. A same-named widget of another class is passed
    // over.
    for (QWidget* found : form.findChildren<QWidget*>(name))
        if (found->inherits(className))
            return found;
    // Thrown when no widget matches both name and class, naming the class that was wanted.
    throw std::runtime_error("The window has no " + std::string(className) + " named " +
                             std::string(setting.control) + ".");
}

} // namespace

SettingControl::SettingControl(const QWidget& form, const travix::FieldLayout& layout,
                               const QList<QLabel*>& captions)
    : settingLayout(&layout), control(findControl(form, layout.setting)) {
    for (QLabel* label : captions)
        if (label->buddy() == control)
            labels.append(label);
}

QWidget* SettingControl::widget() const {
    // A QPointer turns null when its widget is destroyed, so a control removed from the form is
    // reported by name instead of being dereferenced.
    if (control.isNull()) {
        const travix::Setting& setting = layout().setting;
        throw std::runtime_error("The window has lost its " +
                                 std::string(classNameOf(setting.kind)) + " " +
                                 std::string(setting.control) + ".");
    }
    return control.data();
}

int SettingControl::value() const {
    switch (layout().setting.kind) {
    case travix::SettingKind::List:
        return as<QComboBox>()->currentIndex();
    case travix::SettingKind::Check:
        return as<QCheckBox>()->isChecked() ? 1 : 0;
    case travix::SettingKind::Spin:
        return as<TSpinEdit>()->value();
    }
    throw std::logic_error("Unknown setting kind.");
}

void SettingControl::apply(int value) const {
    switch (layout().setting.kind) {
    case travix::SettingKind::List:
        as<QComboBox>()->setCurrentIndex(value);
        break;
    case travix::SettingKind::Check:
        as<QCheckBox>()->setChecked(value != 0);
        break;
    case travix::SettingKind::Spin:
        as<TSpinEdit>()->setValue(value);
        break;
    }
}

void SettingControl::setEnabled(bool enabled) const {
    widget()->setEnabled(enabled);
    // Labels destroyed since finding are skipped quietly, whereas a lost control throws in
    // widget().
    for (const QPointer<QLabel>& label : labels)
        if (!label.isNull())
            label->setEnabled(enabled);
}
