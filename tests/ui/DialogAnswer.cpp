/*
 * Answers one message dialog from inside its modal loop. The constructor queues answer() on a
 * zero-delay timer, so it runs the next time the event loop spins, which can be inside the
 * dialog's exec(). answer() records the caption and text, runs the callback, then presses the key.
 */
#include "DialogAnswer.h"

#include "controls/MessageForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>

DialogAnswer::DialogAnswer(Qt::Key key, std::function<void()> whileOpen)
    : FKey(key), FWhileOpen(std::move(whileOpen)) {
    QTimer::singleShot(0, &FContext, [this] { answer(); });
}

void DialogAnswer::answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return;
    auto* form = qobject_cast<TMessageForm*>(modal);
    if (form == nullptr) {
        // The default error display is a message box with the error's text.
        const auto* box = qobject_cast<QMessageBox*>(modal);
        ADD_FAILURE() << "an unexpected modal window is open: "
                      << modal->windowTitle().toStdString() << ' '
                      << (box != nullptr ? box->text().toStdString() : std::string());
        modal->close();
        return;
    }
    ++FSeen.count;
    FSeen.caption = form->windowTitle();
    FSeen.message = form->Message->text();
    if (FWhileOpen)
        FWhileOpen();
    // The key goes where a real key press would go: to the focused child, or to the form when
    // nothing in it has focus.
    QWidget* target = form->focusWidget() != nullptr ? form->focusWidget() : form;
    QTest::keyClick(target, FKey);
    // A key the form ignores would leave exec() waiting for ever, so done(-1) ends the loop.
    if (form->isVisible()) {
        ADD_FAILURE() << "the key left the dialog open";
        form->done(-1);
    }
}
