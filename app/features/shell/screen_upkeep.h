#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QQmlEngine;

// Gives back what a left screen held once the screens have settled. A
// screen's items and view-model go when it is left, but the JavaScript
// objects that wrapped them stay in the engine's heap until a collection
// finds them, and the engine's heap grows by itself only slowly into
// collections; over a day of switching pages that reads as growth.
// `screenLeft` asks for one collection (and a trim of the component cache
// and of the C heap) once no screen has been left for kQuiet.
class ScreenUpkeep : public QObject {
  Q_OBJECT
 public:
  static constexpr int kQuietMs = 3000;

  explicit ScreenUpkeep(QObject* parent = nullptr);
  void screenLeft(QQmlEngine* engine);
  // Collections made so far (tests).
  int collections() const { return collections_; }

 private:
  void collect();

  QTimer quiet_;
  QPointer<QQmlEngine> engine_;
  int collections_ = 0;
};
