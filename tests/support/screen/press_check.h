#pragma once

#include <QList>
#include <QString>

class QQuickWindow;

// One tap, one action, in a rendered, settled window. Every pressable (an
// enabled item that takes the left button, or an enabled TapHandler) that
// lies in the area of another pressable is pressed at its centre: the press
// is given to the window as a person's would be, what took it is read, and
// it is released far away, so nothing acts. A press taken by
// more than one pressable (a TapHandler beside the row under it, two
// handlers) is a fault: the tap would do both things. While a popup is open
// only its own pressables are pressed (a press outside would close it).
namespace presscheck {

struct Fault {
  QString line;  // what and where, one line
};

QList<Fault> check(QQuickWindow* window);

// One line per fault, for a test's failure message.
QString describe(const QList<Fault>& faults);

}  // namespace presscheck
