#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>

// A layer that holds the keyboard while it is open (a dialog, a sheet, a
// panel, the confirmation): a focus scope in which Tab and Shift+Tab go
// round its own controls and never reach the ones it covers. With
// `focusLayer: false` it is a plain focus scope (a page, whose Tab may
// reach the window's frame).
class FocusLayer : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool focusLayer READ focusLayer WRITE setFocusLayer NOTIFY focusLayerChanged)

 public:
  explicit FocusLayer(QQuickItem* parent = nullptr);
  ~FocusLayer() override;

  bool focusLayer() const { return focusLayer_; }
  void setFocusLayer(bool on);

 Q_SIGNALS:
  void focusLayerChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  // Tab and Shift+Tab on the window while the focus is inside.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch(QQuickWindow* window);

  bool focusLayer_ = true;
  QPointer<QQuickWindow> watched_;
};
