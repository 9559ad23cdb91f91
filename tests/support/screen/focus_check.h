#pragma once

#include <QList>
#include <QString>

class QQuickItem;
class QQuickWindow;

// The keyboard in the top layer of a rendered, settled window: the topmost
// open popup (a menu; tooltips do not count), else the topmost visible item
// whose `focusLayer` property is true (a dialog, sheet or panel route, the
// confirmation among them). With such a layer open:
//  - focus: the focus is inside the layer, on its first text field where it
//    has one;
//  - tab: Tab and Shift+Tab, pressed once more than the layer has controls,
//    never take the focus out of it;
//  - escape: Escape closes it;
//  - enter (checkEnter, on a layer that is a form): Enter in its first field
//    activates the control its `primaryAction` property names.
// The keys are pressed: check() ends with the layer closed, and Enter runs
// the form's action, so each gets a window of its own.
namespace focuscheck {

enum class Kind { Focus, Tab, Escape, Enter };

struct Fault {
  Kind kind;
  QString line;  // what and where, one line
};

// Null when no layer is open.
QQuickItem* topLayer(QQuickWindow* window);

// Focus, Tab and Escape; nothing when no layer is open.
QList<Fault> check(QQuickWindow* window);

// True when the top layer has a text field and a primary action that acts.
bool isForm(QQuickWindow* window);
// Enter; nothing when the top layer is not a form.
QList<Fault> checkEnter(QQuickWindow* window);

// One line per fault, for a test's failure message.
QString describe(const QList<Fault>& faults);

}  // namespace focuscheck
