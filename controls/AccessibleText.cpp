#include "controls/AccessibleText.h"

void TAccessibleShownText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString TAccessibleShownText::text(int startOffset, int endOffset) const {
    // An end of -1 stands for the end of the text.
    const QString shown = shownText();
    if (endOffset < 0 || endOffset > shown.size())
        endOffset = static_cast<int>(shown.size());
    if (startOffset < 0 || startOffset > endOffset)
        return {};
    return shown.mid(startOffset, endOffset - startOffset);
}

int TAccessibleShownText::characterCount() const {
    return static_cast<int>(shownText().size());
}

QString TAccessibleShownText::attributes(int, int* startOffset, int* endOffset) const {
    // One run without attributes of its own covers the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
