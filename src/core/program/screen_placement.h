#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

/// Where a restored window goes on the screens there are now.
namespace ScreenPlacement {

/// The part of the title strip that must lie on a screen for the window to be dragged by it.
inline constexpr int GrabWidth = 40;
inline constexpr int GrabHeight = 10;

/// The top-left corner for window, whose title strip is its top stripHeight rows: unchanged
/// while at least GrabWidth x GrabHeight pixels of the strip lie on one of screens (their
/// available areas); otherwise the window is moved into the screen nearest to its strip, as far
/// as it fits there. No screens: unchanged.
QPoint keepTitleStripOnScreens(const QRect &window, int stripHeight, const QList<QRect> &screens);

} // namespace ScreenPlacement
