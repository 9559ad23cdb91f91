#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

#include "features/common/shown_rows.h"

namespace {

struct Shown {
  QString key;
  QStringList texts;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// A list of records as "key=text" strings.
struct List {
  std::vector<std::string> records;
  QString key(qsizetype i) const {
    const std::string& r = records[static_cast<std::size_t>(i)];
    return QString::fromStdString(r.substr(0, r.find('=')));
  }
  Shown show(qsizetype i) const {
    const std::string& r = records[static_cast<std::size_t>(i)];
    return {key(i), {QString::fromStdString(r.substr(r.find('=') + 1))}};
  }
};

std::string record(int i, int value) {
  return "k" + std::to_string(i) + "=" + std::to_string(value);
}

ShownRows<Shown>::Changes update(ShownRows<Shown>& rows, const List& list) {
  return rows.update(
      static_cast<qsizetype>(list.records.size()), [&](qsizetype i) { return list.key(i); },
      [&](qsizetype i, qsizetype) { return list.show(i); });
}

QStringList texts(const ShownRows<Shown>& rows) {
  QStringList out;
  for (const Shown& s : rows.rows()) out << s.key + "=" + s.texts.join(',');
  return out;
}

// After each change the rows are the list as shown; the places whose values
// are new are the ones said; every other row is the former value itself.
TEST(ShownRows, KeepsTheFormerValueOfEachRowThatShowsAlike) {
  const List first{{"a=1", "b=2", "c=3", "d=4"}};
  const struct Case {
    const char* what;
    List next;
    std::vector<std::size_t> made;
    bool reordered;
  } cases[] = {
      {"the same list", first, {}, false},
      {"one value changed", {{"a=1", "b=9", "c=3", "d=4"}}, {1}, false},
      {"moved", {{"b=2", "a=1", "d=4", "c=3"}}, {}, true},
      {"moved and changed", {{"d=4", "c=8", "b=2", "a=1"}}, {1}, true},
      {"one came", {{"a=1", "x=0", "b=2", "c=3", "d=4"}}, {1}, true},
      {"one went", {{"a=1", "c=3", "d=4"}}, {}, true},
      {"a key repeated", {{"a=1", "b=2", "b=2", "c=3", "d=4"}}, {2}, true},
      {"none left", {{}}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownRows<Shown> rows;
    const auto all = update(rows, first);
    EXPECT_EQ(all.made, (std::vector<std::size_t>{0, 1, 2, 3}));
    std::vector<Shown> before = rows.rows();

    const auto changes = update(rows, c.next);
    EXPECT_EQ(changes.made, c.made);
    EXPECT_EQ(changes.reordered, c.reordered);
    EXPECT_EQ(changes.any(), c.reordered || !c.made.empty());
    QStringList expected;
    for (qsizetype i = 0; i < static_cast<qsizetype>(c.next.records.size()); ++i)
      expected << c.next.show(i).key + "=" + c.next.show(i).texts.join(',');
    EXPECT_EQ(texts(rows), expected);
    for (std::size_t i = 0; i < rows.rows().size(); ++i) {
      if (std::find(c.made.begin(), c.made.end(), i) != c.made.end()) continue;
      const Shown& kept = rows.rows()[i];
      const auto former = std::find_if(before.begin(), before.end(),
                                       [&](const Shown& s) { return s.key == kept.key; });
      ASSERT_NE(former, before.end());
      EXPECT_TRUE(kept.texts.isSharedWith(former->texts)) << kept.key.toStdString();
    }
  }
}

// Thousands of rows are made in parts on several threads: the result is
// the list as shown, and only the changed places are new; remaking some
// places redoes only those and says which read otherwise.
TEST(ShownRows, MakesThousandsInPartsAndRemakesOnlyTheGivenPlaces) {
  constexpr int kCount = 5000;
  ASSERT_GT(ShownRows<Shown>::parts(kCount), 1);
  List list;
  for (int i = 0; i < kCount; ++i) list.records.push_back(record(i, 0));
  ShownRows<Shown> rows;
  update(rows, list);
  std::vector<std::size_t> changed;
  for (int i = 0; i < kCount; i += 7) {
    list.records[static_cast<std::size_t>(i)] = record(i, 1);
    changed.push_back(static_cast<std::size_t>(i));
  }
  EXPECT_EQ(update(rows, list).made, changed);
  QStringList expected;
  for (qsizetype i = 0; i < kCount; ++i)
    expected << list.show(i).key + "=" + list.show(i).texts.join(',');
  EXPECT_EQ(texts(rows), expected);

  // Places 0 and 7 read the same when made again, 3 reads otherwise.
  list.records[3] = record(3, 2);
  const auto remade = rows.remake({0, 3, 7}, [&](qsizetype i, qsizetype) { return list.show(i); });
  EXPECT_EQ(remade.made, (std::vector<std::size_t>{3}));
  EXPECT_FALSE(remade.reordered);
  EXPECT_EQ(rows.rows()[3].texts, QStringList{"2"});
}

}  // namespace
