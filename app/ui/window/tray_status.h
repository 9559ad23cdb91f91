#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>

class QQmlEngine;
class QJSEngine;

// The tray's one-line daemon status for views (the "This PC" card):
//   TrayStatus.line(AppLanguage.code, card.status)
// C++ calls trayStatusLine (core/desktop/tray_menu.h) directly.
class TrayStatus : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static TrayStatus* create(QQmlEngine*, QJSEngine*) { return new TrayStatus; }

  // `status`: null or undefined for no daemon, else a map with the
  // DaemonStatus names "state", "deviceName" and "meshIp".
  Q_INVOKABLE QString line(const QString& localeCode, const QVariant& status) const;
};
