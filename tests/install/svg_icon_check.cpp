// Checks that an application icon renders: a square SVG that the toolkit's
// renderer reads and that paints something at launcher size.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

constexpr int LauncherSize = 48;

// Renders the whole SVG onto a transparent 48-pixel square and returns true at the first pixel
// with nonzero alpha, so any drawn mark counts.
bool paintsAnything(QSvgRenderer& renderer) {
    QImage image(LauncherSize, LauncherSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // Painting is ended before the pixels are read.
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

// Reports the failure as "path: reason" on stderr and gives exit status 1.
int fail(const char* reason, const char* path) {
    std::fprintf(stderr, "%s: %s\n", path, reason);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return fail("usage: svg_icon_check ICON.svg", argv[0]);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid())
        return fail("not a valid SVG image", argv[1]);
    const QRectF box = renderer.viewBoxF();
    // An empty box is refused, and so is one whose sides differ at all; the two sides are compared
    // exactly.
    if (box.isEmpty() || box.width() != box.height())
        return fail("the view box is not square", argv[1]);
    if (!paintsAnything(renderer))
        return fail("renders fully transparent", argv[1]);
    return 0;
}
