#include "WindowFixture.h"

#include "controls/Platform.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <clocale>
#include <locale>

namespace {

enum class Input { Type, TypeThenEnter, Pick, StepUp };

struct CurrentCase {
    const char* name;
    Input input;
    const char* control;
    const char* typed; // the text typed, or the entry index picked
    const char* rSenseText;
    const char* rms;
    const char* peak;
};

void PrintTo(const CurrentCase& row, std::ostream* out) {
    *out << row.name;
}

// From the start-up state: R 0.33 ohm, CS 0, 310 mV.
const CurrentCase CurrentCases[] = {
    {"CurrentScale31", Input::Type, "EditSGSConfCurrentScale", "31", "0.330000000000", "0.664",
     "0.939"},
    {"SenseRange165mV", Input::Pick, "CbDrvConfVSense", "1", "0.330000000000", "0.011", "0.016"},
    {"RSenseSteppedUp", Input::StepUp, "EditRSense", "", "0.340000000000", "0.020", "0.028"},
    {"RSenseTypedHalfOhm", Input::Type, "EditRSense", "0.5", "0.5", "0.014", "0.019"},
    {"UnparsableRSenseEmptiesBothOutputs", Input::Type, "EditRSense", "-", "-", "", ""},
    {"RSenseAboveMaximumUsedAsTyped", Input::Type, "EditRSense", "5000", "5000", "0.000", "0.000"},
    {"EnterClampsRSenseToMaximum", Input::TypeThenEnter, "EditRSense", "5000", "1000.000000000000",
     "0.000", "0.000"},
};

class CurrentOutputs : public WindowFixture, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(CurrentOutputs, FollowTheirInputs) {
    const CurrentCase& row = GetParam();
    const QString name = QString::fromLatin1(row.control);
    switch (row.input) {
    case Input::Type:
        typeInto(name, QString::fromLatin1(row.typed));
        break;
    case Input::TypeThenEnter:
        typeInto(name, QString::fromLatin1(row.typed));
        QTest::keyClick(control<QWidget>(name), Qt::Key_Return);
        break;
    case Input::Pick:
        ASSERT_NO_FATAL_FAILURE(pickEntry(name, QString::fromLatin1(row.typed).toInt()));
        break;
    case Input::StepUp:
        showPageOf(control<QWidget>(name));
        QTest::keyClick(control<QWidget>(name), Qt::Key_Up);
        break;
    }
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("EditRSense"))->text(),
              QString::fromLatin1(row.rSenseText));
    EXPECT_EQ(text(QStringLiteral("StaticCurrentRMS")), QString::fromLatin1(row.rms));
    EXPECT_EQ(text(QStringLiteral("StaticCurrentPeak")), QString::fromLatin1(row.peak));
}

INSTANTIATE_TEST_SUITE_P(Window, CurrentOutputs, ::testing::ValuesIn(CurrentCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

// A user whose locale writes decimals with a comma. The machine may have no
// such C locale generated, so the C++ locale gets a comma facet of its own.
class CommaLocale : public WindowFixture {
  protected:
    void SetUp() override {
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
        WindowFixture::SetUp();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        std::locale::global(previous);
        platform::fixNumberFormat();
    }
    std::locale previous;
};

TEST_F(CommaLocale, OutputsAndSenseResistorStillUseThePoint) {
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("EditRSense"))->text(),
              QStringLiteral("0.330000000000"));
    EXPECT_EQ(text(QStringLiteral("StaticCurrentRMS")), QStringLiteral("0.021"));
    EXPECT_EQ(text(QStringLiteral("StaticCurrentPeak")), QStringLiteral("0.029"));
    typeInto(QStringLiteral("EditRSense"), QStringLiteral("0.5"));
    EXPECT_EQ(text(QStringLiteral("StaticCurrentRMS")), QStringLiteral("0.014"));
    EXPECT_EQ(text(QStringLiteral("StaticCurrentPeak")), QStringLiteral("0.019"));
}

} // namespace
