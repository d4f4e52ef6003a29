#pragma once

#include <QFont>

// The font the window's fixed geometry was drawn for: Tahoma at 11 pixels.
// Where Tahoma is not installed, the metric clone that ships with the Windows
// compatibility fonts is loaded; without it the font database's substitute is
// used and long captions may be cut.
QFont formFont();
