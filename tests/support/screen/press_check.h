#pragma once

#include <QList>
#include <QString>

class QQuickWindow;

// One tap, one action, and none that falls through, in a rendered, settled
// window. Every pressable (an enabled item that takes the left button, or an
// enabled TapHandler) is pressed at its centre and just inside each edge:
// the press is given to the window as a person's would be, what took it is
// read, and it is released far away, so nothing acts. A fault is:
//  - one tap, two actions: a press taken by more than one pressable (a
//    TapHandler beside the row under it, two handlers);
//  - falls through: a press aimed at a pressable that something behind it
//    takes (a layer below, or what holds it), or a press inside an open
//    layer's frame (a route's frame, whose `layoutLayer` property is true,
//    or a popup) away from its controls (on a text, just inside each edge)
//    that a layer below or the layer's own barrier takes (the barrier
//    would close the dialog), or that closes the layer.
// A layer's frame is what it draws short of filling it. While a popup is
// open only its own pressables are pressed (a press outside would close it).
namespace presscheck {

struct Fault {
  QString line;  // what and where, one line
};

QList<Fault> check(QQuickWindow* window);

// One line per fault, for a test's failure message.
QString describe(const QList<Fault>& faults);

}  // namespace presscheck
