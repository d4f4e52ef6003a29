/*
 * Builds the message dialog's window around one label and turns its keys and close box into
 * answers: Ctrl+C copies the dialog as framed text, Esc clicks the button given to
 * setCancelButton, and reject() ends the dialog with closeBoxResult. DialogText reads the window
 * title, the label and the direct child push buttons each time it is called, so it reflects
 * whatever buttons were placed after construction.
 */
#include "controls/MessageForm.h"

#include "desktop/ClipboardText.h"
#include "desktop/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int closeBoxResult = 2;

const QString lineBreak = QStringLiteral("\r\n");
const QString dashedLine = QString(27, QLatin1Char('-')) + lineBreak;
} // namespace

// Message is a child of the dialog, so the dialog deletes it; the constructor is private, so
// CreateNew is the way to get a form.
TMessageForm::TMessageForm(QWidget* owner) : QDialog(owner), Message(new QLabel(this)) {
    setFont(QApplication::font("QMessageBox"));
    Message->setObjectName(QStringLiteral("Message"));
}

TMessageForm* TMessageForm::CreateNew(QWidget* owner) {
    return new TMessageForm(owner);
}

QString TMessageForm::DialogText() const {
    QString buttonCaptions;
    // Only direct children count, in the order findChildren returns them; '&' is stripped so that
    // a mnemonic caption such as "&Yes" copies as "Yes", and each caption is followed by three
    // spaces.
    for (const QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        buttonCaptions += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
    return dashedLine + windowTitle() + lineBreak + dashedLine + Message->text() + lineBreak +
           dashedLine + buttonCaptions + lineBreak + dashedLine;
}

void TMessageForm::setCancelButton(QPushButton* button) {
    FCancelButton = button;
}

void TMessageForm::reject() {
    done(closeBoxResult);
}

void TMessageForm::keyPressEvent(QKeyEvent* event) {
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+C falls through to the dialog's own
    // handling; the beep is the only sign that the copy took place.
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
        platform::beep();
        CopyTextToClipboard(DialogText());
        return;
    }
    // Esc answers as the cancel button would; QDialog would reject() instead, which stands for
    // the close box here.
    if (event->matches(QKeySequence::Cancel)) {
        // With no cancel button set, Esc is swallowed and the dialog stays open.
        if (FCancelButton != nullptr)
            FCancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
