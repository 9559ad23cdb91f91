#pragma once

#include <QByteArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <memory>

// Loads a QML snippet (an Item, with `import Marrowin.Ui` available) into an
// offscreen window of a fixed size. Items are found by objectName and driven
// with QTest input on window().
class QuickHarness {
 public:
  explicit QuickHarness(QSize size = {430, 300});
  ~QuickHarness();

  // Null (with the errors reported as a test failure) when the snippet fails.
  QQuickItem* load(const QByteArray& qml);

  QQuickItem* root() const { return root_; }
  QQuickWindow* window() const { return window_.get(); }
  QQmlEngine& engine() { return engine_; }

  // Searches the visual tree and object children (Repeater delegates have
  // only a visual parent).
  template <typename T = QQuickItem>
  T* find(const QString& objectName) const {
    return qobject_cast<T*>(findIn(root_, objectName));
  }
  static QObject* findIn(QQuickItem* item, const QString& objectName);

  // Centre of an item in window coordinates, for QTest mouse input.
  QPoint centreOf(const QQuickItem* item) const;

  // No item of the window waits for its polish: layouts and positioners
  // have placed their children, so centreOf() is where the item shows.
  // Polishing runs with the next frame, so wait for this rather than for a
  // turn of the event loop: ASSERT_TRUE(mwtest::waitFor([&] { return h.laidOut(); })).
  bool laidOut() const;

  // The process-wide application (offscreen, software rendering, fonts).
  static void ensureApp();

 private:
  struct AppFirst {
    AppFirst() { ensureApp(); }
  } appFirst_;  // the engine below needs the application
  QQmlEngine engine_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
};
