/*
 * Fits a window to its screen's free area by cutting its size and centring the result, and keeps
 * its minimum size in step when the screen changes.
 */
#include "start/window_fit.h"

#include <QScreen>
#include <QWindow>

namespace windowfit {

QRect opening(QSize wanted, const QRect& available) {
  if (available.isEmpty()) return {QPoint(), wanted};
  const QSize size = wanted.boundedTo(available.size());
  // The area's own corner is added, so the window stays on its screen: 1200x800 in 1920x1040 at
  // (0, 40) opens at (360, 160).
  const QPoint corner(available.x() + (available.width() - size.width()) / 2,
                      available.y() + (available.height() - size.height()) / 2);
  return {corner, size};
}

QSize minimum(QSize wanted, const QSize& available) {
  if (available.isEmpty()) return wanted;
  return wanted.boundedTo(available);
}

void place(QWindow& window, QSize wanted, QSize wantedMinimum) {
  const auto fitMinimum = [&window, wantedMinimum] {
    if (const QScreen* screen = window.screen())
      window.setMinimumSize(minimum(wantedMinimum, screen->availableGeometry().size()));
  };
  fitMinimum();
  if (const QScreen* screen = window.screen())
    window.setGeometry(opening(wanted, screen->availableGeometry()));
  else
    window.resize(wanted);
  // The lambda holds the window by reference; with the window as context too, the connection ends
  // with it.
  QObject::connect(&window, &QWindow::screenChanged, &window, fitMinimum);
}

}  // namespace windowfit
