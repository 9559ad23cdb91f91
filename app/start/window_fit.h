#pragma once

#include <QRect>
#include <QSize>

class QWindow;

// The app's window on its screen: it opens at its wanted size where the
// screen's free area (without the task bar) holds it, else as large as that
// area, centred in it; its minimum never exceeds that area either, so a
// large display scale on a small screen leaves no part of the window (its
// title bar's buttons, the phone tab bar) off screen. All in the window's
// logical pixels, as the screen gives its geometry.
namespace windowfit {

// The window's first geometry in `available`.
QRect opening(QSize wanted, const QRect& available);
// The minimum size `wanted`, cut to `available`.
QSize minimum(QSize wanted, const QSize& available);

// Sizes and places `window` on its screen by the two above, and cuts its
// minimum again whenever it moves to another screen or the screen changes.
void place(QWindow& window, QSize wanted, QSize wantedMinimum);

}  // namespace windowfit
