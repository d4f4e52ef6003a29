#pragma once

#include "model/register_words.h"
#include "ui/ConfigTravikMain.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class QLineEdit;
class QMenu;

// Everything the user can see change: the words, every setting and whether it
// is enabled, the display and output texts, the text fields, the page shown.
struct WindowState {
    std::array<travix::RegisterWord, 5> words;
    std::vector<int> settings;
    std::vector<bool> enabled;
    QStringList texts; // the display rows and the current outputs
    QString rSenseText;
    QString datagramText;
    int page = -1;
    std::uint32_t currentScale = 0;
    double senseVoltage = 0.0;

    bool operator==(const WindowState&) const = default;
};

void PrintTo(const WindowState& state, std::ostream* out);

// A fresh, shown configurator window per test, and the user's hands on it:
// every change goes through mouse clicks and key presses on controls found by
// their object names.
class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    template <class Control> Control* control(const QString& name) const {
        auto* found = window->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
        return found;
    }
    QString text(const QString& labelName) const { return control<QLabel>(labelName)->text(); }

    // Brings the page that holds the control to the front by clicking its tab.
    void showPageOf(QWidget* widget);
    // Opens the list's popup with the mouse and picks the entry with the keyboard.
    void pickEntry(QComboBox* list, int index);
    void pickEntry(const QString& listName, int index) {
        pickEntry(control<QComboBox>(listName), index);
    }
    void clickCheck(QCheckBox* check);
    void clickCheck(const QString& checkName) { clickCheck(control<QCheckBox>(checkName)); }
    // Selects the field's whole text and types over it.
    void typeInto(QWidget* field, const QString& typed);
    void typeInto(const QString& fieldName, const QString& typed) {
        typeInto(control<QWidget>(fieldName), typed);
    }
    // Puts text on the clipboard and picks Paste from the field's context menu.
    // Returns false, with the menu closed again, when the menu offers no
    // enabled Paste entry.
    bool pasteByContextMenu(QLineEdit* field, const QString& pasted);
    // Opens the widget's context menu with the mouse; nullptr, with a test
    // failure, when none opens.
    QMenu* openContextMenu(QWidget* widget);
    // Clicks the entry of the open menu; whatever dialog it opens must have an
    // answer scheduled.
    void pickFromMenu(QMenu* menu, const QString& entry);
    // Drags the file in from a file manager and drops it on the widget; what
    // the drop starts runs once the drop is over.
    void dropFile(QWidget* target, const QString& path);

    // Sets a setting of the layout to value through user input: a list entry,
    // a check box click when the state differs, a typed spin value.
    void setByUser(const travix::Setting& setting, int value);
    // The setting's value as its control shows it.
    int shownValue(const travix::Setting& setting) const;
    std::vector<int> shownValues(travix::RegisterId id) const;

    std::array<travix::RegisterWord, 5> words() const;
    static travix::RegisterWord wordOf(const std::array<travix::RegisterWord, 5>& all,
                                       travix::RegisterId id) {
        return all[static_cast<std::size_t>(id)];
    }
    // The hex and binary display fields of a register, as the window found them.
    QLabel* hexField(travix::RegisterId id) const { return window->registerPage(id).hexField; }
    QLabel* binaryField(travix::RegisterId id) const {
        return window->registerPage(id).binaryField;
    }

    WindowState state() const;

    // Both current outputs read what the calculation gives for the sense
    // resistance, current scale and sense range the controls hold now.
    void expectCurrentOutputsFollowTheControls() const;

    // After a popup or dialog closed: the window the user works in is active
    // again, as a desktop leaves it.
    static void giveBackActivation(QWidget* owner);

    std::unique_ptr<TFormConfigTravik> window;
};
