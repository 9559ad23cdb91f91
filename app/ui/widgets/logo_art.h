#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QUrl>

class QQmlEngine;
class QJSEngine;

// The logo's and the Google mark's pictures as SVG data URLs, and the logo's
// variant and pulse decisions. Variants by name: "small", "full", "hero",
// "mono"; "" picks by size.
class LogoArt : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int pulseMs READ pulseMs CONSTANT)
  Q_PROPERTY(double pulseLow READ pulseLow CONSTANT)
  Q_PROPERTY(double pulseHigh READ pulseHigh CONSTANT)
  Q_PROPERTY(double pulseStill READ pulseStill CONSTANT)
  Q_PROPERTY(QUrl googleMark READ googleMark CONSTANT)

 public:
  static LogoArt* create(QQmlEngine*, QJSEngine*) { return new LogoArt(); }

  Q_INVOKABLE QString variant(double size, const QString& given) const;
  Q_INVOKABLE bool pulses(bool animate, const QString& variant) const;
  Q_INVOKABLE QUrl base(const QString& variant, const QColor& textColor) const;
  Q_INVOKABLE QUrl pulse(const QString& variant, const QColor& textColor) const;
  Q_INVOKABLE QUrl topNode(const QString& variant, const QColor& textColor) const;

  int pulseMs() const;
  double pulseLow() const;
  double pulseHigh() const;
  double pulseStill() const;
  QUrl googleMark() const;

  static QUrl svgUrl(const QString& svg);
};
