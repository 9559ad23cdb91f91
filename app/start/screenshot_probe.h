#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

class AppController;
class QQuickWindow;

// `marrowin --screenshot FILE`: once the signed-in desktop shell shows its
// devices destination and the session's first refresh has ended, writes a
// PNG of the real window to FILE and ends the app with 0; when the app is
// not there within the time limit it says so and ends it with 2.
class ScreenshotProbe : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::seconds kLimit{60};

  ScreenshotProbe(QQuickWindow& window, AppController& controller, QString file,
                  std::chrono::milliseconds limit = kLimit, QObject* parent = nullptr);

  // Whether the window shows what the screenshot is of.
  bool ready() const;

 Q_SIGNALS:
  // The exit code the app should end with.
  void finished(int code);

 private:
  void check();
  void shoot();

  QPointer<QQuickWindow> window_;
  QPointer<AppController> controller_;
  QString file_;
  QTimer poll_;
  QTimer limit_;
  int settledFrames_ = 0;
  bool done_ = false;
};
