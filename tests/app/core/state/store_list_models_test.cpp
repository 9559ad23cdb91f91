/*
 * Tests the list models that views show and how they turn a new list of rows into row signals.
 * KeyedListModel compares new rows with old ones by key and sends removals, moves, insertions and
 * changes instead of a reset; RowJournal writes those signals down, and Mirror replays them the
 * way a view would. Later tests run a PruvelStore on a fake repository: answers are set, the store
 * starts or refreshes, and its models must send signals just for what differs. The last ones cover
 * models that stay empty until read and a row that changes without a refresh.
 */
#include "core/state/store_list_models.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

#include "core/local/mock_local_node.h"
#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "qt_test_support.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Every row signal a model sends, as text, in order.
class RowJournal {
 public:
  // The model is the context object, so the connections end with the model, not with the journal.
  // The lambdas hold a pointer to the journal, which must therefore stay in place for as long as
  // the model sends signals.
  explicit RowJournal(QAbstractItemModel* model) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                     [this](const QModelIndex&, int a, int b) { add("insert", a, b); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                     [this](const QModelIndex&, int a, int b) { add("remove", a, b); });
    // Writes the first moved row and the destination, and drops the last moved row. Qt counts the
    // destination in the list before the move, so "move 0 2" puts row 0 in front of old row 2,
    // where it ends up as row 1.
    QObject::connect(
        model, &QAbstractItemModel::rowsMoved, model,
        [this](const QModelIndex&, int a, int, const QModelIndex&, int to) { add("move", a, to); });
    QObject::connect(
        model, &QAbstractItemModel::dataChanged, model,
        [this](const QModelIndex& a, const QModelIndex& b) { add("change", a.row(), b.row()); });
    QObject::connect(model, &QAbstractItemModel::modelReset, model,
                     [this] { entries.append(QStringLiteral("reset")); });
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

// The order matters: name comes first, which the tests rely on when they take values()[0] as the
// name.
const QList<QByteArray> kNameSize{"name", "size"};

// The size is 1 in these rows, so two rows with the same key can differ in their name alone.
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
  // The handler is a plain function and finds its log through current_, so two of these must not
  // live at the same time.
  CriticalLog() {
    current_ = this;
    previous_ =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
          // Other messages are dropped while the log lives; they do not go on to the previous
          // handler.
          if (type == QtCriticalMsg) current_->entries.append(text);
        });
  }
  // The handler goes back first, so no message can reach it once current_ is null.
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
  // Row numbers refer to the list as it stands when the signal is sent. For "added and removed", a
  // b c first loses a at row 0, then c, which has become row 1, and then x enters at 0. For "moved
  // and changed", a goes in front of old row 2, giving b a c, and the change is then reported at
  // its new row 1. With a repeated key, rows can't be matched by key, so the model resets.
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
      {"a repeated key", rows({{"a", "A"}, {"a", "A"}}), {"reset"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyedListModel model(kNameSize);
    // Checks the model against Qt's rules for item models on each signal and aborts the run at the
    // first breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rows({{"a", "A"}, {"b", "B"}, {"c", "C"}}));
    // Connected after the first rows are in, so it holds just what the second setRows sends.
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
  // Takes the rows as they are now; from here on it learns of changes through signals alone, so a
  // change the model fails to announce leaves it out of date.
  explicit Mirror(KeyedListModel* model) : model_(model), rows(contents(*model)) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                     [this](const QModelIndex&, int a, int b) {
                       // Ascending order puts each new row straight at its final index, and its
                       // text is read from the model at that moment.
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
                       // Qt gives the destination in terms of the list before the block leaves.
                       // With a b c d, moving row 0 to the end arrives as to = 4; after the
                       // removal three rows are left, so a goes in at 4 - 1 = 3. When the block
                       // moves towards the front, to lies before it and needs no correction.
                       const QStringList block = rows.mid(a, b - a + 1);
                       rows.remove(a, block.size());
                       for (qsizetype i = 0; i < block.size(); ++i)
                         rows.insert((to > a ? to - block.size() : to) + i, block[i]);
                       ++moves;
                     });
    QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                     [this](const QModelIndex& a, const QModelIndex& b) {
                       // A range may cover several neighbouring rows, and it still counts as one
                       // signal.
                       for (int r = a.row(); r <= b.row(); ++r) rows[r] = entry(r);
                       ++changes;
                     });
    QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] {
      // Copying everything would hide bad signals, so resets are counted and the tests require
      // zero.
      rows = contents(*model_);
      ++resets;
    });
  }
  QString entry(int r) const {
    return model_->keyAt(r) + QLatin1Char('=') +
           model_->value(r, QStringLiteral("name")).toString();
  }

  KeyedListModel* model_;
  QStringList rows;
  int inserts = 0, removes = 0, moves = 0, changes = 0, resets = 0;
};

// Rows from words: "b" is key b named b, "b'" key b named b' (a changed
// row when b was there before).
QList<KeyedListModel::Row> rowsOf(const QStringList& words) {
  QList<KeyedListModel::Row> out;
  for (const QString& w : words) {
    QString key = w;
    // The apostrophe leaves the key but stays in the name, so "b" and "b'" are the same row with
    // different contents.
    key.remove(QLatin1Char('\''));
    out.append(KeyedListModel::makeRow(kNameSize, key, {{"name", w}, {"size", 1}}));
  }
  return out;
}

// Gives the text that contents() returns for rowsOf(words): "b'" becomes "b=b'".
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
  // The filter keeps the original numbers: keeping multiples of three gives k0, k3, k6 and so on,
  // so a shorter list still shares keys with the full one.
  QStringList out;
  for (int i = 0; i < n; ++i)
    if (keep(i)) out.append(QStringLiteral("k%1").arg(i));
  return out;
}

// Whatever the change, a view that follows the signals ends up with the new
// rows, their values included, through runs of neighbours in one signal and
// the fewest rows moved.
TEST(KeyedListModelTest, AViewFollowingTheSignalsHoldsTheNewRows) {
  // In a reversed list just one row can keep its place. The other 99 leave as a single run only if
  // that row stands at one end, hence one removal and one insertion below.
  QStringList reversed = numbered(100);
  std::reverse(reversed.begin(), reversed.end());
  // k60 to k99 followed by k0 to k59: the 60 rows keep their order, and the 40 leave at the end
  // and come back at the front as one run.
  QStringList blockToFront = numbered(100, [](int i) { return i >= 60; });
  blockToFront += numbered(60);
  // The numbers count signals, not rows. In "mixed", b leaves (one removal), x and y enter at two
  // places (two insertions), f moves ahead of a (one move), and c and e change with other rows
  // between them (two changes). When a search narrows 90 rows to multiples of three, the pairs k1
  // k2, k4 k5 and so on up to k88 k89 leave, which makes 30 runs.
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
    // Mirror and spy attach after the first list, so their counts belong to the second setRows
    // alone.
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
    // The count is announced once per update and by its end result. A reversed list shrinks and
    // grows back on the way, yet sends nothing because it has 100 rows before and after.
    EXPECT_EQ(counts.size(), c.before.size() == c.after.size() ? 0 : 1);
  }
}

// Random lists, one after the other: each time the view that follows the
// signals holds exactly the model's new rows.
TEST(KeyedListModelTest, RandomChangesLeaveTheViewWithTheNewRows) {
  // A fixed seed, so that a failing round comes back when the test is run again.
  std::mt19937 random(55);
  KeyedListModel model(kNameSize);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Model and mirror live through all the rounds, so each list is compared with the one before,
  // starting from an empty model.
  Mirror view(&model);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    QStringList next;
    // The chance in percent that a key is taken this round. At 0 the list is empty; at 99 nearly
    // all 40 keys are in, so the lengths vary widely between rounds.
    const int keep = static_cast<int>(random() % 100);
    for (int i = 0; i < 40; ++i) {
      if (static_cast<int>(random() % 100) >= keep) continue;
      // About one row in four gets the marked name, so a key that stays often changes its contents
      // from one round to the next.
      next.append(QStringLiteral("k%1").arg(i) + (random() % 4 == 0 ? "'" : ""));
    }
    // A few rows swapped, or many.
    const int swaps = next.isEmpty() ? 0 : static_cast<int>(random() % (round % 2 ? 3 : 40));
    // Odd rounds swap 0 to 2 times, even rounds 0 to 39 times. An empty list gets no swaps,
    // because the remainder by its size would divide by zero.
    for (int s = 0; s < swaps; ++s)
      std::swap(next[static_cast<qsizetype>(random() % next.size())],
                next[static_cast<qsizetype>(random() % next.size())]);
    model.setRows(rowsOf(next));
    // ASSERT stops at the first wrong round, since later rounds build on this state and would
    // repeat the failure.
    ASSERT_EQ(contents(model), entries(next));
    ASSERT_EQ(view.rows, entries(next));
  }
  EXPECT_EQ(view.resets, 0);
}

TEST(KeyedListModelTest, NamesItsRolesAndReportsOnlyTheChangedOnes) {
  KeyedListModel model(kNameSize);
  model.setRows(rows({{"a", "A"}}));
  EXPECT_EQ(model.roleNames().value(KeyedListModel::KeyRole), "key");
  // The roles follow one another from KeyRole: key, then name, then size, which makes size the
  // second after the key.
  EXPECT_EQ(model.role("size"), KeyedListModel::KeyRole + 2);
  EXPECT_EQ(model.role("nope"), -1);
  // An unknown role name and a row past the end both give an invalid value instead of failing.
  EXPECT_FALSE(model.value(0, QStringLiteral("nope")).isValid());
  EXPECT_FALSE(model.value(4, QStringLiteral("name")).isValid());

  QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy counts(&model, &KeyedListModel::countChanged);
  // The fields come in another order and the name stays "A", so the size going from 1 to 2 is the
  // sole difference.
  model.setRows({model.row(QStringLiteral("a"), {{"size", 2}, {"name", QStringLiteral("A")}})});
  ASSERT_EQ(changes.size(), 1);
  // The third argument of dataChanged lists the changed roles; left empty, it would tell views
  // that any role may have changed.
  EXPECT_EQ(changes[0][2].value<QList<int>>(), QList<int>{model.role("size")});
  // The row changed but there is still one row, so the count is not announced until the list is
  // emptied below.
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
    // Gets the model because row() takes the roles from it; makeRow is given its own list, which
    // is how the case for other roles gets a row that does not fit.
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
    // In place before the row is built, so it catches a fault logged by the building as well as
    // one logged by setRows.
    CriticalLog log;
    QList<KeyedListModel::Row> next = rows({{"a", "A"}, {"b", "B"}});
    // Placed between a and b, so the check covers a good row on either side of a refused one.
    next.insert(1, c.build(model));
    model.setRows(std::move(next));

    const QString logged = log.entries.join(QLatin1Char('\n'));
    if (!c.logged) {
      EXPECT_EQ(contents(model), QStringList({"a=A", "x=A", "b=B"}));
      // The size was given before the name, so a 1 here shows that values were placed by role name
      // and not by position.
      EXPECT_EQ(model.value(1, QStringLiteral("size")), 1);
      EXPECT_TRUE(logged.isEmpty()) << logged.toStdString();
    } else {
      EXPECT_EQ(contents(model), QStringList({"a=A", "b=B"}));
      // Looks for a fragment, so the log may say more around it; joining the entries lets it stand
      // in any of them.
      EXPECT_TRUE(logged.contains(QString::fromUtf8(c.logged))) << logged.toStdString();
    }
  }
}

Device device(const char* id, const char* name, bool online = true) {
  return Device::fromJson({{"id", id}, {"name", name}, {"online", online}});
}

class StoreListModelsTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakePruvelRepository> repo = std::make_shared<FakePruvelRepository>();
  std::unique_ptr<PruvelStore> store;

  // Answers have to be set before this call, which waits until the store has started. The callback
  // gives "desk", the name answerAll gives to d1, the device that is later expected to be this
  // one.
  void start() {
    store = std::make_unique<PruvelStore>(
        std::make_unique<MockLocalNode>(), 0ms, repo, QStringLiteral("https://fake.test"),
        SettingsStore(std::make_shared<MemoryPreferencesStore>()),
        [] { return std::optional<QString>(QStringLiteral("desk")); });
    mwtest::await(store->start());
  }

  // The position in this list is the model's number in the refresh test: 0 is devices, 1 friends
  // and 9 notifications. A reordering would break the texts expected there.
  QList<KeyedListModel*> all() const {
    return {store->devicesModel(),          store->friendsModel(),
            store->incomingRequestsModel(), store->outgoingRequestsModel(),
            store->outgoingSharesModel(),   store->incomingSharesModel(),
            store->bundlesModel(),          store->myRoomsModel(),
            store->friendRoomsModel(),      store->notificationsModel(),
            store->dnsSuggestionsModel()};
  }

  // The two parameters are the only things that differ between calls. The rest comes back with
  // equal values, so a refresh after a second call should touch the friend and the second
  // notification at most.
  void answerAll(const char* friendName, bool secondNoteRead) {
    repo->answer("devices", QList<Device>{device("d1", "desk"), device("d2", "nas", false)});
    repo->answer("friends",
                 QList<Friend>{Friend::fromJson(
                     {{"user", {{"id", "u1"}, {"username", friendName}}}, {"online", true}})});
    repo->answer("friendRequests",
                 FriendRequests::fromJson(
                     {{"incoming", {{{"id", "r1"}, {"from", {{"id", "u2"}, {"username", "bo"}}}}}},
                      {"outgoing", {{{"id", "r2"}, {"to", {{"id", "u3"}, {"username", "cy"}}}}}}}));
    // One share answers for both directions, which is why s1 turns up in the outgoing and in the
    // incoming model.
    repo->answer("shares", QList<Share>{Share::fromJson({{"id", "s1"}, {"kind", "device"}})});
    repo->answer("bundles", QList<ShareBundle>{ShareBundle::fromJson({{"id", "b1"}})});
    repo->answer("rooms", Rooms::fromJson({{"mine", {{{"id", "m1"}, {"name", "LAN night"}}}},
                                           {"friends", {{{"id", "f1"}, {"name", "Raid"}}}}}));
    repo->answer("notifications",
                 NotificationsResult::fromJson(
                     {{"notifications",
                       {{{"id", "n1"}, {"kind", "other"}, {"read", false}},
                        {{"id", "n2"}, {"kind", "other"}, {"read", secondNoteRead}}}},
                      {"unread", 1}}));
    repo->answer("dnsSuggestions", QList<DnsSuggestion>{DnsSuggestion::fromJson({{"id", "q1"}})});
  }
};

TEST_F(StoreListModelsTest, EveryCollectionIsAModelKeyedById) {
  answerAll("al", true);
  start();
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
  for (KeyedListModel* m : all())
    testers.push_back(std::make_unique<QAbstractItemModelTester>(
        m, QAbstractItemModelTester::FailureReportingMode::Fatal));

  QStringList keys;
  // One text per model, its keys joined by commas, in the order of all().
  for (KeyedListModel* m : all()) {
    QStringList mine;
    for (int i = 0; i < m->count(); ++i) mine.append(m->keyAt(i));
    keys.append(mine.join(QLatin1Char(',')));
  }
  EXPECT_EQ(keys,
            (QStringList{"d1,d2", "u1", "r1", "r2", "s1", "s1", "b1", "m1", "f1", "n1,n2", "q1"}));
  auto* devices = store->devicesModel();
  EXPECT_EQ(devices->value(0, QStringLiteral("isThisDevice")), QVariant(true));
  EXPECT_EQ(devices->value(1, QStringLiteral("online")), QVariant(false));
  // The answer says nothing about rttMs, and a missing value reads as -1 in the model.
  EXPECT_EQ(devices->value(1, QStringLiteral("rttMs")), QVariant(qint64{-1}));
  EXPECT_EQ(store->friendsModel()->value(0, QStringLiteral("name")), QVariant("al"));
  EXPECT_EQ(store->incomingRequestsModel()->value(0, QStringLiteral("name")), QVariant("bo"));
  EXPECT_EQ(store->outgoingRequestsModel()->value(0, QStringLiteral("name")), QVariant("cy"));
}

TEST_F(StoreListModelsTest, ARefreshMovesOnlyWhatChanged) {
  answerAll("al", true);
  start();
  std::vector<std::unique_ptr<RowJournal>> journals;
  // Calling all() reads the models, so they are filled before the journals attach and the journals
  // start out empty.
  for (KeyedListModel* m : all()) journals.push_back(std::make_unique<RowJournal>(m));
  // Puts the model's number in front of each signal and empties the journals, so a call returns
  // just what came since the last one.
  auto signalsSent = [&] {
    QStringList out;
    for (std::size_t i = 0; i < journals.size(); ++i) {
      for (const QString& e : journals[i]->entries)
        out.append(QString::number(i) + QLatin1Char(' ') + e);
      journals[i]->entries.clear();
    }
    return out;
  };

  mwtest::await(store->refresh());
  // The refresh brings the same answers again; equal values must not send any signal.
  EXPECT_EQ(signalsSent(), QStringList{});

  answerAll("alice", false);
  mwtest::await(store->refresh());
  // Model 1, friends, changes its only row, and model 9, notifications, changes row 1, which is
  // n2.
  EXPECT_EQ(signalsSent(), (QStringList{"1 change 0 0", "9 change 1 1"}));

  repo->answer("devices", QList<Device>{device("d3", "tv"), device("d1", "desk")});
  mwtest::await(store->refresh());
  // d2 leaves row 1 and d3 enters there, while d1 stays untouched. The answer lists d3 first but
  // the rows read d1, d3, so the model follows the store's order and not the answer's.
  EXPECT_EQ(signalsSent(), (QStringList{"0 remove 1 1", "0 insert 1 1"}));
  EXPECT_EQ(contents(*store->devicesModel()), (QStringList{"d1=desk", "d3=tv"}));
}

TEST_F(StoreListModelsTest, AModelNobodyReadHoldsNoRowsUntilItIsRead) {
  answerAll("al", true);
  start();
  QObject parent;
  // A set of models of its own, apart from those the store owns; nothing connects it to the store,
  // so the test calls sync itself.
  StoreListModels models(&parent);
  models.sync(*store);
  EXPECT_EQ(models.devices->count(), 0);
  EXPECT_EQ(models.friends->count(), 0);
  // Read after the store changed: it shows the store as it is now, and
  // follows it from then on.
  repo->answer("devices", QList<Device>{device("d3", "tv"), device("d1", "desk")});
  mwtest::await(store->refresh());
  // read() fills the model from the store's present state, and from then on sync() includes it.
  EXPECT_EQ(contents(*models.read(models.devices, *store)), (QStringList{"d1=desk", "d3=tv"}));
  repo->answer("devices", QList<Device>{device("d1", "desk")});
  mwtest::await(store->refresh());
  models.sync(*store);
  // This time sync alone was enough, because the model has been read before.
  EXPECT_EQ(contents(*models.devices), QStringList{"d1=desk"});
  // Reading the devices does not wake the other models: friends stays empty through both syncs.
  EXPECT_EQ(models.friends->count(), 0);
}

TEST_F(StoreListModelsTest, MarkingReadChangesTheRowAtOnce) {
  answerAll("al", true);
  start();
  // Asking for the model counts as reading it, so its rows are in place before the journal starts
  // and marking n1 can show as a change.
  RowJournal journal(store->notificationsModel());
  mwtest::await(store->markRead(QStringLiteral("n1")));
  // A single change for row 0, without a call to refresh(); n2 was already read and stays as it
  // is.
  EXPECT_EQ(journal.entries, QStringList{"change 0 0"});
  EXPECT_EQ(store->notificationsModel()->value(0, QStringLiteral("read")), QVariant(true));
}

}  // namespace
