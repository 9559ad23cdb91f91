/*
 * Serves the app's tray channel with a QML tray icon and controls one window. The constructor
 * first loads the icon and only then installs the close filter and starts serving, so a host
 * without a usable tray does neither. The app's calls arrive in onCall(): "update" refreshes the
 * tooltip, icon and menu rows that the QML side shows, and the others change or use the window
 * state. In the other direction choose() sends a picked menu entry to the app. hideOnClose_ and
 * quitting_ together decide in eventFilter() whether a close only hides the window.
 */
#include "desktop/qt_tray_host.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformsystemtrayicon.h>
#include <QtGui/qpa/qplatformtheme.h>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "desktop/desktop_qml_types.h"
#include "ui/widgets/logo_svg.h"

namespace {

// "image://marrowin-tray/connected" and ".../idle" for the icon.
class TrayStateImages : public QQuickImageProvider {
 public:
  TrayStateImages() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
    // The icon is square, so the larger side counts: 16x24 gives 24. An unset size is invalid and
    // gives 64; 0x0 is valid but yields side 0, which the next line also turns into 64.
    const int side = requested.isValid() ? std::max(requested.width(), requested.height()) : 64;
    QImage image = QtTrayHost::stateImage(id == u"connected", side > 0 ? side : 64);
    if (size) *size = image.size();
    return image;
  }
};

}  // namespace

QtTrayHost::QtTrayHost(HostChannel& channel, QWindow& window, QQmlEngine* engine,
                       bool trayAvailable, QObject* parent)
    : QObject(parent),
      channel_(channel),
      window_(&window),
      available_(trayAvailable),
      items_(new KeyedListModel({"label", "enabled", "checkable", "checked", "separator"}, this)) {
  // Stopping here leaves the close filter off, so closing the window keeps its normal effect.
  if (!available_) return;
  // Without an engine no icon is loaded, yet the host still filters closes and serves the channel.
  if (engine) {
    loadPresenter(*engine);
    // Without its icon the tray could hide the window for good.
    if (!presenter_) {
      available_ = false;
      return;
    }
  }
  window.installEventFilter(this);
  channel_.serve(this, [this](QString method, QVariant argument) {
    return onCall(std::move(method), std::move(argument));
  });
}

// The window may already be gone, hence the test. The presenter is deleted here because
// loadPresenter gave it C++ ownership.
QtTrayHost::~QtTrayHost() {
  if (window_) window_->removeEventFilter(this);
  delete presenter_.data();
}

bool QtTrayHost::systemTrayAvailable() {
  // The same question the tray module asks, without loading it (it brings
  // the widgets library along).
  const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
  if (!theme) return false;
  // A temporary platform icon made only to ask the question; unique_ptr frees it on return.
  const std::unique_ptr<QPlatformSystemTrayIcon> icon(theme->createPlatformSystemTrayIcon());
  return icon && icon->isSystemTrayAvailable();
}

void QtTrayHost::loadPresenter(QQmlEngine& engine) {
  // The engine owns the provider it is given. One already registered under this id is kept, so a
  // second host on the same engine does not replace it.
  if (!engine.imageProvider(QString::fromLatin1(kImageProvider))) {
    engine.addImageProvider(QString::fromLatin1(kImageProvider), new TrayStateImages);
  }
  // The types must be registered before the component is compiled, as TrayIcon.qml uses them.
  mw::desktop::registerQmlTypes();
  QQmlComponent component(&engine,
                          QUrl(QStringLiteral("qrc:/qt/qml/Marrowin/Desktop/TrayIcon.qml")));
  // The host is passed as an initial property, so bindings to it work from the first evaluation. A
  // component that is not ready, or a failed creation, leaves presenter_ null, which the
  // constructor takes as no tray.
  QObject* object = component.isReady() ? component.createWithInitialProperties(
                                              {{QStringLiteral("host"), QVariant::fromValue(this)}})
                                        : nullptr;
  if (!object) {
    qWarning().noquote() << "tray host: no tray icon:" << component.errorString();
    return;
  }
  // Keeps the QML garbage collector from deleting an object that only C++ refers to.
  QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
  presenter_ = object;
}

bool QtTrayHost::startsHidden(const QStringList& arguments) {
  // mid(1) skips the program path. The match is exact: "--tray" counts, "--tray=1" does not.
  return arguments.mid(1).contains(QStringLiteral("--tray"));
}

void QtTrayHost::showWindowAtStart(bool startHidden) {
  // A hidden start is honoured only with a working tray; otherwise the user would have no way to
  // bring the window up.
  if (startHidden && available_) return;
  if (window_) window_->show();
}

// The address differs for the two states, so a change of connected_ makes a bound image load anew.
QUrl QtTrayHost::iconSource() const {
  return QUrl(QStringLiteral("image://%1/%2")
                  .arg(QString::fromLatin1(kImageProvider),
                       connected_ ? QStringLiteral("connected") : QStringLiteral("idle")));
}

// The parameters are taken by value because a coroutine outlives its caller's temporaries. Errors
// are thrown into the task and reach whoever awaits it.
QCoro::Task<QVariant> QtTrayHost::onCall(QString method, QVariant argument) {
  if (method == u"update") {
    if (argument.typeId() != QMetaType::QVariantMap) {
      throw HostChannelError::platform(QStringLiteral("bad_update"),
                                       QStringLiteral("update takes a map"));
    }
    update(argument.toMap());
  } else if (method == u"setHideOnClose") {
    // The type is checked because toBool() would quietly turn other values, such as numbers, into
    // a bool.
    if (argument.typeId() != QMetaType::Bool) {
      throw HostChannelError::platform(QStringLiteral("bad_argument"),
                                       QStringLiteral("setHideOnClose takes a bool"));
    }
    hideOnClose_ = argument.toBool();
  } else if (method == u"show") {
    showWindow();
  } else if (method == u"quit") {
    // Quit ends the app whatever hide-on-close says: Qt asks every window to
    // close before it quits, and a hidden close would call the quit off.
    quitting_ = true;
    // After the answer, so the app's call completes first.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
  } else {
    throw HostChannelError::noHandler(channel_.name(), method);
  }
  co_return QVariant();
}

void QtTrayHost::update(const QVariantMap& state) {
  // Keys missing from the map read as empty text or false, so each update has to carry the full
  // state. The three values share one changed() signal, sent once and only when one of them
  // differs.
  const QString tooltip = state.value(QStringLiteral("tooltip")).toString();
  const bool connected = state.value(QStringLiteral("connected")).toBool();
  const bool rtl = state.value(QStringLiteral("rtl")).toBool();
  if (tooltip != tooltip_ || connected != connected_ || rtl != rtl_) {
    tooltip_ = tooltip;
    connected_ = connected;
    rtl_ = rtl;
    Q_EMIT changed();
  }
  // The status poll sends the same menu every few seconds; rebuilding it
  // would close it under the user's pointer, so the entries are kept by key
  // and an unchanged menu moves nothing.
  QList<KeyedListModel::Row> rows;
  // Separators carry no id, so they are numbered to get unique keys that stay the same between
  // updates: open, separator, quit becomes "open", "line1", "quit".
  int lines = 0;
  for (const QVariant& value : state.value(QStringLiteral("items")).toList()) {
    const QVariantMap item = value.toMap();
    const bool separator = item.value(QStringLiteral("separator")).toBool();
    rows.append(items_->row(separator ? QStringLiteral("line") + QString::number(++lines)
                                      : item.value(QStringLiteral("id")).toString(),
                            {{"label", item.value(QStringLiteral("label")).toString()},
                             {"enabled", item.value(QStringLiteral("enabled")).toBool()},
                             {"checkable", item.value(QStringLiteral("checkable")).toBool()},
                             {"checked", item.value(QStringLiteral("checked")).toBool()},
                             {"separator", separator}}));
  }
  items_->setRows(std::move(rows));
}

void QtTrayHost::choose(const QString& id) {
  // The zero timer lets the menu's own handler return before the app is called. With this as its
  // context, the call is dropped if the host is destroyed first.
  QTimer::singleShot(0, this, [this, id] {
    // The channel and the entry are passed as parameters, not captured: a coroutine keeps its
    // parameters in its frame, while a lambda's captures die with the lambda, here at the end of
    // the statement. The channel is a reference and must outlive the call. Nobody awaits the task,
    // so errors are caught and logged inside.
    [](HostChannel& channel, QString entry) -> QCoro::Task<> {
      try {
        co_await channel.callApp(QStringLiteral("menu"), entry);
      } catch (const std::exception& e) {
        qWarning().noquote() << "tray host: menu entry" << entry << "failed:" << e.what();
      }
    }(channel_, id);
  });
}

void QtTrayHost::showWindow() {
  if (!window_) return;
  // show() does not bring back a minimized window, so that state needs showNormal().
  if (window_->windowStates() & Qt::WindowMinimized) {
    window_->showNormal();
  } else {
    window_->show();
  }
  // raise() only changes the stacking order; requestActivate() asks for the keyboard focus.
  window_->raise();
  window_->requestActivate();
}

bool QtTrayHost::eventFilter(QObject* watched, QEvent* event) {
  // Returning true keeps the close from the window, and the ignored event tells Qt that it was
  // refused. Once quitting_ is set, closes pass through so that the quit can finish.
  if (watched == window_ && event->type() == QEvent::Close && hideOnClose_ && !quitting_) {
    event->ignore();
    window_->hide();
    return true;
  }
  return false;
}

QImage QtTrayHost::stateImage(bool connected, int size) {
  // Not connected: the logo in grey, without the accent.
  const PruvelLogoVariant variant = connected ? PruvelLogoVariant::small : PruvelLogoVariant::mono;
  const QColor ink = connected ? QColor(0xFFE6ECF7) : QColor(0xFF8A97B3);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, so it is cleared before the logo is drawn over it.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0, 0, size, size);
  QSvgRenderer(mw::ui::logo::baseSvg(variant, ink).toUtf8()).render(&painter, box);
  // The top node is drawn after the base so that it lies over it, in the same box to keep the two
  // aligned. Empty text means there is no such layer to draw.
  const QString top = mw::ui::logo::topNodeSvg(variant, ink);
  if (!top.isEmpty()) QSvgRenderer(top.toUtf8()).render(&painter, box);
  // Ends painting before the image is returned, since the painter must not stay active on an image
  // that is handed on.
  painter.end();
  return image;
}
