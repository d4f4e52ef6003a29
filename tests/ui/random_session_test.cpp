// A long, seeded session of random user actions on the real window. After every
// action the window must agree with itself: each display row and window field
// holds the word its page's controls compose, the current outputs follow their
// inputs, the chopper mode's controls are enabled as the mode says, the update
// guard is down and no error reached the default error display. A register
// file saved brings back its words, settings and RSense when it is opened
// again after more changes, and a damaged copy of it changes nothing.
//
// TRAVIX_SESSION_SEED picks the session, TRAVIX_SESSION_ACTIONS its length. A
// failure prints both and the actions done so far; running the same seed with
// the printed action count replays the session up to the failing action.
#include "DialogAnswer.h"
#include "FileDialogAnswer.h"
#include "SessionAction.h"
#include "SessionDice.h"
#include "WindowFixture.h"

#include "controls/FloatSpinEdit.h"
#include "controls/MessageForm.h"
#include "model/datagram_decoding.h"
#include "model/register_file.h"
#include "model/register_file_reader.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cstdint>
#include <deque>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <variant>

namespace {

using travix::RegisterId;
using travix::SettingKind;

// Used when TRAVIX_SESSION_SEED is unset or does not read as a number, so a plain run always
// replays the same session.
constexpr std::uint64_t DefaultSeed = 20261215;
// Used when TRAVIX_SESSION_ACTIONS is unset or unreadable; it bounds the loop in the test, which
// also stops at the first failure.
constexpr int DefaultActions = 5000;
// The failure report lists this many of the last actions; the seed replays all.
constexpr std::size_t ReportedActions = 200;

// Reads a number from the environment. Base 0 lets toULongLong accept a 0x prefix for hexadecimal
// and a leading 0 for octal as well as decimal, so TRAVIX_SESSION_SEED=0x10 and =16 pick the same
// session. An unset, empty or unparsable variable leaves ok false and gives the fallback.
std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok, 0);
    return ok ? value : fallback;
}

QString controlName(const travix::Setting& setting) {
    // Builds the widget's object name from the setting's control text with its explicit size, so
    // the text needs no terminating zero.
    return QString::fromLatin1(setting.control.data(), qsizetype(setting.control.size()));
}

// Object name of the RSense field; actions carry it in their control field, and perform and
// expectOnlyItsPageChanged compare against it to treat RSense apart from register settings.
const QString RSenseName = QStringLiteral("EditRSense");

// Clicking a disabled control is refused by Qt with a warning per click; in a
// session of many thousand actions they would bury every other message.
QtMessageHandler previousHandler = nullptr;

// Drops only warnings that both start with "Mouse event" and end with "not accepted by receiving
// widget"; every other message goes on to the handler that was installed before this one.
void quietAboutRefusedClicks(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("Mouse event")) &&
        message.endsWith(QStringLiteral("not accepted by receiving widget")))
        return;
    previousHandler(type, context, message);
}

// Draws the actions of a session, performs them on a fresh window through real
// input, and checks the window after each of them.
class RandomSession : public WindowFixture {
  protected:
    // The window must be active before any action, since QTest key clicks and focus changes go to
    // the active window. The message handler is installed here and restored in TearDown, and the
    // error watch starts last, after the controls it does not need are looked up.
    void SetUp() override {
        WindowFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        pages = control<QTabWidget>(QStringLiteral("PageControl"));
        rSense = control<TFloatSpinEdit>(RSenseName);
        field = control<QLineEdit>(QStringLiteral("EditSPIData"));
        decodeButton = control<QPushButton>(QStringLiteral("BtnDecodeSPIData"));
        previousHandler = qInstallMessageHandler(quietAboutRefusedClicks);
        watchForErrors();
    }

    // The timer is stopped before the window is taken down, so its lambda cannot run against a
    // window that is being destroyed; the previous message handler is restored for the tests that
    // follow.
    void TearDown() override {
        errorWatch.stop();
        qInstallMessageHandler(previousHandler);
        WindowFixture::TearDown();
    }

    // The default error display is modal; it is recorded and closed by Esc, and so
    // is a message dialog that no action expects, so the session never hangs.
    void watchForErrors() {
        // Every 10 ms the lambda looks for a modal widget. The lambda is tied to the window as its
        // context object, so the connection ends with the window.
        errorWatch.setInterval(10);
        QObject::connect(&errorWatch, &QTimer::timeout, window.get(), [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A file command's dialogs are answered by its own answer.
            if (modal == nullptr || fileCommandPending ||
                (answerPending && qobject_cast<TMessageForm*>(modal)))
                return;
            const auto* box = qobject_cast<QMessageBox*>(modal);
            // A QMessageBox is recorded by its text, any other modal by its window title;
            // expectWindowAgreesWithItself fails on the first action after which errorsShown is
            // not empty.
            errorsShown << (box != nullptr ? box->text() : modal->windowTitle());
            QTest::keyClick(modal, Qt::Key_Escape);
            // Esc may not close every dialog, so a modal still visible after it is closed
            // directly.
            if (modal->isVisible())
                modal->close();
        });
        errorWatch.start();
    }

    // Draws one action. Rolls below 8 click a tab, 8 to 11 move focus, 12 to 23 decode a datagram,
    // 24 to 33 act on RSense, 34 to 36 run a file command, and every other roll acts on a randomly
    // picked setting of the page shown. For example a roll of 30 gives an RSense action, a roll of
    // 50 one on the current page.
    Action nextAction() {
        const int roll = dice.below(100);
        if (roll < 8)
            return {Act::ClickTab, {}, dice.below(pages->count())};
        if (roll < 12)
            return {Act::MoveFocus, {}, dice.chance(70) ? 1 : -1};
        if (roll < 24)
            return decodeAction();
        if (roll < 34)
            return rSenseAction();
        if (roll < 37)
            return fileAction();
        const RegisterId page = currentRegister();
        const auto layouts = travix::registerLayout(page);
        const travix::Setting& setting = dice.pick(layouts).setting;
        const QString name = controlName(setting);
        // A disabled control gets only a click, which the window must ignore;
        // expectOnlyItsPageChanged then demands that no word and no setting changed.
        if (!control<QWidget>(name)->isEnabled())
            return {Act::ClickDisabled, name};
        switch (setting.kind) {
        case SettingKind::List: {
            const int kind = dice.below(100);
            // For a list, rolls below 60 pick an entry by index from the popup, 60 to 84 step by
            // arrow key, the rest by wheel; the index may reach the setting's maximum.
            if (kind < 60)
                return {Act::PickFromPopup, name, dice.between(0, setting.maximum)};
            return {kind < 85 ? Act::PickByArrowKey : Act::PickByWheel, name, upOrDown()};
        }
        case SettingKind::Check:
            return {dice.chance(75) ? Act::ClickCheck : Act::SpaceOnCheck, name};
        case SettingKind::Spin:
            break;
        }
        // For a spin box, rolls below 20 press one of SpinKeys, 20 to 39 click an arrow, 40 to 49
        // turn the wheel, 50 to 81 type text with a random finishing key, 82 to 89 press an edit
        // key, and the rest paste text.
        const int kind = dice.below(100);
        if (kind < 20)
            return {Act::StepSpinByKey, name, dice.below(int(std::size(SpinKeys)))};
        if (kind < 40)
            return {Act::ClickSpinArrow, name, upOrDown()};
        if (kind < 50)
            return {Act::StepSpinByWheel, name, upOrDown()};
        if (kind < 82)
            return {Act::TypeIntoSpin, name, 0, spinText(setting), randomFinish()};
        if (kind < 90)
            return editKey(Act::EditKeyInSpin, name);
        // The flag chooses whether the pasted text replaces the whole content (select all) or is
        // added at the end.
        return {Act::PasteIntoSpin, name, 0, spinText(setting), Finish::Nothing, dice.chance(80)};
    }

    // Gives +1 or -1, which the performing code reads as up or down.
    int upOrDown() { return dice.chance(50) ? 1 : -1; }

    // The number indexes EditKeys; the flag, true about three times in ten, selects all before the
    // key instead of moving to the end.
    Action editKey(Act act, const QString& name) {
        return {
            act, name, dice.below(int(std::size(EditKeys))), {}, Finish::Nothing, dice.chance(30)};
    }

    // Rolls below 40 leave the typed text unconfirmed, 40 to 64 press Enter, 65 to 89 Tab, and the
    // rest Escape.
    Finish randomFinish() {
        const int roll = dice.below(100);
        return roll < 40   ? Finish::Nothing
               : roll < 65 ? Finish::Enter
               : roll < 90 ? Finish::Tab
                           : Finish::Escape;
    }

    // Concatenates count pieces drawn from the list; a count of zero gives an empty string.
    QString junk(std::span<const char* const> pieces, int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QString::fromUtf8(dice.pick(pieces));
        return text;
    }

    // In range, just outside it, far outside it, or no number at all.
    QString spinText(const travix::Setting& setting) {
        // Pieces that combine to signs without digits, doubled signs, letters, blanks and
        // exponents, so the text is rarely a valid number.
        static constexpr const char* Pieces[] = {"-", "+", "--", "a", " ", "0", "e", ".", "3", "x"};
        const int roll = dice.below(100);
        if (roll < 40)
            return QString::number(dice.between(setting.minimum, setting.maximum));
        if (roll < 60)
            return QString::number(dice.chance(50) ? setting.maximum + dice.between(1, 200)
                                                   : setting.minimum - dice.between(1, 200));
        // Eleven nines lie beyond the range of a 32-bit int.
        if (roll < 70)
            return QStringLiteral("99999999999");
        return junk(Pieces, dice.between(1, 3));
    }

    Action rSenseAction() {
        // Edge values for a floating field: the largest and smallest magnitudes, negative zero,
        // nan and the infinities, an exponent beyond any double, a comma as decimal or thousands
        // mark, leading blanks and a bare sign before the point.
        static constexpr const char* Pasted[] = {
            "1e308", "1e-300", "-0",     "nan", "inf",  "-inf", "0.5", "12.5", "1000.5",
            "abc",   "0,5",    "1e3080", "  2", "0.01", "999",  "+.5", "1,000"};
        const int roll = dice.below(100);
        if (roll < 35) {
            // The characters a user might type in a number field, with a blank, a letter and a
            // comma as intruders.
            static constexpr char Typed[] = "0123456789.-+e a,";
            QString text;
            for (int i = dice.below(9); i > 0; --i)
                text += QLatin1Char(Typed[dice.below(int(sizeof Typed) - 1)]);
            return {Act::TypeIntoRSense, RSenseName, 0, text, randomFinish()};
        }
        if (roll < 70) {
            QString text = dice.chance(70) ? QString::fromLatin1(dice.pick(Pasted))
                                           : QString::number(dice.below(200000) / 100.0);
            // Rolls 35 to 49 paste by Ctrl+V, 50 to 61 paste from the context menu, 62 to 69 drop
            // the text; the flag chooses select-all or end of text as with spin boxes.
            const Act act = roll < 50   ? Act::PasteIntoRSenseByCtrlV
                            : roll < 62 ? Act::PasteIntoRSenseByMenu
                                        : Act::DropOnRSense;
            return {act, RSenseName, 0, text, Finish::Nothing, dice.chance(80)};
        }
        if (roll < 78)
            return editKey(Act::EditKeyInRSense, RSenseName);
        // Rolls 78 to 84 step with the arrow keys, the rest click the field's button in its upper
        // or lower half.
        return {roll < 85 ? Act::StepRSenseByKey : Act::ClickRSenseButton, RSenseName, upOrDown()};
    }

    // A word of a random register (or of none), in hexadecimal of either case,
    // sometimes with leading zeros or bits above the datagram's twenty.
    QString randomDatagram() {
        // The top three of the twenty bits are drawn apart from the lower seventeen; about 12
        // times in a hundred the twelve bits above the twenty are filled as well.
        std::uint32_t word = (dice.bits(3) << 17) | dice.bits(17);
        if (dice.chance(12))
            word |= dice.bits(12) << 20;
        QString text = QString::number(word, 16);
        // Each hex digit is upper-cased on an even chance, giving mixed-case text such as 8a0F1.
        for (QChar& c : text)
            if (dice.chance(50))
                c = c.toUpper();
        if (dice.chance(20))
            text.prepend(QString(dice.between(1, 4), QLatin1Char('0')));
        return text;
    }

    Action decodeAction() {
        // Pieces that a hex parser may refuse: prefixes, signs, blanks and line breaks, a non-hex
        // letter, non-ASCII digits, an emoji, direction marks, and hex runs longer than the
        // datagram.
        static constexpr const char* Hostile[] = {
            "0x", "$",      "-",      "+",      " ",          "\t",     "\n",
            "g",  "\u00E9", "\uFF11", "\u0663", "\U0001F600", "\u200F", "\u202E",
            "1F", "80180",  "ffff",   "0",      "FFFFFFFFF"};
        // Only characters a keyboard produces, for the typed entry.
        static constexpr const char* TypedJunk[] = {"g", " ", "-", "x", "$"};
        Action action{Act::Decode};
        const int roll = dice.below(100);
        if (roll < 15) {
            // Rolls below 15 decode whatever the field holds already.
            action.entry = DatagramEntry::Kept;
        } else if (roll < 60) {
            action.entry = DatagramEntry::Typed;
            // Rolls 15 to 59 type the text. Three times in ten it is 32 random bits in hex
            // repeated zero to two times, so it may be empty, too long, or doubled.
            action.text = dice.chance(70)
                              ? randomDatagram()
                              : QString::number(dice.bits(32), 16).repeated(dice.between(0, 2));
            if (dice.chance(15))
                action.text.insert(dice.below(int(action.text.size()) + 1), junk(TypedJunk, 1));
        } else {
            action.entry = roll < 88 ? DatagramEntry::Pasted : DatagramEntry::Dropped;
            // Rolls 60 to 87 paste, the rest drop; the text is a datagram only four times in ten
            // and always ends in hostile pieces.
            action.text = dice.chance(40) ? randomDatagram() : QString();
            action.text += junk(Hostile, dice.between(1, 3));
            if (dice.chance(10))
                action.text.insert(dice.below(int(action.text.size()) + 1), QChar(0));
        }
        // The flag chooses focusing the button by Tab and pressing Space instead of a mouse click;
        // number 0 answers the dialog with Return, 1 with Escape.
        action.flag = dice.chance(25);
        action.number = dice.below(2);
        return action;
    }

    // A save, an open of the file saved last, or an open of a damaged copy of it.
    Action fileAction() {
        static constexpr const char* MenuOwners[] = {
            "StaticDrvCtrlHex", "StaticChopConfBin",  "StaticSmartEnHex", "StaticSGSConfBin",
            "StaticDrvConfHex", "GrpRegisterDisplay", "LblChopConf"};
        static constexpr const char* DropTargets[] = {"EditSPIData", "GrpRegisterDisplay",
                                                      "BtnDecodeSPIData", "StaticSmartEnBin"};
        const int roll = dice.below(100);
        // With no file saved yet the action is always a save; otherwise rolls below 40 save, 40 to
        // 69 open the saved file and the rest open a damaged copy.
        Action action{savedPath.isEmpty() || roll < 40 ? Act::SaveRegisterFile
                      : roll < 70                      ? Act::OpenSavedFile
                                                       : Act::OpenDamagedFile};
        // A save draws its way from the first two FileWay values, an open from three, so only an
        // open can be done by dropping a file.
        const int way = dice.below(action.act == Act::SaveRegisterFile ? 2 : 3);
        action.way = static_cast<FileWay>(way);
        // The menu owners and drop targets are drawn from widgets of the window; the Key way needs
        // no control.
        if (action.way == FileWay::ContextMenu)
            action.control = QString::fromLatin1(dice.pick(MenuOwners));
        else if (action.way == FileWay::Drop)
            action.control = QString::fromLatin1(dice.pick(DropTargets));
        if (action.act == Act::OpenDamagedFile) {
            action.damage = dice.pick(Damages);
            action.number = dice.below(6); // the five registers and RSENSE
            action.place = dice.below(64);
        }
        return action;
    }

    // Runs the command by the action's way; the file dialog gets the path and
    // the message dialogs that follow the keys.
    std::vector<SeenDialog> runFileCommand(const Action& action, const QString& path,
                                           const QString& entry, Qt::Key key,
                                           std::vector<Qt::Key> messageKeys) {
        std::vector<SeenDialog> seen;
        fileCommandPending = true;
        {
            // A drop opens no file dialog, which is also why the caption check below is skipped
            // for it; the message keys answer the dialogs that follow, in order.
            const FileDialogAnswer answer(action.way == FileWay::Drop ? QString() : path,
                                          std::move(messageKeys));
            switch (action.way) {
            case FileWay::Key: {
                QWidget* focused = QApplication::focusWidget();
                // Ctrl plus the key goes to the focused widget so it travels the way a user's
                // shortcut would; with nothing focused the window gets it.
                QTest::keyClick(focused != nullptr ? focused : window.get(), key,
                                Qt::ControlModifier);
                break;
            }
            case FileWay::ContextMenu:
                pickFromMenu(openContextMenu(control<QWidget>(action.control)), entry);
                break;
            case FileWay::Drop:
                dropFile(control<QWidget>(action.control), path);
                break;
            }
            if (action.way != FileWay::Drop) {
                QString caption = entry;
                // The file dialog's caption is the menu entry without its dots: "Open register
                // file..." must give "Open register file".
                EXPECT_EQ(answer.fileDialogCaption(), caption.remove(QStringLiteral("...")));
            }
            seen = answer.messages();
        }
        fileCommandPending = false;
        // Dialogs take the activation away; the window must have it back before the next action,
        // or expectWindowAgreesWithItself fails.
        giveBackActivation(window.get());
        return seen;
    }

    void saveFile(const Action& action) {
        // The pre-increment gives each save a new name, save-1.travix, save-2.travix and so on, in
        // the temporary folder.
        const QString path = files.filePath(QStringLiteral("save-%1.travix").arg(++saves));
        const std::vector<SeenDialog> seen =
            runFileCommand(action, path, QStringLiteral("Save register file..."), Qt::Key_S, {});
        // The message is streamed only when the expectation fails, so front() is reached only when
        // seen holds a dialog.
        EXPECT_TRUE(seen.empty()) << seen.front().message.toStdString();
        // The state is taken after the save returns; savedPath is set after it, and from then on
        // fileAction may draw opens.
        saved = state();
        savedPath = path;
        // The file holds what the window shows.
        const travix::RegisterFileRead read = travix::readRegisterFile(path.toStdString());
        const auto* file = std::get_if<travix::RegisterFile>(&read);
        // If the read is a refusal, its message is shown and the rest of the checks for this save
        // are skipped.
        ASSERT_NE(file, nullptr) << std::get<travix::RegisterFileRefusal>(read).message;
        for (RegisterId id : travix::AllRegisters)
            EXPECT_EQ(file->word(id), wordOf(saved.words, id));
        // The resistance must come back as exactly the value the field holds, compared as doubles
        // without tolerance.
        EXPECT_EQ(file->senseResistance, rSense->Value());
        ++outcomes["saved"];
    }

    // The words, the settings they hold and RSense come back; the settings of
    // the other chopper mode, the page shown and the decoder's text stay.
    void openSavedFile(const Action& action) {
        // The settings shown before opening are kept: any setting the saved words do not assign
        // must keep these values.
        const WindowState before = state();
        std::map<RegisterId, std::vector<int>> settingsBefore;
        for (RegisterId id : travix::AllRegisters)
            settingsBefore[id] = shownValues(id);
        const std::vector<SeenDialog> seen = runFileCommand(
            action, savedPath, QStringLiteral("Open register file..."), Qt::Key_O, {});
        EXPECT_TRUE(seen.empty()) << seen.front().message.toStdString();

        const WindowState after = state();
        EXPECT_EQ(after.words, saved.words);
        EXPECT_EQ(after.texts, saved.texts);
        EXPECT_EQ(after.rSenseText, saved.rSenseText);
        EXPECT_EQ(after.enabled, saved.enabled);
        EXPECT_EQ(after.page, before.page);
        EXPECT_EQ(after.datagramText, before.datagramText);
        // The settings of all registers lie one after another in WindowState::settings, so first
        // advances by each register's layout count.
        std::size_t first = 0; // the register's first setting in WindowState::settings
        for (RegisterId id : travix::AllRegisters) {
            const auto layouts = travix::registerLayout(id);
            const travix::DecodeResult decoded = travix::decodeWord(wordOf(saved.words, id));
            std::vector<int> expected = settingsBefore[id];
            for (const travix::Assignment& assignment :
                 std::get<travix::DecodedRegister>(decoded).assignments) {
                // The assignment points into the same layout span, so the pointer difference is
                // the setting's index in the register; for the third layout entry it is 2.
                const auto index = static_cast<std::size_t>(assignment.layout - layouts.data());
                expected[index] = saved.settings[first + index];
            }
            // The register's name is added to the failure output to tell which page differs.
            EXPECT_EQ(shownValues(id), expected) << travix::registerInfo(id).name;
            first += layouts.size();
        }
        ++outcomes["opened"];
    }

    // Works line by line on the saved text: action.number picks the line, 0 to 5, after the
    // heading, and action.place picks a position within it by remainder.
    static QByteArray damaged(const QByteArray& text, const Action& action) {
        QList<QByteArray> lines = text.split('\n');
        // Line 0 is the heading; the five registers and RSENSE follow.
        const auto at = static_cast<qsizetype>(1 + action.number);
        QByteArray& line = lines[at];
        // The register or RSENSE name ends at the first space of the line.
        const qsizetype nameEnd = line.indexOf(' ');
        switch (action.damage) {
        case Damage::CutName:
            // A file cut off in the middle of a name.
            line.truncate(1 + action.place % (nameEnd - 1));
            // Every line after the cut one is removed, as if the file ended there.
            lines.erase(lines.begin() + at + 1, lines.end());
            break;
        case Damage::OtherName: {
            const auto own = static_cast<int>(action.number);
            // The offset 1 + place % 4 runs from 1 to 4, so modulo five it never lands on the
            // line's own register: own 2 with place 7 gives (2 + 1 + 3) % 5 = 1. The RSENSE line,
            // own 5, gets a register name too.
            const int other = (own + 1 + action.place % 4) % 5;
            line.replace(0, nameEnd,
                         QByteArray(travix::registerInfo(travix::AllRegisters[other]).name.data()));
            break;
        }
        case Damage::RegisterTwice:
            // The same line follows itself, so the file names one register or RSENSE twice.
            lines.insert(at + 1, line);
            break;
        case Damage::BadDigit: {
            // A letter that is no digit inside the word or the resistance.
            qsizetype start = nameEnd;
            // Blanks after the name are skipped to find the start of the number; the number ends
            // at the next space or at the line's end.
            while (start < line.size() && line[start] == ' ')
                ++start;
            qsizetype end = line.indexOf(' ', start);
            if (end < 0)
                end = line.size();
            // The remainder places the G at one of the number's own characters: with a
            // six-character word, place 13 puts it at offset 1.
            line[start + action.place % (end - start)] = 'G';
            break;
        }
        case Damage::NulByte:
            // The remainder runs from 0 to the line's length, so the byte may also end the line.
            line.insert(action.place % (line.size() + 1), '\0');
            break;
        case Damage::NotUtf8:
            line.insert(action.place % (line.size() + 1), '\xFF');
            break;
        }
        return lines.join('\n');
    }

    void openDamagedFile(const Action& action) {
        // The saved file is read, not the text in memory, so the damage is applied to exactly what
        // the save wrote.
        QFile saved(savedPath);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray text = damaged(saved.readAll(), action);
        // Every damaged copy reuses one name; Truncate discards the previous copy's content.
        const QString path = files.filePath(QStringLiteral("damaged.travix"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A short write would leave a different file than the text checked below, so it stops the
        // action.
        ASSERT_EQ(file.write(text), text.size());
        file.close();
        const auto parsed =
            travix::parseRegisterFile(std::string_view(text.constData(), std::size_t(text.size())));
        // The model's own parser must refuse the damaged text; if the damage left a valid file the
        // window could not be expected to refuse it.
        ASSERT_TRUE(std::holds_alternative<travix::RegisterFileError>(parsed))
            << "the damage left a register file:\n"
            << text.toStdString();

        const WindowState before = state();
        const std::vector<SeenDialog> seen = runFileCommand(
            action, path, QStringLiteral("Open register file..."), Qt::Key_O, {Qt::Key_Return});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].caption, QStringLiteral("Error"));
        // The error message starts with the path in the platform's separators.
        EXPECT_TRUE(seen[0].message.startsWith(QDir::toNativeSeparators(path)))
            << seen[0].message.toStdString();
        // A refused file must leave everything as it was, compared as a whole state.
        EXPECT_EQ(state(), before);
        ++outcomes["damaged refused"];
    }

    RegisterId currentRegister() const {
        // The tab index is used as an index into AllRegisters, so the pages must stand in the same
        // order as that list.
        return travix::AllRegisters[static_cast<std::size_t>(pages->currentIndex())];
    }

    void perform(const Action& action) {
        if (action.control == RSenseName)
            showPageOf(rSense);
        switch (action.act) {
        case Act::ClickTab: {
            QTabBar* tabs = pages->tabBar();
            // The click goes to the tab's centre through the tab bar, and the page must switch to
            // the drawn index.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(action.number).center());
            EXPECT_EQ(pages->currentIndex(), action.number);
            break;
        }
        case Act::PickFromPopup:
            pickEntry(action.control, action.number);
            break;
        case Act::PickByArrowKey: {
            auto* list = control<QComboBox>(action.control);
            // The list gets focus as if by Tab, so the key goes to it without a click that would
            // open its popup.
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, action.number > 0 ? Qt::Key_Down : Qt::Key_Up);
            break;
        }
        case Act::PickByWheel:
        case Act::StepSpinByWheel:
            // Lists and spin boxes share the wheel; the number gives the direction.
            turnWheel(control<QWidget>(action.control), action.number);
            break;
        case Act::ClickCheck:
            clickCheck(action.control);
            break;
        case Act::SpaceOnCheck: {
            auto* check = control<QCheckBox>(action.control);
            check->setFocus(Qt::TabFocusReason);
            QTest::keyClick(check, Qt::Key_Space);
            break;
        }
        case Act::StepSpinByKey: {
            auto* spin = control<QSpinBox>(action.control);
            focusByClick(spin);
            // A click on the text gives the spin box focus before the key from SpinKeys.
            QTest::keyClick(spin, SpinKeys[action.number]);
            break;
        }
        case Act::ClickSpinArrow: {
            auto* spin = control<QSpinBox>(action.control);
            // The click lands on the centre of the arrow the style draws, up for a positive
            // number.
            QTest::mouseClick(spin, Qt::LeftButton, {}, arrowCentre(spin, action.number > 0));
            break;
        }
        case Act::TypeIntoSpin:
        case Act::TypeIntoRSense: {
            QWidget* edit = control<QWidget>(action.control);
            focusByClick(edit);
            // Ctrl+A selects the whole content, so the typed text replaces it.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, action.text);
            finishTyping(edit, action.finish);
            break;
        }
        case Act::PasteIntoSpin:
        case Act::PasteIntoRSenseByCtrlV: {
            QWidget* edit = control<QWidget>(action.control);
            focusByClick(edit);
            selectAllOrGoToEnd(edit, action.flag);
            // The clipboard is set just before Ctrl+V, since other actions may have changed it.
            QGuiApplication::clipboard()->setText(action.text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case Act::EditKeyInSpin:
        case Act::EditKeyInRSense: {
            QWidget* edit = control<QWidget>(action.control);
            focusByClick(edit);
            selectAllOrGoToEnd(edit, action.flag);
            const EditKey& key = EditKeys[action.number];
            QTest::keyClick(edit, key.key, key.modifiers);
            break;
        }
        case Act::DropOnRSense:
            dragAndDrop(rSense, action.text);
            break;
        case Act::PasteIntoRSenseByMenu:
            focusByClick(rSense);
            selectAllOrGoToEnd(rSense, action.flag);
            // The helper's result is checked to catch a context menu that offered no paste.
            EXPECT_TRUE(pasteByContextMenu(rSense, action.text));
            break;
        case Act::StepRSenseByKey:
            focusByClick(rSense);
            QTest::keyClick(rSense, action.number > 0 ? Qt::Key_Up : Qt::Key_Down);
            break;
        case Act::ClickRSenseButton: {
            QWidget* button = rSense->Button();
            // The upper quarter of the button steps up and the lower quarter down: for a height of
            // 20 the click is at y 5 or 15.
            const int y = action.number > 0 ? button->height() / 4 : button->height() * 3 / 4;
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, y));
            break;
        }
        case Act::Decode:
            decode(action);
            break;
        case Act::ClickDisabled:
            // Qt refuses the click with a warning that quietAboutRefusedClicks suppresses.
            QTest::mouseClick(control<QWidget>(action.control), Qt::LeftButton);
            break;
        case Act::SaveRegisterFile:
            saveFile(action);
            break;
        case Act::OpenSavedFile:
            openSavedFile(action);
            break;
        case Act::OpenDamagedFile:
            openDamagedFile(action);
            break;
        case Act::MoveFocus: {
            QWidget* focused = QApplication::focusWidget();
            // Shift+Tab moves focus backwards; with nothing focused the window gets the key.
            QTest::keyClick(focused != nullptr ? focused : window.get(), Qt::Key_Tab,
                            action.number > 0 ? Qt::NoModifier : Qt::ShiftModifier);
            break;
        }
        }
    }

    // On the text, away from a spin box's arrows.
    static void focusByClick(QWidget* edit) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    }

    // Select-all makes the next text replace the content; End makes it append.
    static void selectAllOrGoToEnd(QWidget* edit, bool selectAll) {
        if (selectAll)
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(edit, Qt::Key_End);
    }

    static void finishTyping(QWidget* edit, Finish finish) {
        switch (finish) {
        case Finish::Nothing:
            break;
        case Finish::Enter:
            QTest::keyClick(edit, Qt::Key_Return);
            break;
        case Finish::Tab:
            QTest::keyClick(edit, Qt::Key_Tab);
            break;
        case Finish::Escape:
            QTest::keyClick(edit, Qt::Key_Escape);
            break;
        }
    }

    static void turnWheel(QWidget* widget, int direction) {
        const QPointF inside = QRectF(widget->rect()).center();
        // An angle delta of 120 is one wheel notch; the direction scales it to one step up or
        // down.
        QWheelEvent wheel(inside, widget->mapToGlobal(inside), QPoint(), QPoint(0, 120 * direction),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }

    // Text dragged in from another program and dropped at the field's middle;
    // as the desktop does, a field that refuses the drag gets no drop.
    static void dragAndDrop(QWidget* target, const QString& text) {
        // The data lives on the stack; it outlives every event sent below, since all are delivered
        // synchronously by sendEvent.
        QMimeData data;
        data.setText(text);
        const QPoint inside = target->rect().center();
        QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A refused enter ends the drag as on the desktop, with no move and no drop.
        if (!enter.isAccepted())
            return;
        QDragMoveEvent move(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        // A refused move is followed by a leave, so the field sees the drag end.
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(target, &leave);
            return;
        }
        QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    static QPoint arrowCentre(const QSpinBox* spin, bool up) {
        // The option is filled as the spin box would fill it, so the style returns the same arrow
        // rectangle the widget paints and hit-tests.
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.rect = spin->rect();
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown |
                             QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxFrame;
        option.buttonSymbols = spin->buttonSymbols();
        option.frame = spin->hasFrame();
        return spin->style()
            ->subControlRect(QStyle::CC_SpinBox, &option,
                             up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin)
            .center();
    }

    void enterDatagram(const Action& action) {
        // The click gives the field focus before the selecting keys.
        QTest::mouseClick(field, Qt::LeftButton);
        // Ctrl+A is refused by the field's typing filter; the keys select as well.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
        if (action.entry == DatagramEntry::Pasted) {
            EXPECT_TRUE(pasteByContextMenu(field, action.text));
        } else if (action.entry == DatagramEntry::Dropped) {
            // The selection is erased first, so the dropped text lands in an empty field.
            QTest::keyClick(field, Qt::Key_Backspace);
            dragAndDrop(field, action.text);
        } else if (action.text.isEmpty()) {
            // With empty text the selected content is erased, leaving the field empty.
            QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(field, action.text);
        }
    }

    // Decodes what the field holds, checks the result against the model's reading
    // of the same text and that nothing else changed.
    void decode(const Action& action) {
        if (action.entry != DatagramEntry::Kept)
            enterDatagram(action);
        // Focus reaches the button before it decodes: by Tab, or with the mouse
        // press, while the click comes with the release. Leaving a field may
        // rewrite it; that is done before the window is taken down.
        if (action.flag) {
            // The field is clicked first so Tab starts from it; the expectation checks the tab
            // order between field and button.
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_Tab);
            EXPECT_TRUE(decodeButton->hasFocus()) << "Tab leads from the field to Decode";
        } else {
            QTest::mousePress(decodeButton, Qt::LeftButton);
        }
        // The expected result is computed from the field as it is now, after leaving it, with the
        // same model decoder the window is expected to match.
        const QByteArray bytes = field->text().toUtf8();
        const travix::DecodeResult expected =
            travix::decodeDatagram(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        const WindowState before = state();
        std::map<RegisterId, std::vector<int>> settingsBefore;
        for (RegisterId id : travix::AllRegisters)
            settingsBefore[id] = shownValues(id);

        SeenDialog seen;
        // answerPending lets the dialog answer handle a TMessageForm instead of the error watch;
        // the answer object lives only for the release, so the flag is lowered after it is gone.
        answerPending = true;
        {
            const DialogAnswer answer(action.number == 0 ? Qt::Key_Return : Qt::Key_Escape);
            // Space completes a keyboard press on the focused button; the release completes the
            // mouse press made above.
            if (action.flag)
                QTest::keyClick(decodeButton, Qt::Key_Space);
            else
                QTest::mouseRelease(decodeButton, Qt::LeftButton);
            seen = answer.seen();
        }
        answerPending = false;
        // Only a shown dialog can take the activation away.
        if (seen.count > 0)
            giveBackActivation(window.get());

        // Text that does not parse shows one error dialog with a fixed message and must leave the
        // whole window as it was.
        if (std::holds_alternative<travix::ParseFailure>(expected)) {
            ++outcomes["refused"];
            EXPECT_EQ(seen.count, 1);
            EXPECT_EQ(seen.caption, QStringLiteral("Error"));
            EXPECT_EQ(seen.message, QStringLiteral("Something is wrong in the input data."));
            EXPECT_EQ(state(), before);
            return;
        }
        const auto* decoded = std::get_if<travix::DecodedRegister>(&expected);
        // A parsed word that belongs to no register shows no dialog and changes nothing.
        if (decoded == nullptr) {
            ++outcomes["no register"];
            EXPECT_EQ(seen.count, 0);
            EXPECT_EQ(state(), before);
            return;
        }
        // Outcomes count each kind of result for the summary at the end of the test.
        ++outcomes[decoded->maybeCoilCurrent ? "loaded with coil-current note" : "loaded"];
        EXPECT_EQ(seen.count, decoded->maybeCoilCurrent ? 1 : 0);
        if (decoded->maybeCoilCurrent) {
            EXPECT_EQ(seen.caption, QStringLiteral("Information"));
            EXPECT_EQ(seen.message, QStringLiteral("This can also be coil current data."));
        }
        // Decoding shows the page of the decoded register, whose index equals its place in
        // AllRegisters.
        EXPECT_EQ(pages->currentIndex(), static_cast<int>(decoded->id));
        // Decoded settings show their values; the page's other settings (those
        // of the other chopper mode) and every other page keep theirs.
        std::vector<int> expectedValues = settingsBefore[decoded->id];
        const auto layouts = travix::registerLayout(decoded->id);
        for (const travix::Assignment& assignment : decoded->assignments) {
            const auto index = static_cast<std::size_t>(assignment.layout - layouts.data());
            const travix::Setting& setting = assignment.layout->setting;
            // A list value below 0 or above the maximum has no entry to show, so the list must
            // show none, read as -1: with a maximum of 3, a value of 5 gives -1.
            const bool noEntry = setting.kind == SettingKind::List &&
                                 (assignment.value < 0 || assignment.value > setting.maximum);
            expectedValues[index] = noEntry ? -1 : assignment.value;
        }
        EXPECT_EQ(shownValues(decoded->id), expectedValues);
        for (RegisterId id : travix::AllRegisters) {
            if (id != decoded->id) {
                EXPECT_EQ(shownValues(id), settingsBefore[id]) << travix::registerInfo(id).name;
                // Words are compared as hex text so a failure prints readable digits.
                EXPECT_EQ(travix::hexText(wordOf(words(), id)),
                          travix::hexText(wordOf(before.words, id)));
            }
        }
        EXPECT_EQ(rSense->text(), before.rSenseText);
        EXPECT_EQ(field->text(), before.datagramText);
    }

    void expectWindowAgreesWithItself() {
        // A popup left open would take the next action's keys.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a popup was left open";
        // Focus and key input follow the active window.
        EXPECT_TRUE(window->isActiveWindow()) << "the window lost its activation";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog was left open";
        EXPECT_TRUE(errorsShown.isEmpty())
            << "the default error display showed: " << errorsShown.join(" / ").toStdString();
        // The update guard must be down after every action, or the controls' next changes would
        // not reach the words.
        EXPECT_FALSE(window->NoUpdate);
        const auto shownWords = words();
        for (RegisterId id : travix::AllRegisters) {
            const std::vector<int> values = shownValues(id);
            const auto layouts = travix::registerLayout(id);
            // Only spin boxes are checked against their range; a list can show no entry, read as
            // -1.
            for (std::size_t i = 0; i < layouts.size(); ++i) {
                const travix::Setting& setting = layouts[i].setting;
                if (setting.kind == SettingKind::Spin) {
                    EXPECT_GE(values[i], setting.minimum) << setting.control;
                    EXPECT_LE(values[i], setting.maximum) << setting.control;
                }
            }
            // The word is composed from the controls' values and must equal the one the window
            // keeps, shown in its hex field with the leading space and in its binary field over
            // DatagramBits digits.
            const travix::RegisterWord word = travix::composeWord(id, values);
            EXPECT_EQ(travix::hexText(wordOf(shownWords, id)), travix::hexText(word))
                << travix::registerInfo(id).name << " field";
            const std::string hexShown = hexField(id)->text().toStdString();
            const std::string binaryShown = binaryField(id)->text().toStdString();
            // The display shows each rendering after one space.
            EXPECT_EQ(hexShown, " " + travix::hexText(word));
            EXPECT_EQ(binaryShown, " " + travix::IntToBinStr(word, travix::DatagramBits));
        }
        expectChopperModeControlsEnabled();
        expectCurrentOutputsFollowTheControls();
    }

    void expectChopperModeControlsEnabled() {
        static constexpr const char* Standard[] = {"CbChopConfHDec",     "EditChopConfHEnd",
                                                   "EditChopConfHStart", "LblChopConfHDec",
                                                   "LblChopConfHEnd",    "LblChopConfHStart"};
        static constexpr const char* ConstantOffTime[] = {
            "CheckChopConfFDMode", "EditChopConfSineWaveOffset", "CbChopConfFastDecayTime",
            "LblChopConfSineWaveOffset", "LblChopConfFastDecayTime"};
        // Index 0 of the chopper-mode list is taken as standard mode; the controls of the standard
        // mode are enabled exactly when it is selected, those of constant off-time mode exactly
        // when it is not.
        const bool standard =
            control<QComboBox>(QStringLiteral("CbChopConfChm"))->currentIndex() == 0;
        for (const char* name : Standard)
            EXPECT_EQ(control<QWidget>(QString::fromLatin1(name))->isEnabled(), standard) << name;
        for (const char* name : ConstantOffTime)
            EXPECT_EQ(control<QWidget>(QString::fromLatin1(name))->isEnabled(), !standard) << name;
    }

    // What an action other than Decode may change: the words of its own page.
    void expectOnlyItsPageChanged(const Action& action, const WindowState& before) {
        std::optional<RegisterId> owner;
        RegisterId id{};
        // An owner is found only for a control that belongs to a register's layout; RSense, tabs,
        // focus moves and file commands have none, and then every register's word must stay.
        if (!action.control.isEmpty() && action.control != RSenseName &&
            travix::findLayout(action.control.toStdString(), &id) != nullptr)
            owner = id;
        const bool changesNothing = action.act == Act::ClickDisabled;
        const WindowState after = state();
        for (RegisterId other : travix::AllRegisters) {
            // An empty optional compares unequal to every register, so with no owner all five are
            // checked; a disabled click checks all five as well.
            if (owner != other || changesNothing) {
                EXPECT_EQ(travix::hexText(wordOf(after.words, other)),
                          travix::hexText(wordOf(before.words, other)))
                    << travix::registerInfo(other).name << " changed";
            }
        }
        if (changesNothing) {
            // A refused click must not change any setting either, even of its own page.
            EXPECT_EQ(after.settings, before.settings);
        }
    }

    // Builds the replay command and the logged actions. The log keeps at most ReportedActions
    // entries, so numbering starts after the dropped ones: after 250 actions with 200 kept, first
    // is 50 and the entries are numbered 51 to 250.
    std::string replayNote(std::uint64_t seed, std::size_t done) const {
        std::ostringstream out;
        out << "The session failed at action " << done << " of seed " << seed
            << ". Replay it with\n  TRAVIX_SESSION_SEED=" << seed
            << " TRAVIX_SESSION_ACTIONS=" << done
            << " tests/ui/travix_session_tests --gtest_filter='RandomSession.*'\n"
            << "in the build folder. ";
        const std::size_t first = done > log.size() ? done - log.size() : 0;
        out << (first > 0 ? "The last actions:\n" : "The actions:\n");
        std::size_t number = first;
        for (const std::string& entry : log)
            out << "  " << ++number << ' ' << entry << '\n';
        return out.str();
    }

    // Seeded with the default here and seeded again at the start of the test from the environment.
    Dice dice{DefaultSeed};
    QTabWidget* pages = nullptr;
    TFloatSpinEdit* rSense = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* decodeButton = nullptr;
    QTimer errorWatch;
    QStringList errorsShown;
    // Set only while a decode waits for its dialog answer, read by the error watch.
    bool answerPending = false;
    // Set only while runFileCommand runs, read by the error watch.
    bool fileCommandPending = false;
    // Holds every saved and damaged file and is removed with the fixture.
    QTemporaryDir files;
    int saves = 0;
    QString savedPath; // the file saved last, and the window as it was saved
    // State at the last save, compared against after each open of the saved file.
    WindowState saved;
    // The descriptions of the last actions, trimmed from the front to ReportedActions.
    std::deque<std::string> log;
    // Counts by result kind for decodes and file commands.
    std::map<std::string, int> outcomes;
};

TEST_F(RandomSession, EveryActionKeepsDisplayControlsAndOutputsInStep) {
    const std::uint64_t seed = environmentNumber("TRAVIX_SESSION_SEED", DefaultSeed);
    const auto actions =
        static_cast<std::size_t>(environmentNumber("TRAVIX_SESSION_ACTIONS", DefaultActions));
    // The dice are seeded again so the environment's seed drives every draw.
    dice = Dice(seed);
    std::cout << "[ SESSION  ] seed " << seed << ", " << actions << " actions" << std::endl;
    std::map<std::string, int> performed;

    // The window is checked once before the first action, so a fault of the fresh window is not
    // blamed on an action.
    expectWindowAgreesWithItself();
    // The loop stops at the first failure, so the replay note is added once and names the action
    // that failed.
    for (std::size_t done = 0; done < actions && !HasFailure(); ++done) {
        const Action action = nextAction();
        log.push_back(describe(action));
        // Only the last ReportedActions descriptions are kept, which bounds the report for long
        // sessions.
        if (log.size() > ReportedActions)
            log.pop_front();
        ++performed[actName(action.act)];
        // The state before the action lets expectOnlyItsPageChanged compare what the action
        // changed.
        const WindowState before = state();
        perform(action);
        // The event loop runs between two actions of a user: posted events,
        // painting among them, are handled before the next one.
        QCoreApplication::processEvents();
        // Decoding and opening check what they change themselves.
        if (action.act != Act::Decode && action.act != Act::OpenSavedFile &&
            action.act != Act::OpenDamagedFile)
            expectOnlyItsPageChanged(action, before);
        expectWindowAgreesWithItself();
        // done + 1 is the number of actions performed, which is the length that replays the
        // session up to the failing one.
        if (HasFailure())
            ADD_FAILURE() << replayNote(seed, done + 1);
    }

    // Prints how often each kind of action was performed and each outcome was seen, as a summary
    // of what the session covered.
    std::cout << "[ SESSION  ] performed";
    for (const auto& [name, count] : performed)
        std::cout << ' ' << name << ' ' << count;
    std::cout << "\n[ SESSION  ] decodes and files";
    for (const auto& [name, count] : outcomes)
        std::cout << ", " << name << ' ' << count;
    std::cout << std::endl;
}

} // namespace
