#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

// The message dialog's window: it shows one message in the label Message above a row of buttons
// that BuildMsgForm places. Esc presses the cancel button, the close box answers 2, and Ctrl+C
// copies the whole dialog to the clipboard as text.
class TMessageForm : public QDialog {
    Q_OBJECT

  public:
    // A new, empty form in the system's message font (the application font where the platform
    // has no font of its own for messages).
    static TMessageForm* CreateNew(QWidget* owner);

    // The caption, the message and the button captions framed by dashed lines, as Ctrl+C copies.
    QString DialogText() const;

    // The button that Esc presses; with none, Esc does nothing.
    void setCancelButton(QPushButton* button);

    // The label that shows the message text.
    QLabel* const Message;

    // Closing the window by its close box answers 2, whatever buttons the dialog has.
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    explicit TMessageForm(QWidget* owner);

    QPushButton* FCancelButton = nullptr;
};
