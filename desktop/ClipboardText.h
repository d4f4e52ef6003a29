#pragma once

#include <QString>

class QClipboard;

// Replaces the clipboard's contents with the text, as plain text. Throws std::runtime_error
// "Cannot open clipboard" when the platform offers no clipboard or does not take the text.
void CopyTextToClipboard(const QString& text);

// Where CopyTextToClipboard finds the clipboard: the application's by default. A test installs a
// locator that returns nullptr to stand for a platform whose clipboard cannot be opened.
using ClipboardLocator = QClipboard* (*)();
ClipboardLocator SetClipboardLocator(ClipboardLocator locator);
