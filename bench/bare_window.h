#pragma once

#include <QWidget>

#include <memory>

// A top-level window built in code from plain Qt widgets: the same client
// size, the same kinds and number of controls at the same places as the
// configurator's form, with filler captions of the same lengths and a like
// number of distinct glyphs, the same list entry counts, spin box ranges and
// values, the same picture, the same font and the same group-box frame.
std::unique_ptr<QWidget> makeBareWindow();
