#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQmlEngine;
class QJSEngine;

// Whether repeating animations may run. Windows reports the user's
// "animation effects" choice; MARROWIN_ANIMATIONS=0|1 overrides it anywhere.
class Motion : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool animationsAllowed READ animationsAllowed NOTIFY changed)

 public:
  static Motion* instance();
  static Motion* create(QQmlEngine*, QJSEngine*);

  bool animationsAllowed() const { return allowed_; }
  // For tests and the gallery, which shows still pictures.
  void setAnimationsAllowed(bool allowed);

  // Platform setting, then the environment override.
  static bool detect();

 Q_SIGNALS:
  void changed();

 private:
  explicit Motion(QObject* parent = nullptr);
  bool allowed_;
};
