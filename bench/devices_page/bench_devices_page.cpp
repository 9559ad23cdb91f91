// The desktop devices page of an account of N devices, offscreen, with the
// real API client reading the account from an in-process HTTP server, as a
// registered PC shows it: this PC is one of the devices, so the mesh map
// draws its lines.
//
// (1) One keystroke in the search field, from the key event to the end of
//     the frame that shows the filtered table, against the same keystroke
//     in a bare Qt Quick page of the same size: a text field over a
//     ListView of the same rows, filtered by the same rule. Measured again
//     at the minute's turn (the clock pinned, moved a minute on before each
//     key), when the texts that show the minute change.
// (2) The longest UI-thread stall while a periodic refresh of the account
//     lands, against one full frame of the idle page: refreshes that bring
//     the online devices seen anew, as every real server's does, then
//     refreshes in which every device's ping, path or last-seen time moved,
//     as a busy mesh's do; and once they pause, while the page idles and
//     the store hands their freed memory back.
//
// Prints the absolute figures and the ratios at each size and their growth
// per device; asserts no time.
//
//   bench_devices_page [--devices 100,1000,10000]   (default 1,000 and 10,000)
#include <QAbstractListModel>
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QTimer>

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api_repository.h"
#include "core/data/freed_memory.h"
#include "core/local/mock_local_node.h"
#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "devices_window/devices_page_window.h"
#include "event_loop.h"
#include "fake_control_server/fake_control_server.h"
#include "features/devices/desktop_devices_screen_model.h"
#include "ui/fonts.h"
#include "ui/motion.h"
#include "ui/mw_format.h"

#include "device_sizes.h"
#include "stall_probe.h"

#include "large_account/large_account.h"
#include "state/memory_preferences_store.h"

namespace {

// The account a refresh brings, as the store benchmark reads it (its
// devices, cached details, friends, rooms and notifications as JSON bytes).
using mw::large_account::Account;
using mw::large_account::AccountSize;

using mwbench::Clock;
using mwbench::medianOf;
using mwbench::msSince;
using mwbench::spinFor;
using mwbench::spinUntil;

// The bare page's rows: the devices' texts, filtered by the table's rule
// on each change of the query, the view told by a reset.
class BareRows : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit BareRows(const QList<Device>& devices) : all_(devices) { setQuery(QString()); }

  Q_INVOKABLE void setQuery(const QString& text) {
    const QString q = text.trimmed().toLower();
    beginResetModel();
    shown_.clear();
    for (qsizetype i = 0; i < all_.size(); ++i)
      if (DesktopDevicesScreenModel::matches(all_[i], q)) shown_.push_back(i);
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const Device& d = all_[shown_[index.row()]];
    switch (role) {
      case Qt::UserRole:
        return d.name();
      case Qt::UserRole + 1:
        return d.meshIp();
      case Qt::UserRole + 2:
        return d.fqdn();
      case Qt::UserRole + 3:
        return d.osVersion();
      default:
        return {};
    }
  }
  QHash<int, QByteArray> roleNames() const override {
    return {{Qt::UserRole, "name"},
            {Qt::UserRole + 1, "meshIp"},
            {Qt::UserRole + 2, "fqdn"},
            {Qt::UserRole + 3, "osVersion"}};
  }

 private:
  QList<Device> all_;
  std::vector<qsizetype> shown_;
};

// A field over a list of six-cell rows of the table's height.
constexpr char kBarePage[] = R"(
import QtQuick
Rectangle {
    anchors.fill: parent
    color: "#0b0f17"
    TextInput {
        id: field
        objectName: "field"
        x: 20; y: 20; width: 300; height: 32
        color: "white"
        font.pixelSize: 14
        onTextChanged: rowsModel.setQuery(text)
    }
    ListView {
        objectName: "list"
        anchors.fill: parent
        anchors.topMargin: 72
        clip: true
        reuseItems: true
        cacheBuffer: 200
        model: rowsModel
        delegate: Item {
            required property string name
            required property string meshIp
            required property string fqdn
            required property string osVersion
            width: ListView.view.width
            height: 44
            Rectangle { width: parent.width; height: 1; color: "#1f2633" }
            Row {
                x: 20; y: 11
                spacing: 12
                Text { width: 200; text: name; color: "white"; font.pixelSize: 14; font.weight: 600; elide: Text.ElideRight }
                Text { width: 140; text: meshIp; color: "#9aa4b2"; font.pixelSize: 14; font.family: "monospace" }
                Text { width: 140; text: osVersion; color: "#9aa4b2"; font.pixelSize: 14; elide: Text.ElideRight }
                Text { width: 220; text: fqdn; color: "#9aa4b2"; font.pixelSize: 14; elide: Text.ElideRight }
                Text { width: 120; text: meshIp; color: "#9aa4b2"; font.pixelSize: 14 }
                Text { width: 120; text: name; color: "#9aa4b2"; font.pixelSize: 14; elide: Text.ElideRight }
            }
        }
    }
}
)";

// Serves the account's bytes where the app's API has them; the fake's own
// routes answer the rest of a refresh.
void serveAccount(mwtest::FakeControlServer& server, const Account& a) {
  using mwtest::Answer;
  server.script("GET", "/api/v1/devices", Answer::json(200, "{\"devices\":" + a.devices + "}"));
  server.script("GET", "/api/v1/friends", Answer::json(200, "{\"friends\":" + a.friends + "}"));
  server.script("GET", "/api/v1/rooms", Answer::json(200, a.rooms));
  server.script("GET", "/api/v1/notifications", Answer::json(200, a.notifications));
  for (const auto& [id, bytes] : a.details)
    server.script("GET", "/api/v1/devices/" + id.toStdString(), Answer::json(200, bytes));
}

// What one size's run found, for the growth from one size to the next.
struct SizeFigures {
  double typedMs = 0, erasedMs = 0, minuteTypedMs = 0, minuteErasedMs = 0;
  double bareTypedMs = 0, bareErasedMs = 0;
  double worstStallMs = 0;
  double worstMovedStallMs = 0;
};

// Two refreshes of a real account differ at least in when its online
// devices were last seen.
constexpr const char* kSeen[2] = {"2024-05-01T08:00:00.123Z", "2024-05-01T08:00:30.456Z"};

std::optional<SizeFigures> runAt(int deviceCount) {
  AccountSize size = mw::large_account::kRefreshSize;
  size.devices = deviceCount;
  size.details = std::min(size.details, (deviceCount + size.detailStep - 1) / size.detailStep);
  size.seenAt = kSeen[0];
  const Account account = mw::large_account::makeAccount(size);
  size.seenAt = kSeen[1];
  const Account seenAgain = mw::large_account::makeAccount(size);
  size.moved = 1;
  const Account movedOnce = mw::large_account::makeAccount(size);
  size.moved = 2;
  size.seenAt = kSeen[0];
  const Account movedTwice = mw::large_account::makeAccount(size);
  mwtest::FakeControlServer server;
  server.setJournalling(false);
  serveAccount(server, account);
  const std::string token = server.issueToken();

  auto repository = std::make_shared<ApiRepository>(QString::fromStdString(server.baseUrl()),
                                                    QString::fromStdString(token));
  const std::unique_ptr<PruvelStore> owned = makeBenchStore(repository, QStringLiteral("device-3"));
  PruvelStore& store = *owned;
  DevicesPageWindow shown(store, QStringLiteral("devices_page"));
  if (!shown.error().empty()) {
    fmt::print("{}\n", shown.error());
    return std::nullopt;
  }
  QQuickWindow& window = shown.window();
  QQuickItem* page = shown.page();

  // The first load, then the cached details that every refresh reloads.
  {
    auto first = store.refresh();
    if (!spinUntil([&] { return store.loaded() && !store.refreshing(); })) {
      fmt::print("the first refresh did not end\n");
      return std::nullopt;
    }
    for (const auto& [id, bytes] : account.details) auto loaded = store.loadDetail(id);
    if (!spinUntil([&] { return server.inFlight() == 0; })) return std::nullopt;
    spinFor(300);
  }
  auto* list = page->findChild<QQuickItem*>(QStringLiteral("devicesList"));
  auto* model = page->property("model").value<DesktopDevicesScreenModel*>();
  if (store.devices().size() != deviceCount || !list || !model ||
      list->property("count").toInt() != deviceCount || store.lastError()) {
    fmt::print("the page did not show the account\n");
    return std::nullopt;
  }
  fmt::print(
      "account: {} devices, {} cached details, {} friends, {} rooms, {} notifications, "
      "{:.1f} MB of answers\n",
      size.devices, size.details, size.friends, size.rooms, size.notifications,
      account.bytes / 1e6);

  // The bare page, in a window of the same size beside the app's.
  BareRows bareRows(store.sortedDevices());
  QQuickWindow bareWindow;
  bareWindow.resize(window.size());
  QQmlEngine bareEngine;
  bareEngine.rootContext()->setContextProperty(QStringLiteral("rowsModel"), &bareRows);
  QQmlComponent bareComponent(&bareEngine);
  bareComponent.setData(kBarePage, QUrl(QStringLiteral("qrc:/bench/bare_page.qml")));
  std::unique_ptr<QObject> bareObject(bareComponent.create());
  auto* barePage = qobject_cast<QQuickItem*>(bareObject.get());
  if (!barePage) {
    fmt::print("the bare page did not load: {}\n", bareComponent.errorString().toStdString());
    return std::nullopt;
  }
  barePage->setParentItem(bareWindow.contentItem());
  bareWindow.show();
  if (!QTest::qWaitForWindowExposed(&bareWindow)) return std::nullopt;
  auto* bareField = barePage->findChild<QQuickItem*>(QStringLiteral("field"));
  auto* bareList = barePage->findChild<QQuickItem*>(QStringLiteral("list"));
  if (!bareField || !bareList || bareList->property("count").toInt() != deviceCount) {
    fmt::print("the bare page did not list the devices\n");
    return std::nullopt;
  }

  // (1) A keystroke: "7" narrows the table, Backspace brings it back.
  QQuickItem* field = nullptr;
  if (auto* search = page->findChild<QQuickItem*>(QStringLiteral("deviceSearch")))
    field = search->property("input").value<QQuickItem*>();
  if (!field) {
    fmt::print("no search field\n");
    return std::nullopt;
  }
  const QString narrowed = QStringLiteral("7");
  const auto keystroke = [&](QQuickWindow& w, QQuickItem* input, QQuickItem* rows, Qt::Key key,
                             char text, int expectRows) {
    bool framed = false;
    const auto connection =
        QObject::connect(&w, &QQuickWindow::frameSwapped, &w, [&] { framed = true; });
    // The table's list view takes the focus for its current row when the
    // rows change; the field gets it back before each key.
    w.requestActivate();
    input->forceActiveFocus();
    spinFor(20);
    framed = false;
    const auto start = Clock::now();
    if (text)
      QTest::keyClick(&w, text);
    else
      QTest::keyClick(&w, key);
    // The frame that shows the key's result (the software loop does not
    // always ask for one by itself after the rows change).
    w.update();
    const bool shown = spinUntil([&] { return framed; }, 5000);
    const double ms = msSince(start);
    QObject::disconnect(connection);
    if (!shown) {
      fmt::print("no frame after the keystroke\n");
      return -1.0;
    }
    if (const int n = rows->property("count").toInt(); n != expectRows) {
      fmt::print("the list shows {} rows, not {}\n", n, expectRows);
      return -1.0;
    }
    spinFor(20);
    return ms;
  };
  int matching = 0;
  for (const Device& d : store.sortedDevices())
    matching += DesktopDevicesScreenModel::matches(d, narrowed);
  constexpr int kKeystrokes = 15;
  // The clock stands still, so no minute turns but those the run makes.
  const QDateTime pinned = QDateTime::currentDateTime();
  MwFormat::instance()->setNow(pinned);
  std::vector<double> typed, erased, bareTyped, bareErased, minuteTyped, minuteErased;
  for (int i = 0; i < kKeystrokes; ++i) {
    const double t = keystroke(window, field, list, Qt::Key_7, '7', matching);
    const double e = keystroke(window, field, list, Qt::Key_Backspace, 0, deviceCount);
    const double bt = keystroke(bareWindow, bareField, bareList, Qt::Key_7, '7', matching);
    const double be = keystroke(bareWindow, bareField, bareList, Qt::Key_Backspace, 0, deviceCount);
    if (t < 0 || e < 0 || bt < 0 || be < 0) {
      fmt::print("a keystroke did not filter its list\n");
      return std::nullopt;
    }
    typed.push_back(t);
    erased.push_back(e);
    bareTyped.push_back(bt);
    bareErased.push_back(be);
  }
  // The same keys, each as the minute turns.
  for (int i = 0; i < kKeystrokes; ++i) {
    MwFormat::instance()->setNow(pinned.addSecs(60 * (2 * i + 1)));
    const double t = keystroke(window, field, list, Qt::Key_7, '7', matching);
    MwFormat::instance()->setNow(pinned.addSecs(60 * (2 * i + 2)));
    const double e = keystroke(window, field, list, Qt::Key_Backspace, 0, deviceCount);
    if (t < 0 || e < 0) {
      fmt::print("a keystroke at the minute's turn did not filter its list\n");
      return std::nullopt;
    }
    minuteTyped.push_back(t);
    minuteErased.push_back(e);
  }
  MwFormat::instance()->setNow(pinned.addSecs(60 * (2 * kKeystrokes + 1)));
  bareWindow.hide();
  const double typedMs = medianOf(typed), erasedMs = medianOf(erased);
  const double bareTypedMs = medianOf(bareTyped), bareErasedMs = medianOf(bareErased);
  const double minuteTypedMs = medianOf(minuteTyped), minuteErasedMs = medianOf(minuteErased);
  fmt::print("bare Qt Quick page, same rows ({} of {} match):\n", matching, deviceCount);
  fmt::print("  keystroke \"7\" to its frame:        {:8.3f} ms\n", bareTypedMs);
  fmt::print("  keystroke Backspace to its frame:   {:8.3f} ms\n", bareErasedMs);
  fmt::print("devices page:\n");
  fmt::print("  keystroke \"7\" to its frame:        {:8.3f} ms  ratio {:.2f}x\n", typedMs,
             typedMs / bareTypedMs);
  fmt::print("  keystroke Backspace to its frame:   {:8.3f} ms  ratio {:.2f}x\n", erasedMs,
             erasedMs / bareErasedMs);
  fmt::print("  at the minute's turn, \"7\":          {:8.3f} ms  ratio {:.2f}x\n", minuteTypedMs,
             minuteTypedMs / bareTypedMs);
  fmt::print("  at the minute's turn, Backspace:    {:8.3f} ms  ratio {:.2f}x\n", minuteErasedMs,
             minuteErasedMs / bareErasedMs);
  const double keyRatio = std::max({typedMs / bareTypedMs, erasedMs / bareErasedMs,
                                    minuteTypedMs / bareTypedMs, minuteErasedMs / bareErasedMs});
  fmt::print("keystroke ratio: {:.2f}x (target <= 1.5x) {}\n", keyRatio,
             keyRatio <= 1.5 ? "ok" : "OVER TARGET");

  bool framed = false;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });

  // (2) One full frame of the idle page: a change of the page's opacity
  // repaints all of it.
  field->setFocus(false);
  spinFor(200);
  std::vector<double> frames;
  for (int i = 0; i < 21; ++i) {
    framed = false;
    const auto start = Clock::now();
    page->setOpacity(i % 2 ? 1.0 : 0.99);
    if (!spinUntil([&] { return framed; }, 5000)) return std::nullopt;
    frames.push_back(msSince(start));
    spinFor(10);
  }
  page->setOpacity(1.0);
  spinFor(100);
  const double frameMs = medianOf(frames);

  // The UI thread's longest stall while a refresh runs and its answers are
  // applied and drawn.
  StallProbe probe;
  // The longest stall of each of a run of refreshes that alternate between
  // two accounts, against one idle frame.
  struct Stalls {
    double medianMs = 0, worstMs = 0, refreshMs = 0;
  };
  const auto refreshes = [&](const Account& a, const Account& b) -> std::optional<Stalls> {
    constexpr int kRefreshes = 7;
    std::vector<double> stalls;
    std::vector<double> durations;
    for (int i = 0; i < kRefreshes; ++i) {
      probe.start();
      const auto start = Clock::now();
      server.clearScripts();
      serveAccount(server, i % 2 ? a : b);
      auto refresh = store.refresh();
      if (!spinUntil([&] { return !store.refreshing(); })) {
        fmt::print("a refresh did not end\n");
        return std::nullopt;
      }
      durations.push_back(msSince(start));
      spinFor(150);  // what the refresh changed is drawn
      const double stall = probe.stop();
      if (store.lastError() || store.devices().size() != deviceCount) {
        fmt::print("a refresh failed\n");
        return std::nullopt;
      }
      stalls.push_back(stall);
      spinFor(100);
    }
    return Stalls{medianOf(stalls), *std::max_element(stalls.begin(), stalls.end()),
                  medianOf(durations)};
  };
  // Each refresh brings the online devices seen anew; then every device's
  // ping, path or last-seen time moves between two refreshes.
  const auto seen = refreshes(account, seenAgain);
  if (!seen) return std::nullopt;
  const auto moved = refreshes(movedOnce, movedTwice);
  if (!moved) return std::nullopt;
  // The store hands the refreshes' freed memory back once they pause, while
  // the page idles: the longest stall while it does.
  const quint64 released = freedMemoryReleasesDone();
  probe.start();
  const auto pausedAt = Clock::now();
  if (!spinUntil([&] { return freedMemoryReleasesDone() > released; },
                 2 * kFreedMemoryQuietMs + 5000)) {
    fmt::print("the freed memory was not handed back\n");
    return std::nullopt;
  }
  const double releasedAfterMs = msSince(pausedAt);
  spinFor(50);
  const double releaseStallMs = probe.stop();
  const double stallTarget = deviceCount > 1000 ? 50 : 16;
  fmt::print("one full frame of the idle page:    {:8.2f} ms\n", frameMs);
  const auto report = [&](const char* what, const Stalls& s) {
    fmt::print("{}:\n", what);
    fmt::print("  refresh, request to last answer:  {:8.2f} ms (median)\n", s.refreshMs);
    fmt::print("  longest UI-thread stall:          median {:.2f} ms, worst {:.2f} ms\n",
               s.medianMs, s.worstMs);
    fmt::print("  stall ratio: {:.2f}x one idle frame (target: no stall over {:.0f} ms) {}\n",
               s.worstMs / frameMs, stallTarget, s.worstMs <= stallTarget ? "ok" : "OVER TARGET");
  };
  report("refresh, the online devices seen anew", *seen);
  report("refresh, every device's ping, path or last-seen time moved", *moved);
  fmt::print("freed memory handed back {:.0f} ms after the refreshes paused, the page idle:\n",
             releasedAfterMs);
  fmt::print(
      "  longest UI-thread stall:          {:8.2f} ms (target: no stall over {:.0f} ms) {}\n",
      releaseStallMs, stallTarget, releaseStallMs <= stallTarget ? "ok" : "OVER TARGET");
  MwFormat::instance()->resetNow();
  return SizeFigures{typedMs,     erasedMs,     minuteTypedMs, minuteErasedMs,
                     bareTypedMs, bareErasedMs, seen->worstMs, moved->worstMs};
}

}  // namespace

int main(int argc, char** argv) {
  const auto sizes = mwbench::deviceSizes(argc, argv, mwbench::kDefaultSizes);
  if (sizes.empty()) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  // Frames follow an update request at once, so a keystroke's time is the
  // page's work and not the platform's idle wait.
  qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication app(argc, argv);
  mw::ui::registerFonts();
  Motion::instance()->setAnimationsAllowed(false);
  AppController controller(SettingsStore(std::make_shared<MemoryPreferencesStore>()));
  AppScope::install(&controller);

  std::vector<std::pair<int, SizeFigures>> figures;
  for (const int n : sizes) {
    fmt::print("== {} devices\n", n);
    const auto f = runAt(n);
    if (!f) return 1;
    figures.emplace_back(n, *f);
  }
  for (std::size_t i = 1; i < figures.size(); ++i) {
    const auto& [m, a] = figures[i - 1];
    const auto& [n, b] = figures[i];
    const auto grow = [&](double x, double y) { return mwbench::perDevice(m, x, n, y) * 1000; };
    fmt::print(
        "from {} to {} devices, per 1,000 devices: keystroke \"7\" {:+.2f} ms, Backspace "
        "{:+.2f} ms (bare page {:+.2f} and {:+.2f}); at the minute's turn {:+.2f} and {:+.2f}; "
        "refresh stall {:+.2f} ms, every device moved {:+.2f} ms\n",
        m, n, grow(a.typedMs, b.typedMs), grow(a.erasedMs, b.erasedMs),
        grow(a.bareTypedMs, b.bareTypedMs), grow(a.bareErasedMs, b.bareErasedMs),
        grow(a.minuteTypedMs, b.minuteTypedMs), grow(a.minuteErasedMs, b.minuteErasedMs),
        grow(a.worstStallMs, b.worstStallMs), grow(a.worstMovedStallMs, b.worstMovedStallMs));
  }
  return 0;
}

#include "bench_devices_page.moc"
