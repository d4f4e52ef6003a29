#pragma once

#include <QWidget>

#include <memory>

// A top-level window built in code from plain Qt widgets: the same client
// size, the same kinds and number of controls at the same places as the
// configurator's form, with filler captions of the same lengths, the same
// list entry counts, the same picture and the same font.
std::unique_ptr<QWidget> makeBareWindow();
