#include "core/state/keyed_list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <future>
#include <random>

namespace {

// Every row signal a model sends, as text, in order.
class RowJournal {
 public:
  explicit RowJournal(QAbstractItemModel* model) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                     [this](const QModelIndex&, int a, int b) { add("insert", a, b); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                     [this](const QModelIndex&, int a, int b) { add("remove", a, b); });
    QObject::connect(
        model, &QAbstractItemModel::rowsMoved, model,
        [this](const QModelIndex&, int a, int, const QModelIndex&, int to) { add("move", a, to); });
    QObject::connect(
        model, &QAbstractItemModel::dataChanged, model,
        [this](const QModelIndex& a, const QModelIndex& b) { add("change", a.row(), b.row()); });
    QObject::connect(model, &QAbstractItemModel::modelReset, model,
                     [this] { entries.append(QStringLiteral("reset")); });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, model,
                     [this] { entries.append(QStringLiteral("layout")); });
    if (auto* keyed = qobject_cast<KeyedListModel*>(model)) {
      QObject::connect(keyed, &KeyedListModel::replacingRows, model,
                       [this] { entries.append(QStringLiteral("replacing")); });
      QObject::connect(keyed, &KeyedListModel::rowsReplaced, model,
                       [this] { entries.append(QStringLiteral("replaced")); });
    }
  }
  QStringList entries;

 private:
  void add(const char* what, int a, int b) {
    entries.append(QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(a).arg(b));
  }
};

// Rows "key=value" in model order.
QStringList contents(const KeyedListModel& model) {
  QStringList out;
  for (int i = 0; i < model.count(); ++i)
    out.append(model.keyAt(i) + QLatin1Char('=') +
               model.value(i, QStringLiteral("name")).toString());
  return out;
}

const QList<QByteArray> kNameSize{"name", "size"};

QList<KeyedListModel::Row> rows(std::initializer_list<std::pair<const char*, const char*>> items) {
  QList<KeyedListModel::Row> out;
  for (auto [key, name] : items)
    out.append(KeyedListModel::makeRow(kNameSize, QString::fromUtf8(key),
                                       {{"name", QString::fromUtf8(name)}, {"size", 1}}));
  return out;
}

// The critical messages logged while it lives.
class CriticalLog {
 public:
  CriticalLog() {
    current_ = this;
    previous_ =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
          if (type == QtCriticalMsg) current_->entries.append(text);
        });
  }
  ~CriticalLog() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
  }
  QStringList entries;

 private:
  static inline CriticalLog* current_ = nullptr;
  QtMessageHandler previous_;
};

TEST(KeyedListModelTest, MovesOnlyTheRowsWhoseKeysOrPlacesChange) {
  struct Case {
    const char* what;
    QList<KeyedListModel::Row> next;
    QStringList signals_;
  } cases[] = {
      {"nothing changes", rows({{"a", "A"}, {"b", "B"}, {"c", "C"}}), {}},
      {"one field", rows({{"a", "A"}, {"b", "B2"}, {"c", "C"}}), {"change 1 1"}},
      {"one added", rows({{"a", "A"}, {"x", "X"}, {"b", "B"}, {"c", "C"}}), {"insert 1 1"}},
      {"two added at the end",
       rows({{"a", "A"}, {"b", "B"}, {"c", "C"}, {"x", "X"}, {"y", "Y"}}),
       {"insert 3 4"}},
      {"one removed", rows({{"a", "A"}, {"c", "C"}}), {"remove 1 1"}},
      {"all removed", {}, {"remove 0 2"}},
      {"added and removed",
       rows({{"x", "X"}, {"b", "B"}}),
       {"remove 0 0", "remove 1 1", "insert 0 0"}},
      {"reordered", rows({{"c", "C"}, {"a", "A"}, {"b", "B"}}), {"move 2 0"}},
      {"moved and changed",
       rows({{"b", "B"}, {"a", "A2"}, {"c", "C"}}),
       {"move 0 2", "change 1 1"}},
      {"two changed side by side", rows({{"a", "A2"}, {"b", "B2"}, {"c", "C"}}), {"change 0 1"}},
      {"a repeated key",
       rows({{"a", "A"}, {"a", "A"}}),
       {"replacing", "remove 0 2", "insert 0 1", "replaced"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyedListModel model(kNameSize);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rows({{"a", "A"}, {"b", "B"}, {"c", "C"}}));
    RowJournal journal(&model);
    QStringList expected;
    for (const auto& row : c.next)
      expected.append(row.key() + QLatin1Char('=') + row.values()[0].toString());

    model.setRows(c.next);

    EXPECT_EQ(journal.entries, c.signals_);
    EXPECT_EQ(contents(model), expected);
  }
}

// The rows a view holds when it follows the model's signals alone, each
// "key=name" as read when it came in or was last said to change.
class Mirror {
 public:
  explicit Mirror(KeyedListModel* model) : model_(model), rows(contents(*model)) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                     [this](const QModelIndex&, int a, int b) {
                       for (int r = a; r <= b; ++r) rows.insert(r, entry(r));
                       ++inserts;
                     });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                     [this](const QModelIndex&, int a, int b) {
                       rows.remove(a, b - a + 1);
                       ++removes;
                     });
    QObject::connect(model, &QAbstractItemModel::rowsMoved, model,
                     [this](const QModelIndex&, int a, int b, const QModelIndex&, int to) {
                       const QStringList block = rows.mid(a, b - a + 1);
                       rows.remove(a, block.size());
                       for (qsizetype i = 0; i < block.size(); ++i)
                         rows.insert((to > a ? to - block.size() : to) + i, block[i]);
                       ++moves;
                     });
    QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                     [this](const QModelIndex& a, const QModelIndex& b) {
                       for (int r = a.row(); r <= b.row(); ++r) rows[r] = entry(r);
                       ++changes;
                     });
    QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] {
      rows = contents(*model_);
      ++resets;
    });
    // As a list view takes a sort: every row it holds read again.
    QObject::connect(
        model, &QAbstractItemModel::layoutChanged, model,
        [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
          rows = contents(*model_);
          layouts += hint == QAbstractItemModel::VerticalSortHint;
        });
  }
  QString entry(int r) const {
    return model_->keyAt(r) + QLatin1Char('=') +
           model_->value(r, QStringLiteral("name")).toString();
  }

  KeyedListModel* model_;
  QStringList rows;
  int inserts = 0, removes = 0, moves = 0, changes = 0, resets = 0, layouts = 0;
};

// Rows from words: "b" is key b named b, "b'" key b named b' (a changed
// row when b was there before).
QList<KeyedListModel::Row> rowsOf(const QStringList& words) {
  QList<KeyedListModel::Row> out;
  for (const QString& w : words) {
    QString key = w;
    key.remove(QLatin1Char('\''));
    out.append(KeyedListModel::makeRow(kNameSize, key, {{"name", w}, {"size", 1}}));
  }
  return out;
}

QStringList entries(const QStringList& words) {
  QStringList out;
  for (const QString& w : words) {
    QString key = w;
    key.remove(QLatin1Char('\''));
    out.append(key + QLatin1Char('=') + w);
  }
  return out;
}

QStringList words(const char* text) {
  return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Keys k0 … k<n-1>, those that `keep` keeps.
QStringList numbered(
    int n, const std::function<bool(int)>& keep = [](int) { return true; }) {
  QStringList out;
  for (int i = 0; i < n; ++i)
    if (keep(i)) out.append(QStringLiteral("k%1").arg(i));
  return out;
}

// Whatever the change, a view that follows the signals ends up with the new
// rows, their values included, through runs of neighbours in one signal and
// the fewest rows moved.
TEST(KeyedListModelTest, AViewFollowingTheSignalsHoldsTheNewRows) {
  QStringList reversed = numbered(100);
  std::reverse(reversed.begin(), reversed.end());
  QStringList blockToFront = numbered(100, [](int i) { return i >= 60; });
  blockToFront += numbered(60);
  struct Case {
    const char* what;
    QStringList before, after;
    int inserts, removes, moves, changes;
  } cases[] = {
      {"insert at the front", words("a b c"), words("x y a b c"), 1, 0, 0, 0},
      {"insert in the middle", words("a b c d"), words("a b x y c d"), 1, 0, 0, 0},
      {"insert at the end", words("a b"), words("a b x"), 1, 0, 0, 0},
      {"insert into an empty list", {}, words("a b"), 1, 0, 0, 0},
      {"inserts in three places", words("a b c"), words("x a y b c z"), 3, 0, 0, 0},
      {"remove runs", words("a b c d e f g"), words("c f"), 0, 3, 0, 0},
      {"remove all", words("a b c"), {}, 0, 1, 0, 0},
      {"move one forward", words("a b c d"), words("d a b c"), 0, 0, 1, 0},
      {"move one back", words("a b c d"), words("b c d a"), 0, 0, 1, 0},
      {"swap two far apart", words("a b c d e"), words("e b c d a"), 0, 0, 2, 0},
      {"mixed", words("a b c d e f"), words("x f a c' d y e'"), 2, 1, 1, 2},
      {"changed rows apart and together", words("a b c d e"), words("a' b c' d' e"), 0, 0, 0, 2},
      {"a search narrows", numbered(90), numbered(90, [](int i) { return i % 3 == 0; }), 0, 30, 0,
       0},
      {"and widens again", numbered(90, [](int i) { return i % 3 == 0; }), numbered(90), 30, 0, 0,
       0},
      // Past the moves one at a time: the rows out of order leave and come
      // back in runs.
      {"reversed", numbered(100), reversed, 1, 1, 0, 0},
      {"a block of 40 to the front", numbered(100), blockToFront, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyedListModel model(kNameSize);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf(c.before));
    Mirror view(&model);
    QSignalSpy counts(&model, &KeyedListModel::countChanged);

    model.setRows(rowsOf(c.after));

    EXPECT_EQ(contents(model), entries(c.after));
    EXPECT_EQ(view.rows, entries(c.after));
    EXPECT_EQ(view.inserts, c.inserts);
    EXPECT_EQ(view.removes, c.removes);
    EXPECT_EQ(view.moves, c.moves);
    EXPECT_EQ(view.changes, c.changes);
    EXPECT_EQ(view.resets, 0);
    EXPECT_EQ(counts.size(), c.before.size() == c.after.size() ? 0 : 1);
  }
}

// Up to a thousand runs come as runs; past that, every row leaves and the
// new ones come in whole, between the two signals that tell a view to keep
// its place. A view that follows the signals holds the new rows either way.
TEST(KeyedListModelTest, PastAThousandRunsTheRowsLandWholeBetweenTwoSignals) {
  const auto even = [](int i) { return i % 2 == 0; };
  const auto third = [](int i) { return i % 3 != 1; };
  struct Case {
    const char* what;
    QStringList before, after;
    qsizetype signals_;
    bool whole;
  } cases[] = {
      {"a thousand runs come in", numbered(2000, even), numbered(2000), 1000, false},
      {"a thousand and one come in", numbered(2002, even), numbered(2002), 4, true},
      {"a thousand and one go", numbered(2002), numbered(2002, even), 4, true},
      {"runs that come and go", numbered(3030, third), numbered(3030, even), 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyedListModel model(kNameSize);
    model.setRows(rowsOf(c.before));
    Mirror view(&model);
    RowJournal journal(&model);
    QSignalSpy counts(&model, &KeyedListModel::countChanged);

    model.setRows(rowsOf(c.after));

    EXPECT_EQ(view.rows, entries(c.after));
    EXPECT_EQ(journal.entries.size(), c.signals_);
    if (c.whole) {
      EXPECT_EQ(journal.entries,
                QStringList({"replacing", QStringLiteral("remove 0 %1").arg(c.before.size() - 1),
                             QStringLiteral("insert 0 %1").arg(c.after.size() - 1), "replaced"}));
    }
    EXPECT_EQ(counts.size(), 1);
  }
}

// Past a thousand runs, the same keys in another order come as one layout
// change between the two signals that tell a view to keep its place; the
// rows changed with them are read again with the rest, and an index a view
// holds follows its row.
TEST(KeyedListModelTest, PastAThousandRunsAResortLandsAsOneLayoutChange) {
  QStringList before = numbered(2002);
  QStringList after = before;
  for (qsizetype i = 0; i + 1 < after.size(); i += 2) std::swap(after[i], after[i + 1]);
  after[7] += QLatin1Char('\'');
  KeyedListModel model(kNameSize);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setRows(rowsOf(before));
  Mirror view(&model);
  RowJournal journal(&model);
  QSignalSpy counts(&model, &KeyedListModel::countChanged);
  const QPersistentModelIndex held = model.index(10);

  model.setRows(rowsOf(after));

  EXPECT_EQ(journal.entries, QStringList({"replacing", "layout", "replaced"}));
  EXPECT_EQ(view.rows, entries(after));
  EXPECT_EQ(view.layouts, 1);
  EXPECT_EQ(counts.size(), 0);
  EXPECT_EQ(held.row(), 11);
  EXPECT_EQ(model.keyAt(held.row()), QStringLiteral("k10"));
}

// A list that repeated a key was taken whole; the lists after it, with the
// repeat or without, still land whole in the model and in a view.
TEST(KeyedListModelTest, ListsAfterOneThatRepeatedAKeyLandWhole) {
  KeyedListModel model(kNameSize);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  Mirror view(&model);
  for (const char* next : {"a a b", "a b", "a b'", "b a b", "b a b'", "c b"}) {
    SCOPED_TRACE(next);
    model.setRows(rowsOf(words(next)));
    EXPECT_EQ(contents(model), entries(words(next)));
    EXPECT_EQ(view.rows, entries(words(next)));
  }
}

// Random lists, one after the other: each time the view that follows the
// signals holds exactly the model's new rows.
TEST(KeyedListModelTest, RandomChangesLeaveTheViewWithTheNewRows) {
  std::mt19937 random(55);
  KeyedListModel model(kNameSize);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  Mirror view(&model);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    QStringList next;
    const int keep = static_cast<int>(random() % 100);
    for (int i = 0; i < 40; ++i) {
      if (static_cast<int>(random() % 100) >= keep) continue;
      next.append(QStringLiteral("k%1").arg(i) + (random() % 4 == 0 ? "'" : ""));
    }
    // A few rows swapped, or many.
    const int swaps = next.isEmpty() ? 0 : static_cast<int>(random() % (round % 2 ? 3 : 40));
    for (int s = 0; s < swaps; ++s)
      std::swap(next[static_cast<qsizetype>(random() % next.size())],
                next[static_cast<qsizetype>(random() % next.size())]);
    model.setRows(rowsOf(next));
    ASSERT_EQ(contents(model), entries(next));
    ASSERT_EQ(view.rows, entries(next));
  }
  EXPECT_EQ(view.resets, 0);
}

TEST(KeyedListModelTest, NamesItsRolesAndReportsOnlyTheChangedOnes) {
  KeyedListModel model(kNameSize);
  model.setRows(rows({{"a", "A"}}));
  EXPECT_EQ(model.roleNames().value(KeyedListModel::KeyRole), "key");
  EXPECT_EQ(model.role("size"), KeyedListModel::KeyRole + 2);
  EXPECT_EQ(model.role("nope"), -1);
  EXPECT_FALSE(model.value(0, QStringLiteral("nope")).isValid());
  EXPECT_FALSE(model.value(4, QStringLiteral("name")).isValid());

  QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy counts(&model, &KeyedListModel::countChanged);
  model.setRows({model.row(QStringLiteral("a"), {{"size", 2}, {"name", QStringLiteral("A")}})});
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0][2].value<QList<int>>(), QList<int>{model.role("size")});
  EXPECT_EQ(counts.size(), 0);
  model.setRows({});
  EXPECT_EQ(counts.size(), 1);
}

// A row is filled by role name whatever the order; one that misses a role,
// names one the model lacks, gives one twice, was built for another model or
// never built is logged naming the fault and left out, while the good rows
// beside it stay.
TEST(KeyedListModelTest, RefusesARowThatDoesNotFillItsRolesByName) {
  const QString x = QStringLiteral("x");
  const KeyedListModel::Field a{"name", QStringLiteral("A")};
  const KeyedListModel::Field one{"size", 1};
  struct Case {
    const char* what;
    std::function<KeyedListModel::Row(const KeyedListModel&)> build;
    const char* logged;  // nullptr for a good row
  } cases[] = {
      {"every role, out of order",
       [&](const KeyedListModel& m) {
         return m.row(x, {one, a});
       },
       nullptr},
      {"a missing role", [&](const KeyedListModel& m) { return m.row(x, {a}); },
       "misses role \"size\""},
      {"an unknown role",
       [&](const KeyedListModel& m) {
         return m.row(x, {a, one, {"colour", 3}});
       },
       "unknown role \"colour\""},
      {"a role twice",
       [&](const KeyedListModel& m) {
         return m.row(x, {a, one, one});
       },
       "gives role \"size\" twice"},
      {"built for other roles",
       [&](const KeyedListModel&) { return KeyedListModel::makeRow({"name"}, x, {a}); },
       "left out"},
      {"never built", [&](const KeyedListModel&) { return KeyedListModel::Row(); }, "left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyedListModel model(kNameSize);
    model.setRows(rows({{"a", "A"}}));
    CriticalLog log;
    QList<KeyedListModel::Row> next = rows({{"a", "A"}, {"b", "B"}});
    next.insert(1, c.build(model));
    model.setRows(std::move(next));

    const QString logged = log.entries.join(QLatin1Char('\n'));
    if (!c.logged) {
      EXPECT_EQ(contents(model), QStringList({"a=A", "x=A", "b=B"}));
      EXPECT_EQ(model.value(1, QStringLiteral("size")), 1);
      EXPECT_TRUE(logged.isEmpty()) << logged.toStdString();
    } else {
      EXPECT_EQ(contents(model), QStringList({"a=A", "b=B"}));
      EXPECT_TRUE(logged.contains(QString::fromUtf8(c.logged))) << logged.toStdString();
    }
  }
}

}  // namespace

// A change planned on another thread from the rows the model holds lands
// with the signals, and in the rows, that setRows gives for the same lists.
TEST(KeyedListModelTest, AChangePlannedOnAWorkerLandsAsSetRowsWould) {
  QStringList allChanged;
  for (const QString& key : numbered(6)) allChanged.append(key + QLatin1Char('\''));
  QStringList resorted = numbered(2002);
  for (qsizetype i = 0; i + 1 < resorted.size(); i += 2) std::swap(resorted[i], resorted[i + 1]);
  struct Case {
    const char* what;
    QStringList before, after;
  } cases[] = {
      {"insert", words("a b c"), words("a x b c")},
      {"remove", words("a b c"), words("a c")},
      {"move", words("a b c d"), words("d a b c")},
      {"change", words("a b c"), words("a b' c")},
      {"every row changed", numbered(6), allChanged},
      {"empty to some", {}, words("a b c")},
      {"some to empty", words("a b c"), {}},
      {"a re-sort of thousands", numbered(2002), resorted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyedListModel direct(kNameSize);
    direct.setRows(rowsOf(c.before));
    RowJournal directJournal(&direct);
    direct.setRows(rowsOf(c.after));

    KeyedListModel planned(kNameSize);
    QAbstractItemModelTester tester(&planned,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    planned.setRows(rowsOf(c.before));
    Mirror view(&planned);
    RowJournal journal(&planned);
    auto change = std::async(
        std::launch::async,
        [from = planned.current(), unique = planned.currentUnique(), next = rowsOf(c.after)] {
          return KeyedListModel::plan(from, unique, next, kNameSize.size());
        });
    planned.apply(change.get());

    EXPECT_EQ(journal.entries, directJournal.entries);
    EXPECT_EQ(contents(planned), entries(c.after));
    EXPECT_EQ(view.rows, entries(c.after));
  }
}

// A plan made before the model took other rows (a keystroke while a worker
// prepared a refresh) is matched again against the rows it holds now.
TEST(KeyedListModelTest, AChangePlannedFromFormerRowsIsMatchedAgain) {
  KeyedListModel model(kNameSize);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setRows(rowsOf(words("a b c d")));
  KeyedListModel::Change change = KeyedListModel::plan(
      model.current(), model.currentUnique(), rowsOf(words("a b' c d e")), kNameSize.size());
  model.setRows(rowsOf(words("b d")));
  Mirror view(&model);

  model.apply(std::move(change));

  EXPECT_EQ(contents(model), entries(words("a b' c d e")));
  EXPECT_EQ(view.rows, entries(words("a b' c d e")));
  EXPECT_EQ(view.resets, 0);
}
