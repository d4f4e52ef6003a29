/*
 * Table-driven check that the RMS and peak current outputs follow each of their inputs: the
 * current scale field, the sense range list, and the R sense spin box. R sense is reached by
 * typing, by typing then Enter, by an arrow step, or by a paste through the context menu over a
 * full selection. Each row applies its input through the fixture's helpers, chosen by its Input
 * value. It then compares the R sense text and both outputs as strings. A row whose R does not
 * read as a positive number expects both outputs empty.
 */
#include "WindowFixture.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Type types the row's text. TypeThenEnter adds Return, Pick reads the text as an entry index,
// StepUp ignores it and presses Up once, and PasteOverAll selects everything and pastes it.
enum class Input { Type, TypeThenEnter, Pick, StepUp, PasteOverAll };

// rSenseText is what the R field must show afterwards; rms and peak are the outputs' texts, empty
// when no current is shown.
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
    // Every R that reads as 0 or less empties both outputs.
    {"ThousandsSeparatorEmptiesBothOutputs", Input::PasteOverAll, "EditRSense", "1,000", "1,000",
     "", ""},
    {"InfinityEmptiesBothOutputs", Input::PasteOverAll, "EditRSense", "INF", "INF", "", ""},
    {"NanEmptiesBothOutputs", Input::PasteOverAll, "EditRSense", "nan", "nan", "", ""},
    {"ExponentIsRead", Input::PasteOverAll, "EditRSense", "5e-1", "5e-1", "0.014", "0.019"},
};

// Joins the window fixture with the row parameter, one test per row.
class CurrentOutputs : public WindowFixture, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(CurrentOutputs, FollowTheirInputs) {
    const CurrentCase& row = GetParam();
    const QString name = QString::fromLatin1(row.control);
    switch (row.input) {
    case Input::Type:
        typeInto(name, QString::fromLatin1(row.typed));
        break;
    // Typing "5000" alone leaves it as typed, with outputs "0.000". Only the Return here makes the
    // spin box clamp the value to 1000.
    case Input::TypeThenEnter:
        typeInto(name, QString::fromLatin1(row.typed));
        QTest::keyClick(control<QWidget>(name), Qt::Key_Return);
        break;
    case Input::Pick:
        // A fatal failure inside pickEntry ends the row here, before the output checks.
        ASSERT_NO_FATAL_FAILURE(pickEntry(name, QString::fromLatin1(row.typed).toInt()));
        break;
    // The page is shown and the field focused first. Ctrl+A selects the whole text so that the
    // paste replaces it rather than inserting into it. A paste that cannot be done returns false
    // and ends the row.
    case Input::PasteOverAll:
        showPageOf(control<QWidget>(name));
        control<QWidget>(name)->setFocus();
        QTest::keyClick(control<QWidget>(name), Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(pasteByContextMenu(control<QLineEdit>(name), QString::fromLatin1(row.typed)));
        break;
    // One Up key adds one step to the shown spin box, taking 0.33 to 0.34.
    case Input::StepUp:
        showPageOf(control<QWidget>(name));
        QTest::keyClick(control<QWidget>(name), Qt::Key_Up);
        break;
    }
    // The R field's text is checked on every row, so a row also shows whether its input was kept
    // as typed or reformatted.
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("EditRSense"))->text(),
              QString::fromLatin1(row.rSenseText));
    EXPECT_EQ(text(QStringLiteral("StaticCurrentRMS")), QString::fromLatin1(row.rms));
    EXPECT_EQ(text(QStringLiteral("StaticCurrentPeak")), QString::fromLatin1(row.peak));
}

// Each instance is named after its row.
INSTANTIATE_TEST_SUITE_P(Window, CurrentOutputs, ::testing::ValuesIn(CurrentCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
