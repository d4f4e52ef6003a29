// The window writes and reads numbers in one fixed format, whatever the user's
// locale: ASCII digits, "-" (U+002D) and "." as the decimal separator. Each
// locale is the default before the window is built, as a user's would be; the
// CTest tests number_format.* also run the Environment rows with LANG and
// LC_ALL naming the locale, so that Qt takes it from the system.
#include "DialogAnswer.h"
#include "WindowFixture.h"

#include "desktop/Platform.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <clocale>
#include <locale>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using travix::ChopperMode;
using travix::FieldLayout;
using travix::RegisterId;

struct UserLocale {
    const char* name;
    QLocale::Language language; // AnyLanguage: the system's, as the environment names it
    QLocale::Territory territory;
};

void PrintTo(const UserLocale& row, std::ostream* out) {
    *out << row.name;
}

// Arabic digits and separators, Swedish U+2212 minus and comma, German comma.
const UserLocale UserLocales[] = {
    {"ArabicEgypt", QLocale::Arabic, QLocale::Egypt},
    {"SwedishSweden", QLocale::Swedish, QLocale::Sweden},
    {"GermanGermany", QLocale::German, QLocale::Germany},
    {"Environment", QLocale::AnyLanguage, QLocale::AnyTerritory},
};

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

// A number in ASCII digits and "-", written without Qt.
std::string ascii(int value) {
    return std::to_string(value);
}

// The user's locale for Qt, and a comma-decimal C and C++ locale beside it (the
// machine may have no such C locale generated, so the C++ locale gets a comma
// facet of its own), all set before the window is built.
template <class Param>
class UnderLocale : public WindowFixture, public ::testing::WithParamInterface<Param> {
  protected:
    void SetUp() override {
        const UserLocale& user = userLocale();
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        QLocale::setDefault(user.language == QLocale::AnyLanguage
                                ? QLocale::system()
                                : QLocale(user.language, user.territory));
        WindowFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        WindowFixture::TearDown();
        std::locale::global(previous);
        platform::fixNumberFormat();
    }
    virtual const UserLocale& userLocale() const = 0;

    void decode(travix::RegisterWord word) {
        auto* field = control<QLineEdit>(QStringLiteral("EditSPIData"));
        typeInto(field, QString::fromStdString(travix::hexText(word)));
        const DialogAnswer answer;
        QTest::mouseClick(control<QPushButton>(QStringLiteral("BtnDecodeSPIData")), Qt::LeftButton);
        EXPECT_EQ(answer.seen().count, 0) << answer.seen().message.toStdString();
    }

    std::locale previous;
};

struct SpinControl {
    const FieldLayout* layout;
};

void PrintTo(const SpinControl& spin, std::ostream* out) {
    *out << spin.layout->setting.control;
}

// Every integer spin box of the pages.
std::vector<SpinControl> spinControls() {
    std::vector<SpinControl> spins;
    for (RegisterId id : travix::AllRegisters)
        for (const FieldLayout& layout : travix::registerLayout(id))
            if (layout.setting.kind == travix::SettingKind::Spin)
                spins.push_back({&layout});
    return spins;
}

using SpinUnderLocale = std::tuple<UserLocale, SpinControl>;

class IntegerSpinBox : public UnderLocale<SpinUnderLocale> {
  protected:
    const UserLocale& userLocale() const override { return std::get<0>(GetParam()); }
    const FieldLayout& layout() const { return *std::get<1>(GetParam()).layout; }

    // The spin box's page shown, with the chopper mode that enables it.
    QSpinBox* reachSpin() {
        if (layout().mode != ChopperMode::Any)
            setByUser(travix::chopperModeLayout().setting,
                      layout().mode == ChopperMode::Standard ? 0 : 1);
        const std::string_view name = layout().setting.control;
        auto* spin =
            control<QSpinBox>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        showPageOf(spin);
        spin->setFocus(Qt::TabFocusReason);
        return spin;
    }
    void expectWordFollows() const {
        EXPECT_EQ(wordOf(words(), id), travix::composeWord(id, shownValues(id)));
    }

    RegisterId id = [] {
        RegisterId owner{};
        travix::findLayout(std::get<1>(GetParam()).layout->setting.control, &owner);
        return owner;
    }();
};

TEST_P(IntegerSpinBox, ShowsAsciiNumbersSteppedTypedAndDecoded) {
    const travix::Setting& setting = layout().setting;
    QSpinBox* spin = reachSpin();
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(spin->isEnabled());

    for (int i = 0; i < 20 && spin->value() > setting.minimum; ++i)
        QTest::keyClick(spin, Qt::Key_PageDown);
    EXPECT_EQ(spin->text().toStdString(), ascii(setting.minimum)) << "stepped down";
    for (int i = 0; i < 20 && spin->value() < setting.maximum; ++i)
        QTest::keyClick(spin, Qt::Key_PageUp);
    EXPECT_EQ(spin->text().toStdString(), ascii(setting.maximum)) << "stepped up";
    expectWordFollows();

    // A negative number where the range has one.
    const int typed = setting.minimum < 0 ? setting.minimum + 1 : setting.maximum - 1;
    typeInto(spin, QString::fromStdString(ascii(typed)));
    EXPECT_EQ(spin->value(), typed) << "typed";
    expectWordFollows();
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(spin->text().toStdString(), ascii(typed)) << "after Enter";

    std::vector<int> values = shownValues(id);
    const auto settings = travix::registerLayout(id);
    for (std::size_t i = 0; i < settings.size(); ++i)
        if (&settings[i] == &layout())
            values[i] = setting.minimum;
    ASSERT_NO_FATAL_FAILURE(decode(travix::composeWord(id, values)));
    EXPECT_EQ(spin->text().toStdString(), ascii(setting.minimum)) << "decoded";
    EXPECT_EQ(shownValues(id), values);
}

INSTANTIATE_TEST_SUITE_P(UserLocale, IntegerSpinBox,
                         ::testing::Combine(::testing::ValuesIn(UserLocales),
                                            ::testing::ValuesIn(spinControls())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + '_' +
                                    std::string(std::get<1>(info.param).layout->setting.control);
                         });

class SenseResistorAndCurrent : public UnderLocale<UserLocale> {
  protected:
    const UserLocale& userLocale() const override { return GetParam(); }
    QLineEdit* rSense() const { return control<QLineEdit>(QStringLiteral("EditRSense")); }
    void expectOutputs(const char* rms, const char* peak) const {
        EXPECT_EQ(text(QStringLiteral("StaticCurrentRMS")), QString::fromLatin1(rms));
        EXPECT_EQ(text(QStringLiteral("StaticCurrentPeak")), QString::fromLatin1(peak));
    }
};

TEST_P(SenseResistorAndCurrent, UseThePointSteppedTypedAndDecoded) {
    EXPECT_EQ(rSense()->text(), QStringLiteral("0.330000000000"));
    expectOutputs("0.021", "0.029");

    showPageOf(rSense());
    rSense()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rSense(), Qt::Key_Up);
    EXPECT_EQ(rSense()->text(), QStringLiteral("0.340000000000"));
    expectOutputs("0.020", "0.028");

    typeInto(rSense(), QStringLiteral("0.5"));
    expectOutputs("0.014", "0.019");
    QTest::keyClick(rSense(), Qt::Key_Return);
    EXPECT_EQ(rSense()->text(), QStringLiteral("0.500000000000"));

    ASSERT_NO_FATAL_FAILURE(decode(0xC001F));
    EXPECT_EQ(control<QSpinBox>(QStringLiteral("EditSGSConfCurrentScale"))->text(),
              QStringLiteral("31"));
    expectOutputs("0.438", "0.620");
}

INSTANTIATE_TEST_SUITE_P(UserLocale, SenseResistorAndCurrent, ::testing::ValuesIn(UserLocales),
                         [](const auto& info) { return std::string(info.param.name); });

// Run by the number_format.* CTest tests: the locale that LANG and LC_ALL name
// is the one Qt took as the system's, so the Environment rows tested it.
TEST(SystemLocale, IsTheOneTheEnvironmentNames) {
    const QString expected = qEnvironmentVariable("TRAVIX_EXPECTED_SYSTEM_LOCALE");
    if (expected.isEmpty())
        GTEST_SKIP() << "the environment names no locale to expect";
    EXPECT_EQ(QLocale::system().name(), expected);
}

} // namespace
