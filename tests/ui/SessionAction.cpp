/*
 * Turns a session action into one line of its log. actName gives the kind; describe appends the
 * control's object name and then only the fields that kind uses; quoted makes typed or pasted text
 * printable and short. The name tables are indexed by the action's number or enum value, so those
 * values must stay within each table.
 */
#include "SessionAction.h"

#include <algorithm>
#include <sstream>

const char* actName(Act act) {
    switch (act) {
    case Act::ClickTab:
        return "tab";
    case Act::PickFromPopup:
        return "popup";
    case Act::PickByArrowKey:
        return "list-key";
    case Act::PickByWheel:
        return "list-wheel";
    case Act::ClickCheck:
        return "click";
    case Act::SpaceOnCheck:
        return "space";
    case Act::StepSpinByKey:
        return "spin-key";
    case Act::ClickSpinArrow:
        return "spin-arrow";
    case Act::StepSpinByWheel:
        return "spin-wheel";
    case Act::TypeIntoSpin:
        return "spin-type";
    case Act::PasteIntoSpin:
        return "spin-paste";
    case Act::EditKeyInSpin:
        return "spin-edit-key";
    case Act::TypeIntoRSense:
        return "rsense-type";
    case Act::PasteIntoRSenseByCtrlV:
        return "rsense-ctrl-v";
    case Act::PasteIntoRSenseByMenu:
        return "rsense-menu-paste";
    case Act::DropOnRSense:
        return "rsense-drop";
    case Act::EditKeyInRSense:
        return "rsense-edit-key";
    case Act::StepRSenseByKey:
        return "rsense-key";
    case Act::ClickRSenseButton:
        return "rsense-button";
    case Act::Decode:
        return "decode";
    case Act::ClickDisabled:
        return "click-disabled";
    case Act::MoveFocus:
        return "focus";
    case Act::SaveRegisterFile:
        return "save";
    case Act::OpenSavedFile:
        return "open-saved";
    case Act::OpenDamagedFile:
        return "open-damaged";
    }
    // Reached only for a value outside the enumeration.
    return "?";
}

namespace {

// Indexed by Action::number for StepSpinByKey, in the same order as SpinKeys.
constexpr const char* SpinKeyNames[] = {"Up", "Down", "PageUp", "PageDown"};
// Indexed by DatagramEntry. The spaces let the quoted text follow directly; Kept prints no text
// after it.
constexpr const char* DatagramEntryNames[] = {" kept", " typed ", " pasted ", " dropped "};

// Indexed by FileWay, in the order of the enumeration.
constexpr const char* FileWayNames[] = {" by key", " by menu", " by drop"};
// Indexed by Damage, in the order of the enumeration and of Damages.
constexpr const char* DamageNames[] = {"cut-name",  "other-name", "register-twice",
                                       "bad-digit", "nul-byte",   "not-utf8"};

const char* finishName(Finish finish) {
    switch (finish) {
    case Finish::Nothing:
        // Nothing adds no suffix, so a typed text without a finishing key ends the line.
        return "";
    case Finish::Enter:
        return " +Enter";
    case Finish::Tab:
        return " +Tab";
    case Finish::Escape:
        return " +Esc";
    }
    return "";
}

} // namespace

std::string quoted(const QString& text) {
    std::ostringstream out;
    out << '"';
    // At most 40 characters are written. For example, a 100-character text prints its first 40 and
    // then ...(100 characters).
    const qsizetype shown = std::min<qsizetype>(text.size(), 40);
    for (qsizetype i = 0; i < shown; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\')
            out << static_cast<char>(c);
        else
            out << "\\u" << std::hex << static_cast<int>(c) << std::dec;
    }
    if (shown < text.size())
        out << "...(" << text.size() << " characters)";
    out << '"';
    return out.str();
}

std::string describe(const Action& action) {
    std::ostringstream out;
    out << actName(action.act);
    if (!action.control.isEmpty())
        out << ' ' << action.control.toStdString();
    switch (action.act) {
    case Act::ClickTab:
    case Act::PickFromPopup:
        out << ' ' << action.number;
        break;
    case Act::StepSpinByKey:
        out << ' ' << SpinKeyNames[action.number];
        break;
    case Act::EditKeyInSpin:
    case Act::EditKeyInRSense:
        // number indexes EditKeys, and flag tells whether all the text was selected before the
        // key.
        out << ' ' << EditKeys[action.number].name << (action.flag ? " over all" : " at end");
        break;
    case Act::PickByArrowKey:
    case Act::PickByWheel:
    case Act::ClickSpinArrow:
    case Act::StepSpinByWheel:
    case Act::StepRSenseByKey:
    case Act::ClickRSenseButton:
    case Act::MoveFocus:
        // showpos prints the direction, such as +1 or -1, and noshowpos resets the stream for
        // later numbers.
        out << ' ' << std::showpos << action.number << std::noshowpos;
        break;
    case Act::TypeIntoSpin:
    case Act::TypeIntoRSense:
        out << ' ' << quoted(action.text) << finishName(action.finish);
        break;
    case Act::PasteIntoSpin:
    case Act::PasteIntoRSenseByCtrlV:
    case Act::PasteIntoRSenseByMenu:
        out << ' ' << quoted(action.text) << (action.flag ? " over all" : " at end");
        break;
    case Act::DropOnRSense:
        out << ' ' << quoted(action.text);
        break;
    case Act::Decode:
        out << DatagramEntryNames[static_cast<int>(action.entry)];
        if (action.entry != DatagramEntry::Kept)
            out << quoted(action.text);
        // flag records keyboard against mouse; number 0 is logged as closing with Enter, and any
        // other value as Esc.
        out << (action.flag ? " by Space" : " by click")
            << (action.number == 0 ? ", Enter" : ", Esc");
        break;
    case Act::OpenDamagedFile:
        out << ' ' << DamageNames[static_cast<int>(action.damage)] << " line " << action.number
            << " at " << action.place;
        // A damaged file also records how it was opened, so this case falls through to append the
        // way.
        [[fallthrough]];
    case Act::SaveRegisterFile:
    case Act::OpenSavedFile:
        out << FileWayNames[static_cast<int>(action.way)];
        break;
    // These acts need nothing beyond the control's name.
    case Act::ClickCheck:
    case Act::SpaceOnCheck:
    case Act::ClickDisabled:
        break;
    }
    return out.str();
}
