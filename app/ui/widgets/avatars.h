/*
 * Offers the avatar calculations to QML as a singleton without state, so a binding's result
 * depends only on the arguments it passes.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

class QQmlEngine;
class QJSEngine;

// What MwAvatar and AvatarStack read: letters, colour pairs and sizes.
class Avatars : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // The QML engine calls this when it first needs the singleton and owns the result, so the object
  // needs no parent.
  static Avatars* create(QQmlEngine*, QJSEngine*) { return new Avatars(); }

  Q_INVOKABLE QString letter(const QString& name) const;
  Q_INVOKABLE QColor background(int avatarNumber) const;
  Q_INVOKABLE QColor letterColor(int avatarNumber) const;
  // `given` <= 0 means none.
  Q_INVOKABLE double fontSize(double size, double given = 0) const;
  Q_INVOKABLE int shownCount(int users, int maxCount) const;
  Q_INVOKABLE double stackWidth(int users, double size, int maxCount) const;
  Q_INVOKABLE double stackOffset(int index, double size) const;
};
