/*
 * Checks the window's state straight after construction: the display texts and words of the five
 * registers, the derived current, a few window fields, the fixed-size frame and the order of the
 * pages. The expected texts assume every setting at its initial value, so a change to any default
 * fails here.
 */
#include "WindowFixture.h"

#include <QTabWidget>

namespace {

struct ShownText {
    const char* field;
    const char* text;
};

// Every setting at its initial value: the words of the five registers and the
// current that 0.33 ohm, CS 0 and the 310 mV range give.
constexpr ShownText StartUpTexts[] = {
    {"StaticDrvCtrlHex", " 000008"},
    {"StaticDrvCtrlBin", " 00000000000000001000"},
    {"StaticChopConfHex", " 080180"},
    {"StaticChopConfBin", " 10000000000110000000"},
    {"StaticSmartEnHex", " 0A0000"},
    {"StaticSmartEnBin", " 10100000000000000000"},
    {"StaticSGSConfHex", " 0C0000"},
    {"StaticSGSConfBin", " 11000000000000000000"},
    {"StaticDrvConfHex", " 0E0000"},
    {"StaticDrvConfBin", " 11100000000000000000"},
    {"StaticCurrentRMS", "0.021"},
    {"StaticCurrentPeak", "0.029"},
    // The display row of SGCSCONF is labelled without the C.
    {"LblDrvCtrl", "DRVCTRL:"},
    {"LblChopConf", "CHOPCONF:"},
    {"LblSmartEn", "SMARTEN:"},
    {"LblSgsConf", "SGSCONF:"},
    {"LblDrvConf", "DRVCONF:"},
};

using StartUp = WindowFixture;

TEST_F(StartUp, ShowsTheInitialWordsAndCurrentOnTheFirstPage) {
    for (const ShownText& shown : StartUpTexts)
        EXPECT_EQ(text(QString::fromLatin1(shown.field)), QString::fromUtf8(shown.text))
            << shown.field;
    EXPECT_EQ(words(),
              (std::array<travix::RegisterWord, 5>{0x00008, 0x80180, 0xA0000, 0xC0000, 0xE0000}));
    // Window fields are read directly; CS starts at 0 and the sense voltage starts at the 310 mV
    // range.
    EXPECT_EQ(window->CurrentScale, 0u);
    EXPECT_DOUBLE_EQ(window->SenseVoltage, 0.31);
    EXPECT_FALSE(window->NoUpdate);
    // Read through the text property, so the check does not depend on the widget class of
    // EditRSense.
    EXPECT_EQ(control<QWidget>(QStringLiteral("EditRSense"))->property("text").toString(),
              QStringLiteral("0.330000000000"));
    EXPECT_EQ(control<QTabWidget>(QStringLiteral("PageControl"))->currentWidget(),
              control<QWidget>(QStringLiteral("TabDrvCtrl")));
}

TEST_F(StartUp, WindowHasItsCaptionAndAFixedSizeWithoutMaximize) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Travix Configurator"));
    EXPECT_EQ(window->size(), QSize(537, 388));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(StartUp, PagesFollowTheRegisterOrder) {
    auto* pages = control<QTabWidget>(QStringLiteral("PageControl"));
    const char* const pageNames[] = {"TabDrvCtrl", "TabChopConf", "TabSmartEn", "TabSgsConf",
                                     "TabDrvConf"};
    ASSERT_EQ(pages->count(), 5);
    for (travix::RegisterId id : travix::AllRegisters) {
        // The tab index is the register's numeric value, so each register's enum value must be its
        // page position, from 0 for DRVCTRL to 4 for DRVCONF.
        const int index = static_cast<int>(id);
        EXPECT_EQ(pages->widget(index)->objectName(), QString::fromLatin1(pageNames[index]));
        EXPECT_EQ(pages->tabText(index).toStdString(), travix::registerInfo(id).name);
    }
}

} // namespace
