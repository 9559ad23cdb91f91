// Review shots of the app itself over fixture data, offscreen:
//   marrowin_shell_shots <output folder> [scene name prefix...]
//   marrowin_shell_shots --check [--part K/N] [--drawn] <failed pictures folder> [prefix...]
// The second form runs the checks over every scene instead, in each
// language and theme, and saves the picture of each scene that fails them;
// --part K/N takes every Nth scene from the Kth, so that N runs share them;
// --drawn runs only the checks of what is drawn (layout and contrast), which
// a display scale (QT_SCALE_FACTOR) changes.
// Every area's scenes come from the file beside its tests, in the order of
// the table below; each scene shows in dark and light, English and Arabic.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "a11y_check.h"
#include "contrast_check.h"
#include "core/data/server_url.h"
#include "core/desktop/host_channel.h"
#include "core/local/mock_local_node.h"
#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "focus_check.h"
#include "layout_check.h"
#include "press_check.h"
#include "qml_warnings.h"
#include "qt_test_support.h"
#include "shell_fixture.h"
#include "shot_scene.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/fake_session_repository.h"
#include "state/manual_delay.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"
#include "ui/focus_highlight.h"
#include "ui/fonts.h"
#include "ui/motion.h"
#include "ui/mw_format.h"
#include "ui/window/window_chrome.h"

namespace {

using namespace std::chrono_literals;
using shots::Scene;
using shots::settle;

// What is done with a settled scene's window: a picture taken, or the
// layout checked.
using Look = std::function<void(QQuickWindow&, AppController&)>;

const QString kServer = QStringLiteral("https://demo.marrowin.test");

// The frame's controls that open a panel, a menu or a confirmation, or fold
// the sidebar, the phone home's device row, which pushes its page, and the
// devices page's Share, whose flow takes the page's place until its
// breadcrumb goes back; each tried once where the scene shows it. "a/b"
// names the control b inside a.
QList<focuscheck::Fault> checkReturns(QQuickWindow& window) {
  using focuscheck::Close;
  struct Opener {
    const char* path;
    Close close;
    const char* back = "backButton";
  };
  const Opener openers[] = {
      {"bellButton", Close::Escape},
      {"railBellButton", Close::Escape},
      {"more", Close::Escape},
      {"signOut", Close::Escape},
      {"homeDevice_d1/rowPressable", Close::Back},
      {"panelShare", Close::Back, "shareBreadcrumbDevices"},
      {"collapseButton", Close::Again},
      {"expandButton", Close::Again},
      {"collapseButton", Close::ShortcutB},
      {"expandButton", Close::ShortcutB},
  };
  QList<focuscheck::Fault> faults;
  for (const Opener& o : openers) {
    QQuickItem* opener = window.contentItem();
    for (const QString& name : QString::fromLatin1(o.path).split(QLatin1Char('/'))) {
      QQuickItem* found = nullptr;
      std::function<void(QQuickItem*)> find = [&](QQuickItem* at) {
        if (found != nullptr || !at->isVisible()) return;
        if (at->objectName() == name && at->isEnabled()) found = at;
        for (QQuickItem* child : at->childItems()) find(child);
      };
      find(opener);
      opener = found;
      if (opener == nullptr) break;
    }
    faults << focuscheck::checkReturn(&window, opener, o.close, QString::fromLatin1(o.back));
    settle();
  }
  return faults;
}

bool shoot(const Scene& scene, bool dark, bool arabic, const Look& look) {
  auto prefs = std::make_shared<MemoryPreferencesStore>();
  prefs->values.insert("locale", arabic ? "ar" : "en");
  prefs->values.insert("theme", dark ? "dark" : "light");
  prefs->values.insert("sidebar_collapsed", scene.collapsed);
  prefs->values.insert("server_url", kServer);
  ManualDelay delay;
  AppController::Seams seams;
  seams.repositories = [&scene](const QString& url, std::optional<QString> token) {
    auto r = std::make_shared<FakeSessionRepository>(normalizeServerUrl(url), token);
    shellfixture::answer(*r);
    if (scene.account) scene.account(*r);
    if (scene.server) scene.server(*r);
    return r;
  };
  seams.tokens =
      scene.signedIn
          ? std::make_shared<MemoryTokenStore>(SavedToken{QStringLiteral("token"), kServer})
          : std::make_shared<MemoryTokenStore>();
  seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
  auto daemon = std::make_shared<FakeDaemonClient>();
  if (scene.daemon) scene.daemon(*daemon);
  seams.daemon = daemon;
  seams.localNodes = [] { return std::make_unique<MockLocalNode>(); };
  seams.delay = delay.function();
  seams.systemLocale = [] { return QLocale(QLocale::English); };
  seams.pollInterval = 0ms;
  const bool thisDevice = scene.thisDevice;
  const QString host = scene.host;
  seams.hostname = [thisDevice, host] {
    return thisDevice ? std::optional<QString>(host) : std::nullopt;
  };
  AppController controller(SettingsStore(prefs), std::move(seams));
  AppScope::install(&controller);

  // The window host, for a scene with the title bar: it lets the app draw
  // the bar and answers whatever else the bar asks with nothing.
  QObject windowHost;
  if (scene.titleBar)
    HostChannel::named(WindowChrome::kChannel)
        .serve(&windowHost, [](QString method, QVariant) -> QCoro::Task<QVariant> {
          if (method == QLatin1String("attach"))
            co_return QVariantMap{{"maximized", false}, {"active", true}};
          co_return QVariant();
        });

  bool shown = false;
  {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(scene.size);
    view.setInitialProperties({{"controller", QVariant::fromValue(&controller)}});
    view.setSource(QUrl("qrc:/qt/qml/Marrowin/Features/Shell/MarrowinApp.qml"));
    if (view.status() != QQuickView::Ready) {
      for (const auto& e : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
      return false;
    }
    view.show();
    if (scene.restore) {
      mwtest::await(controller.restore());
      settle();
      if (PruvelStore* store = controller.store()) {
        if (!store->loaded()) mwtest::await(store->refresh());
        // Per-app exit routing, for the exit nodes' badge.
        mwtest::await(store->local().setExitMode(ExitMode::perApp));
      }
    }
    settle();
    if (scene.act) scene.act();
    settle();
    if (scene.actOn) {
      scene.actOn(view.rootObject());
      settle();
    }
    if (scene.hover) shots::hover(view.rootObject(), scene.hover);
    look(view, controller);
    shown = true;
  }
  delay.release();
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  const bool checking = argc > 1 && qstrcmp(argv[1], "--check") == 0;
  int first = checking ? 2 : 1;
  int part = 0;
  int parts = 1;
  bool drawnOnly = false;
  while (checking && first < argc) {
    if (qstrcmp(argv[first], "--part") == 0 && first + 1 < argc) {
      const QStringList kn = QString::fromLatin1(argv[first + 1]).split(QLatin1Char('/'));
      part = kn.size() == 2 ? kn[0].toInt() - 1 : -1;
      parts = kn.size() == 2 ? kn[1].toInt() : 0;
      if (parts < 1 || part < 0 || part >= parts) {
        std::fprintf(stderr, "marrowin_shell_shots: --part takes K/N with 1 <= K <= N\n");
        return 2;
      }
      first += 2;
    } else if (qstrcmp(argv[first], "--drawn") == 0) {
      drawnOnly = true;
      ++first;
    } else {
      break;
    }
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: marrowin_shell_shots [--check] <output folder> [prefix...]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[first]));
  QDir().mkpath(out.path());
  mw::ui::registerFonts();
  mw::ui::registerFontLicenses();
  Motion::instance()->setAnimationsAllowed(false);
  if (checking) qmlwarnings::watch();
  if (checking && !drawnOnly) a11ycheck::activate();

  // Every area's scenes, the shell's own frame first, then the areas in the
  // order they build in; --part shares them out in this order.
  using Area = shots::Scenes (*)();
  const Area areas[] = {
      shots::shellScenes, shots::exampleScenes,  shots::devicesScenes, shots::dnsScenes,
      shots::authScenes,  shots::settingsScenes, shots::exitScenes,    shots::friendsScenes,
      shots::shareScenes, shots::sharesScenes,   shots::gamingScenes,  shots::homeScenes,
  };
  shots::Scenes all;
  for (Area area : areas) {
    shots::Scenes scenes = area();
    all.insert(all.end(), scenes.begin(), scenes.end());
  }
  // Further arguments keep only the scenes whose names start with one of them.
  QStringList only;
  for (int i = first + 1; i < argc; ++i) only << QString::fromLocal8Bit(argv[i]);
  const auto wanted = [&only](const char* name) {
    if (only.isEmpty()) return true;
    for (const QString& prefix : only)
      if (QString::fromLatin1(name).startsWith(prefix)) return true;
    return false;
  };
  int failures = 0;
  int checked = 0;
  const auto fileOf = [](const Scene& scene, bool dark, bool arabic) {
    return QStringLiteral("%1_%2_%3.png")
        .arg(QLatin1String(scene.name), dark ? "dark" : "light", arabic ? "ar" : "en");
  };
  // The layout of the settled window, and its picture when it fails.
  const auto checkWindow = [&](QQuickWindow& window, const QString& file) {
    ++checked;
    const QList<layoutcheck::Fault> faults = layoutcheck::check(&window);
    const QList<a11ycheck::Fault> unread =
        drawnOnly ? QList<a11ycheck::Fault>() : a11ycheck::check(&window);
    // One picture of the window: what the contrast check reads, and what is
    // saved when a check fails.
    const QImage frame = window.grabWindow();
    const QList<contrastcheck::Fault> pale = contrastcheck::check(&window, frame);
    // The presses move the pointer: last.
    const QList<presscheck::Fault> taps =
        drawnOnly ? QList<presscheck::Fault>() : presscheck::check(&window);
    // What QML printed while the scene was made counts as a fault too.
    const QStringList warnings = qmlwarnings::take();
    if (faults.isEmpty() && unread.isEmpty() && taps.isEmpty() && pale.isEmpty() &&
        warnings.isEmpty())
      return;
    ++failures;
    if (!taps.isEmpty())
      std::fprintf(stderr, "%s: %lld tap faults\n%s\n", qPrintable(file),
                   static_cast<long long>(taps.size()), qPrintable(presscheck::describe(taps)));
    if (!pale.isEmpty())
      std::fprintf(stderr, "%s: %lld contrast faults\n%s\n", qPrintable(file),
                   static_cast<long long>(pale.size()), qPrintable(contrastcheck::describe(pale)));
    for (const QString& warning : warnings)
      std::fprintf(stderr, "%s: QML warning: %s\n", qPrintable(file), qPrintable(warning));
    if (!unread.isEmpty())
      std::fprintf(stderr, "%s: %lld accessibility faults\n%s\n", qPrintable(file),
                   static_cast<long long>(unread.size()), qPrintable(a11ycheck::describe(unread)));
    if (faults.isEmpty() && pale.isEmpty()) return;
    if (!faults.isEmpty())
      std::fprintf(stderr, "%s: %lld layout faults\n%s\n", qPrintable(file),
                   static_cast<long long>(faults.size()),
                   qPrintable(layoutcheck::describe(faults)));
    if (frame.save(out.filePath(file)))
      std::fprintf(stderr, "  picture saved to %s\n", qPrintable(out.filePath(file)));
  };
  // Keyboard faults still being mended: reported, not counted.
  const QSet<QString> knownKeys = focuscheck::knownFaults(QStringLiteral(MW_KEYBOARD_KNOWN));
  const auto checkKeys = [&](const QList<focuscheck::Fault>& found, const QString& file) {
    const QList<focuscheck::Fault> faults = focuscheck::unknown(found, file, knownKeys);
    if (faults.isEmpty()) return;
    ++failures;
    std::fprintf(stderr, "%s: %lld keyboard faults\n%s\n", qPrintable(file),
                 static_cast<long long>(faults.size()), qPrintable(focuscheck::describe(faults)));
  };
  for (size_t index = 0; index < all.size(); ++index) {
    const Scene& scene = all[index];
    if (!wanted(scene.name) || static_cast<int>(index % parts) != part) continue;
    MwFormat::instance()->setNow(scene.now);
    for (bool arabic : {false, true}) {
      if (checking) {
        // A theme changes colours, not places: one start checks both.
        // The keys change the scene (Escape closes the layer), so they
        // come last, once per language; Enter runs a form's action, so it
        // gets a start of its own.
        bool form = false;
        const Look look = [&](QQuickWindow& window, AppController& controller) {
          checkWindow(window, fileOf(scene, true, arabic));
          controller.setThemeMode(ThemeMode::light);
          settle();
          if (scene.hover) shots::hover(window.contentItem(), scene.hover);
          checkWindow(window, fileOf(scene, false, arabic));
          if (drawnOnly) return;
          form = focuscheck::isForm(&window);
          // Tab round the window: whether each focus shows in both themes,
          // the order in one. The focus the scene opened with goes back
          // for the top layer's own check.
          const QPointer<QQuickItem> opened = window.activeFocusItem();
          checkKeys(focuscheck::walk(&window), fileOf(scene, false, arabic));
          controller.setThemeMode(ThemeMode::dark);
          settle();
          checkKeys(focuscheck::walk(&window, {.seen = true, .order = false, .back = false}),
                    fileOf(scene, true, arabic));
          if (opened) opened->forceActiveFocus(Qt::OtherFocusReason);
          settle();
          // What the frame's controls open and fold gives the focus back.
          if (focuscheck::topLayer(&window) == nullptr)
            checkKeys(checkReturns(window), fileOf(scene, true, arabic));
          checkKeys(focuscheck::check(&window), fileOf(scene, true, arabic));
          // The next scene starts as a pointer user sees it, without rings.
          FocusHighlight::instance()->reset();
        };
        if (!shoot(scene, true, arabic, look)) {
          std::fprintf(stderr, "marrowin_shell_shots: %s did not load\n", scene.name);
          ++failures;
        }
        const Look enter = [&](QQuickWindow& window, AppController&) {
          checkKeys(focuscheck::checkEnter(&window), fileOf(scene, true, arabic));
        };
        if (form && !shoot(scene, true, arabic, enter)) ++failures;
        continue;
      }
      for (bool dark : {true, false}) {
        const QString file = fileOf(scene, dark, arabic);
        bool saved = false;
        const Look look = [&](QQuickWindow& window, AppController&) {
          saved = window.grabWindow().save(out.filePath(file));
        };
        if (!shoot(scene, dark, arabic, look) || !saved) {
          std::fprintf(stderr, "marrowin_shell_shots: %s failed\n", qPrintable(file));
          ++failures;
        }
        ++checked;
      }
    }
  }
  if (checked == 0) {
    std::fprintf(stderr, "marrowin_shell_shots: no scene matches\n");
    return 1;
  }
  if (checking)
    std::printf(
        "%d of %d scenes pass the %s checks\n", checked - failures, checked,
        drawnOnly ? "layout and contrast" : "layout, contrast, accessibility, tap and keyboard");
  return failures == 0 ? 0 : 1;
}
