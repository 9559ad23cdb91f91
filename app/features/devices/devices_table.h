#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>

#include "features/devices/cell_widths.h"

class QQmlEngine;
class QJSEngine;

// The devices table's layout: six columns sharing the width 26 : 13 : 15 :
// 19 : 14 : 16, never narrower than 820 px (it scrolls sideways below).
// The shares are where the columns stand; a column whose widest cell needs
// more than its share takes what the columns that need less leave over (an
// address beside a ROLES column of dashes), and none gives up more than it
// can spare. When that is too little, the columns that lack least are made
// whole first.
class DevicesTable : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(double minimumWidth READ minimumWidth CONSTANT FINAL)

 public:
  static DevicesTable* create(QQmlEngine*, QJSEngine*);

  static constexpr double kMinimumWidth = 820;
  double minimumWidth() const { return kMinimumWidth; }
  // The width the table is laid out at for `available` width.
  Q_INVOKABLE double tableWidth(double available) const;
  Q_INVOKABLE bool scrolls(double available) const { return available < kMinimumWidth; }
  // `needs` is each column's widest cell with its padding; none (or not six)
  // gives the plain shares.
  Q_INVOKABLE QVariantList columnWidths(double tableWidth, const QList<qreal>& needs = {}) const;

  // Whether the columns' needs pass the width: then every column stands at
  // its widest cell and a long cell is cut, though its own row has room in
  // the cells whose width another row needs.
  Q_INVOKABLE bool overfull(double tableWidth, const QList<qreal>& needs) const;

  static constexpr int kColumns = 6;
  static QList<qreal> widths(double tableWidth, const QList<qreal>& needs);

  // What one row shows, as the row draws it.
  struct Cells {
    QString name;
    QString suffix;  // "· this device", or empty
    QString chip;    // "Waiting for approval", or empty
    QString meshIp;
    QString os;
    QString connection;
    bool connectionMono = true;
    QString roles;
    QString shared;
  };
  using Needs = std::array<qreal, kColumns>;
  // Each column's width for these cells, padding included, in the row's
  // faces (measured by one part of a run, see CellWidths::Part); and for
  // the header's titles.
  static Needs needsOf(const Cells& cells, CellWidths::Part& widths);
  static Needs headerNeeds(const QStringList& titles, CellWidths& widths);
  // The widest of each column.
  static Needs widest(const Needs& a, const Needs& b);

 private:
  explicit DevicesTable(QObject* parent = nullptr) : QObject(parent) {}
};
