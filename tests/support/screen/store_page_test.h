#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

#include "confirm_probe.h"
#include "core/local/mock_local_node.h"
#include "core/state/pruvel_store.h"
#include "qt_test_support.h"
#include "screen_test.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"
#include "ui/feedback.h"

// A started store over `repo`: a mock local node, no refresh timer, the
// settings in memory and `thisDevice` as this PC's id (none: not registered).
inline std::unique_ptr<PruvelStore> startStore(std::shared_ptr<FakePruvelRepository> repo,
                                               std::optional<QString> thisDevice = std::nullopt) {
  using namespace std::chrono_literals;
  auto store = std::make_unique<PruvelStore>(
      std::make_unique<MockLocalNode>(), 0ms, std::move(repo), QStringLiteral("https://fake.test"),
      SettingsStore(std::make_shared<MemoryPreferencesStore>()),
      [thisDevice] { return thisDevice; });
  mwtest::await(store->start());
  return store;
}

// The fixture of the tests of views that follow the store: ScreenTest's
// singletons reset around each test, a host for snacks and confirmations,
// the fake repository (answers set before `startStore()`) and the store.
// Models made by a test are dropped before the store (`dropModels()`).
template <class Repo = FakePruvelRepository>
class StoreTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Feedback::instance()->attachMessenger(&messenger);
  }
  void TearDown() override {
    dropModels();
    store.reset();
    ScreenTest::TearDown();
  }
  virtual void dropModels() {}

  PruvelStore& startStore(std::optional<QString> thisDevice = std::nullopt) {
    store = ::startStore(repo, std::move(thisDevice));
    return *store;
  }

  QObject messenger;
  ConfirmProbe confirmHost;
  std::shared_ptr<Repo> repo = std::make_shared<Repo>();
  std::unique_ptr<PruvelStore> store;
};

// StoreTest with the page's view-model: `open()` starts the store and binds
// a new `Model` to it.
template <class Model, class Repo = FakePruvelRepository>
class StorePageTest : public StoreTest<Repo> {
 protected:
  void dropModels() override { model.reset(); }

  Model& open(std::optional<QString> thisDevice = std::nullopt) {
    this->startStore(std::move(thisDevice));
    model = std::make_unique<Model>();
    model->setStore(this->store.get());
    return *model;
  }

  std::unique_ptr<Model> model;
};
