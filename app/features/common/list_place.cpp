#include "features/common/list_place.h"

#include <QQuickWindow>

#include <algorithm>
#include <utility>

#include "core/state/keyed_list_model.h"

namespace {

// ListView.Beginning.
constexpr int kBeginning = 0;

// The rows looked at from the view's top: more than a screen holds.
constexpr qsizetype kRowsNoted = 64;

}  // namespace

ListPlace::ListPlace(QObject* parent) : QObject(parent) {}

void ListPlace::setView(QQuickItem* view) {
  if (view_ == view) return;
  QObject::disconnect(viewModel_);
  view_ = view;
  // A list view's class is Qt's private one: its model signal by name.
  if (view_) viewModel_ = connect(view_, SIGNAL(modelChanged()), this, SLOT(follow()));
  follow();
  Q_EMIT viewChanged();
}

void ListPlace::follow() {
  for (const auto& c : modelSignals_) QObject::disconnect(c);
  modelSignals_.clear();
  model_ =
      view_ ? qobject_cast<KeyedListModel*>(view_->property("model").value<QObject*>()) : nullptr;
  if (!model_) return;
  modelSignals_ = {connect(model_, &KeyedListModel::replacingRows, this, &ListPlace::note),
                   connect(model_, &KeyedListModel::rowsReplaced, this, &ListPlace::restore)};
}

int ListPlace::indexAt(qreal y) const {
  int index = -1;
  QMetaObject::invokeMethod(view_, "indexAt", Q_RETURN_ARG(int, index),
                            Q_ARG(qreal, view_->property("contentX").toReal() + 1),
                            Q_ARG(qreal, y));
  return index;
}

QQuickItem* ListPlace::itemAt(int index) const {
  QQuickItem* item = nullptr;
  QMetaObject::invokeMethod(view_, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                            Q_ARG(int, index));
  return item;
}

void ListPlace::note() {
  place_ = {};
  if (!view_ || !model_) return;
  const qreal top = view_->property("contentY").toReal();
  const qreal bottom = top + view_->height();
  if (auto* header = view_->property("headerItem").value<QQuickItem*>();
      header && header->isVisible() && header->y() + header->height() > top) {
    place_.header = true;
    place_.headerOffset = header->y() - top;
  } else {
    // The rows in sight, from the one the top edge cuts.
    for (qreal y = top; y < bottom && place_.rows.size() < kRowsNoted;) {
      const int index = indexAt(y);
      QQuickItem* item = index >= 0 ? itemAt(index) : nullptr;
      if (!item) {
        y += 1;
        continue;
      }
      place_.rows.append({model_->keyAt(index), item->y() - top});
      y = std::max(y + 1, item->y() + item->height());
    }
  }
  QQuickWindow* window = view_->window();
  QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
  // The current row, when the keys go to it (setting it scrolls the view to
  // it, so only then).
  auto* current = view_->property("currentItem").value<QQuickItem*>();
  if (focused && (focused == view_ || (current && current->isAncestorOf(focused))))
    place_.current = model_->keyAt(view_->property("currentIndex").toInt());
  // The focused item, when a row holds it.
  auto* content = view_->property("contentItem").value<QQuickItem*>();
  if (!focused || !content || !content->isAncestorOf(focused)) return;
  QList<int> path;
  QQuickItem* rowItem = focused;
  while (rowItem->parentItem() != content) {
    path.prepend(static_cast<int>(rowItem->parentItem()->childItems().indexOf(rowItem)));
    rowItem = rowItem->parentItem();
  }
  const int index = indexAt(rowItem->y() + rowItem->height() / 2);
  if (index < 0 || itemAt(index) != rowItem) return;
  place_.focusedRow = model_->keyAt(index);
  place_.focusPath = path;
  place_.focusName = focused->objectName();
}

void ListPlace::restore() {
  const Place place = std::exchange(place_, {});
  if (!view_ || !model_) return;
  if (const int current = place.current.isEmpty() ? -1 : model_->indexOf(place.current);
      current >= 0)
    view_->setProperty("currentIndex", current);
  // The view lays the new rows out now, then stands where it stood.
  QMetaObject::invokeMethod(view_, "forceLayout");
  if (place.header) {
    if (auto* header = view_->property("headerItem").value<QQuickItem*>())
      view_->setProperty("contentY", header->y() - place.headerOffset);
  } else {
    for (const Row& row : place.rows) {
      const int index = model_->indexOf(row.key);
      if (index < 0) continue;
      QMetaObject::invokeMethod(view_, "positionViewAtIndex", Q_ARG(int, index),
                                Q_ARG(int, kBeginning));
      if (QQuickItem* item = itemAt(index)) view_->setProperty("contentY", item->y() - row.offset);
      break;
    }
  }
  if (place.focusedRow.isEmpty()) return;
  QQuickItem* target = itemAt(model_->indexOf(place.focusedRow));
  for (const int child : place.focusPath) {
    if (!target) break;
    const QList<QQuickItem*> children = target->childItems();
    target = child < children.size() ? children[child] : nullptr;
  }
  // The row's item built alike: the same place holds the same item.
  if (target && target->objectName() == place.focusName)
    target->forceActiveFocus(Qt::OtherFocusReason);
}
