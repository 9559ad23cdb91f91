#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QImage;
class QQuickWindow;

// Whether a person can read what a rendered, settled window shows: each
// colour against the colour drawn behind it, as the window's own picture
// shows it. The check reports:
//  - text: a visible text (or one an item paints and publishes as
//    `paintedTexts`, see layout_check.h) whose colour, at its opacity, falls
//    below 4.5:1 against what is behind it, or below 3:1 for text of 18 px,
//    or of 14 px bold, and above. Texts of a disabled control are left out:
//    a control that cannot act need not be read;
//  - outline: an enabled control's outline (a bordered box of a control
//    with no fill of its own) below 3:1 against what surrounds it. A box
//    around the control's own words (an outline button) is left out: the
//    words show where the control is;
//  - focus ring: a control's keyboard focus ring (an item with a
//    `focusRingColor`, its `target` and `focusRingGap`) below 3:1 against
//    what surrounds it, or against the control's own edge where it touches
//    the control. The ring need not be showing: what it would be drawn on is
//    in the picture.
// What is behind a text is the most common colour of its box in the
// picture, its own colour left out.
// A screen that fixes a colour or a fade below these says so on the item,
// in its `designedContrast` property, naming what it fixes and no more:
//  - `{opacity: 0.65}`: the item's own fade down to 0.65 is left out (what
//    it holds is measured as if it were not faded, every other fade
//    counted); the item faded below it is a fault;
//  - `{ratio: 4.4}`: what the item itself draws (its text, its outline)
//    needs 4.4:1;
//  - `{ratio: 4.4, color: c}`: what the item holds in the colour c (a
//    text's ink, an outline's edge) needs 4.4:1.
// A waiver that names neither an opacity nor a ratio (`true`) is a fault.
namespace contrastcheck {

enum class Kind { Text, Outline, FocusRing, Waiver };

struct Fault {
  Kind kind;
  QString line;  // what and where, one line
};

// `frame` is the window's picture, as grabWindow() gives it.
QList<Fault> check(QQuickWindow* window, const QImage& frame);

// One line per fault, for a test's failure message.
QString describe(const QList<Fault>& faults);

// The contrast ratio of two opaque colours, 1 to 21.
double ratio(const QColor& a, const QColor& b);

}  // namespace contrastcheck
