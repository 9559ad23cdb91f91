#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

// Focus is shown only while the user navigates with the keyboard: a Tab turns
// the highlight on for every pressable, a pointer press anywhere turns it off.
class FocusHighlight : public QObject {
  Q_OBJECT
 public:
  // Created on first use; needs the application object.
  static FocusHighlight* instance() {
    static FocusHighlight* highlight = [] {
      auto* h = new FocusHighlight(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(h);
      return h;
    }();
    return highlight;
  }
  bool keyboard() const { return keyboard_; }
  // Back to pointer use (tests, between cases).
  void reset() { set(false); }
  // Focus moved by a key other than Tab (the arrows in a group).
  void showKeyboard() { set(true); }

 Q_SIGNALS:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) set(true);
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::TouchBegin:
        set(false);
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  using QObject::QObject;
  void set(bool keyboard) {
    if (keyboard_ == keyboard) return;
    keyboard_ = keyboard;
    Q_EMIT changed();
  }
  bool keyboard_ = false;
};
