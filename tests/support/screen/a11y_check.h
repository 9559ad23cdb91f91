#pragma once

#include <QList>
#include <QString>

class QQuickWindow;

// What a screen reader would get wrong in a rendered, settled window. The
// check reads Qt's own accessibility interfaces of the window, as the
// platform bridge does, and reports:
//  - unread: a visible text (not scrolled or clipped away) that is neither
//    the name, value or description of its own accessible object nor
//    contained in that of an accessible ancestor. A text inside an item
//    whose `excludeSemantics` property is true (a control that names itself,
//    an avatar) is left out on purpose;
//  - unnamed: a control (button, check box, radio button, menu item, link,
//    tab, or any pressable that acts) with an empty name;
//  - toggle: a check box, radio button or toggle that does not report
//    itself checkable, or whose checked state differs from the switch,
//    tick or dot it draws;
//  - hidden: an accessible object left for an item that is not visible;
//  - outside its row: an accessible object of a pressable row's content
//    that is not inside the row's own object.
namespace a11ycheck {

enum class Kind { Unread, Unnamed, Toggle, Hidden, OutsideRow };

struct Fault {
  Kind kind;
  QString line;  // what and where, one line
};

// Turns Qt's accessibility on in this process, with no platform bridge to
// tell. Call before the first view is made: Qt Quick Controls give
// themselves their roles and names only while it is on.
void activate();

QList<Fault> check(QQuickWindow* window);

// One line per fault, for a test's failure message.
QString describe(const QList<Fault>& faults);

}  // namespace a11ycheck
