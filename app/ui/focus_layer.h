#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

// A layer that holds the keyboard while it is open (a dialog, a sheet, a
// panel, the confirmation): a focus scope whose Tab chain wraps inside it,
// so Tab and Shift+Tab never reach the controls it covers. With
// `focusLayer: false` it is a plain focus scope (a page, whose Tab may
// reach the window's frame).
class FocusLayer : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool focusLayer READ focusLayer WRITE setFocusLayer NOTIFY focusLayerChanged)

 public:
  explicit FocusLayer(QQuickItem* parent = nullptr);

  bool focusLayer() const { return focusLayer_; }
  void setFocusLayer(bool on);

 Q_SIGNALS:
  void focusLayerChanged();

 private:
  bool focusLayer_ = true;
};
