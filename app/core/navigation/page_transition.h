#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQmlEngine;
class QJSEngine;

// How a phone page comes in: it slides from a quarter of its width on the
// reading-end side (right in left-to-right text, left in right-to-left) to
// its place while fading in, on the ease-out cubic curve.
class PageTransition : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int pushMs READ pushMs CONSTANT FINAL)
  Q_PROPERTY(int popMs READ popMs CONSTANT FINAL)

 public:
  static PageTransition* create(QQmlEngine*, QJSEngine*) { return new PageTransition; }

  int pushMs() const { return 260; }
  int popMs() const { return 220; }
  // The page's horizontal offset when it starts to come in.
  Q_INVOKABLE static double startOffset(double width, bool rtl) {
    return (rtl ? -1 : 1) * width / 4;
  }
};
