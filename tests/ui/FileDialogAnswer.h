#pragma once

#include "DialogAnswer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

// Answers the file dialog that the next action opens as a user does: types
// the path into its file name field and presses Enter (an empty path presses
// Esc), says Yes when the dialog asks whether to replace a file, and then
// answers the message dialogs that follow with the keys given, in order. It
// looks from inside every modal loop, so no test waits in exec() for ever: a
// modal window beyond those expected is closed with a test failure.
class FileDialogAnswer {
  public:
    explicit FileDialogAnswer(QString path, std::vector<Qt::Key> messageKeys = {});

    // The file dialog's caption; empty when none opened.
    const QString& fileDialogCaption() const { return FCaption; }
    bool replaceAsked() const { return FReplaceAsked; }
    const std::vector<SeenDialog>& messages() const { return FMessages; }

  private:
    void look();
    void press(std::function<void()> answer);
    void answerFileDialog(QWidget* dialog);
    void answerMessage(QWidget* modal);

    QString FPath;
    std::vector<Qt::Key> FKeys;
    QString FCaption;
    bool FPressPending = false;
    bool FTyped = false;
    QElapsedTimer FSinceTyped;
    QElapsedTimer FSinceEnter;
    bool FReplaceAsked = false;
    std::vector<SeenDialog> FMessages;
    QTimer FTimer;
};
