/*
 * Builds and runs a modal message dialog whose layout is measured in units of the dialog font's
 * average letter size. MsgBox passes unset coordinates to MsgBoxPos, which builds the form through
 * BuildMsgForm, positions it and returns what exec yields, the modal result a clicked button hands
 * to done. BuildMsgForm sizes the text, icon and button row, places every widget by hand and
 * mirrors them for right-to-left layouts. Button widths are measured once per button kind into a
 * process-wide cache that all dialogs share, alongside a count of measurements.
 */
#include "controls/ArdelMsgBox.h"

#include "model/window_messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>

namespace {

// One row per button kind: name becomes the push button's object name, caption its text with &
// marking the mnemonic, and modalResult the value the button hands to done and so the value exec
// returns.
struct ButtonKind {
    const char* name;
    const char* caption;
    int modalResult;
};

// Indexed by MsgButton.
constexpr std::array<ButtonKind, 12> buttonKinds{{
    {"Yes", "&Yes", 6},
    {"No", "&No", 7},
    {"OK", travix::OkButtonCaption.data(), 1},
    {"Cancel", travix::CancelButtonCaption.data(), 2},
    {"Abort", "&Abort", 3},
    {"Retry", "&Retry", 4},
    {"Ignore", "&Ignore", 5},
    {"All", "A&ll", 8},
    {"NoToAll", "No to all", 9},
    {"YesToAll", "Yes to all", 10},
    {"Continue", "C&ontinue", 11},
    {"Help", "&Help", 0},
}};

// Looks up by the enum's numeric value, so the table rows must stay in MsgButton's declaration
// order.
const ButtonKind& kindOf(MsgButton button) {
    return buttonKinds[static_cast<size_t>(button)];
}

// Process-wide cache with one slot per button kind, filled by the first dialog that shows that
// kind and reused by every later dialog whatever its font.
std::array<std::optional<int>, buttonKinds.size()> buttonWidths;
int captionMeasurements = 0;

// Measures with TextShowMnemonic so the & in a caption is not counted as a character, then adds 8
// pixels; only a cache miss measures and bumps the counter.
int buttonWidthOf(MsgButton button, const QFontMetrics& metrics) {
    std::optional<int>& width = buttonWidths[static_cast<size_t>(button)];
    if (!width) {
        const QString caption = QString::fromLatin1(kindOf(button).caption);
        width = metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, caption).width() + 8;
        ++captionMeasurements;
    }
    return *width;
}

// Walks the kinds in enum order, not in the order the mask was built, so Cancel|OK still yields OK
// before Cancel; bits above 11 are never looked at.
QList<MsgButton> buttonsIn(MsgButtons buttons) {
    QList<MsgButton> present;
    for (size_t index = 0; index < buttonKinds.size(); ++index) {
        const auto button = static_cast<MsgButton>(index);
        if (buttons.contains(button))
            present.append(button);
    }
    return present;
}

std::optional<MsgButton> firstIn(MsgButtons buttons, std::initializer_list<MsgButton> choices) {
    for (MsgButton choice : choices) {
        if (buttons.contains(choice))
            return choice;
    }
    return std::nullopt;
}

travix::MessageKind messageKindOf(MsgKind kind) {
    switch (kind) {
    case MsgKind::Warning:
        return travix::MessageKind::Warning;
    case MsgKind::Error:
        return travix::MessageKind::Error;
    case MsgKind::Information:
        return travix::MessageKind::Information;
    case MsgKind::Confirmation:
        return travix::MessageKind::Confirmation;
    case MsgKind::Custom:
        break;
    }
    return travix::MessageKind::None;
}

// Custom messages take the application's name as the title; the other kinds take the model's
// caption, converted from UTF-8 with its explicit length.
QString captionOf(MsgKind kind) {
    if (kind == MsgKind::Custom)
        return QCoreApplication::applicationName();
    const std::string_view caption = travix::messageCaption(messageKindOf(kind));
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

// No icon for Custom, which also drops the icon column from the layout.
std::optional<QStyle::StandardPixmap> iconOf(MsgKind kind) {
    switch (kind) {
    case MsgKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MsgKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MsgKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MsgKind::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case MsgKind::Custom:
        break;
    }
    return std::nullopt;
}

constexpr int iconSize = 32;

// Rounds to nearest with halves away from zero, e.g. mulDiv(50, 7, 4) = 87.5 → 88; horizontal
// sizes below are in quarters of the average letter width and vertical ones in eighths of the line
// height.
int mulDiv(int number, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

} // namespace

// Integer division truncates: letters summing to 341 pixels give an average width of 6.
QPoint AverageCharSize(const QFontMetrics& metrics) {
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QPoint(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

std::optional<int> CachedButtonWidth(MsgButton button) {
    return buttonWidths[static_cast<size_t>(button)];
}

int ButtonCaptionMeasurements() {
    return captionMeasurements;
}

// Lays out in fixed pixel geometry with no Qt layout: the text block (icon plus wrapped text) sits
// above one centred row of equal-width buttons.
TMessageForm* BuildMsgForm(const QString& text, MsgKind kind, MsgButtons buttons) {
    TMessageForm* form = TMessageForm::CreateNew(nullptr);
    form->setLayoutDirection(QGuiApplication::layoutDirection());
    const bool rightToLeft = form->layoutDirection() == Qt::RightToLeft;

    const QFontMetrics metrics = form->fontMetrics();
    const QPoint charSize = AverageCharSize(metrics);
    const int marginX = mulDiv(8, charSize.x(), 4);
    const int marginY = mulDiv(8, charSize.y(), 8);
    const int gapX = mulDiv(10, charSize.x(), 4);
    const int gapY = mulDiv(10, charSize.y(), 8);
    const QList<MsgButton> present = buttonsIn(buttons);
    // Every button gets the width of the widest caption, and at least 50 quarter-letters: with a
    // 7-pixel average that floor is 88.
    int buttonWidth = mulDiv(50, charSize.x(), 4);
    for (MsgButton button : present)
        buttonWidth = std::max(buttonWidth, buttonWidthOf(button, metrics));
    const int buttonHeight = mulDiv(14, charSize.y(), 8);
    const int buttonGap = mulDiv(4, charSize.x(), 4);

    const QRect screen = form->screen()->geometry();
    // Text wraps at half the screen width, so longer messages make the dialog taller, not wider.
    const QRect textRect = metrics.boundingRect(QRect(0, 0, screen.width() / 2, 0),
                                                Qt::TextWordWrap | Qt::TextExpandTabs, text);
    const std::optional<QStyle::StandardPixmap> icon = iconOf(kind);
    int blockWidth = textRect.width();
    int blockHeight = textRect.height();
    if (icon) {
        blockWidth += iconSize + gapX;
        blockHeight = std::max(blockHeight, iconSize);
    }
    const auto buttonCount = static_cast<int>(present.size());
    // E.g. three buttons 88 wide with a 7-pixel gap: 3*88 + 2*7 = 278.
    const int rowWidth =
        buttonCount == 0 ? 0 : buttonWidth * buttonCount + buttonGap * (buttonCount - 1);

    const int clientWidth = std::max(blockWidth, rowWidth) + 2 * marginX;
    // The button row's height is reserved even when no buttons are given.
    const int clientHeight = blockHeight + buttonHeight + gapY + 2 * marginY;
    form->setFixedSize(clientWidth, clientHeight);
    form->move(screen.x() + screen.width() / 2 - clientWidth / 2,
               screen.y() + screen.height() / 2 - clientHeight / 2);
    form->setWindowTitle(captionOf(kind));

    if (icon) {
        auto* image = new QLabel(form);
        image->setObjectName(QStringLiteral("Image"));
        // The icon is mirrored along with the text, so that the two never overlap.
        const int imageLeft = rightToLeft ? clientWidth - marginX - iconSize : marginX;
        image->setGeometry(imageLeft, marginY, iconSize, iconSize);
        image->setPixmap(form->style()
                             ->standardIcon(*icon, nullptr, form)
                             .pixmap(QSize(iconSize, iconSize), form->devicePixelRatioF()));
    }

    QLabel* message = form->Message;
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setText(text);
    // The text starts at marginX, shifted right past the icon and gap when there is one; in
    // right-to-left it is mirrored, e.g. width 300, left 58, text 200 → 42.
    int messageLeft = blockWidth - textRect.width() + marginX;
    if (rightToLeft)
        messageLeft = clientWidth - messageLeft - textRect.width();
    message->setGeometry(messageLeft, marginY, textRect.width(), textRect.height());

    // Yes|No gets Yes as default and No as cancel; OK alone is both.
    const std::optional<MsgButton> defaultButton =
        firstIn(buttons, {MsgButton::OK, MsgButton::Yes, MsgButton::Retry});
    const std::optional<MsgButton> cancelButton =
        firstIn(buttons, {MsgButton::Cancel, MsgButton::No, MsgButton::OK});
    int buttonLeft = (clientWidth - rowWidth) / 2;
    for (MsgButton button : present) {
        const ButtonKind& row = kindOf(button);
        auto* pushButton = new QPushButton(QString::fromLatin1(row.caption), form);
        pushButton->setObjectName(QString::fromLatin1(row.name));
        pushButton->setGeometry(buttonLeft, blockHeight + marginY + gapY, buttonWidth,
                                buttonHeight);
        buttonLeft += buttonWidth + buttonGap;
        // Comparing with an empty optional is false, so with none of OK, Yes or Retry present no
        // button is default.
        if (button == defaultButton) {
            pushButton->setDefault(true);
            pushButton->setFocus();
        }
        if (button == cancelButton)
            form->setCancelButton(pushButton);
        // The program has no help system, so Help opens nothing; its result 0 closes nothing
        // either, and the dialog stays open.
        if (button != MsgButton::Help) {
            const int result = row.modalResult;
            QObject::connect(pushButton, &QPushButton::clicked, form,
                             [form, result] { form->done(result); });
        }
    }
    return form;
}

// Only a negative coordinate counts as unset, so setting just x keeps the screen-centred y;
// centring on the active window happens only when both are unset.
int MsgBoxPos(const QString& text, MsgKind kind, MsgButtons buttons, int helpContext, int x, int y,
              const QString& helpFile) {
    // Without a help system the help context and file have no topic to lead to.
    Q_UNUSED(helpContext);
    Q_UNUSED(helpFile);
    // The unique_ptr deletes the form and its child widgets once exec returns.
    const std::unique_ptr<TMessageForm> form(BuildMsgForm(text, kind, buttons));
    if (x >= 0)
        form->move(x, form->y());
    if (y >= 0)
        form->move(form->x(), y);
    // The window the user is working in stands for the main window; without one the dialog
    // keeps its place in the middle of the screen.
    const QWidget* mainWindow = QApplication::activeWindow();
    if (x < 0 && y < 0 && mainWindow != nullptr) {
        // Client areas are centred on each other: the frame of a window not yet shown is unknown.
        const QRect client = mainWindow->geometry();
        form->setGeometry(client.x() + (client.width() - form->width()) / 2,
                          client.y() + (client.height() - form->height()) / 2, form->width(),
                          form->height());
    }
    return form->exec();
}

int MsgBox(const QString& text, MsgKind kind, MsgButtons buttons, int helpContext) {
    return MsgBoxPos(text, kind, buttons, helpContext, -1, -1, QString());
}
