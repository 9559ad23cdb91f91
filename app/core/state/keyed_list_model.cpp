#include "core/state/keyed_list_model.h"

#include <QLoggingCategory>
#include <QSet>

#include <utility>

KeyedListModel::KeyedListModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

namespace {
Q_LOGGING_CATEGORY(lcRows, "mw.rows")
}  // namespace

KeyedListModel::Row KeyedListModel::makeRow(const QList<QByteArray>& roles, QString key,
                                            std::initializer_list<Field> fields) {
  Row row;
  row.key_ = std::move(key);
  row.values_.resize(roles.size());
  QList<bool> given(roles.size(), false);
  bool valid = true;
  for (const Field& field : fields) {
    const auto at = roles.indexOf(QByteArray(field.first));
    if (at < 0) {
      qCCritical(lcRows) << "row" << row.key_ << "names unknown role" << QByteArray(field.first)
                         << "of" << roles;
      valid = false;
      continue;
    }
    if (given[at]) {
      qCCritical(lcRows) << "row" << row.key_ << "gives role" << QByteArray(field.first) << "twice";
      valid = false;
    }
    given[at] = true;
    row.values_[at] = field.second;
  }
  for (qsizetype i = 0; i < roles.size(); ++i) {
    if (given[i]) continue;
    qCCritical(lcRows) << "row" << row.key_ << "misses role" << roles[i];
    valid = false;
  }
  row.valid_ = valid;
  return row;
}

void KeyedListModel::refuseFaulty(QList<Row>& rows) const {
  rows.removeIf([this](const Row& row) {
    if (row.valid_ && row.values_.size() == roles_.size()) return false;
    qCCritical(lcRows) << "row" << row.key_ << "left out: not built for the roles" << roles_;
    return true;
  });
}

int KeyedListModel::role(const QByteArray& name) const {
  if (name == "key") return KeyRole;
  const auto at = roles_.indexOf(name);
  return at < 0 ? -1 : KeyRole + 1 + static_cast<int>(at);
}

int KeyedListModel::indexOf(const QString& key) const {
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (rows_[i].key_ == key) return static_cast<int>(i);
  return -1;
}

QString KeyedListModel::keyAt(int row) const {
  return row >= 0 && row < rows_.size() ? rows_[row].key_ : QString();
}

QVariant KeyedListModel::value(int row, const QString& role) const {
  return data(index(row), this->role(role.toUtf8()));
}

int KeyedListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_[index.row()];
  if (role == KeyRole) return row.key_;
  const int at = role - KeyRole - 1;
  if (at < 0 || at >= row.values_.size()) return {};
  return row.values_[at];
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
  QHash<int, QByteArray> names;
  names.insert(KeyRole, "key");
  for (qsizetype i = 0; i < roles_.size(); ++i)
    names.insert(KeyRole + 1 + static_cast<int>(i), roles_[i]);
  return names;
}

void KeyedListModel::update(int row, QVariantList values) {
  QVariantList& old = rows_[row].values_;
  // A caller that keeps its rows hands the same values back: nothing to
  // compare.
  if (old.isSharedWith(values)) return;
  QList<int> changed;
  for (qsizetype i = 0; i < values.size(); ++i)
    if (old.value(i) != values[i]) changed.append(KeyRole + 1 + static_cast<int>(i));
  if (changed.isEmpty()) return;
  old = std::move(values);
  const QModelIndex at = index(row);
  Q_EMIT dataChanged(at, at, changed);
}

void KeyedListModel::reset(QList<Row> rows) {
  const int before = count();
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
  if (count() != before) Q_EMIT countChanged();
}

void KeyedListModel::setRows(QList<Row> rows) {
  refuseFaulty(rows);
  QSet<QString> next;
  next.reserve(rows.size());
  for (const Row& row : std::as_const(rows)) next.insert(row.key_);
  // Keys are meant to be unique; a list that repeats one cannot be matched
  // row by row, so it replaces the model whole rather than hide a row.
  if (next.size() != rows.size()) {
    reset(std::move(rows));
    return;
  }
  const int before = count();

  // Rows whose keys are gone, removed in runs from the end.
  for (int last = count() - 1; last >= 0;) {
    if (next.contains(rows_[last].key_)) {
      --last;
      continue;
    }
    int first = last;
    while (first > 0 && !next.contains(rows_[first - 1].key_)) --first;
    beginRemoveRows(QModelIndex(), first, last);
    rows_.remove(first, last - first + 1);
    endRemoveRows();
    last = first - 1;
  }

  QSet<QString> present;
  present.reserve(rows_.size());
  for (const Row& row : std::as_const(rows_)) present.insert(row.key_);

  for (int i = 0; i < rows.size();) {
    if (i < rows_.size() && rows_[i].key_ == rows[i].key_) {
      update(i, std::move(rows[i].values_));
      ++i;
      continue;
    }
    if (present.contains(rows[i].key_)) {
      // Rows before i are in place already, so the key is further on.
      int from = i + 1;
      while (rows_[from].key_ != rows[i].key_) ++from;
      beginMoveRows(QModelIndex(), from, from, QModelIndex(), i);
      rows_.move(from, i);
      endMoveRows();
      update(i, std::move(rows[i].values_));
      ++i;
      continue;
    }
    // A run of new keys goes in as one insert.
    int end = i + 1;
    while (end < rows.size() && !present.contains(rows[end].key_)) ++end;
    beginInsertRows(QModelIndex(), i, end - 1);
    for (int j = i; j < end; ++j) rows_.insert(j, std::move(rows[j]));
    endInsertRows();
    i = end;
  }
  if (count() != before) Q_EMIT countChanged();
}
