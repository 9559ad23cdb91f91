#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QQuickWindow;
class QQmlEngine;

// What a person would see wrong in a rendered, settled window. The check walks
// the visible items (effective opacity above zero, at least partly inside
// the window and the clipping ancestors, not culled) and reports:
//  - cut with room: a Text truncated although it has its implicit width
//    (less a pixel of rounding);
//  - cut beside free space: a Text truncated while its row has room for
//    what it lacks: width across the text's band, inside the smallest drawn
//    thing behind it (its cell, row or card), that no other item draws in,
//    counting of each gap only what is wider than the kit's widest spacing.
//    Whatever holds it narrow (a maximum or preferred width, a flex share,
//    a layout that does not let it fill), a person sees a cut name beside
//    empty space. A text whose screen fixes its width names it in its
//    `designedCut` property (`{width: 96}`): at that width or wider it is
//    left out; a waiver that names no width (`true`) is a fault;
//  - overlap: two texts, two controls, or a text and a control or a
//    picture (an image, an icon, a letter avatar), of one layer whose
//    visible rectangles overlap by more than 2 px both ways, neither inside
//    the other. Each popup and each item whose `layoutLayer` property is true
//    (a route's frame) is a layer of its own; an item whose
//    `designedOverlap` property is true (a badge on an icon) and what it
//    holds are left out of the overlap test;
//  - collapsed: a visible item holding text with no width or no height, or
//    a pressable's content box (its fill) with none inside a pressable that
//    has both;
//  - outside: a text that extends past the window or past a clipping
//    ancestor that does not scroll.
// An item that paints texts of its own (a drawing with labels) publishes
// them as `paintedTexts` (maps of text, x, y, width, height, implicitWidth,
// truncated, color; item coordinates) and what else it paints as
// `paintedMarks` (rectangles); the check takes them as it takes items.
namespace layoutcheck {

enum class Kind { CutWithRoom, CutBesideRoom, Overlap, Collapsed, Outside, Waiver };

struct Fault {
  Kind kind;
  QString line;  // what and where, one line
};

QList<Fault> check(QQuickWindow* window);

// One line per fault, for a test's failure message.
QString describe(const QList<Fault>& faults);

// Turns the event loop until the window has nothing left to do: no item
// waiting for a polish, no running animation, nothing being incubated, and
// the same picture of item geometry two turns in a row. False when that
// does not happen within `limitMs`.
bool settle(QQuickWindow* window, QQmlEngine* engine, int limitMs = 5000);
// The same for every Qt Quick window that is shown.
bool settleShown(int limitMs = 5000);

}  // namespace layoutcheck
