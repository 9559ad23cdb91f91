#include "screen_upkeep.h"

#include <QQmlEngine>

#include "core/data/freed_memory.h"

ScreenUpkeep::ScreenUpkeep(QObject* parent) : QObject(parent) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(kQuietMs);
  connect(&quiet_, &QTimer::timeout, this, &ScreenUpkeep::collect);
}

void ScreenUpkeep::screenLeft(QQmlEngine* engine) {
  if (!engine) return;
  engine_ = engine;
  quiet_.start();
}

void ScreenUpkeep::collect() {
  if (!engine_) return;
  engine_->collectGarbage();
  // The types of screens no longer shown.
  engine_->trimComponentCache();
  ++collections_;
  // What the collection freed, back to the system.
  releaseFreedMemorySoon();
}
