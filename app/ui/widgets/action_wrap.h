#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

// Dialog actions at their own widths, wrapped into lines that are aligned to
// the end edge, `spacing` apart in both directions.
class ActionWrap : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

 public:
  explicit ActionWrap(QQuickItem* parent = nullptr);

  double spacing() const { return spacing_; }
  void setSpacing(double spacing);

 Q_SIGNALS:
  void spacingChanged();

 protected:
  void updatePolish() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  double spacing_ = 10;
};
