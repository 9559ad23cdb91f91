#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

// A circular progress arc over its full-circle track (none while the track
// is transparent); MwSpinner.qml turns it while animations are allowed.
class MwSpinnerArc : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)
  Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)

 public:
  explicit MwSpinnerArc(QQuickItem* parent = nullptr);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  QColor trackColor() const { return track_; }
  void setTrackColor(const QColor& c);
  double strokeWidth() const { return stroke_; }
  void setStrokeWidth(double w);
  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void changed();

 private:
  QColor color_ = Qt::white;
  QColor track_ = Qt::transparent;
  double stroke_ = 2;
};
