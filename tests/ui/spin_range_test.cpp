#include "WindowFixture.h"

#include <QTest>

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
    const travix::RegisterWord before = wordOf(words(), id);

    typeInto(spin, QString::fromLatin1(row.typed));
    for (bool enterPressed : {false, true}) {
        SCOPED_TRACE(enterPressed ? "after Enter" : "while typing");
        if (enterPressed)
            QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_GE(spin->value(), layout->setting.minimum);
        EXPECT_LE(spin->value(), layout->setting.maximum);
        const travix::RegisterWord word = wordOf(words(), id);
        EXPECT_EQ(word, travix::composeWord(id, shownValues(id)));
        EXPECT_EQ(otherBits(*layout, word), otherBits(*layout, before));
    }
}

INSTANTIATE_TEST_SUITE_P(Window, TypedSpinValue, ::testing::ValuesIn(TypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
