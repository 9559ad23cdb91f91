#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

class QQmlEngine;
class QJSEngine;

// The devices table's layout: six columns sharing the width 26 : 13 : 15 :
// 19 : 14 : 16, never narrower than 820 px (it scrolls sideways below).
class DevicesTable : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(double minimumWidth READ minimumWidth CONSTANT)

 public:
  static DevicesTable* create(QQmlEngine*, QJSEngine*);

  static constexpr double kMinimumWidth = 820;
  double minimumWidth() const { return kMinimumWidth; }
  // The width the table is laid out at for `available` width.
  Q_INVOKABLE double tableWidth(double available) const;
  Q_INVOKABLE bool scrolls(double available) const { return available < kMinimumWidth; }
  Q_INVOKABLE QVariantList columnWidths(double tableWidth) const;

 private:
  explicit DevicesTable(QObject* parent = nullptr) : QObject(parent) {}
};
