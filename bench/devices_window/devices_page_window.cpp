/*
 * Builds a store over a mock local node and in-memory preferences, and hosts the devices page in a
 * window from inline QML, leaving any failure as text in `error_`.
 */
#include "devices_page_window.h"

#include <QQmlComponent>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <optional>

#include "core/local/mock_local_node.h"
#include "state/memory_preferences_store.h"

std::unique_ptr<PruvelStore> makeBenchStore(const std::shared_ptr<ApiRepository>& repository,
                                            const QString& selfId) {
  // A day between refreshes: the benchmark starts each one itself.
  return std::make_unique<PruvelStore>(std::make_unique<MockLocalNode>(), std::chrono::hours(24),
                                       repository, repository->serverLabel(),
                                       SettingsStore(std::make_shared<MemoryPreferencesStore>()),
                                       [selfId] { return std::optional<QString>(selfId); });
}

DevicesPageWindow::DevicesPageWindow(PruvelStore& store, const QString& name) {
  engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
  window_.resize(1280, 800);
  QQmlComponent component(&engine_);
  // The URL only names the inline source in error messages and resolves relative paths; nothing is
  // read from it.
  component.setData(
      "import QtQuick\nimport Marrowin.Features.Devices\n"
      "DesktopDevicesScreen { anchors.fill: parent }\n",
      QUrl(QStringLiteral("qrc:/bench/%1.qml").arg(name)));
  object_.reset(component.create());
  page_ = qobject_cast<QQuickItem*>(object_.get());
  // Null both when creation failed and when the root is not an item.
  if (!page_) {
    error_ = "the page did not load: " + component.errorString().toStdString();
    return;
  }
  // This is only the visual parent, which `anchors.fill` needs for its size; `object_` still owns
  // the page.
  page_->setParentItem(window_.contentItem());
  // Passed as a pointer, so the store must outlive this window.
  page_->setProperty("store", QVariant::fromValue(&store));
  window_.show();
  if (!QTest::qWaitForWindowExposed(&window_)) error_ = "the window was not exposed";
}
