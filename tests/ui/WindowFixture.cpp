/*
 * Drives the configurator window the way a user does and reads back what it shows. SetUp creates
 * and shows a fresh window for each test and waits until it is exposed. The input helpers first
 * bring the control's page to the front, then click, type, paste, pick from menus or drop files,
 * and after popups they restore activation to the window. setByUser and shownValue map a model
 * setting to the kind of control that shows it. state() gathers the words, settings, enabled flags
 * and texts into one comparable WindowState.
 */
#include "WindowFixture.h"

#include "controls/FloatSpinEdit.h"
#include "model/motor_current.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <ostream>

using travix::RegisterId;
using travix::SettingKind;

void WindowFixture::SetUp() {
    window = std::make_unique<TFormConfigTravik>();
    window->show();
    // Input waits for exposure; ASSERT ends the test if the window never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void WindowFixture::TearDown() {
    // Destroying the window after each test carries no widget state into the next test.
    window.reset();
}

void WindowFixture::showPageOf(QWidget* widget) {
    auto* pages = control<QTabWidget>(QStringLiteral("PageControl"));
    // The first page whose widget contains the control is clicked. A widget on no page leaves the
    // current page unchanged.
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->isAncestorOf(widget)) {
            QTabBar* tabs = pages->tabBar();
            // The tab's centre is clicked with the mouse, as a user would, rather than setting
            // currentIndex.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            ASSERT_EQ(pages->currentIndex(), i);
            return;
        }
    }
}

void WindowFixture::giveBackActivation(QWidget* owner) {
    // A desktop keeps the window active while a popup is open and after it
    // closes; the offscreen platform activates the popup and then no window.
    QCoreApplication::processEvents();
    // Activation is requested only when it was lost; qWaitForWindowActive fails the test if it
    // never arrives.
    if (!owner->isActiveWindow()) {
        owner->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(owner));
    }
}

void WindowFixture::pickEntry(QComboBox* list, int index) {
    ASSERT_NE(list, nullptr);
    showPageOf(list);
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* popup = list->view();
    // The popup may not be visible yet right after the click, so the keys wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    // Home makes index count from the first entry whatever was selected before. For example, index
    // 2 is Home, Down, Down, Return.
    QTest::keyClick(popup, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }));
    giveBackActivation(list->window());
    // Confirms that the keyboard walk landed on the wanted entry.
    ASSERT_EQ(list->currentIndex(), index);
}

void WindowFixture::clickCheck(QCheckBox* check) {
    ASSERT_NE(check, nullptr);
    showPageOf(check);
    // On the box itself: a short caption leaves the right of a wide control dead.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(7, check->height() / 2));
}

void WindowFixture::typeInto(QWidget* field, const QString& typed) {
    ASSERT_NE(field, nullptr);
    showPageOf(field);
    field->setFocus();
    // Ctrl+A selects the existing text, so the typed text replaces it instead of being added to
    // it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, typed);
}

bool WindowFixture::pasteByContextMenu(QLineEdit* field, const QString& pasted) {
    EXPECT_NE(field, nullptr);
    if (field == nullptr)
        return false;
    // The clipboard is set before the menu opens, so the menu's Paste entry sees the new text.
    QGuiApplication::clipboard()->setText(pasted);
    const QPoint inside = field->rect().center();
    // The event is sent straight to the field at its centre, with local and global positions,
    // instead of a right click.
    QContextMenuEvent opening(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
    QApplication::sendEvent(field, &opening);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr) << "no context menu";
    if (menu == nullptr)
        return false;
    const QList<QAction*> actions = menu->actions();
    // Paste counts as offered only when an enabled entry's text begins with "&Paste".
    const bool offered = std::any_of(actions.begin(), actions.end(), [](const QAction* action) {
        return action->isEnabled() && action->text().startsWith(QStringLiteral("&Paste"));
    });
    // The accelerator of "&Paste"; without that entry the key does nothing.
    QTest::keyClick(menu, offered ? Qt::Key_P : Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the context menu stayed open";
    giveBackActivation(field->window());
    return offered;
}

QMenu* WindowFixture::openContextMenu(QWidget* widget) {
    const QPoint inside = widget->rect().center();
    QContextMenuEvent opening(QContextMenuEvent::Mouse, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &opening);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr) << "no context menu on " << widget->objectName().toStdString();
    return menu;
}

void WindowFixture::pickFromMenu(QMenu* menu, const QString& entry) {
    ASSERT_NE(menu, nullptr);
    QAction* chosen = nullptr;
    // The last entry with exactly this text wins, and the comparison includes any '&' in the text.
    for (QAction* action : menu->actions())
        if (action->text() == entry)
            chosen = action;
    ASSERT_NE(chosen, nullptr) << "no entry " << entry.toStdString();
    // Clicking the entry's centre lets the menu trigger it the way a user's click does.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    giveBackActivation(window.get());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
}

void WindowFixture::dropFile(QWidget* target, const QString& path) {
    QMimeData data;
    // The file is carried both as a URL and as plain text, for targets that read either one.
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path);
    const QPoint inside = target->rect().center();
    // Enter, move, then drop, the order a real drag delivers. A refused enter is reported, but the
    // drop is still sent.
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the drag is refused";
    QDragMoveEvent move(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted()) << "the drop is refused";
    // Runs the events the drop queued before activation is handed back.
    QCoreApplication::processEvents();
    giveBackActivation(window.get());
}

void WindowFixture::setByUser(const travix::Setting& setting, int value) {
    // The control name is a sized character range, copied by its length.
    const QString name = QString::fromUtf8(setting.control.data(), setting.control.size());
    switch (setting.kind) {
    case SettingKind::List:
        pickEntry(name, value);
        break;
    case SettingKind::Check:
        // A click toggles the box, so it is clicked only when the state differs. Any nonzero value
        // means checked.
        if (control<QCheckBox>(name)->isChecked() != (value != 0))
            clickCheck(name);
        break;
    case SettingKind::Spin:
        // The value is typed as decimal text over the old contents, and no key confirms it.
        typeInto(name, QString::number(value));
        break;
    }
}

int WindowFixture::shownValue(const travix::Setting& setting) const {
    const QString name = QString::fromUtf8(setting.control.data(), setting.control.size());
    switch (setting.kind) {
    case SettingKind::List:
        return control<QComboBox>(name)->currentIndex();
    case SettingKind::Check:
        return control<QCheckBox>(name)->isChecked() ? 1 : 0;
    case SettingKind::Spin:
        return control<QSpinBox>(name)->value();
    }
    // Reached only for a kind outside the enumeration.
    return 0;
}

std::vector<int> WindowFixture::shownValues(RegisterId id) const {
    std::vector<int> values;
    // One value per field, in the register's layout order.
    for (const travix::FieldLayout& layout : travix::registerLayout(id))
        values.push_back(shownValue(layout.setting));
    return values;
}

std::array<travix::RegisterWord, 5> WindowFixture::words() const {
    // wordOf indexes this array by RegisterId's value, so this order must match that enumeration.
    return {window->DrvCtrl, window->ChopConf, window->SmartEn, window->SgsConf, window->DrvConf};
}

WindowState WindowFixture::state() const {
    WindowState state;
    state.words = words();
    for (RegisterId id : travix::AllRegisters) {
        for (const travix::FieldLayout& layout : travix::registerLayout(id)) {
            const QString name = QString::fromLatin1(layout.setting.control.data(),
                                                     qsizetype(layout.setting.control.size()));
            // settings and enabled grow together, one entry per field across all registers, so
            // equal states match field by field.
            state.settings.push_back(shownValue(layout.setting));
            state.enabled.push_back(control<QWidget>(name)->isEnabled());
        }
        // The hex text and then the binary text of each register, followed by the two current
        // outputs, in a fixed order.
        state.texts << hexField(id)->text() << binaryField(id)->text();
    }
    state.texts << text(QStringLiteral("StaticCurrentRMS"))
                << text(QStringLiteral("StaticCurrentPeak"));
    state.rSenseText = control<QLineEdit>(QStringLiteral("EditRSense"))->text();
    state.datagramText = control<QLineEdit>(QStringLiteral("EditSPIData"))->text();
    state.page = control<QTabWidget>(QStringLiteral("PageControl"))->currentIndex();
    state.currentScale = window->CurrentScale;
    state.senseVoltage = window->SenseVoltage;
    return state;
}

void WindowFixture::expectCurrentOutputsFollowTheControls() const {
    const auto* rSense = control<TFloatSpinEdit>(QStringLiteral("EditRSense"));
    // The expected texts are computed from what the controls show now, so an output the window did
    // not update is caught.
    const travix::CurrentTexts expected = travix::currentTexts(
        rSense->Value(),
        static_cast<std::uint32_t>(
            control<QSpinBox>(QStringLiteral("EditSGSConfCurrentScale"))->value()),
        travix::senseVoltageOf(
            control<QComboBox>(QStringLiteral("CbDrvConfVSense"))->currentIndex()));
    const std::string rmsShown = text(QStringLiteral("StaticCurrentRMS")).toStdString();
    const std::string peakShown = text(QStringLiteral("StaticCurrentPeak")).toStdString();
    EXPECT_EQ(rmsShown, expected.rms) << "RSense " << rSense->text().toStdString();
    EXPECT_EQ(peakShown, expected.peak) << "RSense " << rSense->text().toStdString();
}

// Lets gtest print a WindowState in failure messages. The datagram is cut to its first 40
// characters, and its full length is given.
void PrintTo(const WindowState& state, std::ostream* out) {
    *out << "page " << state.page << ", words";
    for (travix::RegisterWord word : state.words)
        *out << ' ' << std::hex << word << std::dec;
    *out << ", settings";
    for (int value : state.settings)
        *out << ' ' << value;
    *out << ", texts [" << state.texts.join(QStringLiteral("|")).toStdString() << "], RSense "
         << state.rSenseText.toStdString() << ", datagram of " << state.datagramText.size()
         << " characters " << state.datagramText.left(40).toStdString();
}
