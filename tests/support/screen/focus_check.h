#pragma once

#include <QList>
#include <QSet>
#include <QString>

class QQuickItem;
class QQuickWindow;

// The keyboard in the top layer of a rendered, settled window: the topmost
// open popup (a menu; tooltips do not count), else the top route of the
// route stack when it is a dialog, sheet or panel (whatever its frame's
// `focusLayer` says), else the topmost other visible item whose
// `focusLayer` property is true. With such a layer open:
//  - focus: the focus is inside the layer, on its first text field where it
//    has one;
//  - tab: Tab and Shift+Tab, pressed once more than the layer has controls,
//    never take the focus out of it;
//  - escape: Escape closes it;
//  - enter (checkEnter, on a layer that is a form): Enter in its first field
//    activates the control its `primaryAction` property names.
// The keys are pressed: check() ends with the layer closed, and Enter runs
// the form's action, so each gets a window of its own.
//
// walk() Tabs through the whole window, or its top layer when one is open,
// from the focus on the window:
//  - reach: Tab goes once round every enabled, shown control (a pressable,
//    a field, a button) and Shift+Tab the same way back; a control never
//    reached, one reached twice and a stop on something that is no shown
//    control fail;
//  - shown: at each stop the control lies inside the window and inside the
//    visible part of every scroll area around it;
//  - seen (with `seen`): at each stop the picture around the control
//    differs from the one without the focus by a ring or outline of 3:1
//    against what surrounds it, drawn on all four sides (not cut by a clip
//    or a neighbour);
//  - order (with `order`): the stops follow reading, top to bottom and
//    from the reading start (the right in right-to-left pages), each scroll
//    area (a sidebar, a page) in one run and in reading order.
// checkReturn() opens what a control opens from the keyboard (Enter) and
// closes it again (Escape for a menu, a route or the confirmation; Enter on
// the control named `backName` for a pushed page or a screen shown in the
// opener's place; the control itself or Ctrl+B for what it folds away): the
// focus must come back to the control, or to the control that stands in
// its place.
namespace focuscheck {

enum class Kind { Focus, Tab, Escape, Enter, Reach, Shown, Seen, Order, Return };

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

struct WalkRules {
  bool seen = true;   // a picture at each stop
  bool order = true;  // reading order
  bool back = true;   // Shift+Tab the same way back
};
// Leaves the focus where the walk ended.
QList<Fault> walk(QQuickWindow* window, WalkRules rules = {});

// How what `opener` opens is closed again.
enum class Close {
  Escape,    // a menu, a route or the confirmation
  Back,      // a pushed page or a screen in the opener's place: Enter on `backName`
  Again,     // the control that now stands in the opener's place (a fold)
  ShortcutB  // Ctrl+B, twice, from the opener: it folds and comes back
};
// Nothing when `opener` is not a shown, enabled control.
QList<Fault> checkReturn(QQuickWindow* window, QQuickItem* opener, Close close,
                         const QString& backName = QStringLiteral("backButton"));

// One line per fault, for a test's failure message.
QString describe(const QList<Fault>& faults);

// The faults the keyboard check knows of and does not count yet, one
// "<picture name>: <fault line>" a line ('#' starts a comment; a line "*"
// knows every fault), from the file at `path`; none when there is no such
// file.
QSet<QString> knownFaults(const QString& path);

// `faults` less the known ones of `picture`, which are printed as known.
QList<Fault> unknown(const QList<Fault>& faults, const QString& picture,
                     const QSet<QString>& known);

}  // namespace focuscheck
