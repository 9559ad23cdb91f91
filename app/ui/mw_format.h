#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

// The formatting helpers the views call themselves, and the time the
// view-models' formatting compares with: `now`, which tests and the gallery
// pin.
class MwFormat : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QDateTime now READ now WRITE setNow RESET resetNow NOTIFY changed)

 public:
  static MwFormat* instance();
  static MwFormat* create(QQmlEngine*, QJSEngine*);

  // The pinned time, else the wall clock; in local time read without the C
  // library (core/models/local_zone.h), so comparing times with it costs no
  // file-system call.
  QDateTime now() const;
  void setNow(const QDateTime& now);
  void resetNow();

  // By the kind's wire name ("laptop", "smart_home"); unknown names take the
  // fallback of the record readers (other).
  Q_INVOKABLE QString deviceIcon(const QString& kind) const;
  Q_INVOKABLE bool looksLikeHostname(const QString& text) const;

 Q_SIGNALS:
  void changed();

 private:
  explicit MwFormat(QObject* parent = nullptr) : QObject(parent) {}
  QDateTime pinned_;
};
