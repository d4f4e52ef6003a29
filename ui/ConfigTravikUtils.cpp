#include "ui/ConfigTravikUtils.h"

#include "model/register_words.h"

QString IntToBinStr(quint32 value, int n) {
    return QString::fromStdString(travix::IntToBinStr(value, n));
}
