#include "core/state/keyed_list_model.h"

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "core/data/freed_memory.h"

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
  qsizetype next = 0;
  for (const Field& field : fields) {
    // Rows mostly name their roles in the model's order: the next role is
    // tried first, and names are compared without a copy.
    qsizetype at = next < roles.size() && roles[next] == field.first ? next : -1;
    for (qsizetype r = 0; at < 0 && r < roles.size(); ++r)
      if (roles[r] == field.first) at = r;
    next = at + 1;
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

void KeyedListModel::refuseFaulty(QList<Row>& rows, qsizetype roleCount) {
  rows.removeIf([roleCount](const Row& row) {
    if (row.valid_ && row.values_.size() == roleCount) return false;
    qCCritical(lcRows) << "row" << row.key_ << "left out: not built for" << roleCount << "roles";
    return true;
  });
}

int KeyedListModel::role(const QByteArray& name) const {
  if (name == "key") return KeyRole;
  const auto at = roles_.indexOf(name);
  return at < 0 ? -1 : KeyRole + 1 + static_cast<int>(at);
}

int KeyedListModel::indexOf(const QString& key) const {
  for (int i = 0; i < count(); ++i)
    if (at(i).key_ == key) return i;
  return -1;
}

QString KeyedListModel::keyAt(int row) const {
  return row >= 0 && row < count() ? at(row).key_ : QString();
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
  const Row& row = at(index.row());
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

namespace {

// Rows the model let go of: a list of thousands is freed on a worker, as
// freeing it holds the UI thread for milliseconds; a few are freed here,
// where handing them over would cost more.
constexpr qsizetype kFreeAsideFrom = 512;
void letGo(QList<KeyedListModel::Row>&& rows) {
  if (rows.size() >= kFreeAsideFrom)
    freeOffThread(std::move(rows));
  else
    rows = {};
}

// For each row of `to` (its place in the new list, -1 for a row that goes),
// whether it belongs to a longest run of rows whose places rise: the rows
// that can stay while the others move around them.
QList<bool> longestRising(const QList<qsizetype>& to) {
  QList<bool> out(to.size(), false);
  qsizetype last = -1;
  bool rising = true;
  for (qsizetype place : to) {
    if (place < 0) continue;
    if (place < last) {
      rising = false;
      break;
    }
    last = place;
  }
  if (rising) {
    for (qsizetype j = 0; j < to.size(); ++j) out[j] = to[j] >= 0;
    return out;
  }
  // Patience sorting: ends[k] is the row ending the rising run of length
  // k + 1 with the smallest last place so far.
  std::vector<qsizetype> ends;
  std::vector<qsizetype> before(static_cast<std::size_t>(to.size()), -1);
  for (qsizetype j = 0; j < to.size(); ++j) {
    if (to[j] < 0) continue;
    const auto k =
        std::lower_bound(ends.begin(), ends.end(), to[j],
                         [&](qsizetype row, qsizetype place) { return to[row] < place; });
    if (k != ends.begin()) before[static_cast<std::size_t>(j)] = *(k - 1);
    if (k == ends.end())
      ends.push_back(j);
    else
      *k = j;
  }
  for (qsizetype j = ends.empty() ? -1 : ends.back(); j >= 0;
       j = before[static_cast<std::size_t>(j)])
    out[j] = true;
  return out;
}

}  // namespace

void KeyedListModel::replace(QList<Row> rows) {
  // Rows out and in rather than a model reset: a list view keeps the items
  // it built for reuse across these, and builds them all anew after a reset.
  const int before = count();
  Q_EMIT replacingRows();
  if (!rows_.isEmpty()) {
    beginRemoveRows(QModelIndex(), 0, before - 1);
    letGo(std::exchange(rows_, {}));
    endRemoveRows();
  }
  if (!rows.isEmpty()) {
    beginInsertRows(QModelIndex(), 0, static_cast<int>(rows.size()) - 1);
    rows_ = std::move(rows);
    endInsertRows();
  }
  Q_EMIT rowsReplaced();
  if (count() != before) Q_EMIT countChanged();
}

void KeyedListModel::reorder(QList<Row> rows, const QList<qsizetype>& to) {
  // A layout change that names the order as what moved: a list view reads
  // again only the rows it holds items for, where rows out and in would
  // have it build them all anew.
  Q_EMIT replacingRows();
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& at : before) after.append(index(static_cast<int>(to[at.row()])));
  changePersistentIndexList(before, after);
  letGo(std::exchange(rows_, std::move(rows)));
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  Q_EMIT rowsReplaced();
}

namespace {

// The runs of neighbouring rows whose values differ from the former row of
// the same key (row i of `rows` was row fromOf[i] of `before`, -1 for none).
QList<KeyedListModel::Change::Changed> changedRuns(const QList<KeyedListModel::Row>& before,
                                                   const QList<qsizetype>& fromOf,
                                                   const QList<KeyedListModel::Row>& rows,
                                                   qsizetype roleCount);

}  // namespace

KeyedListModel::Change KeyedListModel::plan(QList<Row> from, bool unique, QList<Row> rows,
                                            qsizetype roleCount) {
  refuseFaulty(rows, roleCount);
  Change change;
  change.basis_ = std::move(from);
  const QList<Row>& before = change.basis_;
  // The same keys in the same places (a refresh that changed some rows, or
  // none): only the values are compared, row by row.
  if (rows.size() == before.size()) {
    bool sameKeys = true;
    for (qsizetype i = 0; sameKeys && i < rows.size(); ++i)
      sameKeys = rows[i].key_ == before[i].key_;
    if (sameKeys) {
      QList<qsizetype> fromOf(rows.size());
      std::iota(fromOf.begin(), fromOf.end(), qsizetype{0});
      change.kind_ = Change::Kind::Values;
      change.unique_ = unique;
      change.changed_ = changedRuns(before, fromOf, rows, roleCount);
      change.rows_ = std::move(rows);
      return change;
    }
  }
  QHash<QString, qsizetype> nextAt;
  nextAt.reserve(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) nextAt.insert(rows[i].key_, i);
  // Keys are meant to be unique; a list that repeats one cannot be matched
  // row by row, so it replaces the model whole rather than hide a row, and
  // so does the next list after it.
  if (nextAt.size() != rows.size() || !unique) {
    change.unique_ = nextAt.size() == rows.size();
    change.rows_ = std::move(rows);
    return change;
  }

  QList<qsizetype> to(before.size());
  for (qsizetype j = 0; j < before.size(); ++j) to[j] = nextAt.value(before[j].key_, -1);
  const QList<bool> stays = longestRising(to);
  QSet<QString> moving;
  for (qsizetype j = 0; j < to.size(); ++j)
    if (to[j] >= 0 && !stays[j]) moving.insert(before[j].key_);
  const bool moveEach = moving.size() <= kMaxMoves;

  // What leaves now and comes in last: rows whose keys go or come, and,
  // when too many are out of order to move each, those.
  QList<bool> leaves(before.size());
  QList<bool> comes(rows.size(), true);
  QList<qsizetype> fromOf(rows.size(), -1);
  qsizetype runs = moveEach ? moving.size() : 0;
  for (qsizetype j = 0; j < to.size(); ++j) {
    leaves[j] = to[j] < 0 || (!moveEach && !stays[j]);
    runs += leaves[j] && (j == 0 || !leaves[j - 1]);
    if (leaves[j]) continue;
    comes[to[j]] = false;
    fromOf[to[j]] = j;
  }
  for (qsizetype i = 0; i < comes.size(); ++i) runs += comes[i] && (i == 0 || !comes[i - 1]);
  if (runs > kMaxRuns) {
    if (rows.size() == before.size() &&
        std::all_of(to.begin(), to.end(), [](qsizetype at) { return at >= 0; })) {
      change.kind_ = Change::Kind::Reorder;
      change.to_ = std::move(to);
    }
    change.rows_ = std::move(rows);
    return change;
  }
  change.kind_ = Change::Kind::Steps;
  change.changed_ = changedRuns(before, fromOf, rows, roleCount);
  change.leaves_ = std::move(leaves);
  change.comes_ = std::move(comes);
  if (moveEach) change.moving_ = std::move(moving);
  change.rows_ = std::move(rows);
  return change;
}

namespace {

QList<KeyedListModel::Change::Changed> changedRuns(const QList<KeyedListModel::Row>& before,
                                                   const QList<qsizetype>& fromOf,
                                                   const QList<KeyedListModel::Row>& rows,
                                                   qsizetype roleCount) {
  // Each run of neighbours at once, with every role that changed in any
  // of them.
  struct Run {
    int first = 0;
    int last = 0;
    QList<bool> roles;
  };
  QList<Run> runs;
  QList<bool> roles(roleCount, false);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (fromOf[i] < 0) continue;
    const QVariantList& was = before[fromOf[i]].values();
    const QVariantList& is = rows[i].values();
    // A caller that keeps its rows hands the same values back: nothing to
    // compare.
    if (was.isSharedWith(is)) continue;
    bool any = false;
    for (qsizetype r = 0; r < roleCount; ++r) {
      roles[r] = was.value(r) != is[r];
      any = any || roles[r];
    }
    if (!any) continue;
    const auto at = static_cast<int>(i);
    if (!runs.isEmpty() && runs.last().last == at - 1) {
      Run& run = runs.last();
      run.last = at;
      for (qsizetype r = 0; r < roleCount; ++r) run.roles[r] = run.roles[r] || roles[r];
    } else {
      runs.append({at, at, roles});
    }
  }
  QList<KeyedListModel::Change::Changed> out;
  out.reserve(runs.size());
  for (const Run& run : runs) {
    QList<int> named;
    for (qsizetype r = 0; r < roleCount; ++r)
      if (run.roles[r]) named.append(KeyedListModel::KeyRole + 1 + static_cast<int>(r));
    out.append({run.first, run.last, std::move(named)});
  }
  return out;
}

}  // namespace

void KeyedListModel::apply(Change change) {
  // Made from rows since replaced: matched again against these.
  if (!change.basis_.isSharedWith(rows_)) {
    setRows(std::move(change.rows_));
    return;
  }
  // The rows are taken below without a copy once the plan lets go of them.
  change.basis_ = {};
  unique_ = change.unique_;
  const int before = count();
  switch (change.kind_) {
    case Change::Kind::Replace:
      replace(std::move(change.rows_));
      return;
    case Change::Kind::Reorder:
      reorder(std::move(change.rows_), change.to_);
      return;
    case Change::Kind::Values:
      letGo(std::exchange(rows_, std::move(change.rows_)));
      break;
    case Change::Kind::Steps:
      if (change.leaves_.contains(true)) removeRuns(change.leaves_);
      if (!change.moving_.isEmpty()) moveEachRow(change.rows_, change.comes_, change.moving_);
      insertRuns(change.rows_, change.comes_);
      break;
  }
  tellChanged(change.changed_);
  if (count() != before) Q_EMIT countChanged();
}

void KeyedListModel::tellChanged(const QList<Change::Changed>& changed) {
  // Told once all rows stand.
  for (const Change::Changed& run : changed)
    Q_EMIT dataChanged(index(run.first), index(run.last), run.roles);
}

void KeyedListModel::removeRuns(const QList<bool>& leaves) {
  pending_ = std::exchange(rows_, {});
  pendingFrom_ = 0;
  rows_.reserve(pending_.size());
  while (pendingFrom_ < pending_.size()) {
    if (!leaves[pendingFrom_]) {
      rows_.append(std::move(pending_[pendingFrom_++]));
      continue;
    }
    qsizetype end = pendingFrom_ + 1;
    while (end < pending_.size() && leaves[end]) ++end;
    const auto first = static_cast<int>(rows_.size());
    beginRemoveRows(QModelIndex(), first, first + static_cast<int>(end - pendingFrom_) - 1);
    pendingFrom_ = end;
    endRemoveRows();
  }
  letGo(std::exchange(pending_, {}));
  pendingFrom_ = 0;
}

void KeyedListModel::moveEachRow(const QList<Row>& next, const QList<bool>& comes,
                                 const QSet<QString>& moving) {
  // The rows that stay are in order: each other one, taken in the new
  // order, goes right after the row before it there, which either stays or
  // has moved already.
  const QString* previous = nullptr;
  for (qsizetype i = 0; i < next.size(); ++i) {
    if (comes[i]) continue;
    const QString& key = next[i].key_;
    if (moving.contains(key)) {
      const int from = indexOf(key);
      const int dest = previous ? indexOf(*previous) + 1 : 0;
      if (dest != from && dest != from + 1) {
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), dest);
        rows_.move(from, dest > from ? dest - 1 : dest);
        endMoveRows();
      }
    }
    previous = &key;
  }
}

void KeyedListModel::insertRuns(QList<Row>& next, const QList<bool>& comes) {
  pending_ = std::exchange(rows_, {});
  pendingFrom_ = 0;
  rows_.reserve(next.size());
  for (qsizetype i = 0; i < next.size();) {
    if (!comes[i]) {
      // A staying row takes its new values; its old ones go with pending_.
      Q_ASSERT(pending_[pendingFrom_].key_ == next[i].key_);
      ++pendingFrom_;
      rows_.append(std::move(next[i++]));
      continue;
    }
    qsizetype end = i + 1;
    while (end < next.size() && comes[end]) ++end;
    const auto first = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(end - i) - 1);
    for (; i < end; ++i) rows_.append(std::move(next[i]));
    endInsertRows();
  }
  letGo(std::exchange(pending_, {}));
  pendingFrom_ = 0;
}
