/*
 * Keeps a restored window reachable: it stays put while a grabbable piece of its title strip lies
 * on a screen, and is otherwise clamped into the screen nearest to that strip.
 */
#include "core/program/screen_placement.h"

#include <limits>

namespace ScreenPlacement {

namespace {

/// Squared distance between two rectangles; 0 when they meet.
qint64 distanceSquared(const QRect &a, const QRect &b)
{
    // The gap along each axis is zero when the ranges overlap; 64-bit values keep distant
    // coordinates from overflowing when squared.
    const qint64 dx =
        qMax<qint64>(0, qMax<qint64>(qint64(b.left()) - a.right(), qint64(a.left()) - b.right()));
    const qint64 dy =
        qMax<qint64>(0, qMax<qint64>(qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()));
    return dx * dx + dy * dy;
}

int fitInto(int start, int length, int areaStart, int areaLength)
{
    // A window larger than the screen keeps its left or top edge on it.
    if (length >= areaLength)
        return areaStart;
    // e.g. start 1900, length 400 on an area from 0 that is 1920 long gives 1520.
    return qBound(areaStart, start, areaStart + areaLength - length);
}

} // namespace

QPoint keepTitleStripOnScreens(const QRect &window, int stripHeight, const QList<QRect> &screens)
{
    // A window shorter than stripHeight uses its whole height as the strip.
    const QRect strip(window.topLeft(), QSize(window.width(), qMin(stripHeight, window.height())));
    const QRect *nearest = nullptr;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        if (screen.isEmpty())
            continue;
        const QRect shared = strip.intersected(screen);
        // The required overlap shrinks to the strip's size, so a strip 30 pixels wide needs only
        // 30 columns on screen.
        if (shared.width() >= qMin(GrabWidth, strip.width()) &&
            shared.height() >= qMin(GrabHeight, strip.height()))
            return window.topLeft();
        const qint64 distance = distanceSquared(strip, screen);
        // On equal distances the earlier screen in the list is kept.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    if (!nearest)
        return window.topLeft();
    return QPoint(fitInto(window.left(), window.width(), nearest->left(), nearest->width()),
                  fitInto(window.top(), window.height(), nearest->top(), nearest->height()));
}

} // namespace ScreenPlacement
