#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

// A list model of rows that each carry a unique key. `setRows` brings the
// model to a new list by key: a row whose key stays is updated in place (one
// dataChanged naming the roles that differ, none when nothing differs), moved
// when its position changes, and only rows whose keys come or go are inserted
// or removed. Views keep their scroll position and selection across a refresh.
//
// Role `key` is the row's key; the further roles are named at construction.
// A row is filled by role name (`row`, `makeRow`) and must give every role
// once: a row that misses one or names one the model lacks is a fault in the
// code that built it. It is logged as critical, naming the role, and the row
// is left out of the model rather than shown with a blank or a value under the
// wrong role. (Logged rather than aborted: the rows come from live account
// data, and one faulty row should not end the app.)
class KeyedListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  using Field = std::pair<const char*, QVariant>;

  class Row {
   public:
    Row() = default;
    const QString& key() const { return key_; }
    // The values in the order of the roles the row was built for.
    const QVariantList& values() const { return values_; }
    // False for a row built with a missing or unknown role.
    bool valid() const { return valid_; }

   private:
    friend class KeyedListModel;
    QString key_;
    QVariantList values_;
    bool valid_ = false;
  };

  static constexpr int KeyRole = Qt::UserRole;

  explicit KeyedListModel(QList<QByteArray> roles, QObject* parent = nullptr);

  // A row for `roles` with each field placed under its role's name.
  static Row makeRow(const QList<QByteArray>& roles, QString key,
                     std::initializer_list<Field> fields);
  Row row(QString key, std::initializer_list<Field> fields) const {
    return makeRow(roles_, std::move(key), fields);
  }

  // Rows that are not valid() for this model's roles are left out.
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
  // Logs and drops rows not built for this model's roles.
  void refuseFaulty(QList<Row>& rows) const;

  QList<QByteArray> roles_;
  QList<Row> rows_;
};
