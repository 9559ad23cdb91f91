#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>

class QQmlEngine;
class QJSEngine;

// Decisions of the surface views that QML reads.
class Surfaces : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static Surfaces* create(QQmlEngine*, QJSEngine*) { return new Surfaces(); }

  // The filled fraction of a ping bar; 0 without a round-trip time
  // (undefined, null or not a number).
  Q_INVOKABLE double pingFraction(const QVariant& rttMs) const;
};

double pingFraction(double rttMs);
