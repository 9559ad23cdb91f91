// Renders the kit's gallery pages offscreen to PNG files:
//   marrowin_gallery <output folder> [page name filter]
//   marrowin_gallery --check <failed pictures folder> [page name filter]
// The second form runs the layout check over every page instead and saves
// the picture of each page that fails it.
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "a11y_check.h"
#include "contrast_check.h"
#include "fixtures.h"
#include "focus_check.h"
#include "l10n/app_language.h"
#include "layout_check.h"
#include "press_check.h"
#include "ui/focus_highlight.h"
#include "ui/fonts.h"
#include "ui/motion.h"
#include "ui/mw_pressable_area.h"
#include "ui/mw_theme.h"
#include "ui/widgets/mesh_map_canvas.h"

namespace {

template <typename T>
void allOf(QQuickItem* item, QList<T*>& out) {
  if (auto* hit = qobject_cast<T*>(item)) out << hit;
  for (QQuickItem* child : item->childItems()) allOf(child, out);
}

// The item's `index`-th item of type T, itself included, in tree order.
template <typename T>
T* firstOf(QQuickItem* item, int index = 0) {
  QList<T*> found;
  allOf(item, found);
  return index < found.size() ? found[index] : nullptr;
}

void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
  if (item->objectName() == name) out << item;
  for (QQuickItem* child : item->childItems()) collect(child, name, out);
}

// The target of a posed item: the item when it is a pressable, else its
// pressable number `poseIndex` (a segment of a segmented control, say).
QQuickItem* poseTarget(QQuickItem* item) {
  return firstOf<MwPressableArea>(item, item->property("poseIndex").toInt());
}

// A field's text input, which is what takes the focus.
QQuickItem* textInputOf(QQuickItem* item) {
  if (item->inherits("QQuickTextInput")) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* input = textInputOf(child)) return input;
  }
  return nullptr;
}

void hover(QQuickItem* item) {
  QList<MeshMapCanvas*> maps;
  allOf(item, maps);
  // The part with the nodes is the one that takes the pointer.
  const auto nodes = std::find_if(maps.begin(), maps.end(), [](MeshMapCanvas* m) {
    return m->part() == MeshMapCanvas::Part::Nodes;
  });
  if (nodes != maps.end()) {
    MeshMapCanvas* map = *nodes;
    // The first peer that is not the selected one.
    for (double y = 0; y < map->height(); y += 4) {
      for (double x = 0; x < map->width(); x += 4) {
        const QString id = map->idAt(x, y);
        if (id.isEmpty() || id == map->selectedId()) continue;
        // Sent to the item itself, so its first point is the item's own.
        QHoverEvent move(QEvent::HoverMove, {x, y}, map->mapToGlobal({x, y}), {-1, -1});
        QCoreApplication::sendEvent(map, &move);
        return;
      }
    }
    return;
  }
  if (QQuickItem* target = poseTarget(item)) {
    const QPointF c(target->width() / 2, target->height() / 2);
    QHoverEvent enter(QEvent::HoverEnter, target->mapToScene(c), target->mapToGlobal(c), {-1, -1});
    QCoreApplication::sendEvent(target, &enter);
  }
}

void press(QQuickItem* item) {
  if (QQuickItem* target = poseTarget(item)) {
    const QPointF c(target->width() / 2, target->height() / 2);
    QMouseEvent down(QEvent::MouseButtonPress, c, target->mapToScene(c), target->mapToGlobal(c),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &down);
  }
}

// Puts the items a page names into the states a still picture cannot reach
// by itself: "pose.hover" hovered, "pose.press" held down and "pose.focus"
// focused from the keyboard (one per page: a window has one focus). A hover
// that opens a tooltip is given the tooltip's delay to show it.
void pose(QQuickItem* root) {
  QList<QQuickItem*> hovered, pressed, focused;
  collect(root, QStringLiteral("pose.hover"), hovered);
  collect(root, QStringLiteral("pose.press"), pressed);
  collect(root, QStringLiteral("pose.focus"), focused);
  for (QQuickItem* item : pressed) press(item);
  if (!focused.isEmpty()) {
    // The keyboard highlight follows a Tab seen anywhere in the program.
    QObject keyboard;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&keyboard, &tab);
    QQuickItem* target = poseTarget(focused.first());
    if (!target) target = textInputOf(focused.first());
    (target ? target : focused.first())->forceActiveFocus(Qt::TabFocusReason);
  }
  for (QQuickItem* item : hovered) hover(item);
  // Until the tooltip of each hovered control that has one has come up.
  const auto tipsShown = [&hovered] {
    for (QQuickItem* item : hovered) {
      QQuickItem* target = poseTarget(item);
      if (!target || target->property("tooltip").toString().isEmpty()) continue;
      auto* tip = target->property("tooltipPopup").value<QObject*>();
      if (!tip || !tip->property("opened").toBool()) return false;
    }
    return true;
  };
  const QDeadlineTimer limit(3000);
  while (!tipsShown() && !limit.hasExpired()) {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// What is done with the settled page: its picture saved, or its layout
// checked. False when that fails.
using Look = std::function<bool(QQuickWindow&)>;

bool shoot(QQmlEngine& engine, const QString& page, int width, const Look& look) {
  QQuickView view(&engine, nullptr);
  view.setColor(Qt::transparent);
  view.setResizeMode(QQuickView::SizeViewToRootObject);
  view.setInitialProperties({{"page", QUrl("qrc:/gallery/pages/" + page)}, {"pageWidth", width}});
  view.setSource(QUrl("qrc:/gallery/Host.qml"));
  if (view.status() != QQuickView::Ready || view.rootObject() == nullptr) {
    for (const auto& e : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
    return false;
  }
  if (view.rootObject()->property("item").value<QObject*>() == nullptr) {
    std::fprintf(stderr, "marrowin_gallery: page %s did not load\n", qPrintable(page));
    return false;
  }
  view.show();
  layoutcheck::settle(&view, &engine);
  pose(view.rootObject());
  if (!layoutcheck::settle(&view, &engine))
    std::fprintf(stderr, "marrowin_gallery: page %s did not settle\n", qPrintable(page));
  return look(view);
}

QList<int> pageWidths(QQmlEngine& engine, const QString& page) {
  QQmlComponent component(&engine, QUrl("qrc:/gallery/pages/" + page));
  std::unique_ptr<QObject> probe(component.create());
  QList<int> widths;
  if (probe) {
    for (const QVariant& w : probe->property("widths").toList()) widths << w.toInt();
  }
  if (widths.isEmpty()) widths << 0;
  return widths;
}

}  // namespace

int main(int argc, char** argv) {
  const bool checking = argc > 1 && qstrcmp(argv[1], "--check") == 0;
  const int first = checking ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr, "usage: marrowin_gallery [--check] <output folder> [page filter]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[first]));
  const QString filter = argc > first + 1 ? QString::fromLocal8Bit(argv[first + 1]) : QString();
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "marrowin_gallery: cannot create %s\n", argv[first]);
    return 1;
  }
  if (!mw::ui::registerFonts()) std::fprintf(stderr, "marrowin_gallery: fonts missing\n");
  Motion::instance()->setAnimationsAllowed(false);
  if (checking) a11ycheck::activate();

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  installFixtures(engine);
  int failures = 0;
  // Keyboard faults still being mended: reported, not counted.
  const QSet<QString> knownKeys = focuscheck::knownFaults(QStringLiteral(MW_KEYBOARD_KNOWN));
  const QStringList pages = QDir(":/gallery/pages").entryList({"*.qml"}, QDir::Files);
  for (const QString& page : pages) {
    const QString name = page.chopped(4);
    if (!filter.isEmpty() && !name.contains(filter)) continue;
    for (bool dark : {true, false}) {
      for (bool rtl : {false, true}) {
        MwTheme::instance()->setDark(dark);
        AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
        const QList<int> widths = pageWidths(engine, page);
        for (int width : widths) {
          QString file =
              QStringLiteral("%1_%2_%3").arg(name, dark ? "dark" : "light", rtl ? "ar" : "en");
          if (widths.size() > 1) file += QStringLiteral("_w%1").arg(width);
          const QString path = out.filePath(file + ".png");
          const Look look = [&](QQuickWindow& window) {
            if (!checking) return window.grabWindow().save(path);
            const QList<layoutcheck::Fault> faults = layoutcheck::check(&window);
            const QList<a11ycheck::Fault> unread = a11ycheck::check(&window);
            const QList<presscheck::Fault> taps = presscheck::check(&window);
            if (!taps.isEmpty())
              std::fprintf(stderr, "%s: %lld tap faults\n%s\n", qPrintable(file),
                           static_cast<long long>(taps.size()),
                           qPrintable(presscheck::describe(taps)));
            // One picture: what the contrast check reads, saved on a failure.
            const QImage frame = window.grabWindow();
            const QList<contrastcheck::Fault> pale = contrastcheck::check(&window, frame);
            if (!pale.isEmpty())
              std::fprintf(stderr, "%s: %lld contrast faults\n%s\n", qPrintable(file),
                           static_cast<long long>(pale.size()),
                           qPrintable(contrastcheck::describe(pale)));
            // Tab round the page last: it moves the focus and may scroll.
            // Whether each focus shows counts in both themes, the order in one.
            const QList<focuscheck::Fault> keys = focuscheck::unknown(
                focuscheck::walk(&window, {.seen = true, .order = dark, .back = dark}), file,
                knownKeys);
            // The next page starts as a pointer user sees it, without rings.
            FocusHighlight::instance()->reset();
            if (!keys.isEmpty())
              std::fprintf(stderr, "%s: %lld keyboard faults\n%s\n", qPrintable(file),
                           static_cast<long long>(keys.size()),
                           qPrintable(focuscheck::describe(keys)));
            if (faults.isEmpty() && unread.isEmpty() && pale.isEmpty())
              return taps.isEmpty() && keys.isEmpty();
            if (!faults.isEmpty())
              std::fprintf(stderr, "%s: %lld layout faults\n%s\n", qPrintable(file),
                           static_cast<long long>(faults.size()),
                           qPrintable(layoutcheck::describe(faults)));
            if (!unread.isEmpty())
              std::fprintf(stderr, "%s: %lld accessibility faults\n%s\n", qPrintable(file),
                           static_cast<long long>(unread.size()),
                           qPrintable(a11ycheck::describe(unread)));
            if (frame.save(path)) std::fprintf(stderr, "  picture saved to %s\n", qPrintable(path));
            return false;
          };
          if (!shoot(engine, page, width, look)) {
            std::fprintf(stderr, "marrowin_gallery: %s failed\n", qPrintable(file));
            ++failures;
          }
        }
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
