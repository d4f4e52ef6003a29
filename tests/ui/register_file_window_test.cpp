// The window's configuration in and out: the display copies, register files
// save and open (all or nothing), the C header exports, a dropped file opens.
#include "FileDialogAnswer.h"
#include "WindowFixture.h"

#include "controls/FloatSpinEdit.h"
#include "desktop/Platform.h"
#include "model/c_header.h"
#include "model/register_file.h"
#include "model/register_file_reader.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>

namespace {

using travix::RegisterId;

// The register-file text of the window's starting words, as Copy all datagrams produces it. Tests
// change single lines of it, or look for its hex words in the display.
const QString InitialFileText = QStringLiteral("# Travix register file\n"
                                               "DRVCTRL  000008\n"
                                               "CHOPCONF 080180\n"
                                               "SMARTEN  0A0000\n"
                                               "SGCSCONF 0C0000\n"
                                               "DRVCONF  0E0000\n");

// Gives "(unreadable)" instead of failing, so a path that cannot be read compares equal before and
// after a failed save.
QString readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(unreadable)");
    return QString::fromUtf8(file.readAll());
}

// The ASSERTs here return only from this helper, not from the calling test.
void writeAll(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

// The configuration the user set: everything of the state but the page shown
// and the decoder's text.
void expectSameConfiguration(const WindowState& actual, const WindowState& expected) {
    EXPECT_EQ(actual.words, expected.words);
    EXPECT_EQ(actual.settings, expected.settings);
    EXPECT_EQ(actual.enabled, expected.enabled);
    EXPECT_EQ(actual.texts, expected.texts);
    // Compared as std::string so a mismatch prints readable text.
    EXPECT_EQ(actual.rSenseText.toStdString(), expected.rSenseText.toStdString());
    EXPECT_EQ(actual.currentScale, expected.currentScale);
    EXPECT_EQ(actual.senseVoltage, expected.senseVoltage);
}

class RegisterFileWindow : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->activateWindow();
        // The keyboard tests need the window active before any key is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(folder.isValid());
    }

    QString pathOf(const QString& name) const { return folder.filePath(name); }
    // Each control is looked up by its object name in the window.
    QLineEdit* datagramField() const { return control<QLineEdit>(QStringLiteral("EditSPIData")); }
    TFloatSpinEdit* rSense() const { return control<TFloatSpinEdit>(QStringLiteral("EditRSense")); }
    QGroupBox* display() const { return control<QGroupBox>(QStringLiteral("GrpRegisterDisplay")); }

    // Separators become "-", so a menu's whole layout compares as a single list.
    static QStringList entriesOf(const QMenu& menu) {
        QStringList entries;
        for (const QAction* action : menu.actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return entries;
    }

    void pickFromDisplayMenu(const QString& entry) {
        pickFromMenu(openContextMenu(display()), entry);
    }

    // A key pressed wherever the focus is, in the window the user works in.
    void pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Called before and after the key, so the window is active when the key arrives and again
        // for the next step.
        giveBackActivation(window.get());
        QWidget* focused = QApplication::focusWidget();
        // Falls back to the window itself when no widget has the focus.
        QTest::keyClick(focused != nullptr ? focused : window.get(), key, modifiers);
        giveBackActivation(window.get());
    }

    // Answers the save dialog with path and checks that Ctrl+S opened that dialog, not another.
    void saveAs(const QString& path) {
        const FileDialogAnswer answer(path);
        pressOnFocus(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(answer.fileDialogCaption(), QStringLiteral("Save register file"));
    }

    // Opens the file by the dialog and answers the messages that follow.
    std::vector<SeenDialog> open(const QString& path, std::vector<Qt::Key> keys = {}) {
        const FileDialogAnswer answer(path, std::move(keys));
        pressOnFocus(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(answer.fileDialogCaption(), QStringLiteral("Open register file"));
        return answer.messages();
    }

    // Drags the file in from a file manager and drops it on the widget.
    std::vector<SeenDialog> drop(QWidget* target, const QString& path,
                                 std::vector<Qt::Key> keys = {}) {
        // A null path is passed because a drop must show no file dialog; its caption has to stay
        // empty.
        const FileDialogAnswer answer(QString(), std::move(keys));
        dropFile(target, path);
        EXPECT_TRUE(answer.fileDialogCaption().isEmpty()) << "a drop asks for no file";
        return answer.messages();
    }

    // Settings on three pages and RSense, all away from their initial values.
    void changeSettings(int variant) {
        setByUser(travix::findLayout("CbDrvCtrlMRes")->setting, 3 + variant);
        setByUser(travix::findLayout("CheckDrvCtrlIntpol")->setting, 1 - variant % 2);
        setByUser(travix::findLayout("EditChopConfHEnd")->setting, 5 + variant);
        setByUser(travix::findLayout("EditSGSConfSGT")->setting, -20 - variant);
        setByUser(travix::findLayout("EditSGSConfCurrentScale")->setting, 17 + variant);
        setByUser(travix::findLayout("CbDrvConfVSense")->setting, 1 - variant % 2);
        typeInto(rSense(), variant == 0 ? QStringLiteral("0.15") : QStringLiteral("0.47"));
    }

    QTemporaryDir folder;
};

// ---- Copy from the display -----------------------------------------------

TEST_F(RegisterFileWindow, DisplayFieldsSelectWithTheMouseOutsideTheTabChain) {
    // Each hex and binary field must be selectable with the mouse but kept out of Tab focus.
    for (RegisterId id : travix::AllRegisters) {
        for (QLabel* field : {hexField(id), binaryField(id)}) {
            EXPECT_TRUE(field->textInteractionFlags().testFlag(Qt::TextSelectableByMouse))
                << field->objectName().toStdString();
            EXPECT_FALSE(field->focusPolicy() & Qt::TabFocus) << field->objectName().toStdString();
        }
    }
}

TEST_F(RegisterFileWindow, DoubleClickAndCtrlCCopyAWord) {
    QLabel* field = hexField(RegisterId::ChopConf);
    // A double click selects the word without the field's leading space, so 080180 is selected.
    QTest::mouseDClick(field, Qt::LeftButton, {}, field->rect().center());
    EXPECT_EQ(field->selectedText(), QStringLiteral("080180"));
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("080180"));
}

TEST_F(RegisterFileWindow, DraggedSelectionCopiesItsPart) {
    QLabel* field = binaryField(RegisterId::DrvCtrl);
    // The drag runs from near the right end to the middle. The exact extent depends on the font,
    // so only a suffix of the text is required.
    const int y = field->height() / 2;
    const QPoint from(field->width() - 3, y);
    const QPoint to(field->width() / 2, y);
    QTest::mousePress(field, Qt::LeftButton, {}, from);
    // Sent directly, with LeftButton among the held buttons, so the label sees a drag that extends
    // the selection.
    QMouseEvent move(QEvent::MouseMove, to, field->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    QTest::mouseRelease(field, Qt::LeftButton, {}, to);
    const QString selected = field->selectedText();
    ASSERT_FALSE(selected.isEmpty());
    // The selection may include the field's leading space, so it only has to end the padded binary
    // text.
    EXPECT_TRUE(QStringLiteral(" 00000000000000001000").endsWith(selected))
        << selected.toStdString();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), selected);
}

TEST_F(RegisterFileWindow, MenuCopyTakesTheWholeFieldWithoutItsSpace) {
    // With nothing selected, Copy takes the whole text but drops the leading space.
    pickFromMenu(openContextMenu(binaryField(RegisterId::DrvCtrl)), QStringLiteral("Copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("00000000000000001000"));
    pickFromMenu(openContextMenu(hexField(RegisterId::SgcsConf)), QStringLiteral("Copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0C0000"));
}

TEST_F(RegisterFileWindow, MenuCopyTakesTheSelection) {
    QLabel* field = hexField(RegisterId::DrvConf);
    QTest::mouseDClick(field, Qt::LeftButton, {}, field->rect().center());
    // The field shows " 0E0000"; start 1, length 3 gives "0E0".
    field->setSelection(1, 3);
    pickFromMenu(openContextMenu(field), QStringLiteral("Copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0E0"));
}

TEST_F(RegisterFileWindow, ContextMenuOffersCopyAndTheFileCommands) {
    // The order is Copy, separator, Copy all, separator, then the three file commands; indices 4
    // and 5 below are Open and Save.
    const QStringList expected{QStringLiteral("Copy"),
                               QStringLiteral("-"),
                               QStringLiteral("Copy all datagrams"),
                               QStringLiteral("-"),
                               QStringLiteral("Open register file..."),
                               QStringLiteral("Save register file..."),
                               QStringLiteral("Export C header...")};
    QMenu* onField = openContextMenu(hexField(RegisterId::DrvCtrl));
    ASSERT_NE(onField, nullptr);
    EXPECT_EQ(entriesOf(*onField), expected);
    EXPECT_TRUE(onField->actions().front()->isEnabled());
    EXPECT_EQ(onField->actions()[4]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(onField->actions()[5]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // Escape closes the menu, and activation is handed back before the next menu is opened.
    QTest::keyClick(onField, Qt::Key_Escape);
    giveBackActivation(window.get());

    // A label of the group passes the menu on to the group.
    QMenu* onGroup = openContextMenu(control<QLabel>(QStringLiteral("LblSmartEn")));
    ASSERT_NE(onGroup, nullptr);
    EXPECT_EQ(entriesOf(*onGroup), expected);
    EXPECT_FALSE(onGroup->actions().front()->isEnabled()) << "Copy with no field under the mouse";
    QTest::keyClick(onGroup, Qt::Key_Escape);
    giveBackActivation(window.get());
}

TEST_F(RegisterFileWindow, CopyAllDatagramsGivesRegisterFileText) {
    // Choosing entry 2 of the TBL list turns CHOPCONF 080180 into 090180, so only that line of the
    // initial text changes.
    pickEntry(QStringLiteral("CbChopConfTbl"), 2);
    pickFromDisplayMenu(QStringLiteral("Copy all datagrams"));
    QString expected = InitialFileText;
    expected.replace(QStringLiteral("CHOPCONF 080180"), QStringLiteral("CHOPCONF 090180"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

// ---- Saving --------------------------------------------------------------

TEST_F(RegisterFileWindow, CtrlSInTheDatagramFieldSavesWithoutABeep) {
    datagramField()->setFocus();
    // Leaves typed but unsent text in the field, to show that Ctrl+S does not pass through it.
    QTest::keyClicks(datagramField(), QStringLiteral("80"));
    const int beeps = platform::beepCount();
    saveAs(pathOf(QStringLiteral("motor")));

    // Equal beep counts show the field did not reject Ctrl+S as a key it cannot use.
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_EQ(datagramField()->text(), QStringLiteral("80"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Travix Configurator"));
    // The dialog adds the suffix of register files.
    const QString saved = readAll(pathOf(QStringLiteral("motor.travix")));
    // Each word line carries its settings, named by the window's list entries, for example
    // MRES="Fullstep".
    EXPECT_TRUE(saved.startsWith(QStringLiteral(
        "# Travix register file\n"
        "DRVCTRL  000008  # INTPOL=0 DEDGE=0 MRES=\"Fullstep\"\n"
        "CHOPCONF 080180  # TBL=\"16 clocks\" CHM=\"standard\" RNDTF=0 TOFF=0 HDEC=\"16 clocks\" "
        "HEND=0 HSTR=1\n")))
        << saved.toStdString();
    EXPECT_TRUE(saved.endsWith(QStringLiteral("\nRSENSE   0.33    # ohms\n")))
        << saved.toStdString();

    const travix::RegisterFileRead read =
        travix::readRegisterFile(pathOf(QStringLiteral("motor.travix")).toStdString());
    ASSERT_TRUE(std::holds_alternative<travix::RegisterFile>(read));
    const auto& file = std::get<travix::RegisterFile>(read);
    for (RegisterId id : travix::AllRegisters)
        EXPECT_EQ(file.word(id), wordOf(words(), id));
    EXPECT_EQ(file.senseResistance, 0.33);
}

TEST_F(RegisterFileWindow, SavingFinishesTypingInRSense) {
    // Like setText in the other test, typing leaves 5000 uncommitted and out of range.
    typeInto(rSense(), QStringLiteral("5000"));
    ASSERT_EQ(rSense()->text(), QStringLiteral("5000"));
    saveAs(pathOf(QStringLiteral("motor.travix")));
    // As leaving the field would: clamped into its range and shown in full.
    EXPECT_EQ(rSense()->text(), QStringLiteral("1000.000000000000"));
    EXPECT_TRUE(readAll(pathOf(QStringLiteral("motor.travix")))
                    .endsWith(QStringLiteral("\nRSENSE   1000    # ohms\n")));
    // After the clamp, the current outputs must follow RSense at 1000, not at the typed value.
    expectCurrentOutputsFollowTheControls();
}

TEST_F(RegisterFileWindow, CancelledSaveWritesNothing) {
    // An empty answer cancels the dialog; the folder must stay empty afterwards.
    const FileDialogAnswer answer{QString()};
    pickFromDisplayMenu(QStringLiteral("Save register file..."));
    EXPECT_EQ(answer.fileDialogCaption(), QStringLiteral("Save register file"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

struct SaveFailure {
    const char* name;
    // Prepares the folder and returns the path to save to.
    std::function<QString(const QString& folder)> prepare;
    // Compared word for word with the error message, after " cannot be written: ".
    const char* reason; // the system's words for it
};

// Lets gtest print the row's name instead of its bytes.
void PrintTo(const SaveFailure& row, std::ostream* out) {
    *out << row.name;
}

class FailingSave : public RegisterFileWindow, public testing::WithParamInterface<SaveFailure> {};

// A failed save says where and why, and leaves the file that was there as it was.
TEST_P(FailingSave, IsShownAndChangesNoFile) {
    const SaveFailure& row = GetParam();
    const QString path = row.prepare(folder.path());
    // ReadOnlyFolder returns an empty path when running as root.
    if (path.isEmpty())
        GTEST_SKIP() << "running as root, whom a folder's permissions do not stop";
    // The listing lets the test check that the failed save left no extra file in the folder.
    const QStringList before =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString oldContent = readAll(path);

    std::vector<SeenDialog> seen;
    {
        // Return closes the error box, which must be the only message.
        const FileDialogAnswer answer(path, {Qt::Key_Return});
        pressOnFocus(Qt::Key_S, Qt::ControlModifier);
        seen = answer.messages();
    }
    // Permissions, the SIGXFSZ handling and the size limit are restored for every row, before any
    // ASSERT can return early. Otherwise later tests, and the removal of the folder, would run
    // under them.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Error"));
    // The message gives the native path, the system's reason, and a note that the old file is
    // kept.
    EXPECT_EQ(seen[0].message,
              QDir::toNativeSeparators(path) + QStringLiteral(" cannot be written: ") +
                  QString::fromLatin1(row.reason) +
                  QStringLiteral(".\nAn existing file of that name is left as it was."));
    // The earlier content must still be there, or "(unreadable)" in both cases when there was
    // none.
    EXPECT_EQ(readAll(path), oldContent);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before)
        << "a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Window, FailingSave,
    testing::Values(SaveFailure{"FolderThatIsAFile",
                                [](const QString& folder) {
                                    // A regular file named plain makes the path below it
                                    // impossible to create.
                                    writeAll(folder + QStringLiteral("/plain"), "not a folder\n");
                                    return folder + QStringLiteral("/plain/motor.travix");
                                },
                                "Not a directory"},
                    SaveFailure{"FullDisk",
                                [](const QString& folder) {
                                    const QString path = folder + QStringLiteral("/motor.travix");
                                    writeAll(path, "DRVCTRL 8\n");
                                    // The disk takes 40 bytes more of any file, then no more.
                                    ::signal(SIGXFSZ, SIG_IGN);
                                    rlimit small{40, RLIM_INFINITY};
                                    ::setrlimit(RLIMIT_FSIZE, &small);
                                    return path;
                                },
                                "File too large"},
                    SaveFailure{"ReadOnlyFolder",
                                [](const QString& folder) {
                                    // Root ignores the folder's permissions, so the row cannot
                                    // fail and is skipped.
                                    if (::geteuid() == 0)
                                        return QString();
                                    const QString path = folder + QStringLiteral("/motor.travix");
                                    writeAll(path, "DRVCTRL 8\n");
                                    // With read and execute only, no new file can be created in
                                    // the folder, while the existing file stays readable.
                                    QFile::setPermissions(folder,
                                                          QFile::ReadOwner | QFile::ExeOwner);
                                    return path;
                                },
                                "Permission denied"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Opening -------------------------------------------------------------

TEST_F(RegisterFileWindow, SaveChangeOpenBringsTheConfigurationBack) {
    changeSettings(0);
    saveAs(pathOf(QStringLiteral("motor.travix")));
    const WindowState saved = state();
    changeSettings(1);
    // The second variant must differ, or reopening would prove nothing.
    ASSERT_NE(state().words, saved.words);

    const std::vector<SeenDialog> seen = open(pathOf(QStringLiteral("motor.travix")));
    // An empty list means the file opened with no warning or error.
    EXPECT_TRUE(seen.empty()) << seen.front().message.toStdString();
    expectSameConfiguration(state(), saved);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Travix Configurator"));
    expectCurrentOutputsFollowTheControls();
}

TEST_F(RegisterFileWindow, OpeningKeepsThePageShown) {
    // Shows the SMARTEN page; opening a file that changes only DRVCONF must not switch the page.
    showPageOf(control<QWidget>(QStringLiteral("CbSmartEnSEDN")));
    const int page = control<QTabWidget>(QStringLiteral("PageControl"))->currentIndex();
    writeAll(pathOf(QStringLiteral("drvconf.travix")), "DRVCONF E0040\n");
    open(pathOf(QStringLiteral("drvconf.travix")));
    EXPECT_EQ(control<QTabWidget>(QStringLiteral("PageControl"))->currentIndex(), page);
    // The VSense list reads entry 1 from the loaded word.
    EXPECT_EQ(control<QComboBox>(QStringLiteral("CbDrvConfVSense"))->currentIndex(), 1);
}

TEST_F(RegisterFileWindow, APartialFileLeavesTheOtherRegisters) {
    changeSettings(0);
    const WindowState before = state();
    writeAll(pathOf(QStringLiteral("chopper.travix")),
             "# only the chopper\nchopconf 0x94557\nRSENSE 0.22\n");
    const std::vector<SeenDialog> seen = open(pathOf(QStringLiteral("chopper.travix")));
    EXPECT_TRUE(seen.empty());

    const auto after = words();
    for (RegisterId id : travix::AllRegisters) {
        if (id == RegisterId::ChopConf)
            EXPECT_EQ(travix::hexText(wordOf(after, id)), "094557");
        else
            EXPECT_EQ(wordOf(after, id), wordOf(before.words, id)) << travix::registerInfo(id).name;
    }
    EXPECT_EQ(rSense()->Value(), 0.22);
    expectCurrentOutputsFollowTheControls();
}

TEST_F(RegisterFileWindow, WordsThePagesCannotHoldAreAnnouncedBeforeLoading) {
    // Both words hold bits the pages cannot show. DRVCTRL gets an extra note in the message.
    writeAll(pathOf(QStringLiteral("coil.travix")), "DRVCTRL 3FFFF\nCHOPCONF FFF80180\n");
    const WindowState before = state();
    const QString expected =
        QDir::toNativeSeparators(pathOf(QStringLiteral("coil.travix"))) +
        QStringLiteral(" holds words that the pages cannot show as they are:\n"
                       "DRVCTRL 03FFFF shows as 000309. This can also be coil current data.\n"
                       "CHOPCONF FFF80180 shows as 080180.\n"
                       "Load the file anyway?");

    std::vector<SeenDialog> seen = open(pathOf(QStringLiteral("coil.travix")), {Qt::Key_Escape});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(seen[0].message, expected);
    // Escape cancels the whole file, so the full state, the page included, must be unchanged.
    EXPECT_EQ(state(), before) << "cancelled, and still something changed";

    // Loaded, the word shows as the page holds it, with no further note.
    seen = open(pathOf(QStringLiteral("coil.travix")), {Qt::Key_Return});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, expected);
    EXPECT_EQ(travix::hexText(window->DrvCtrl), "000309");
    EXPECT_EQ(hexField(RegisterId::DrvCtrl)->text(), QStringLiteral(" 000309"));
    // After loading, the MRes list has no entry selected.
    EXPECT_EQ(control<QComboBox>(QStringLiteral("CbDrvCtrlMRes"))->currentIndex(), -1);
    EXPECT_EQ(travix::hexText(window->ChopConf), "080180");
}

TEST_F(RegisterFileWindow, DroppedFileOpensAndInsertsNoText) {
    changeSettings(0);
    saveAs(pathOf(QStringLiteral("motor.travix")));
    const WindowState saved = state();
    changeSettings(1);
    datagramField()->setFocus();
    // The field was empty, so after End and 8 it holds just "8". A drop that inserted the path
    // would change it.
    QTest::keyClick(datagramField(), Qt::Key_End);
    QTest::keyClicks(datagramField(), QStringLiteral("8"));

    EXPECT_TRUE(drop(datagramField(), pathOf(QStringLiteral("motor.travix"))).empty());
    expectSameConfiguration(state(), saved);
    EXPECT_EQ(datagramField()->text(), QStringLiteral("8"));

    // The settings change again so the second drop, on the display, has something to bring back.
    changeSettings(1);
    EXPECT_TRUE(drop(display(), pathOf(QStringLiteral("motor.travix"))).empty());
    expectSameConfiguration(state(), saved);
}

TEST_F(RegisterFileWindow, DraggedTextIsNoFile) {
    QMimeData data;
    data.setText(QStringLiteral("DRVCTRL 8"));
    const QPoint inside = display()->rect().center();
    // A drag that carries only text, with no file URL, must not be accepted.
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(display(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(RegisterFileWindow, CtrlOInTheDatagramFieldOpensTheDialog) {
    datagramField()->setFocus();
    const int beeps = platform::beepCount();
    const WindowState before = state();
    // The empty path cancels the dialog; the caption check in open still proves Ctrl+O reached it.
    open(QString());
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_EQ(state(), before);
}

// ---- Files that do not open change nothing --------------------------------

enum class Way { Dialog, Drop };

struct RefusedFile {
    const char* name;
    Way way;
    std::function<QString(const QString& folder)> make;
    // Compared after the file's native path in the error message.
    const char* why; // the message after the file's name
};

void PrintTo(const RefusedFile& row, std::ostream* out) {
    *out << row.name;
}

class RefusedRegisterFile : public RegisterFileWindow,
                            public testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedRegisterFile, SaysWhichFileAndWhyAndChangesNothing) {
    const RefusedFile& row = GetParam();
    // Settings are moved off their initial values first, so an unchanged state means nothing from
    // the file was applied.
    changeSettings(0);
    const QString path = row.make(folder.path());
    const WindowState before = state();

    // Each row is opened either through the dialog or by a drop on the display, and Return closes
    // the error box.
    const std::vector<SeenDialog> seen = row.way == Way::Dialog
                                             ? open(path, {Qt::Key_Return})
                                             : drop(display(), path, {Qt::Key_Return});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(seen[0].message, QDir::toNativeSeparators(path) + QString::fromUtf8(row.why));
    EXPECT_EQ(state(), before);
}

QString fileWith(const QString& folder, const QByteArray& content) {
    const QString path = folder + QStringLiteral("/motor.travix");
    writeAll(path, content);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Window, RefusedRegisterFile,
    testing::Values(
        RefusedFile{"NameThatDoesNotMatch", Way::Dialog,
                    [](const QString& folder) {
                        // The third line's value names CHOPCONF, not the DRVCONF written before
                        // it, so the reader refuses the line.
                        return fileWith(folder, "DRVCTRL 8\nCHOPCONF 094557\nDRVCONF 080180\n");
                    },
                    ", line 3: \"080180\" selects CHOPCONF, not DRVCONF\nNothing was loaded."},
        RefusedFile{
            "RegisterTwice", Way::Dialog,
            [](const QString& folder) { return fileWith(folder, "DRVCTRL 8\nDRVCTRL 5\n"); },
            ", line 2: DRVCTRL appears a second time; first on line 1\nNothing was "
            "loaded."},
        RefusedFile{"TruncatedLine", Way::Dialog,
                    [](const QString& folder) { return fileWith(folder, "DRVCTRL 8\nSGCS"); },
                    ", line 2: \"SGCS\" is not a register name: expected DRVCTRL, CHOPCONF, "
                    "SMARTEN, SGCSCONF (or SGSCONF), DRVCONF or RSENSE\nNothing was loaded."},
        RefusedFile{"NulBytes", Way::Dialog,
                    [](const QString& folder) {
                        // The length is given explicitly, 10 bytes of text plus 4 NULs. Without
                        // it, the constructor would stop at the first NUL.
                        return fileWith(folder, QByteArray("DRVCTRL 8\n\0\0\0\0", 14));
                    },
                    ", line 2: holds a NUL byte; a register file is text\nNothing was loaded."},
        RefusedFile{
            "NotUtf8", Way::Drop,
            [](const QString& folder) { return fileWith(folder, "# f\xFCr X\nDRVCTRL 8\n"); },
            ", line 1: is not UTF-8 text\nNothing was loaded."},
        RefusedFile{
            "SenseResistanceOutOfRange", Way::Dialog,
            [](const QString& folder) { return fileWith(folder, "DRVCTRL 5\nRSENSE 1000.5\n"); },
            ": RSENSE 1000.5 lies outside the range of RSense, 0 to 1000 ohms.\nNothing "
            "was loaded."},
        RefusedFile{"HundredMegabytes", Way::Drop,
                    [](const QString& folder) {
                        const QString path = folder + QStringLiteral("/disk.img");
                        QFile file(path);
                        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                        // 100 * 1024 * 1024 = 104857600 bytes, which is well over the 1048576-byte
                        // limit; being sparse, the file takes little disk.
                        EXPECT_TRUE(file.resize(100 * 1024 * 1024)); // sparse
                        return path;
                    },
                    ": is 104857600 bytes; a register file is at most 1048576 bytes (1 MiB)\n"
                    "Nothing was loaded."},
        RefusedFile{"Folder", Way::Drop,
                    [](const QString& folder) {
                        // A folder named like a register file must be refused as a folder.
                        QDir(folder).mkdir(QStringLiteral("motor.travix"));
                        return folder + QStringLiteral("/motor.travix");
                    },
                    ": is a folder, not a register file\nNothing was loaded."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The firmware header -------------------------------------------------

TEST_F(RegisterFileWindow, ExportWritesTheHeaderOfTheWordsShown) {
    changeSettings(0);
    // Exporting into a subfolder shows the path from the dialog is used as given.
    QDir(folder.path()).mkdir(QStringLiteral("firmware"));
    const QString path = pathOf(QStringLiteral("firmware/travix_registers.h"));
    {
        const FileDialogAnswer answer(path);
        pickFromDisplayMenu(QStringLiteral("Export C header..."));
        EXPECT_EQ(answer.fileDialogCaption(), QStringLiteral("Export C header"));
    }
    const QString header = readAll(path);
    // The settings as the window's lists name them.
    const travix::EntryCaptions captions = [this](const travix::Setting& setting, int index) {
        const auto* list = control<QComboBox>(
            QString::fromLatin1(setting.control.data(), qsizetype(setting.control.size())));
        return index >= 0 && index < list->count()
                   ? std::optional<std::string>(list->itemText(index).toStdString())
                   : std::nullopt;
    };
    EXPECT_EQ(header.toStdString(), travix::cHeaderText(words(), captions));
    // Variant 0 sets VSense to entry 1, and the header names it by that list entry's text.
    EXPECT_TRUE(header.contains(QStringLiteral("VSENSE=\"165mV\""))) << header.toStdString();
    // The DrvCtrl define is upper-case hex, padded to at least five digits, so 0x8 would read
    // 0x00008.
    const QString drvCtrl =
        QStringLiteral("#define TRAVIX_DRVCTRL UINT32_C(0x%1)\n")
            .arg(
                QString::number(window->DrvCtrl, 16).toUpper().rightJustified(5, QLatin1Char('0')));
    EXPECT_TRUE(header.contains(drvCtrl)) << header.toStdString();
}

} // namespace
