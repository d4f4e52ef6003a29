#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The message dialog a click opened, as the user saw it.
struct SeenDialog {
    int count = 0;
    QString caption;
    QString message;
};

// Answers the message dialog that the next click opens, from inside its modal
// loop: records it, runs whileOpen and presses key on it. Scheduled before the
// click; another modal widget, or a dialog the key left open, is closed with a
// test failure, so no test waits in exec() for ever. A dialog that never opens
// leaves seen() empty.
class DialogAnswer {
  public:
    explicit DialogAnswer(Qt::Key key = Qt::Key_Return, std::function<void()> whileOpen = {});
    const SeenDialog& seen() const { return FSeen; }

  private:
    void answer();

    Qt::Key FKey;
    std::function<void()> FWhileOpen;
    SeenDialog FSeen;
    QObject FContext; // the pending answer dies with this object
};
