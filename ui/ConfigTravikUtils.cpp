/*
 * Formats a 32-bit value as a fixed-width binary text, padding with zeros beyond bit 31.
 */
#include "ui/ConfigTravikUtils.h"

QString IntToBinStr(quint32 value, int n) {
    if (n <= 0)
        return {};
    QString digits(n, u'0');
    // Bits beyond the value's 32 stay 0.
    for (int bit = 0; bit < n && bit < 32; ++bit)
        if (((value >> bit) & 1u) != 0)
            digits[n - 1 - bit] = u'1';
    return digits;
}
