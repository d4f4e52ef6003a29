/*
 * Checks how a register page finds and reads its form controls and how a register word is shown.
 * Each MissingControl row first confirms that findSettings succeeds on the form as built, then
 * renames or deletes one control through the row's lose function and expects findSettings to throw
 * a runtime_error whose text names the control and its expected type. FoundPages reads settings
 * through a page the fixture has already built. ShowWord calls showWord on a bare page that holds
 * two standalone labels, so it needs no window.
 */
#include "WindowFixture.h"

#include "ui/RegisterPage.h"

#include <QLabel>

#include <functional>
#include <stdexcept>

namespace {

using travix::RegisterId;

// What the form loses before the window finds its pages, and the error that
// building the window then gives.
struct MissingCase {
    const char* name;
    const char* control;
    // Gets the control found by name in the fixture's window; after it runs the control may be
    // gone, so the pointer is not used again.
    std::function<void(QWidget*)> lose;
    const char* error;
};

void PrintTo(const MissingCase& row, std::ostream* out) {
    *out << row.name;
}

const MissingCase MissingCases[] = {
    {"RenamedSpinBox", "EditChopConfHEnd",
     [](QWidget* control) { control->setObjectName(QStringLiteral("EditChopConfHEnding")); },
     "The window has no TSpinEdit named EditChopConfHEnd."},
    {"RemovedList", "CbSmartEnSEUP", [](QWidget* control) { delete control; },
     "The window has no QComboBox named CbSmartEnSEUP."},
    {"RemovedCheckBox", "CheckDrvConfSDOff", [](QWidget* control) { delete control; },
     "The window has no QCheckBox named CheckDrvConfSDOff."},
};

class MissingControl : public WindowFixture, public ::testing::WithParamInterface<MissingCase> {};

// The window finds every page's controls with findSettings before it wires
// anything; a form without one of them fails there, with the control's name.
TEST_P(MissingControl, FailsFindingThePageWithTheControlsName) {
    const MissingCase& row = GetParam();
    RegisterId id{};
    // Also fills id with the register that owns the control, which decides the page that
    // findSettings searches.
    ASSERT_NE(travix::findLayout(row.control, &id), nullptr);
    ASSERT_NO_THROW(findSettings(*window, id)) << "the form as designed has every control";
    row.lose(control<QWidget>(QString::fromLatin1(row.control)));
    try {
        findSettings(*window, id);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), row.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Window, MissingControl, ::testing::ValuesIn(MissingCases),
                         [](const auto& info) { return std::string(info.param.name); });

using FoundPages = WindowFixture;

// A control removed after the window was built is a named error, not a
// dangling pointer; the rest of its page reads on.
TEST_F(FoundPages, AControlRemovedLaterIsANamedError) {
    const RegisterPage& page = window->registerPage(RegisterId::SgcsConf);
    delete control<QSpinBox>(QStringLiteral("EditSGSConfSGT"));
    // Finding the setting still works after the deletion; the loss shows only when its value is
    // read.
    const SettingControl& lost = settingOf(page, *travix::findLayout("EditSGSConfSGT"));
    try {
        static_cast<void>(lost.value());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The window has lost its TSpinEdit EditSGSConfSGT.");
    }
    EXPECT_EQ(settingOf(page, *travix::findLayout("EditSGSConfCurrentScale")).value(), 0);
}

TEST_F(FoundPages, ASettingOfAnotherPageIsAFault) {
    // A layout of another page throws logic_error, unlike the runtime_error of a lost control.
    EXPECT_THROW(settingOf(window->registerPage(RegisterId::DrvCtrl), travix::chopperModeLayout()),
                 std::logic_error);
}

struct ShownWordCase {
    const char* name;
    travix::RegisterWord word;
    const char* hex;
    const char* binary;
};

// Hex is padded to at least six digits and binary to 20. The last row keeps all seven hex digits
// of 0x1234567 but shows only its low 20 bits, 0x34567, in binary.
const ShownWordCase ShownWordCases[] = {
    {"zero fills every digit", 0x00000, " 000000", " 00000000000000000000"},
    {"hex is upper case with a leading zero", 0xABCDE, " 0ABCDE", " 10101011110011011110"},
    {"selector bits lead the binary text", 0xE0000, " 0E0000", " 11100000000000000000"},
    {"a wider word keeps its hex digits and its datagram bits", 0x1234567, " 1234567",
     " 00110100010101100111"},
};

TEST(ShowWord, WritesBothDisplayFields) {
    for (const ShownWordCase& row : ShownWordCases) {
        QLabel hex;
        QLabel binary;
        const RegisterPage page{RegisterId::DrvCtrl, nullptr, &hex, &binary, {}};
        showWord(page, row.word);
        EXPECT_EQ(hex.text(), QString::fromLatin1(row.hex)) << row.name;
        EXPECT_EQ(binary.text(), QString::fromLatin1(row.binary)) << row.name;
    }
}

} // namespace
