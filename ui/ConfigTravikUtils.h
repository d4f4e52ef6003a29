#pragma once

#include <QString>

// n binary digits of value, bit n-1 first; n <= 0 gives an empty text.
QString IntToBinStr(quint32 value, int n);
