#pragma once

#include "controls/MessageForm.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <optional>

class QFontMetrics;

// What a message is about: it chooses the dialog's caption and icon.
enum class MsgKind { Warning, Error, Information, Confirmation, Custom };

// The dialog's buttons, in the order they appear from left to right.
enum class MsgButton {
    Yes,
    No,
    OK,
    Cancel,
    Abort,
    Retry,
    Ignore,
    All,
    NoToAll,
    YesToAll,
    Continue,
    Help
};

// A set of buttons as a 16-bit mask in which bit i stands for the button of value i.
class MsgButtons {
  public:
    constexpr MsgButtons() = default;
    constexpr MsgButtons(MsgButton button) : FMask(bitOf(button)) {}

    static constexpr MsgButtons fromMask(quint16 mask) {
        MsgButtons buttons;
        buttons.FMask = mask;
        return buttons;
    }

    constexpr quint16 mask() const { return FMask; }
    constexpr bool contains(MsgButton button) const { return (FMask & bitOf(button)) != 0; }
    constexpr bool isEmpty() const { return FMask == 0; }

    friend constexpr MsgButtons operator|(MsgButtons left, MsgButtons right) {
        return fromMask(left.FMask | right.FMask);
    }
    friend constexpr bool operator==(MsgButtons, MsgButtons) = default;

  private:
    static constexpr quint16 bitOf(MsgButton button) {
        return static_cast<quint16>(1u << static_cast<unsigned>(button));
    }

    quint16 FMask = 0;
};

constexpr MsgButtons operator|(MsgButton left, MsgButton right) {
    return MsgButtons(left) | MsgButtons(right);
}

// Shows the message modally, centred on the active window, and returns the modal result of the
// button that closed it (2 for the window's close box).
int MsgBox(const QString& text, MsgKind kind, MsgButtons buttons, int helpContext);

// As MsgBox, with the left edge at x when x >= 0 and the top edge at y when y >= 0.
int MsgBoxPos(const QString& text, MsgKind kind, MsgButtons buttons, int helpContext, int x, int y,
              const QString& helpFile);

// Builds the dialog laid out for the message, not yet shown; the caller owns it.
TMessageForm* BuildMsgForm(const QString& text, MsgKind kind, MsgButtons buttons);

// The average width of a letter and the line height of the font, the unit of the dialog's layout.
QPoint AverageCharSize(const QFontMetrics& metrics);

// The width a button kind takes (its caption in the dialog font plus 8 pixels), kept for the
// whole process from the first dialog that showed it; empty while no dialog has shown it.
std::optional<int> CachedButtonWidth(MsgButton button);

// How many button captions have been measured so far in this process.
int ButtonCaptionMeasurements();
