#include "features/example/example_page_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "core/local/mock_local_node.h"
#include "fake_shell.h"
#include "l10n/app_language.h"
#include "qt_test_support.h"
#include "screen_test.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"
#include "ui/mw_theme.h"

using namespace std::chrono_literals;

namespace {

Device device(const char* id, const char* name, bool online) {
  return Device::fromJson({{"id", id}, {"name", name}, {"online", online}});
}

std::unique_ptr<PruvelStore> storeWith(
    QList<Device> devices,
    std::shared_ptr<FakePruvelRepository> repo = std::make_shared<FakePruvelRepository>()) {
  repo->answer("devices", std::move(devices));
  auto store = std::make_unique<PruvelStore>(
      std::make_unique<MockLocalNode>(), 0ms, repo, QStringLiteral("https://fake.test"),
      SettingsStore(std::make_shared<MemoryPreferencesStore>()),
      [] { return std::optional<QString>(); });
  mwtest::await(store->start());
  return store;
}

// The view-model without QML. Where it goes shows on a fake shell attached to
// the Navigator's hub (HubShell); a route it opens would show on the top of a
// NavigatorStack.
TEST(ExamplePageModel, SaysWhatThePageShowsAndOpensThePickedDevice) {
  auto store = storeWith({device("d1", "desk", true), device("d2", "nas", false)});
  ExamplePageModel model;
  QSignalSpy changed(&model, &ExamplePageModel::changed);
  HubShell shell;
  EXPECT_TRUE(model.empty());
  model.setStore(store.get());
  EXPECT_EQ(changed.size(), 1);
  EXPECT_FALSE(model.empty());
  EXPECT_EQ(model.summary(), "1 / 2 Online");
  EXPECT_EQ(model.devices()->count(), 2);

  model.choose(QString());
  model.choose(QStringLiteral("d2"));
  EXPECT_EQ(shell.calls, QStringList{"openDevice d2"});

  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(model.title(), QString::fromUtf8("أجهزتك"));
  AppLanguage::instance()->reset();
  store.reset();
  EXPECT_EQ(model.store(), nullptr);
  EXPECT_TRUE(model.empty());
}

// Rows "key name status" in the model's order.
QStringList rowsOf(const KeyedListModel& rows) {
  QStringList out;
  for (int i = 0; i < rows.count(); ++i)
    out.append(QStringList{rows.keyAt(i), rows.value(i, QStringLiteral("name")).toString(),
                           rows.value(i, QStringLiteral("status")).toString()}
                   .join(QLatin1Char(' ')));
  return out;
}

// The page's rows are the model's own and follow the store by key: a refresh
// that changes nothing tells the view nothing, one that changes the list
// moves only the rows that came or went, and a language change rewrites the
// texts in place; the view is never reset.
TEST(ExamplePageModel, ItsRowsFollowTheStoreByKey) {
  auto repo = std::make_shared<FakePruvelRepository>();
  auto store = storeWith({device("d1", "desk", true), device("d2", "nas", false)}, repo);
  ExamplePageModel model;
  model.setStore(store.get());
  KeyedListModel* rows = model.devices();
  QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(rowsOf(*rows), (QStringList{"d1 desk Online", "d2 nas Offline"}));
  QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changedRows(rows, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(rows, &QAbstractItemModel::modelReset);

  mwtest::await(store->refresh());
  EXPECT_EQ(inserted.size() + removed.size() + changedRows.size(), 0);

  repo->answer("devices", QList<Device>{device("d3", "tv", false), device("d1", "desk", true)});
  mwtest::await(store->refresh());
  EXPECT_EQ(rowsOf(*rows), (QStringList{"d1 desk Online", "d3 tv Offline"}));
  EXPECT_EQ(removed.size(), 1);
  EXPECT_EQ(inserted.size(), 1);
  EXPECT_EQ(changedRows.size(), 0);

  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(rowsOf(*rows),
            (QStringList{QString::fromUtf8("d1 desk متصل"), QString::fromUtf8("d3 tv غير متصل")}));
  EXPECT_EQ(inserted.size(), 1);
  EXPECT_EQ(changedRows.size(), 1);
  EXPECT_EQ(reset.size(), 0);
  AppLanguage::instance()->reset();

  model.setStore(nullptr);
  EXPECT_EQ(rows->count(), 0);
}

class ExamplePageTest : public ScreenTest {};

// The page through the screen-test main: it lays the model's rows out and a
// click on one opens that device.
TEST_F(ExamplePageTest, ShowsTheDevicesAndOpensTheClickedOne) {
  HubShell shell;
  auto store = storeWith({device("d1", "desk", true), device("d2", "nas", false)});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Example
    ExamplePage { width: 1280; height: 800 }
  )");
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(store.get()));
  auto* model = root->property("model").value<ExamplePageModel*>();
  ASSERT_NE(model, nullptr);

  auto* summary = harness().find("exampleSummary");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->property("text").toString(), "1 / 2 Online");
  QQuickItem* row = harness().find("exampleRow_d2");
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(row));
  EXPECT_EQ(shell.calls, QStringList{"openDevice d2"});

  // Arabic mirrors the page; the rows stay where they are.
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(harness().find("exampleRow_d2"), row);
  root->setProperty("store", QVariant());
}

// The fixture puts every singleton back, whatever the last test left.
TEST_F(ExamplePageTest, StartsFromTheSameProcessEveryTime) {
  EXPECT_EQ(AppLanguage::instance()->code(), "en");
  EXPECT_FALSE(MwTheme::instance()->rtl());
  EXPECT_TRUE(MwTheme::instance()->dark());
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  MwTheme::instance()->setDark(false);
  resetSingletons();
  EXPECT_FALSE(MwTheme::instance()->rtl());
  EXPECT_TRUE(MwTheme::instance()->dark());
  EXPECT_TRUE(ScreenTest::failedShotPath(QStringLiteral("a.b")).endsWith("shots/failed/a.b.png"));
}

}  // namespace
