#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

// The striped backdrop of a game's art: the background colour crossed by
// 45-degree stripes one stripe width wide, one stripe width apart, inside
// a square with rounded corners.
class RoomStripes : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY changed FINAL)
  Q_PROPERTY(QColor stripe READ stripe WRITE setStripe NOTIFY changed FINAL)
  Q_PROPERTY(qreal stripeWidth READ stripeWidth WRITE setStripeWidth NOTIFY changed FINAL)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed FINAL)

 public:
  explicit RoomStripes(QQuickItem* parent = nullptr);

  QColor background() const { return background_; }
  void setBackground(const QColor& c);
  QColor stripe() const { return stripe_; }
  void setStripe(const QColor& c);
  qreal stripeWidth() const { return stripeWidth_; }
  void setStripeWidth(qreal w);
  qreal radius() const { return radius_; }
  void setRadius(qreal r);

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void changed();

 private:
  QColor background_;
  QColor stripe_;
  qreal stripeWidth_ = 8;
  qreal radius_ = 0;
};
