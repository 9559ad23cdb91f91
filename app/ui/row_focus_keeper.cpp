#include "row_focus_keeper.h"

#include "mw_pressable_area.h"

#include <private/qquickrepeater_p.h>

#include <QQuickWindow>

#include <memory>

namespace {

bool holdsFocus(QQuickItem* item) {
  QQuickWindow* window = item->window();
  QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
  return focused != nullptr && (focused == item || item->isAncestorOf(focused));
}

template <class Match>
QQuickItem* findIn(QQuickItem* item, const Match& match) {
  for (QQuickItem* child : item->childItems()) {
    if (!child->isVisible()) continue;
    if (match(child)) return child;
    if (QQuickItem* inside = findIn(child, match)) return inside;
  }
  return nullptr;
}

// The row's answer first, whose controls wait while the page's request runs
// (a disabled control takes no Tab): its first control becomes the focus of
// the keeper, which holds the focus until the control is enabled again.
bool focusFirstStop(QQuickItem* row) {
  if (row == nullptr || !row->isVisible()) return false;
  QQuickItem* keeper =
      findIn(row, [](QQuickItem* i) { return qobject_cast<RowFocusKeeper*>(i) != nullptr; });
  QQuickItem* first =
      keeper ? findIn(keeper,
                      [](QQuickItem* i) { return qobject_cast<MwPressableArea*>(i) != nullptr; })
             : nullptr;
  if (first != nullptr && !first->isEnabled()) {
    first->setFocus(true, Qt::TabFocusReason);
    keeper->forceActiveFocus(Qt::TabFocusReason);
    return true;
  }
  if (first == nullptr)
    first = findIn(row, [](QQuickItem* i) { return i->activeFocusOnTab() && i->isEnabled(); });
  if (first == nullptr) return false;
  first->forceActiveFocus(Qt::TabFocusReason);
  return true;
}

}  // namespace

RowFocusKeeper::RowFocusKeeper(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemIsFocusScope);
}

void RowFocusKeeper::setHeading(QQuickItem* heading) {
  if (heading_ == heading) return;
  heading_ = heading;
  Q_EMIT headingChanged();
}

void RowFocusKeeper::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange && value.window != nullptr) findRow();
}

// The row is the ancestor a Repeater beside it made: its sibling.
void RowFocusKeeper::findRow() {
  for (QQuickItem* row = parentItem(); row != nullptr && row->parentItem() != nullptr;
       row = row->parentItem()) {
    for (QQuickItem* sibling : row->parentItem()->childItems()) {
      auto* repeater = qobject_cast<QQuickRepeater*>(sibling);
      if (repeater == nullptr) continue;
      for (int i = 0; i < repeater->count(); ++i) {
        if (repeater->itemAt(i) != row) continue;
        if (repeater_ == repeater && row_ == row) return;
        disconnect(removed_);
        repeater_ = repeater;
        row_ = row;
        removed_ =
            connect(repeater, &QQuickRepeater::itemRemoved, this, &RowFocusKeeper::rowRemoved);
        return;
      }
    }
  }
}

// The Repeater says so before it takes the row out, so the focus is still
// in it and the rows around it are in place.
void RowFocusKeeper::rowRemoved(int index, QQuickItem* item) {
  auto* repeater = qobject_cast<QQuickRepeater*>(repeater_.data());
  if (item == nullptr || item != row_ || repeater == nullptr || !holdsFocus(item)) return;
  if (focusFirstStop(repeater->itemAt(index))) return;
  if (index > 0 && focusFirstStop(repeater->itemAt(index - 1))) return;
  holdOnHeading();
}

// A heading takes no Tab stop of its own; while it holds the focus it is
// one, so Tab and Shift+Tab go on from it.
void RowFocusKeeper::holdOnHeading() {
  QQuickItem* heading = heading_;
  if (heading == nullptr || !heading->isVisible()) return;
  if (!heading->activeFocusOnTab()) {
    heading->setActiveFocusOnTab(true);
    QPointer<QQuickItem> held = heading;
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(heading, &QQuickItem::activeFocusChanged, heading, [held, once] {
      if (held == nullptr || held->hasActiveFocus()) return;
      held->setActiveFocusOnTab(false);
      QObject::disconnect(*once);
    });
  }
  heading->forceActiveFocus(Qt::OtherFocusReason);
}
