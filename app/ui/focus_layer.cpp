#include "focus_layer.h"

#include <private/qquickitem_p.h>

FocusLayer::FocusLayer(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemIsFocusScope);
  // Qt Quick has no public tab fence; its popups wrap the Tab chain this way.
  QQuickItemPrivate::get(this)->isTabFence = true;
}

void FocusLayer::setFocusLayer(bool on) {
  if (focusLayer_ == on) return;
  focusLayer_ = on;
  QQuickItemPrivate::get(this)->isTabFence = on;
  Q_EMIT focusLayerChanged();
}
