#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class QQmlEngine;
class QJSEngine;

// The formatting helpers for views. Functions that produce words take the
// language code first ("en", "ar"; pass MwTheme.localeCode so a binding
// follows a change of language). Times are JS dates or null for none; the
// ones that compare with now read `now`, which tests and the gallery pin.
class MwFormat : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QDateTime now READ now WRITE setNow RESET resetNow NOTIFY changed)

 public:
  static MwFormat* instance();
  static MwFormat* create(QQmlEngine*, QJSEngine*);

  // The pinned time, else the wall clock.
  QDateTime now() const;
  void setNow(const QDateTime& now);
  void resetNow();

  Q_INVOKABLE QString fmtBytes(double bytes) const;
  Q_INVOKABLE QString fmtGb(double bytes) const;
  Q_INVOKABLE QString fmtRate(double bitsPerSecond) const;
  Q_INVOKABLE QString fmtMs(const QString& locale, double ms) const;
  Q_INVOKABLE QString fmtClock(const QVariant& time) const;
  Q_INVOKABLE QString fmtDate(const QString& locale, const QVariant& time) const;
  Q_INVOKABLE QString fmtDuration(const QString& locale, double seconds) const;
  Q_INVOKABLE QString fmtIn(const QString& locale, const QVariant& time) const;
  Q_INVOKABLE QString fmtEnds(const QString& locale, const QVariant& time,
                              bool hours = false) const;
  Q_INVOKABLE QString fmtEndsAt(const QString& locale, const QVariant& time) const;
  Q_INVOKABLE QString fmtUntil(const QString& locale, const QVariant& time) const;
  Q_INVOKABLE QString fmtAgo(const QString& locale, const QVariant& time) const;
  Q_INVOKABLE QString fmtAgoShort(const QString& locale, const QVariant& time) const;
  // By the kind's wire name ("laptop", "smart_home"); unknown names take the
  // fallback of the record readers (other).
  Q_INVOKABLE QString deviceIcon(const QString& kind) const;
  Q_INVOKABLE QString lanKindLabel(const QString& locale, const QString& kind) const;
  Q_INVOKABLE bool looksLikeHostname(const QString& text) const;
  Q_INVOKABLE QString namesList(const QString& locale, const QStringList& names) const;
  Q_INVOKABLE QString ltr(const QString& text) const;

 Q_SIGNALS:
  void changed();

 private:
  explicit MwFormat(QObject* parent = nullptr) : QObject(parent) {}
  QDateTime pinned_;
};
