#include "FileDialogAnswer.h"

#include "controls/MessageForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <utility>

namespace {

constexpr qint64 EnterInterval = 50;   // milliseconds
constexpr qint64 GiveUpAfter = 20'000; // milliseconds

} // namespace

FileDialogAnswer::FileDialogAnswer(QString path, std::vector<Qt::Key> messageKeys)
    : FPath(std::move(path)), FKeys(std::move(messageKeys)) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] { look(); });
    FTimer.start();
}

void FileDialogAnswer::press(std::function<void()> answer) {
    // From the event loop rather than from the timer, which Qt does not run
    // again while it runs: a dialog the press opens is answered too.
    FPressPending = true;
    QMetaObject::invokeMethod(
        &FTimer,
        [this, answer = std::move(answer)] {
            FPressPending = false;
            answer();
        },
        Qt::QueuedConnection);
}

void FileDialogAnswer::look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || FPressPending)
        return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        answerFileDialog(dialog);
        return;
    }
    // The file dialog's question whether to replace the file it was given.
    if (auto* box = qobject_cast<QMessageBox*>(modal);
        box != nullptr && qobject_cast<QFileDialog*>(box->parentWidget()) != nullptr) {
        FReplaceAsked = true;
        QPointer<QAbstractButton> yes = box->button(QMessageBox::Yes);
        press([yes] {
            if (!yes.isNull())
                QTest::mouseClick(yes, Qt::LeftButton);
        });
        return;
    }
    answerMessage(modal);
}

void FileDialogAnswer::answerFileDialog(QWidget* dialog) {
    if (FCaption.isEmpty())
        FCaption = dialog->windowTitle();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr || FPath.isEmpty()) {
        EXPECT_NE(name, nullptr) << "the file dialog has no file name field";
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    }
    // The dialog follows typing into a field without focus differently (its
    // list keeps the folders the path passed through selected): the user
    // types into the active dialog.
    if (!dialog->isActiveWindow()) {
        dialog->activateWindow();
        return;
    }
    if (!FTyped) {
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, FPath);
        FTyped = true;
        FSinceTyped.start();
    }
    // The completion of the name may have opened its list, which takes Enter.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QTest::keyClick(popup, Qt::Key_Escape);
        return;
    }
    // A dialog still settling (its default button, its list of the folder)
    // may not take the first Enter; the user presses it again.
    if (FSinceEnter.isValid() && FSinceEnter.elapsed() < EnterInterval)
        return;
    if (FSinceTyped.elapsed() > GiveUpAfter) {
        ADD_FAILURE() << "the file dialog did not take " << FPath.toStdString();
        static_cast<QDialog*>(dialog)->reject();
        return;
    }
    FSinceEnter.start();
    QPointer<QLineEdit> field = name;
    press([field] {
        if (!field.isNull())
            QTest::keyClick(field, Qt::Key_Return);
    });
}

void FileDialogAnswer::answerMessage(QWidget* modal) {
    auto* form = qobject_cast<TMessageForm*>(modal);
    if (form == nullptr || FMessages.size() >= FKeys.size()) {
        const auto* box = qobject_cast<QMessageBox*>(modal);
        const QString text = form != nullptr  ? form->Message->text()
                             : box != nullptr ? box->text()
                                              : QString();
        ADD_FAILURE() << "an unexpected modal window is open: "
                      << modal->windowTitle().toStdString() << ' ' << text.toStdString();
        modal->close();
        return;
    }
    FMessages.push_back({1, form->windowTitle(), form->Message->text()});
    QPointer<TMessageForm> shown = form;
    press([shown, key = FKeys[FMessages.size() - 1]] {
        if (shown.isNull())
            return;
        QWidget* target = shown->focusWidget() != nullptr ? shown->focusWidget() : shown.data();
        QTest::keyClick(target, key);
        if (!shown.isNull() && shown->isVisible()) {
            ADD_FAILURE() << "the key left the message dialog open";
            shown->done(-1);
        }
    });
}
