#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

// A list model of rows that each carry a unique key. `setRows` brings the
// model to a new list by key: a row whose key stays is updated in place
// (dataChanged naming the roles that differ, none when nothing differs, one
// signal for each run of neighbouring changed rows), and only rows whose keys
// come or go are inserted or removed, each run of neighbours in one signal.
// When the order of the staying rows changes, the fewest of them move: one
// by one while they are a few, else each is taken out and put back in the
// runs of the rows that come and go. Its cost grows with the rows and their
// runs, never with their product. Views keep their scroll position and
// selection across a refresh.
//
// Past kMaxRuns signals, the rows leave and come back whole instead, in two
// signals between replacingRows() and rowsReplaced(): a list view takes
// thousands of small runs (a search erased over a large list) in more time
// than it takes to build again the rows it shows. When the keys stay and
// only their order changed (a refresh that re-sorts thousands), one layout
// change between those two signals says so instead, and a view reads again
// only the rows it shows. A view that should keep its place across that
// notes it on the first signal and takes it back on the second (ListPlace
// does it for a list view).
//
// The matching of keys and values can be done away from the model: `plan`
// is a pure function of the model's rows as they stood (`current()`) and a
// new list, safe on any thread, and `apply` then only sends the signals and
// takes the rows. A plan made from rows the model no longer holds is matched
// again where it is applied. The rows the model lets go of are freed on a
// worker.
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
  Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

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
    friend bool operator==(const Row&, const Row&) = default;

   private:
    friend class KeyedListModel;
    QString key_;
    QVariantList values_;
    bool valid_ = false;
  };

  static constexpr int KeyRole = Qt::UserRole;
  // Past this many rows out of order, the rest are taken out and put back
  // rather than moved one at a time, each move shifting the rows between.
  static constexpr qsizetype kMaxMoves = 32;
  // Past this many runs and moves, the rows are replaced whole.
  static constexpr qsizetype kMaxRuns = 1000;

  // A change from one list of rows to another, made by plan() and taken by
  // apply().
  class Change {
   public:
    Change() = default;
    // The rows it brings, faulty ones left out.
    const QList<Row>& rows() const { return rows_; }
    // A run of neighbouring rows, by their places in the new list, whose
    // values changed, and the roles that changed in any of them.
    struct Changed {
      int first = 0;
      int last = 0;
      QList<int> roles;
    };

   private:
    friend class KeyedListModel;
    enum class Kind { Values, Steps, Reorder, Replace };
    QList<Row> basis_;
    QList<Row> rows_;
    Kind kind_ = Kind::Replace;
    bool unique_ = true;
    // Reorder: row j of the basis goes to to_[j].
    QList<qsizetype> to_;
    // Steps: the basis's rows that leave, the new rows that come, the keys
    // moved one at a time.
    QList<bool> leaves_;
    QList<bool> comes_;
    QSet<QString> moving_;
    QList<Changed> changed_;
  };

  explicit KeyedListModel(QList<QByteArray> roles, QObject* parent = nullptr);

  // The rows as they stand (shared, not copied), and whether no two share a
  // key: what plan() starts from.
  const QList<Row>& current() const { return rows_; }
  bool currentUnique() const { return unique_; }
  // The change from `from` (a model's current(), `unique` its
  // currentUnique()) to `rows`, for a model of `roleCount` roles.
  static Change plan(QList<Row> from, bool unique, QList<Row> rows, qsizetype roleCount);
  void apply(Change change);

  // A row for `roles` with each field placed under its role's name.
  static Row makeRow(const QList<QByteArray>& roles, QString key,
                     std::initializer_list<Field> fields);
  Row row(QString key, std::initializer_list<Field> fields) const {
    return makeRow(roles_, std::move(key), fields);
  }

  // Rows that are not valid() for this model's roles are left out.
  void setRows(QList<Row> rows) { apply(plan(rows_, unique_, std::move(rows), roles_.size())); }

  int count() const { return static_cast<int>(rows_.size() + pending_.size() - pendingFrom_); }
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
  // Around a change that replaced every row at once.
  void replacingRows();
  void rowsReplaced();

 private:
  // Every row out, then `rows` in.
  void replace(QList<Row> rows);
  // `rows`, the same keys in another order (row j of the model goes to
  // to[j]), in one layout change.
  void reorder(QList<Row> rows, const QList<qsizetype>& to);
  // Logs and drops rows not built for `roleCount` roles.
  static void refuseFaulty(QList<Row>& rows, qsizetype roleCount);
  const Row& at(qsizetype row) const {
    return row < rows_.size() ? rows_[row] : pending_[pendingFrom_ + row - rows_.size()];
  }
  // The steps of setRows, each one pass over the rows.
  void removeRuns(const QList<bool>& leaves);
  void moveEachRow(const QList<Row>& next, const QList<bool>& comes, const QSet<QString>& moving);
  void insertRuns(QList<Row>& next, const QList<bool>& comes);
  void tellChanged(const QList<Change::Changed>& changed);

  QList<QByteArray> roles_;
  // The rows. While setRows works through them, the rows done so far are
  // here and the rest wait, from pendingFrom_ on, in pending_: each step
  // takes and appends rows at the seam, so no row shifts the others.
  QList<Row> rows_;
  QList<Row> pending_;
  qsizetype pendingFrom_ = 0;
  // Whether no two rows share a key.
  bool unique_ = true;
};
