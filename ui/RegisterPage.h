#pragma once

#include "model/register_words.h"
#include "ui/SettingControl.h"

#include <vector>

class QLabel;
class QWidget;

// The window's parts of one register, found once when the window is built: its
// page, its row of the register display and the controls of its settings.
struct RegisterPage {
    travix::RegisterId id;
    QWidget* page;
    QLabel* hexField;
    QLabel* binaryField;
    std::vector<SettingControl> settings; // one per entry of registerLayout(id), in its order
};

// Finds the controls of the register's settings among the form's children.
// Throws std::runtime_error naming the first control the form lacks.
std::vector<SettingControl> findSettings(const QWidget& form, travix::RegisterId id);

// The control of one of the page's settings; std::logic_error when the layout
// is not one of the page's.
const SettingControl& settingOf(const RegisterPage& page, const travix::FieldLayout& layout);

// One value per setting, in layout order.
std::vector<int> readSettings(const RegisterPage& page);

void applySetting(const RegisterPage& page, const travix::FieldLayout& layout, int value);

// Writes the display row's texts of the word (travix::displayTexts).
void showWord(const RegisterPage& page, travix::RegisterWord word);
