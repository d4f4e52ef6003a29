#include "desktop/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <stdexcept>

namespace {
QClipboard* applicationClipboard() {
    return QGuiApplication::clipboard();
}

ClipboardLocator clipboardLocator = &applicationClipboard;
} // namespace

ClipboardLocator SetClipboardLocator(ClipboardLocator locator) {
    ClipboardLocator previous = clipboardLocator;
    clipboardLocator = locator;
    return previous;
}

void CopyTextToClipboard(const QString& text) {
    QClipboard* clipboard = clipboardLocator();
    if (clipboard != nullptr) {
        clipboard->setText(text);
        // A platform without a working clipboard drops the text silently; reading it back is
        // the only way Qt lets us notice.
        if (clipboard->text() == text)
            return;
    }
    throw std::runtime_error("Cannot open clipboard");
}
