#include "ui/item_accessible.h"

// Qt's private headers still say `emit`, which the app's QT_NO_KEYWORDS
// turns off.
#ifndef emit
#define emit
#define MW_ITEM_ACCESSIBLE_EMIT
#endif
#include <private/qaccessiblequickitem_p.h>
#include <private/qquickitem_p.h>
#ifdef MW_ITEM_ACCESSIBLE_EMIT
#undef emit
#undef MW_ITEM_ACCESSIBLE_EMIT
#endif
#include <QAccessible>

#include "ui/mw_pressable_area.h"

namespace mw::ui {

QAccessibleInterface* itemAccessible(const QString&, QObject* object) {
  auto* item = qobject_cast<QQuickItem*>(object);
  // As Qt Quick's factory: an item without accessible properties has no
  // interface. A pressable and a page of Qt Quick Templates have interfaces
  // of their own, which their factories give at the same class.
  if (item == nullptr || !QQuickItemPrivate::get(item)->isAccessible ||
      qobject_cast<MwPressableArea*>(item) != nullptr || item->inherits("QQuickPage"))
    return nullptr;
  return new QAccessibleQuickItem(item);
}

void installItemAccessible() {
  static const bool installed = [] {
    QAccessible::installFactory(itemAccessible);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace mw::ui
