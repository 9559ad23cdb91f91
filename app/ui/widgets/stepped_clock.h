#pragma once

#include <QtQml/qqmlregistration.h>
#include <QEasingCurve>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>

// The clock of a slow, repeating ambient animation (a glow, a breathing
// halo, moving dashes): a time that runs round `period` ms while `running`,
// stepped kStepMs apart rather than on every frame.
//
// Each step redraws the window, and the software renderer walks every item
// of the page for it, so on a busy page a display-rate pulse costs many
// times what its small region does. These animations move a fraction of a
// pixel or a few hundredths of opacity per frame; at 20 steps a second they
// read as smooth. Every clock steps from one timer, so the animations of a
// page change in the same turn of the event loop and draw one frame a step.
//
// A clock stands still while it cannot be seen: not visible, or its window
// hidden or minimised. It then resumes where it stopped.
class SteppedClock : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
  Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
  // How far apart its steps are, in ms: a whole number of kStepMs, so the
  // clock still steps with the others. A faint glow can step more slowly
  // than moving lines.
  Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
  // The easing of each half of `wave` (QEasingCurve::Type, Easing.* in QML).
  Q_PROPERTY(int easing READ easing WRITE setEasing NOTIFY easingChanged)
  // Milliseconds into the period, in [0, period).
  Q_PROPERTY(double time READ time NOTIFY timeChanged)
  // 0 -> 1 over the first half of the period and back to 0 over the second.
  Q_PROPERTY(double wave READ wave NOTIFY timeChanged)
  // Whether it is stepping now: running, and seen.
  Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

 public:
  static constexpr int kStepMs = 50;

  explicit SteppedClock(QQuickItem* parent = nullptr);
  ~SteppedClock() override;

  bool running() const { return running_; }
  void setRunning(bool running);
  int period() const { return period_; }
  void setPeriod(int ms);
  int interval() const { return interval_; }
  void setInterval(int ms);
  int easing() const { return easing_; }
  void setEasing(int type);
  double time() const { return time_; }
  double wave() const { return waveAt(time_, period_, easing_); }
  bool ticking() const { return ticking_; }

  // `wave` at `ms` into a period of `period` ms.
  static double waveAt(double ms, int period, int easing);

  // Called by the shared timer: `nowMs` on its monotonic clock.
  void step(qint64 nowMs);

 Q_SIGNALS:
  void runningChanged();
  void periodChanged();
  void intervalChanged();
  void easingChanged();
  void timeChanged();
  void tickingChanged();

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void reconsider();
  void watch(QQuickWindow* window);

  bool running_ = false;
  int period_ = 1000;
  int interval_ = kStepMs;
  // Time gone by since the last step this clock showed.
  qint64 pendingMs_ = 0;
  int easing_ = QEasingCurve::InOutQuad;
  double time_ = 0;
  bool ticking_ = false;
  qint64 lastMs_ = 0;
  QPointer<QQuickWindow> window_;
  QMetaObject::Connection windowVisibility_;
};
