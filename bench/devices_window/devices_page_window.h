#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <memory>
#include <string>

#include "core/data/api_repository.h"
#include "core/state/pruvel_store.h"

// A store that refreshes only when the benchmark asks, reading from
// `repository`, with `selfId` as this device.
std::unique_ptr<PruvelStore> makeBenchStore(const std::shared_ptr<ApiRepository>& repository,
                                            const QString& selfId);

// The desktop devices page bound to `store`, in a shown 1280×800 window.
class DevicesPageWindow {
 public:
  DevicesPageWindow(PruvelStore& store, const QString& name);

  // Empty when the page loaded and the window was exposed; else why not.
  const std::string& error() const { return error_; }
  QQuickItem* page() const { return page_; }
  QQuickWindow& window() { return window_; }

 private:
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QObject> object_;
  QQuickItem* page_ = nullptr;
  std::string error_;
};
