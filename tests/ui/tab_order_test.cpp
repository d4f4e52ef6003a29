/*
 * Checks keyboard focus through the window. It covers the Tab order inside each page and the full
 * chain made of the datagram field, its decode button, the page tabs and the page's inputs. It
 * also covers the reverse walk with Shift+Tab and page switching with Ctrl+Tab and Ctrl+Shift+Tab.
 * Each test first activates the window and waits for it before setting focus. TabOrder steps only
 * through a page's own controls. KeyboardOnPage first switches the chopper mode when the row asks
 * for it, then clicks the page's tab in SetUp, and then walks the whole chain round to its start.
 * The CHOPCONF page appears twice because each chopper mode enables different controls.
 */
#include "WindowFixture.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <vector>

namespace {

struct TabChain {
    const char* name;
    // Listed in the order Tab must visit them; the first one is given focus directly.
    std::vector<const char*> controls;
};

void PrintTo(const TabChain& row, std::ostream* out) {
    *out << row.name;
}

const TabChain TabChains[] = {
    {"Decoder", {"EditSPIData", "BtnDecodeSPIData"}},
    {"DrvCtrl", {"CheckDrvCtrlIntpol", "CheckDrvCtrlDEdge", "CbDrvCtrlMRes"}},
    {"ChopConf",
     {"CbChopConfTbl", "CbChopConfChm", "CbChopConfHDec", "EditChopConfHEnd", "EditChopConfHStart",
      "EditChopConfTOff", "CheckChopConfRndTf"}},
    {"SmartEn",
     {"CbSmartEnSEIMin", "CbSmartEnSEDN", "EditSmartEnSEMax", "CbSmartEnSEUP", "EditSmartEnSEMin"}},
    {"SgcsConf", {"CheckSGSConfSFilt", "EditSGSConfSGT", "EditSGSConfCurrentScale", "EditRSense"}},
    {"DrvConf",
     {"CbDrvConfSLPH", "CbDrvConfSLPL", "CheckDrvConfDisS2G", "CbDrvConfTS2G", "CheckDrvConfSDOff",
      "CbDrvConfVSense", "CbDrvConfRdSel", "CheckDrvConfTestMode"}},
};

class TabOrder : public WindowFixture, public ::testing::WithParamInterface<TabChain> {};

// The disabled controls of the inactive chopper mode are skipped.
TEST_P(TabOrder, TabMovesThroughTheControlsInOrder) {
    const TabChain& chain = GetParam();
    window->activateWindow();
    // QApplication::focusWidget reports focus only within the active window, so the test waits for
    // activation before comparing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* first = control<QWidget>(QString::fromLatin1(chain.controls.front()));
    // A control on a hidden page cannot take focus, so its page is shown first.
    showPageOf(first);
    first->setFocus(Qt::TabFocusReason);
    for (const char* name : chain.controls) {
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(QString::fromLatin1(name)))
            << "expected focus on " << name;
        // The key goes to whichever widget has focus now, so a wrong step shows at the next
        // comparison.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

INSTANTIATE_TEST_SUITE_P(Window, TabOrder, ::testing::ValuesIn(TabChains),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole chain of the window while one page is shown: the decoder, the
// page tabs, every enabled input of the page in the form's order, and round
// to the decoder again.
struct PageChain {
    const char* name;
    // Index of the page in the tab widget, used both to click its tab and to check that Tab did
    // not change the page.
    int page;
    bool constantOffTime; // the chopper mode whose controls are enabled
    std::vector<const char*> controls;
};

void PrintTo(const PageChain& row, std::ostream* out) {
    *out << row.name;
}

const PageChain PageChains[] = {
    {"DrvCtrl", 0, false, {"CheckDrvCtrlIntpol", "CheckDrvCtrlDEdge", "CbDrvCtrlMRes"}},
    {"ChopConfStandard",
     1,
     false,
     {"CbChopConfTbl", "CbChopConfChm", "CbChopConfHDec", "EditChopConfHEnd", "EditChopConfHStart",
      "EditChopConfTOff", "CheckChopConfRndTf"}},
    {"ChopConfConstantOffTime",
     1,
     true,
     {"CbChopConfTbl", "CbChopConfChm", "EditChopConfTOff", "CheckChopConfFDMode",
      "EditChopConfSineWaveOffset", "CbChopConfFastDecayTime", "CheckChopConfRndTf"}},
    {"SmartEn",
     2,
     false,
     {"CbSmartEnSEIMin", "CbSmartEnSEDN", "EditSmartEnSEMax", "CbSmartEnSEUP", "EditSmartEnSEMin"}},
    {"SgcsConf",
     3,
     false,
     {"CheckSGSConfSFilt", "EditSGSConfSGT", "EditSGSConfCurrentScale", "EditRSense"}},
    {"DrvConf",
     4,
     false,
     {"CbDrvConfSLPH", "CbDrvConfSLPL", "CheckDrvConfDisS2G", "CbDrvConfTS2G", "CheckDrvConfSDOff",
      "CbDrvConfVSense", "CbDrvConfRdSel", "CheckDrvConfTestMode"}},
};

class KeyboardOnPage : public WindowFixture, public ::testing::WithParamInterface<PageChain> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        pages = control<QTabWidget>(QStringLiteral("PageControl"));
        const PageChain& row = GetParam();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        if (row.constantOffTime) {
            auto* mode = control<QComboBox>(QStringLiteral("CbChopConfChm"));
            showPageOf(mode);
            mode->setFocus(Qt::TabFocusReason);
            // Down on the mode list moves it from the standard mode at index 0 to constant off
            // time at index 1, which enables that mode's controls.
            QTest::keyClick(mode, Qt::Key_Down);
            ASSERT_EQ(mode->currentIndex(), 1);
        }
        QTabBar* tabs = pages->tabBar();
        // The tab is clicked rather than set by index, so the page is shown the way a user would
        // show it.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(row.page).center());
        ASSERT_EQ(pages->currentIndex(), row.page);
    }

    // The focus order Tab follows from the datagram field on, back to it.
    std::vector<QWidget*> fullChain() const {
        std::vector<QWidget*> chain{control<QWidget>(QStringLiteral("EditSPIData")),
                                    control<QWidget>(QStringLiteral("BtnDecodeSPIData")),
                                    pages->tabBar()};
        for (const char* name : GetParam().controls)
            chain.push_back(control<QWidget>(QString::fromLatin1(name)));
        return chain;
    }

    // Shift+Tab as the X server delivers it: Backtab with no text. (Qt Test
    // gives the key a control character, which the datagram field refuses as
    // it refuses every typed control character but tab.)
    static void pressBacktab(QWidget* widget, Qt::KeyboardModifiers modifiers) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_Backtab, QString(), modifiers);
    }

    static std::string nameOf(const QWidget* widget) {
        return widget == nullptr ? std::string("nothing") : widget->objectName().toStdString();
    }

    QTabWidget* pages = nullptr;
};

TEST_P(KeyboardOnPage, TabReachesEveryInputInTheFormsOrderAndComesRound) {
    const std::vector<QWidget*> chain = fullChain();
    chain.front()->setFocus(Qt::TabFocusReason);
    // The loop runs one step past the end, so the last Tab must bring the focus back to the first
    // widget. For DRVCTRL the chain has six entries, and step 6 expects EditSPIData again.
    for (std::size_t step = 0; step <= chain.size(); ++step) {
        QWidget* expected = chain[step % chain.size()];
        ASSERT_EQ(QApplication::focusWidget(), expected)
            << "step " << step << ": focus on " << nameOf(QApplication::focusWidget())
            << " instead of " << nameOf(expected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Tab must move the focus over the tab bar without switching pages.
    EXPECT_EQ(pages->currentIndex(), GetParam().page) << "Tab changed the page";
}

TEST_P(KeyboardOnPage, ShiftTabWalksTheSameChainBackwards) {
    const std::vector<QWidget*> chain = fullChain();
    chain.front()->setFocus(Qt::BacktabFocusReason);
    for (std::size_t step = 0; step <= chain.size(); ++step) {
        // Walks the chain from its end: step 0 expects chain[0], step 1 the last entry, step 2 the
        // one before it, and step size chain[0] again.
        QWidget* expected = chain[(chain.size() - step % chain.size()) % chain.size()];
        ASSERT_EQ(QApplication::focusWidget(), expected)
            << "step " << step << ": focus on " << nameOf(QApplication::focusWidget())
            << " instead of " << nameOf(expected);
        pressBacktab(QApplication::focusWidget(), Qt::ShiftModifier);
    }
}

// Wherever the focus is inside the page control, on the tabs or on any input
// of the page, Ctrl+Tab shows the next page and Ctrl+Shift+Tab the previous
// one, round from the last to the first; the focus stays inside the pages, so
// the keys can be pressed again.
TEST_P(KeyboardOnPage, CtrlTabAndCtrlShiftTabSwitchPagesFromEveryInput) {
    const int page = GetParam().page;
    const int count = pages->count();
    std::vector<QWidget*> focusPlaces{pages->tabBar()};
    for (const char* name : GetParam().controls)
        focusPlaces.push_back(control<QWidget>(QString::fromLatin1(name)));
    for (QWidget* place : focusPlaces) {
        // Reset for each starting place, since the previous round ended one page before this one.
        pages->setCurrentIndex(page);
        place->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), place) << nameOf(place);

        // From the last page Ctrl+Tab wraps round: with five pages, (4 + 1) % 5 is 0.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pages->currentIndex(), (page + 1) % count) << "Ctrl+Tab on " << nameOf(place);
        ASSERT_TRUE(pages->isAncestorOf(QApplication::focusWidget()))
            << "after Ctrl+Tab on " << nameOf(place) << " the focus is on "
            << nameOf(QApplication::focusWidget());

        pressBacktab(QApplication::focusWidget(), Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pages->currentIndex(), page)
            << "Ctrl+Shift+Tab after Ctrl+Tab on " << nameOf(place);
        // Checked again because the next Ctrl+Shift+Tab is sent to whichever widget now has focus.
        ASSERT_TRUE(pages->isAncestorOf(QApplication::focusWidget()));

        pressBacktab(QApplication::focusWidget(), Qt::ControlModifier | Qt::ShiftModifier);
        // The second Ctrl+Shift+Tab starts from the row's own page, so from page 0 it wraps to (0
        // + 5 - 1) % 5, which is 4.
        EXPECT_EQ(pages->currentIndex(), (page + count - 1) % count)
            << "Ctrl+Shift+Tab from page " << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, KeyboardOnPage, ::testing::ValuesIn(PageChains),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
