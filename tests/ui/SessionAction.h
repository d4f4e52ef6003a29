#pragma once

#include <QString>

#include <string>

// The kinds of action of a randomized user session on the configurator window.
enum class Act {
    ClickTab,
    PickFromPopup,
    PickByArrowKey,
    PickByWheel,
    ClickCheck,
    SpaceOnCheck,
    StepSpinByKey,
    ClickSpinArrow,
    StepSpinByWheel,
    TypeIntoSpin,
    PasteIntoSpin,
    EditKeyInSpin,
    TypeIntoRSense,
    PasteIntoRSenseByCtrlV,
    PasteIntoRSenseByMenu,
    DropOnRSense,
    EditKeyInRSense,
    StepRSenseByKey,
    ClickRSenseButton,
    Decode,
    ClickDisabled,
    MoveFocus,
    SaveRegisterFile,
    OpenSavedFile,
    OpenDamagedFile,
};

// The keys that step an integer spin box.
inline constexpr Qt::Key SpinKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};

// Keys that change a field's text without typing into it.
struct EditKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};
inline constexpr EditKey EditKeys[] = {
    {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    {Qt::Key_Delete, Qt::NoModifier, "Delete"},
    {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
};

// How the user ends typing into a field.
enum class Finish { Nothing, Enter, Tab, Escape };

// How the datagram reaches the decoder field before Decode is pressed.
enum class DatagramEntry { Kept, Typed, Pasted, Dropped };

// How a register file reaches the window or leaves it: by the window's key
// (Ctrl+S, Ctrl+O), by the register display's context menu, or dropped from a
// file manager (opening only).
enum class FileWay { Key, ContextMenu, Drop };

// What is wrong with a damaged copy of the saved register file.
enum class Damage { CutName, OtherName, RegisterTwice, BadDigit, NulByte, NotUtf8 };
inline constexpr Damage Damages[] = {Damage::CutName,  Damage::OtherName, Damage::RegisterTwice,
                                     Damage::BadDigit, Damage::NulByte,   Damage::NotUtf8};

// One action as the session draws it, performs it and writes it into its log.
struct Action {
    Act act;
    QString control{}; // object name of the control acted on
    int number = 0;    // tab or entry index; +1/-1 for up/down; a key's index
    QString text{};    // typed or pasted
    Finish finish = Finish::Nothing;
    bool flag = false; // paste, edit key: all text selected first; decode: by keyboard
    DatagramEntry entry = DatagramEntry::Kept;
    FileWay way = FileWay::Key;
    Damage damage = Damage::CutName;
    int place = 0; // a damage's place in its line
};

const char* actName(Act act);

// Printable ASCII as it is, everything else as an escape, long texts cut.
std::string quoted(const QString& text);

// One compact line of the session's log.
std::string describe(const Action& action);
