// The register-file commands on a configuration that is not the window: what
// they read from it, what they load into it and which captions reach a file.
#include "DialogAnswer.h"
#include "FileDialogAnswer.h"

#include "controls/FloatSpinEdit.h"
#include "desktop/Platform.h"
#include "model/c_header.h"
#include "model/register_file.h"
#include "model/register_file_reader.h"
#include "ui/RegisterFileActions.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using travix::RegisterId;

// Stands in for the window: five words of its own, the datagrams loaded into
// it in the order they came, and captions no list of the form has.
class FakeConfiguration : public TShownConfiguration {
  public:
    // Indexed by the id's numeric value in wordOf, so each register in AllRegisters must convert
    // to a position 0 through 4; the values differ from the window's starting words.
    std::array<travix::RegisterWord, 5> words{0x000003, 0x094557, 0x0A8202, 0x0D001F, 0x0E0050};
    // Each call to loadFromFile appends here, so the tests can check both how many registers were
    // loaded and the order they arrived in.
    std::vector<travix::DecodedRegister> loaded;

    travix::RegisterWord wordOf(RegisterId id) const override {
        return words[static_cast<std::size_t>(id)];
    }
    void loadFromFile(const travix::DecodedRegister& decoded) override {
        loaded.push_back(decoded);
    }
    // Every setting and index gets a caption, so the result is never empty; a setting with field
    // "MRES" and index 5 gives "fake MRES 5". This lets the save test tell these captions apart
    // from the window's list entries.
    travix::EntryCaptions entryCaptions() const override {
        return [](const travix::Setting& setting, int index) -> std::optional<std::string> {
            return "fake " + std::string(setting.field) + " " + std::to_string(index);
        };
    }

    // Builds the file the commands should see by copying wordOf for each register; the other
    // members keep RegisterFile's defaults.
    travix::RegisterFile asFile() const {
        travix::RegisterFile file;
        for (RegisterId id : travix::AllRegisters)
            file.word(id) = wordOf(id);
        return file;
    }
};

class RegisterFileActionsTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::fixNumberFormat();
        // Both fileWith and the save test place their files in this folder.
        ASSERT_TRUE(folder.isValid());
        // The range 0 to 1000 and the start value 0.33 are what the tests rely on: refused opens
        // must leave 0.33, and typing 5000 must be clamped to 1000.
        rSense = new TFloatSpinEdit(&window);
        rSense->setMinValue(0);
        rSense->setMaxValue(1000);
        rSense->setValue(0.33);
        copyAll = new QAction(QStringLiteral("Copy all datagrams"), &window);
        open = new QAction(QStringLiteral("Open register file..."), &window);
        save = new QAction(QStringLiteral("Save register file..."), &window);
        exportHeader = new QAction(QStringLiteral("Export C header..."), &window);
        // The actions are passed in the order copy all, open, save, export.
        actions = new TRegisterFileActions(window, configuration, *rSense,
                                           {copyAll, open, save, exportHeader});
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        // SetUp stops here if the window never becomes active, and no test runs against it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Always writes motor.travix with truncation, so a second call replaces the content. EXPECT is
    // used because ASSERT cannot return from a function that has a value.
    QString fileWith(const QByteArray& content) const {
        const QString path = folder.filePath(QStringLiteral("motor.travix"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(content), content.size());
        return path;
    }

    static QString readAll(const QString& path) {
        QFile file(path);
        // Gives an empty string when the file cannot be opened, so a save that wrote nothing fails
        // the contains check.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Declared first, so it is destroyed last, after the window and its actions, and its files are
    // removed then.
    QTemporaryDir folder;
    QWidget window;
    FakeConfiguration configuration;
    TFloatSpinEdit* rSense = nullptr;
    QAction* copyAll = nullptr;
    QAction* open = nullptr;
    QAction* save = nullptr;
    QAction* exportHeader = nullptr;
    TRegisterFileActions* actions = nullptr; // owned by the window
};

TEST_F(RegisterFileActionsTest, OpenLoadsTheFilesWordsInRegisterOrderAndItsSenseResistance) {
    // SMARTEN comes before DRVCTRL in the file, yet the loads come in register order; no other
    // register appears, so only two are loaded.
    const QString path = fileWith("SMARTEN 0A8202\nDRVCTRL 000008\nRSENSE 0.15\n");
    {
        // The answer object lives only inside this block, so its caption and messages are read
        // before the loads are checked.
        const FileDialogAnswer answer(path);
        open->trigger();
        EXPECT_EQ(answer.fileDialogCaption(), QStringLiteral("Open register file"));
        EXPECT_TRUE(answer.messages().empty());
    }
    ASSERT_EQ(configuration.loaded.size(), 2u);
    EXPECT_EQ(configuration.loaded[0].id, RegisterId::DrvCtrl);
    EXPECT_EQ(configuration.loaded[0].word, 0x000008u);
    EXPECT_EQ(configuration.loaded[1].id, RegisterId::SmartEn);
    EXPECT_EQ(configuration.loaded[1].word, 0x0A8202u);
    EXPECT_EQ(rSense->Value(), 0.15);
}

TEST_F(RegisterFileActionsTest, WordsAPageCannotHoldLoadOnlyWhenTheUserSaysSo) {
    // The 3FFFF word is one the pages cannot hold; its message spells it with six digits, 03FFFF.
    const QString path = fileWith("DRVCTRL 3FFFF\nRSENSE 0.15\n");
    {
        const DialogAnswer cancel(Qt::Key_Escape);
        // Calls openFile directly, which skips the file dialog and leaves only the warning to
        // answer.
        actions->openFile(path);
        EXPECT_TRUE(cancel.seen().message.contains(QStringLiteral("DRVCTRL 03FFFF shows as")));
    }
    // Escape cancels everything, including RSENSE, which is why the value stays 0.33.
    EXPECT_TRUE(configuration.loaded.empty());
    EXPECT_EQ(rSense->Value(), 0.33);

    {
        const DialogAnswer load(Qt::Key_Return);
        actions->openFile(path);
        // A count of 1 means the warning was shown once and nothing else asked.
        EXPECT_EQ(load.seen().count, 1);
    }
    ASSERT_EQ(configuration.loaded.size(), 1u);
    // The word loaded is the one read from the file (0x03FFFF), not the value the page would show.
    EXPECT_EQ(configuration.loaded[0].word, 0x03FFFFu) << "the configuration gets the word read";
    EXPECT_EQ(rSense->Value(), 0.15);
}

TEST_F(RegisterFileActionsTest, SenseResistanceIsRefusedOutsideTheFieldsLimitsOnly) {
    const QString path = fileWith("DRVCTRL 000008\nRSENSE 200\n");
    // With a maximum of 100, the file's 200 lies outside the field's range.
    rSense->setMaxValue(100);
    {
        const DialogAnswer refused;
        actions->openFile(path);
        EXPECT_EQ(refused.seen().message,
                  QDir::toNativeSeparators(path) +
                      QStringLiteral(": RSENSE 200 lies outside the range of RSense, 0 to 100 "
                                     "ohms.\nNothing was loaded."));
    }
    EXPECT_TRUE(configuration.loaded.empty());

    // Equal limits are none.
    rSense->setMaxValue(0);
    // The same file now loads, so the refusal came only from the limits: RSENSE gets 200.
    actions->openFile(path);
    EXPECT_EQ(configuration.loaded.size(), 1u);
    EXPECT_EQ(rSense->Value(), 200);
}

TEST_F(RegisterFileActionsTest, SaveWritesTheConfigurationsWordsAndCaptionsOnceTypingIsDone) {
    // setText leaves the value in typing, not committed; save has to finish it first.
    rSense->setText(QStringLiteral("5000"));
    const QString path = folder.filePath(QStringLiteral("saved.travix"));
    {
        const FileDialogAnswer answer(path);
        save->trigger();
        EXPECT_EQ(answer.fileDialogCaption(), QStringLiteral("Save register file"));
    }
    // 5000 is clamped to the maximum of 1000 and shown in full.
    EXPECT_EQ(rSense->text(), QStringLiteral("1000.000000000000"));
    const QString text = readAll(path);
    EXPECT_TRUE(text.contains(QStringLiteral("fake MRES 5"))) << text.toStdString();

    // The reader returns a variant that holds a RegisterFile only when the file parsed.
    const travix::RegisterFileRead read = travix::readRegisterFile(path.toStdString());
    ASSERT_TRUE(std::holds_alternative<travix::RegisterFile>(read));
    const auto& file = std::get<travix::RegisterFile>(read);
    for (RegisterId id : travix::AllRegisters)
        EXPECT_EQ(file.word(id), configuration.wordOf(id));
    EXPECT_EQ(file.senseResistance, 1000);
}

TEST_F(RegisterFileActionsTest, CopyAndExportReadTheConfiguration) {
    // The clipboard must match the register-file text of the configuration's own words, not the
    // window's.
    copyAll->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              travix::registerFileText(configuration.asFile()));

    const QString path = folder.filePath(QStringLiteral("travix_registers.h"));
    {
        const FileDialogAnswer answer(path);
        exportHeader->trigger();
        EXPECT_EQ(answer.fileDialogCaption(), QStringLiteral("Export C header"));
    }
    // The header must use both the configuration's words and its fake captions.
    EXPECT_EQ(readAll(path).toStdString(),
              travix::cHeaderText(configuration.words, configuration.entryCaptions()));
}

} // namespace
