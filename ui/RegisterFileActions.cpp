/*
 * Runs the window's file and clipboard commands on the shown configuration. Each command gathers
 * the register words from TShownConfiguration, and Save also takes the sense resistance after
 * committing its typing. The model turns them into text, which goes to the clipboard or through
 * writeWhole to disk. Opening, from the dialog or a dropped file, goes through openFile, which has
 * the model read and check the whole file before any control changes. askForPath keeps the last
 * chosen folder in folder, so each dialog in a run opens where the previous one ended.
 */
#include "ui/RegisterFileActions.h"

#include "controls/FileDrop.h"
#include "controls/FloatSpinEdit.h"
#include "desktop/ClipboardText.h"
#include "model/c_header.h"
#include "model/datagram_decoding.h"
#include "model/file_names.h"
#include "model/register_file_opening.h"
#include "model/register_file_reader.h"
#include "ui/MessageShown.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

using travix::RegisterId;

namespace {

// Messages show paths with the platform's separators, for example backslashes on Windows.
std::string shownPath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

QString fromModel(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString registerFileFilter() {
    // The filter puts "*." before the model's suffix, so for a suffix x it reads "Register files
    // (*.x)".
    return QStringLiteral("Register files (*.%1)").arg(fromModel(travix::RegisterFileSuffix));
}

} // namespace

TRegisterFileActions::TRegisterFileActions(QWidget& window, TShownConfiguration& configuration,
                                           TFloatSpinEdit& senseResistance,
                                           const Commands& commands)
    : QObject(&window), window(window), configuration(configuration),
      senseResistance(senseResistance), commands(commands) {
    connect(commands.copyAllDatagrams, &QAction::triggered, this,
            &TRegisterFileActions::copyAllDatagrams);
    connect(commands.openRegisterFile, &QAction::triggered, this,
            &TRegisterFileActions::openRegisterFile);
    connect(commands.saveRegisterFile, &QAction::triggered, this,
            &TRegisterFileActions::saveRegisterFile);
    connect(commands.exportCHeader, &QAction::triggered, this,
            &TRegisterFileActions::exportCHeader);
    // A dropped path takes the same route as Open, minus the dialog.
    connect(new TFileDrop(&window), &TFileDrop::fileDropped, this, &TRegisterFileActions::openFile);
}

travix::RegisterFile TRegisterFileActions::shownConfiguration() {
    // The file holds the value the field shows once its typing is finished.
    senseResistance.CommitTyping();

    travix::RegisterFile file;
    // One word per register in AllRegisters, stored under its id.
    for (RegisterId id : travix::AllRegisters)
        file.word(id) = configuration.wordOf(id);
    file.senseResistance = senseResistance.Value();
    return file;
}

// Unlike Save, this passes no entry captions, does not commit the resistance field's typing, and
// leaves the file's sense resistance at the RegisterFile default.
void TRegisterFileActions::copyAllDatagrams() {
    travix::RegisterFile words;
    for (RegisterId id : travix::AllRegisters)
        words.word(id) = configuration.wordOf(id);
    CopyTextToClipboard(QString::fromStdString(travix::registerFileText(words)));
}

void TRegisterFileActions::saveRegisterFile() {
    const QString path = askForPath(commands.saveRegisterFile, QFileDialog::AcceptSave,
                                    registerFileFilter(), fromModel(travix::RegisterFileSuffix));
    // An empty path means the dialog was cancelled, so nothing is gathered or written.
    if (path.isEmpty())
        return;
    const travix::RegisterFile file = shownConfiguration();
    const travix::EntryCaptions captions = configuration.entryCaptions();
    writeWhole(path, travix::registerFileText(file, &captions));
}

void TRegisterFileActions::exportCHeader() {
    const QString path = askForPath(commands.exportCHeader, QFileDialog::AcceptSave,
                                    QStringLiteral("C headers (*.h)"), QStringLiteral("h"),
                                    fromModel(travix::ProposedHeaderFileName));
    if (path.isEmpty())
        return;
    // Each id's numeric value is its index into the five-entry array. The header gets neither the
    // sense resistance nor a committed typing of it.
    std::array<travix::RegisterWord, 5> words{};
    for (RegisterId id : travix::AllRegisters)
        words[static_cast<std::size_t>(id)] = configuration.wordOf(id);
    writeWhole(path, travix::cHeaderText(words, configuration.entryCaptions()));
}

void TRegisterFileActions::openRegisterFile() {
    const QString path = askForPath(commands.openRegisterFile, QFileDialog::AcceptOpen,
                                    registerFileFilter(), fromModel(travix::RegisterFileSuffix));
    if (!path.isEmpty())
        openFile(path);
}

void TRegisterFileActions::openFile(const QString& path) {
    // Reading is given a UTF-16 path, so non-ASCII file names reach std::filesystem intact.
    // registerFileOpening then takes the read result and the field's range, and decides the
    // message, whether the words load and whether the resistance is set.
    const travix::RegisterFileOpening opening = travix::registerFileOpening(
        shownPath(path), travix::readRegisterFile(std::filesystem::path(path.toStdU16String())),
        senseResistance.MinValue(), senseResistance.MaxValue());
    // Everything is decoded and checked before the first control changes.
    if (!showMessage(opening.message) || !opening.loads())
        return;
    // Reached only when the user went on, or there was no message, and the opening loads. A
    // declined question or a file that fails leaves every control as it was.
    for (const travix::RegisterWord word : opening.words)
        configuration.loadFromFile(std::get<travix::DecodedRegister>(travix::decodeWord(word)));
    if (opening.setsSenseResistance)
        senseResistance.setValue(opening.senseResistance);
}

QString TRegisterFileActions::askForPath(const QAction* command, QFileDialog::AcceptMode mode,
                                         const QString& nameFilter, const QString& suffix,
                                         const QString& proposedName) {
    QString caption = command->text();
    // Strips the ellipsis from the action's text, so "Open register file..." gives the caption
    // "Open register file".
    caption.remove(QStringLiteral("..."));
    // Before the first accepted choice of the run, folder is empty and Qt picks the start folder.
    // "All files" is always offered after the command's own filter.
    QFileDialog dialog(&window, caption, folder, nameFilter + QStringLiteral(";;All files (*)"));
    // Qt's own dialog, the same on every desktop: a typed path and Enter
    // complete it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Open accepts only a file that exists; Save accepts any name, including a new one.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // Added when the typed name has none, so "config" in the header dialog is saved as config.h.
    dialog.setDefaultSuffix(suffix);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Remembered only on an accepted choice, so a cancelled dialog keeps the previous folder.
    folder = QFileInfo(path).absolutePath();
    return path;
}

bool TRegisterFileActions::writeWhole(const QString& path, const std::string& text) {
    // The text goes to a new file beside the old one, which takes the old
    // one's place only once the whole text is on the disk. Unbuffered, so
    // that every write reports its failure: a full disk met while Qt 6.4
    // flushes its buffer at commit goes unnoticed, and the short file would
    // replace the old one.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    const char* rest = text.data();
    auto left = static_cast<qint64>(text.size());
    // A failed open skips the loop. An empty text writes nothing and still commits, which leaves
    // an empty file.
    while (written && left > 0) {
        // A short write is followed by one that says why it stopped.
        const qint64 done = file.write(rest, left);
        // A result of 0 or -1 both end the loop as failures, so a write that stops making progress
        // cannot loop forever.
        written = done > 0;
        rest += written ? done : 0;
        left -= written ? done : 0;
    }
    // commit runs only when every byte was written. Otherwise the QSaveFile is destroyed
    // uncommitted, and the file already at the path stays as it was.
    if (written && file.commit())
        return true;
    // errorString tells which of the open, a write or the commit failed.
    showMessage(travix::fileNotWrittenMessage(shownPath(path), file.errorString().toStdString()));
    return false;
}
