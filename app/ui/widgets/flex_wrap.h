#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

// The responsive card layout of the desktop pages: FlexItem children are
// broken into lines by their minimum widths, each line shares its spare width
// by the items' flex factors and is laid out as a stretch row (every card as
// tall as the line's tallest) or, when `topAligned`, at the cards' own
// heights. Without a width of its own the layout is unbounded: one line of
// minimum widths.
class FlexWrap : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY gapChanged)
  Q_PROPERTY(bool topAligned READ topAligned WRITE setTopAligned NOTIFY topAlignedChanged)
  Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)

 public:
  explicit FlexWrap(QQuickItem* parent = nullptr);

  double gap() const { return gap_; }
  void setGap(double gap);
  bool topAligned() const { return topAligned_; }
  void setTopAligned(bool top);
  int lineCount() const { return lineCount_; }

 Q_SIGNALS:
  void gapChanged();
  void topAlignedChanged();
  void lineCountChanged();

 protected:
  void updatePolish() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  double gap_ = 20;
  bool topAligned_ = false;
  int lineCount_ = 0;
  bool laying_ = false;
};
