#pragma once

#include "model/register_file.h"
#include "ui/ShownConfiguration.h"

#include <QFileDialog>
#include <QObject>
#include <QString>

#include <string>

class QAction;
class TFloatSpinEdit;
class QWidget;

// The window's configuration in and out of files and the clipboard: the five
// words as register-file text on the clipboard, a register file saved and
// opened, and the words as a C header for firmware. Files are chosen in Qt's
// own file dialog, written whole or not at all, and one that does not load
// changes nothing. Nothing here runs unless the user asks for it.
class TRegisterFileActions : public QObject {
    Q_OBJECT

  public:
    // The form's actions that run these; the file dialogs take their captions.
    struct Commands {
        QAction* copyAllDatagrams;
        QAction* openRegisterFile;
        QAction* saveRegisterFile;
        QAction* exportCHeader;
    };

    // Runs the commands on the configuration when they are triggered, and
    // opens a file dropped on the window, which owns the object and is the
    // file dialogs' parent.
    TRegisterFileActions(QWidget& window, TShownConfiguration& configuration,
                         TFloatSpinEdit& senseResistance, const Commands& commands);

    void copyAllDatagrams();
    void saveRegisterFile();
    void openRegisterFile();
    void exportCHeader();

    // Loads the file as Open does once the dialog has given its path: reads
    // and checks all of it, asks before loading words that a page cannot show
    // as they are, then loads every datagram into the configuration and the
    // sense resistance into its field.
    void openFile(const QString& path);

  private:
    travix::RegisterFile shownConfiguration();
    QString askForPath(const QAction* command, QFileDialog::AcceptMode mode,
                       const QString& nameFilter, const QString& suffix,
                       const QString& proposedName = {});
    bool writeWhole(const QString& path, const std::string& text);

    QWidget& window;
    TShownConfiguration& configuration;
    TFloatSpinEdit& senseResistance;
    Commands commands;
    QString folder; // where the last file was, for the next dialog of this run
};
