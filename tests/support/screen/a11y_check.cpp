/*
 * Compares what a window draws with what its accessibility tree says and returns the differences
 * as report lines. A walker first collects the tree's objects that belong to Quick items, then
 * inspects each for hidden items, missing names, wrong toggle states and objects outside their
 * row. After that it walks the visual items to find shown text that no accessible object carries.
 * activate() turns accessibility on and is meant to come before check(), which starts afresh for
 * each call.
 */
#include "a11y_check.h"

#include "item_report.h"

// Qt's private headers still say `emit`, which the app's QT_NO_KEYWORDS
// turns off where this is built into the gallery.
#ifndef emit
#define emit
#define MW_A11Y_CHECK_EMIT
#endif
#include <private/qguiapplication_p.h>
#include <private/qquickitem_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#ifdef MW_A11Y_CHECK_EMIT
#undef emit
#undef MW_A11Y_CHECK_EMIT
#endif

#include <QAccessible>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocumentFragment>

#include <optional>
#include <vector>

namespace a11ycheck {
namespace {

using screencheck::isText;

// A QML type's name without the suffix the engine gives it, for each type
// the item is, most derived first.
bool isType(const QObject* object, QLatin1String type) {
  // For "MwCheckVisual" this accepts "MwCheckVisual_QMLTYPE_7" but not "MwCheckVisualLarge", as
  // the character after the prefix must be an underscore. The size test keeps that character's
  // index in range.
  for (const QMetaObject* m = object->metaObject(); m != nullptr; m = m->superClass()) {
    const QLatin1String name(m->className());
    if (name == type) return true;
    if (name.startsWith(type) && name.size() > type.size() && name[type.size()] == '_') return true;
  }
  return false;
}

// Words as a screen reader hears them: no direction marks, one space
// between words.
QString plain(QString text) {
  // Both sides of a comparison must pass through here, or an invisible mark or a line break would
  // make equal words differ.
  static const QString marks = QStringLiteral(
      u"\u200E\u200F\u061C\u202A\u202B\u202C\u202D\u202E"
      u"\u2066\u2067\u2068\u2069");
  text.removeIf([](QChar c) { return marks.contains(c); });
  return text.simplified();
}

// What a text item shows, its markup taken out.
QString shownText(const QQuickItem* item) {
  QString text = item->property("text").toString();
  if (item->inherits("QQuickText")) {
    // Only a Text item has its format read; other text items keep their string as typed.
    // "<b>On</b>" as styled text becomes "On".
    const int format = item->property("textFormat").toInt();
    // Text.StyledText and Text.RichText.
    if (format == 1 || format == 4) text = QTextDocumentFragment::fromHtml(text).toPlainText();
  }
  return plain(text);
}

// A role without a word of its own is shown as its number in hex, so a slider reads "role 0x33".
QString roleName(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button:
      return QStringLiteral("button");
    case QAccessible::CheckBox:
      return QStringLiteral("check box");
    case QAccessible::RadioButton:
      return QStringLiteral("radio button");
    case QAccessible::MenuItem:
      return QStringLiteral("menu item");
    case QAccessible::Link:
      return QStringLiteral("link");
    case QAccessible::PageTab:
      return QStringLiteral("tab");
    case QAccessible::StaticText:
      return QStringLiteral("static text");
    case QAccessible::Heading:
      return QStringLiteral("heading");
    case QAccessible::Grouping:
      return QStringLiteral("group");
    case QAccessible::Pane:
      return QStringLiteral("pane");
    default:
      return QStringLiteral("role 0x%1").arg(int(role), 0, 16);
  }
}

// A text is named by its words, another item by its semanticsLabel, which is empty when it has no
// such property.
QString nameOf(const QQuickItem* item) {
  if (isText(item)) return screencheck::reportName(item, shownText(item));
  return screencheck::reportName(item, {}, item->property("semanticsLabel").toString());
}

// One accessible object backed by an item. The interface is borrowed and never deleted here.
struct Node {
  QAccessibleInterface* iface;
  QQuickItem* item;
  QQuickItem* parent;  // the item of the accessible parent; null at the top
};

// The flag on an ancestor covers everything below it; an item without the property counts as not
// set.
bool excluded(const QQuickItem* item) {
  for (const QQuickItem* i = item; i != nullptr; i = i->parentItem())
    if (i->property("excludeSemantics").toBool()) return true;
  return false;
}

// The roles that must have a name even when the item is disabled.
bool isControlRole(QAccessible::Role role) {
  return role == QAccessible::Button || role == QAccessible::CheckBox ||
         role == QAccessible::RadioButton || role == QAccessible::MenuItem ||
         role == QAccessible::Link || role == QAccessible::PageTab;
}

// The value a toggle draws: its switch, tick or dot, the first one shown
// in it. None when it draws none of them.
std::optional<bool> drawnValue(const QQuickItem* item) {
  static const std::pair<QLatin1String, const char*> visuals[] = {
      {QLatin1String("MwToggleVisual"), "value"},
      {QLatin1String("MwCheckVisual"), "checked"},
      {QLatin1String("MwRadioVisual"), "selected"},
  };
  // Searches depth first in child order, skipping hidden branches, so the first visual found
  // decides even if others follow.
  for (QQuickItem* child : item->childItems()) {
    // A control inside is a control of its own.
    if (!child->isVisible() || child->inherits("MwPressableArea")) continue;
    for (const auto& [type, property] : visuals)
      if (isType(child, type)) return child->property(property).toBool();
    if (const auto inner = drawnValue(child)) return inner;
  }
  return std::nullopt;
}

// Checks one window in one run; the faults pile up in the order found, tree faults before unread
// texts.
class Walker {
 public:
  explicit Walker(QQuickWindow* window) : window_(window) {}

  QList<Fault> run() {
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window_);
    if (top == nullptr) {
      add(Kind::Hidden, QStringLiteral("no accessible object for the window"));
      return faults_;
    }
    // The whole tree must be collected first: adding nodes can move the vector and leave pointers
    // from nodeOf() dangling, and texts() needs every object to tell what is read.
    collect(top, nullptr, 0);
    for (const Node& node : nodes_) inspect(node);
    const QRectF whole(0, 0, window_->width(), window_->height());
    texts(window_->contentItem(), whole);
    return faults_;
  }

 private:
  void add(Kind kind, QString line) { faults_.append({kind, std::move(line)}); }

  void collect(QAccessibleInterface* iface, QQuickItem* parent, int depth) {
    // Bounds the recursion. Objects that are not items are not recorded, so for them this is the
    // only stop in a cycle.
    if (depth > 200) return;
    auto* item = qobject_cast<QQuickItem*>(iface->object());
    if (item != nullptr) {
      // An item reached twice keeps its first parent, and its children are not walked again.
      if (byItem_.contains(item)) return;
      // The index is taken before the push, when the size is still the new node's place.
      byItem_.insert(item, nodes_.size());
      nodes_.push_back({iface, item, parent});
      parent = item;
    }
    // An object without an item adds no node, but its children are still walked, with the nearest
    // item above as parent.
    const int count = iface->childCount();
    for (int i = 0; i < count; ++i)
      if (QAccessibleInterface* child = iface->child(i)) collect(child, parent, depth + 1);
  }

  const Node* nodeOf(const QQuickItem* item) const {
    const auto found = byItem_.constFind(item);
    return found == byItem_.constEnd() ? nullptr : &nodes_[*found];
  }

  // Whether `inner`'s object lies inside `outer`'s in the accessible tree.
  bool inside(const Node* inner, const QQuickItem* outer) const {
    for (const Node* n = inner; n != nullptr; n = n->parent ? nodeOf(n->parent) : nullptr)
      if (n->item == outer) return true;
    return false;
  }

  void inspect(const Node& node) {
    QQuickItem* item = node.item;
    const QAccessible::Role role = node.iface->role();
    // Ends here so that a hidden item gives one fault and not further ones about its name or
    // state.
    if (!item->isVisible()) {
      add(Kind::Hidden, QStringLiteral("hidden: %1 is hidden but in the tree as a %2")
                            .arg(nameOf(item), roleName(role)));
      return;
    }
    const bool acts = item->inherits("MwPressableArea") && item->isEnabled();
    if ((isControlRole(role) || acts) && plain(node.iface->text(QAccessible::Name)).isEmpty())
      add(Kind::Unnamed,
          QStringLiteral("unnamed: %1 is a %2 with no name").arg(nameOf(item), roleName(role)));
    // A toggle by its role, by what the kit's pressable says it is, or by
    // the switch, tick or dot a control draws.
    const std::optional<bool> drawn =
        acts || isControlRole(role) ? drawnValue(item) : std::optional<bool>();
    // A switch drawn off still makes a toggle: what counts is that a value was found, not that it
    // is true.
    const bool toggle = role == QAccessible::CheckBox || role == QAccessible::RadioButton ||
                        item->property("toggle").toBool() || item->property("checkable").toBool() ||
                        drawn.has_value();
    if (toggle) {
      const QAccessible::State state = node.iface->state();
      // The checked state is compared only when the object is checkable and a value is drawn. If
      // it is checked while the switch is off, the line says it reads checked but shows off.
      if (!state.checkable)
        add(Kind::Toggle, QStringLiteral("toggle: %1 is a %2 that is not checkable")
                              .arg(nameOf(item), roleName(role)));
      else if (const bool shows = drawn.value_or(false); drawn && bool(state.checked) != shows)
        add(Kind::Toggle,
            QStringLiteral("toggle: %1 reads %2 but shows %3")
                .arg(nameOf(item), state.checked ? "checked" : "unchecked", shows ? "on" : "off"));
    }
    // The nearest pressable row the object sits in.
    for (const QQuickItem* up = item->parentItem(); up != nullptr; up = up->parentItem()) {
      // A list row says what it is by its `rowRole`.
      if (up->metaObject()->indexOfProperty("rowRole") < 0) continue;
      // The nearest row settles it: when it is not interactive, rows further out are not tried.
      if (!up->property("interactive").toBool()) break;
      const QQuickItem* press = nullptr;
      for (const QQuickItem* child : up->childItems())
        if (child->inherits("MwPressableArea")) press = child;
      // The pressable itself is exempt, and a row with no pressable as a direct child is not
      // judged.
      if (press != nullptr && item != press && !inside(&node, press))
        add(Kind::OutsideRow, QStringLiteral("outside its row: %1 is not inside the object of %2")
                                  .arg(nameOf(item), nameOf(up)));
      break;
    }
  }

  // Whether an accessible object from the text up says its words.
  bool read(const QQuickItem* text, const QString& words) const {
    // Starts at the text itself and climbs through every ancestor. The words must lie whole within
    // one part: "Wi-Fi" is found in the name "Wi-Fi, connected", but words split between name and
    // description are not.
    for (const QQuickItem* up = text; up != nullptr; up = up->parentItem()) {
      const Node* node = nodeOf(up);
      if (node == nullptr) continue;
      for (QAccessible::Text part :
           {QAccessible::Name, QAccessible::Value, QAccessible::Description})
        if (plain(node->iface->text(part)).contains(words)) return true;
    }
    return false;
  }

  void texts(QQuickItem* item, QRectF visible) {
    // Returning here also drops the children, since nothing below a hidden or fully transparent
    // item is drawn.
    if (!item->isVisible() || item->opacity() <= 0) return;
    // A culled item can still count as visible though it is not drawn; the flag is reached only
    // through Qt's private class.
    if (QQuickItemPrivate::get(item)->culled) return;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (isText(item) && box.intersects(visible) && !excluded(item)) {
      const QString words = shownText(item);
      if (!words.isEmpty() && !read(item, words))
        add(Kind::Unread,
            QStringLiteral("unread: %1 is in no accessible object").arg(nameOf(item)));
    }
    // Narrows the area for the children only. With a clip from y 100 to 200, a text at y 250 is
    // skipped even inside a 300 high window. The rectangle is passed by value, so siblings keep
    // theirs.
    if (item->clip()) visible &= box;
    for (QQuickItem* child : item->childItems()) texts(child, visible);
  }

  QQuickWindow* window_;
  std::vector<Node> nodes_;
  QHash<const QQuickItem*, qsizetype> byItem_;
  QList<Fault> faults_;
};

void ignoreUpdates(QAccessibleEvent*) {}

}  // namespace

void activate() {
  // Events go nowhere: there is no screen reader to tell.
  QAccessible::installUpdateHandler(ignoreUpdates);
  if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration())
    if (QPlatformAccessibility* accessibility = platform->accessibility()) {
      // The platform's object keeps its own active state, so it is switched on where there is one;
      // the call below serves platforms without it.
      accessibility->setActive(true);
      return;
    }
  QAccessible::setActive(true);
}

QList<Fault> check(QQuickWindow* window) {
  return Walker(window).run();
}

// No faults give an empty string, and the last line has no line break after it.
QString describe(const QList<Fault>& faults) {
  QStringList lines;
  for (const Fault& f : faults) lines << f.line;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace a11ycheck
