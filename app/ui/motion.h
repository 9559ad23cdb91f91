#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <functional>

class QQmlEngine;
class QJSEngine;

// Whether repeating animations may run. Windows reports the user's
// "animation effects" choice, read again whenever the platform says its
// settings changed; MARROWIN_ANIMATIONS=0|1 overrides it anywhere.
class Motion : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool animationsAllowed READ animationsAllowed NOTIFY changed)

 public:
  static Motion* instance();
  static Motion* create(QQmlEngine*, QJSEngine*);

  bool animationsAllowed() const { return allowed_; }
  // For tests and the gallery, which shows still pictures: the platform's
  // setting no longer applies afterwards.
  void setAnimationsAllowed(bool allowed);

  // Platform setting, then the environment override.
  static bool detect();
  // Stands in for the platform's setting (tests); empty: the platform's.
  static void setPlatformProbe(std::function<bool()> probe);
  // Back to the platform's setting after setAnimationsAllowed (tests).
  void followPlatform();

 Q_SIGNALS:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit Motion(QObject* parent = nullptr);
  void redetect();
  bool allowed_;
  bool chosen_ = false;
};
