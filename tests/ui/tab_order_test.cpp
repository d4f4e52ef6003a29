#include "WindowFixture.h"

#include <QApplication>
#include <QTest>

#include <vector>

namespace {

struct TabChain {
    const char* name;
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* first = control<QWidget>(QString::fromLatin1(chain.controls.front()));
    showPageOf(first);
    first->setFocus(Qt::TabFocusReason);
    for (const char* name : chain.controls) {
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(QString::fromLatin1(name)))
            << "expected focus on " << name;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

INSTANTIATE_TEST_SUITE_P(Window, TabOrder, ::testing::ValuesIn(TabChains),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
