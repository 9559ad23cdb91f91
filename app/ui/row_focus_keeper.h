#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>

// A focus scope for the controls of a list's row that the row's own answer
// takes away (Accept, Decline): while its control is busy the focus stays
// inside, and when a Repeater drops the row with the focus inside, the focus
// goes to the next row's first control, else the row before's, else to
// `heading`, which then passes Tab on to what follows it. Without it the
// focus falls to the window's start.
class RowFocusKeeper : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* heading READ heading WRITE setHeading NOTIFY headingChanged)

 public:
  explicit RowFocusKeeper(QQuickItem* parent = nullptr);

  QQuickItem* heading() const { return heading_; }
  void setHeading(QQuickItem* heading);

 Q_SIGNALS:
  void headingChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void findRow();
  void rowRemoved(int index, QQuickItem* item);
  void holdOnHeading();

  QPointer<QQuickItem> heading_;
  QPointer<QObject> repeater_;
  QPointer<QQuickItem> row_;
  QMetaObject::Connection removed_;
};
