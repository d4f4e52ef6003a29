/*
 * Drives the spin boxes with typed text. It checks that the register word follows the shown text
 * at once and never takes bits from outside the setting's field. TypedSpinValue types values
 * beyond each box's range and checks, both while typing and after Enter, that the value stays in
 * range and that only the setting's own bits may change. SpinText types partial, signed or refused
 * texts. It then either leaves the box with Tab or presses the up arrow, and checks the shown text
 * and the composed word at each stage. The expected words assume the window's start-up words.
 */
#include "WindowFixture.h"

#include <QTest>

#include <ostream>
#include <string>

namespace {

struct TypedCase {
    const char* name;
    const char* control;
    const char* typed;
};

void PrintTo(const TypedCase& row, std::ostream* out) {
    *out << row.name;
}

// Each typed text runs past the end of the box's range.
const TypedCase TypedCases[] = {
    {"ToffTyped99", "EditChopConfTOff", "99"},
    {"HendTyped13", "EditChopConfHEnd", "13"},
    {"HendTypedMinus4", "EditChopConfHEnd", "-4"},
    {"SgtTyped64", "EditSGSConfSGT", "64"},
    {"SgtTypedMinus65", "EditSGSConfSGT", "-65"},
    {"CurrentScaleTyped32", "EditSGSConfCurrentScale", "32"},
    {"SemaxTyped16", "EditSmartEnSEMax", "16"},
};

class TypedSpinValue : public WindowFixture, public ::testing::WithParamInterface<TypedCase> {};

// The bits of the word that do not belong to the setting.
travix::RegisterWord otherBits(const travix::FieldLayout& layout, travix::RegisterWord word) {
    // Builds the mask from every piece of the field, since a field may be split across the word; a
    // piece of width 4 at wordLsb 8 adds 0xF00.
    travix::RegisterWord mask = 0;
    for (int i = 0; i < layout.pieceCount; ++i)
        mask |= ((1u << layout.pieces[i].width) - 1) << layout.pieces[i].wordLsb;
    return word & ~mask;
}

TEST_P(TypedSpinValue, NeverSpillsIntoNeighbouringBits) {
    const TypedCase& row = GetParam();
    travix::RegisterId id{};
    const travix::FieldLayout* layout = travix::findLayout(row.control, &id);
    ASSERT_NE(layout, nullptr);
    auto* spin = control<QSpinBox>(QString::fromLatin1(row.control));
    // Taken before typing, so the comparison below sees only what typing changed.
    const travix::RegisterWord before = wordOf(words(), id);

    typeInto(spin, QString::fromLatin1(row.typed));
    // The same checks run first on the text still being edited and then after Enter commits it;
    // the key is pressed only on the second pass.
    for (bool enterPressed : {false, true}) {
        SCOPED_TRACE(enterPressed ? "after Enter" : "while typing");
        if (enterPressed)
            QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_GE(spin->value(), layout->setting.minimum);
        EXPECT_LE(spin->value(), layout->setting.maximum);
        const travix::RegisterWord word = wordOf(words(), id);
        EXPECT_EQ(word, travix::composeWord(id, shownValues(id)));
        // Bits outside the field must equal those from before typing, however far the typed text
        // ran.
        EXPECT_EQ(otherBits(*layout, word), otherBits(*layout, before));
    }
}

INSTANTIATE_TEST_SUITE_P(Window, TypedSpinValue, ::testing::ValuesIn(TypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpinTextCase {
    const char* name;
    const char* control;
    const char* typed; // over the whole text; "\b" is Backspace
    const char* shown;
    travix::RegisterWord word; // of the control's register, while the text is shown
    const char* shownAfterLeaving;
    const char* shownAfterUp; // the up arrow pressed on the typed text instead
};

void PrintTo(const SpinTextCase& row, std::ostream* out) {
    *out << row.name;
}

// From the start-up words: CHOPCONF 080180 (HEND 0, HSTR 1, TOFF 0), SGCSCONF
// 0C0000 (SGT 0, CS 0). A text without a number yet reads as the minimum.
const SpinTextCase SpinTextCases[] = {
    {"ClearedHendReadsMinusThree", "EditChopConfHEnd", "\b", "", 0x80000, "-3", "-2"},
    {"MinusAloneReadsMinusThree", "EditChopConfHEnd", "-", "-", 0x80000, "-3", "-2"},
    {"PlusAloneReadsMinusThree", "EditChopConfHEnd", "+", "+", 0x80000, "-3", "-2"},
    {"ClearedSgtReadsMinusSixtyFour", "EditSGSConfSGT", "5\b", "", 0xC4000, "-64", "-63"},
    {"ClearedCurrentScaleReadsZero", "EditSGSConfCurrentScale", "7\b", "", 0xC0000, "0", "1"},
    {"ClearedOffTimeReadsZero", "EditChopConfTOff", "9\b", "", 0x80180, "0", "1"},
    {"ClearedStartReadsOne", "EditChopConfHStart", "5\b", "", 0x80180, "1", "2"},
    {"MinusAloneInAFieldWithoutNegatives", "EditChopConfTOff", "9\b-", "-", 0x80180, "0", "1"},
    {"SignedNumber", "EditChopConfHEnd", "+5", "+5", 0x80400, "5", "6"},
    {"MinusZeroIsZero", "EditChopConfTOff", "-0", "-0", 0x80180, "0", "1"},
    {"LeadingZeros", "EditSGSConfSGT", "-007", "-007", 0xC7900, "-7", "-6"},
    // Typing that would leave the range is refused, as in TypedSpinValue.
    {"ZeroRefusedBelowAMinimumOfOne", "EditChopConfHStart", "0", "1", 0x80180, "1", "2"},
    {"LetterRefused", "EditChopConfHEnd", "4x", "4", 0x80380, "4", "5"},
    {"SpaceRefused", "EditChopConfHEnd", " 4", "4", 0x80380, "4", "5"},
};

class SpinText : public WindowFixture, public ::testing::WithParamInterface<SpinTextCase> {
  protected:
    // The shared first step of both tests: types the row's text, then checks the shown text and
    // that the word already follows it, before any Enter or focus change.
    void type(const SpinTextCase& row) {
        typeInto(spin(), QString::fromLatin1(row.typed));
        EXPECT_EQ(spin()->text(), QString::fromLatin1(row.shown));
        expectWord(row.word);
    }
    void expectWord(travix::RegisterWord expected) const {
        const travix::RegisterWord word = wordOf(words(), id);
        // Comparing hex texts first makes a mismatch print readable words.
        EXPECT_EQ(travix::hexText(word), travix::hexText(expected));
        EXPECT_EQ(word, travix::composeWord(id, shownValues(id)));
        EXPECT_EQ(hexField(id)->text().toStdString(), " " + travix::hexText(word));
    }
    QSpinBox* spin() const { return control<QSpinBox>(QString::fromLatin1(GetParam().control)); }

    // Computed when the fixture is constructed, where GetParam already gives the row; findLayout
    // fills owner with the control's register.
    travix::RegisterId id = [] {
        travix::RegisterId owner{};
        EXPECT_NE(travix::findLayout(GetParam().control, &owner), nullptr);
        return owner;
    }();
};

TEST_P(SpinText, RecomposesAtOnceAndIsWrittenBackOnLeaving) {
    const SpinTextCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(type(row));
    // Tab moves the focus away, and the box then replaces an empty or sign-only text with the
    // value it reads; the word must stay the one already checked.
    QTest::keyClick(spin(), Qt::Key_Tab);
    ASSERT_FALSE(spin()->hasFocus());
    EXPECT_EQ(spin()->text(), QString::fromLatin1(row.shownAfterLeaving));
    expectWord(row.word);
}

TEST_P(SpinText, UpArrowStepsFromTheValueRead) {
    const SpinTextCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(type(row));
    QTest::keyClick(spin(), Qt::Key_Up);
    EXPECT_EQ(spin()->text(), QString::fromLatin1(row.shownAfterUp));
    // Checked against the shown values, since the row lists only the expected text after the step.
    expectWord(travix::composeWord(id, shownValues(id)));
    // A cleared HEND, for example, reads as -3, so Up shows -2 and the value is -2.
    EXPECT_EQ(spin()->value(), QString::fromLatin1(row.shownAfterUp).toInt());
}

INSTANTIATE_TEST_SUITE_P(Window, SpinText, ::testing::ValuesIn(SpinTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
