#pragma once

#include <QObject>
#include <QString>

class QDropEvent;
class QMimeData;
class QWidget;

// Takes one local file dropped anywhere on a window: on the window itself and
// on the controls inside it that take dropped text, which would otherwise
// insert the file's path as text. Anything else dragged over them (text, two
// files, an address on the web) is left to the control below.
class TFileDrop : public QObject {
    Q_OBJECT

  public:
    // Watches the window and every control inside it that accepts drops; the
    // window owns the object.
    explicit TFileDrop(QWidget* window);

    // The local file the data holds, when it holds exactly one.
    static QString droppedFile(const QMimeData& data);

  Q_SIGNALS:
    // Emitted once the drop has finished, so that whatever the receiver does
    // (a modal dialog among it) does not keep the dragging program waiting.
    void fileDropped(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
