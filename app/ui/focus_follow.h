#pragma once

#include <QObject>

class QKeyEvent;
class QQuickItem;

// Every scroll area of the app keeps the keyboard's focus in view: when a
// control takes the focus, each Flickable around it (a page, a list, a
// table, a dialog's body) scrolls just enough to show it with a margin,
// the innermost first. Page Up, Page Down (and Space), Home and End that
// no control takes scroll the scroll area around the focus by a page or to its ends.
// In a list view (whose rows are built only near the view, and reused as
// it scrolls) Tab and Shift+Tab go row by row in the model's order, from
// the list's header through its rows to its footer, each row built and
// brought into view as the focus reaches it; Tab enters a list at its
// start and Shift+Tab at its end. Up and Down that no control takes move
// the focus a line (a row) down or up in a scroll area, and a scroll by
// key that leaves the focus out of view brings it to a stop in view.
// One filter on the application does it for every window.
class FocusFollow : public QObject {
  Q_OBJECT
 public:
  // Created on first use; needs the application object.
  static FocusFollow* instance();

  // Room kept between the focused control and the scroll area's edges, so
  // its focus ring shows too.
  static constexpr double kMargin = 24;

  // Scrolls every Flickable around `item` to show it.
  static void reveal(QQuickItem* item);
  // What a scroll area does with a key none of its controls took: Page Up,
  // Page Down, Home and End as above, and, where `lines` is set, Up and
  // Down by a line. False for any other key, or a view with nothing to
  // scroll.
  static bool scrollByKey(QQuickItem* flickable, const QKeyEvent* key, bool lines = false);

  // Scrolls the Flickables around `item` so that it stands clear above
  // `cover` (an item drawn over the content, such as a snack), as far as
  // they scroll.
  static void keepClear(QQuickItem* item, QQuickItem* cover);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
  // `byRow`: to the next row's first stop (Up and Down), not the next stop.
  static bool tabInList(QQuickItem* focused, bool forward, bool byRow = false);
  // Up and Down that no control took: the focus to the stop on the line
  // below or above, within the scroll area.
  static bool moveByLine(QQuickItem* flickable, bool down);
  // After a scroll by key: a focus left out of view goes to the first stop
  // in view (the last, going down), never stays on a row off screen.
  static void keepFocusInView(QQuickItem* flickable, bool down);
  static bool enterList(QQuickItem* focused, bool forward);
};
