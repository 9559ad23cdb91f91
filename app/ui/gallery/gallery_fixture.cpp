/*
 * Fills a store from a fake repository holding three made-up devices, one of them offline and one
 * with a long name, and starts it within the constructor, so pages can read the list at once.
 */
#include "gallery_fixture.h"

#include <QEventLoop>

#include "core/local/mock_local_node.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"

namespace {

Device device(const char* id, const char* name, bool online) {
  return Device::fromJson({{"id", id}, {"name", name}, {"online", online}});
}

}  // namespace

GalleryFixture::GalleryFixture(QObject* parent) : QObject(parent) {
  auto repo = std::make_shared<FakePruvelRepository>();
  // The answer has to be in place before `start()`, which sets off the first refresh.
  repo->answer("devices",
               QList<Device>{device("d1", "desk", true), device("d2", "nas", false),
                             device("d3", "a-very-long-device-name-that-runs-on", true)});
  store_ =
      std::make_unique<PruvelStore>(std::make_unique<MockLocalNode>(), std::chrono::milliseconds(0),
                                    repo, QStringLiteral("https://gallery.test"),
                                    SettingsStore(std::make_shared<MemoryPreferencesStore>()),
                                    [] { return std::optional<QString>(QStringLiteral("desk")); });
  // The fake answers at once: the first refresh ends within these events.
  store_->start();
  // Handles the events already pending and returns without waiting for later ones.
  QEventLoop().processEvents();
}

GalleryFixture::~GalleryFixture() = default;
