#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// A list model of rows that each carry a unique key. `setRows` brings the
// model to a new list by key: a row whose key stays is updated in place (one
// dataChanged naming the roles that differ, none when nothing differs), moved
// when its position changes, and only rows whose keys come or go are inserted
// or removed. Views keep their scroll position and selection across a refresh.
//
// Role `key` is the row's key; the further roles are named at construction and
// each row gives one value per role, in that order.
class KeyedListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  struct Row {
    QString key;
    QVariantList values;
  };

  static constexpr int KeyRole = Qt::UserRole;

  explicit KeyedListModel(QList<QByteArray> roles, QObject* parent = nullptr);

  void setRows(QList<Row> rows);

  int count() const { return static_cast<int>(rows_.size()); }
  // The role number of a named role; -1 for an unknown name.
  int role(const QByteArray& name) const;
  Q_INVOKABLE int indexOf(const QString& key) const;
  Q_INVOKABLE QString keyAt(int row) const;
  // The value of a named role of one row; invalid when either is unknown.
  Q_INVOKABLE QVariant value(int row, const QString& role) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 Q_SIGNALS:
  void countChanged();

 private:
  void update(int row, QVariantList values);
  void reset(QList<Row> rows);

  QList<QByteArray> roles_;
  QList<Row> rows_;
};
