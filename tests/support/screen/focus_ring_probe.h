#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

// The window's keyboard focus ring as it shows, in the window's coordinates:
// `ring` where it is drawn, `shown` the part its layer does not clip away;
// both empty while no ring shows.
struct ShownFocusRing {
  QRectF ring;
  QRectF shown;
  bool whole() const { return !ring.isEmpty() && shown == ring; }
};

inline ShownFocusRing shownFocusRing(QQuickWindow* window) {
  auto* layer = window->contentItem()->findChild<QQuickItem*>(QStringLiteral("focusRingLayer"),
                                                              Qt::FindDirectChildrenOnly);
  if (layer == nullptr || !layer->isVisible()) return {};
  auto* ring = layer->findChild<QQuickItem*>(QStringLiteral("focusRing"));
  const QRectF drawn = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
  return {drawn, drawn & layer->mapRectToScene(QRectF(0, 0, layer->width(), layer->height()))};
}

inline QRectF sceneRectOf(const QQuickItem* item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}
