#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "core/state/keyed_list_model.h"

// The cap choices: 5, 10, 25, 50 GB a month or no cap (0).
class ShareCapDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool capOn READ capOn WRITE setCapOn NOTIFY changed FINAL)
  Q_PROPERTY(int capGb READ capGb WRITE setCapGb NOTIFY changed FINAL)
  // Rows in the offered order, keyed by the amount: value (GB, 0 for no
  // cap), label, selected.
  Q_PROPERTY(KeyedListModel* choices READ choices CONSTANT FINAL)

 public:
  explicit ShareCapDialogModel(QObject* parent = nullptr);

  bool capOn() const { return capOn_; }
  void setCapOn(bool on);
  int capGb() const { return capGb_; }
  void setCapGb(int gb);
  KeyedListModel* choices() const { return choices_; }

 Q_SIGNALS:
  void changed();

 private:
  void refresh();

  bool capOn_ = true;
  int capGb_ = 10;
  KeyedListModel* choices_;
};

// "25 GB / month", or "no cap" for 0.
QString capChoiceLabel(int gb);
// The amount with its unit, isolated as one technical value: the Arabic
// words around it then read in Arabic order ("25 GB / شهرياً" from the right).
QString capAmount(int gb);
