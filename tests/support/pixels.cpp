/*
 * Pixel checks on grabbed widget images for UI tests. grab gives every image the one RGB32 format,
 * so that colours compare exactly. The other helpers compare colours within a tolerance, describe
 * a pixel for failure messages, and scan an area that is first clipped to the image.
 */
#include "support/pixels.h"

#include <QWidget>

namespace Pixels {

QImage grab(QWidget *widget)
{
    // RGB32 stores every pixel opaque, so pixels compared with == never differ by alpha alone.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    // Alpha is not compared; for example #102030 and #122232 are near with the default tolerance
    // of 2.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QImage &image, int x, int y)
{
    return QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(image.pixelColor(x, y).name());
}

QString checkShadowedText(const QImage &image, const QRect &area, const QColor &text, const QColor &shadow)
{
    // Clipping keeps every pixelColor call inside the image, even for an area that reaches past
    // it.
    const QRect inside = area.intersected(image.rect());
    int textPixels = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor here = image.pixelColor(x, y);
            if (here == text) {
                ++textPixels;
                // A text pixel on the image's last row or column has no lower-right neighbour and
                // passes; a neighbour outside area but inside the image is still checked.
                if (x + 1 < image.width() && y + 1 < image.height()) {
                    const QColor below = image.pixelColor(x + 1, y + 1);
                    if (below != text && below != shadow)
                        return QStringLiteral("no shadow below right of the text pixel ") +
                               describe(image, x, y) + QStringLiteral(": ") + describe(image, x + 1, y + 1);
                }
            } else if (here == shadow) {
                // A shadow pixel on the first row or column can have no text pixel above left, so
                // it always fails.
                if (x == 0 || y == 0 || image.pixelColor(x - 1, y - 1) != text)
                    return QStringLiteral("shadow pixel without text above left: ") + describe(image, x, y);
            }
        }
    }
    if (textPixels == 0)
        return QStringLiteral("no pixel in the text colour ") + text.name();
    return QString();
}

QRect boundsOf(const QImage &image, const QRect &area, const QColor &color)
{
    // An empty QRect united with a one-pixel rect gives that pixel; for example matches at (3,4)
    // and (5,6) give QRect(3,4,3,3), and no match leaves the result empty.
    QRect bounds;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (image.pixelColor(x, y) == color)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace Pixels
