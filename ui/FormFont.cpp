#include "ui/FormFont.h"

#include <QFontDatabase>
#include <QString>

namespace {

const QString TahomaClonePath = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");

void loadTahomaClone() {
    // Registering an absent file only fails; the family then falls back.
    static const int fontId = QFontDatabase::addApplicationFont(TahomaClonePath);
    Q_UNUSED(fontId);
}

} // namespace

QFont formFont() {
    loadTahomaClone();
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    // The clone runs a few per cent wider than the face the captions were
    // measured in; this brings every caption back inside its control.
    font.setLetterSpacing(QFont::PercentageSpacing, 95);
    return font;
}
