#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

// The cap choices: 5, 10, 25, 50 GB a month or no cap (0).
class ShareCapChoicesModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool capOn READ capOn WRITE setCapOn NOTIFY changed)
  Q_PROPERTY(int capGb READ capGb WRITE setCapGb NOTIFY changed)
  // [{value, label, selected}] in the offered order.
  Q_PROPERTY(QVariantList choices READ choices NOTIFY changed)

 public:
  explicit ShareCapChoicesModel(QObject* parent = nullptr);

  bool capOn() const { return capOn_; }
  void setCapOn(bool on);
  int capGb() const { return capGb_; }
  void setCapGb(int gb);
  QVariantList choices() const;

 Q_SIGNALS:
  void changed();

 private:
  bool capOn_ = true;
  int capGb_ = 10;
};

// "25 GB / month", or "no cap" for 0.
QString capChoiceLabel(int gb);
