// Renders the kit's gallery pages offscreen to PNG files:
//   marrowin_gallery <output folder> [page name filter]
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QThread>
#include <cstdio>

#include "fixtures.h"
#include "ui/fonts.h"
#include "ui/motion.h"
#include "ui/mw_theme.h"

namespace {

// Loads one page inside the host item and returns its picture; a null image tells the caller that
// it failed, with the reason on stderr.
QImage shoot(QQmlEngine& engine, const QString& page, int width) {
  QQuickView view(&engine, nullptr);
  view.setColor(Qt::transparent);
  view.setResizeMode(QQuickView::SizeViewToRootObject);
  // Has to precede `setSource`, which creates the root object with these values.
  view.setInitialProperties({{"page", QUrl("qrc:/gallery/pages/" + page)}, {"pageWidth", width}});
  view.setSource(QUrl("qrc:/gallery/Host.qml"));
  if (view.status() != QQuickView::Ready || view.rootObject() == nullptr) {
    for (const auto& e : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
    return {};
  }
  // The host can be ready while the page inside it failed, so its `item` is checked separately.
  if (view.rootObject()->property("item").value<QObject*>() == nullptr) {
    std::fprintf(stderr, "marrowin_gallery: page %s did not load\n", qPrintable(page));
    return {};
  }
  view.show();
  // Let layouts, image providers and bindings settle before grabbing.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return view.grabWindow();
}

// Creates the page once just to read its `widths` property. A page that lacks it, or cannot be
// created, yields the single width 0, so `shoot` still runs and reports a broken page.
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
  if (argc < 2) {
    std::fprintf(stderr, "usage: marrowin_gallery <output folder> [page filter]\n");
    return 2;
  }
  // Both variables must be set before the application object, which picks its platform plugin when
  // constructed. Values already in the environment win.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "marrowin_gallery: cannot create %s\n", argv[1]);
    return 1;
  }
  if (!mw::ui::registerFonts()) std::fprintf(stderr, "marrowin_gallery: fonts missing\n");
  // Keeps a grab from catching a transition halfway.
  Motion::instance()->setAnimationsAllowed(false);

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  installFixtures(engine);
  int failures = 0;
  const QStringList pages = QDir(":/gallery/pages").entryList({"*.qml"}, QDir::Files);
  for (const QString& page : pages) {
    const QString name = page.chopped(4);
    if (!filter.isEmpty() && !name.contains(filter)) continue;
    for (bool dark : {true, false}) {
      for (bool rtl : {false, true}) {
        // Theme and language are shared singletons, so they are set before the page is created,
        // for the width probe as well as the shot.
        MwTheme::instance()->setDark(dark);
        MwTheme::instance()->setLocaleCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
        const QList<int> widths = pageWidths(engine, page);
        for (int width : widths) {
          QString file =
              QStringLiteral("%1_%2_%3").arg(name, dark ? "dark" : "light", rtl ? "ar" : "en");
          // Without the suffix, several widths would write to the same file. Widths 360 and 800 of
          // a page "Buttons" give "Buttons_dark_en_w360" and "Buttons_dark_en_w800".
          if (widths.size() > 1) file += QStringLiteral("_w%1").arg(width);
          const QImage image = shoot(engine, page, width);
          if (image.isNull() || !image.save(out.filePath(file + ".png"))) {
            std::fprintf(stderr, "marrowin_gallery: %s failed\n", qPrintable(file));
            // A failed shot is counted and the run goes on, so one broken page does not hold back
            // the others.
            ++failures;
          }
        }
      }
    }
  }
  // Returns a plain 1 rather than the count, since POSIX keeps only the low eight bits and 256
  // failures would read as success.
  return failures == 0 ? 0 : 1;
}
