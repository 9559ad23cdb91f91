/*
 * Puts a tray icon and its menu at the service of the app's channel. The app's calls enter through
 * onCall; its "update" sets the tooltip and, where the state differs from the one kept, redraws
 * the icon or refills the menu. A picked entry travels the other way, through the connection made
 * in fillMenu to choose and on to callApp. Without a tray the constructor stops before serving the
 * channel, so none of this runs.
 */
#include "core/desktop/qt_tray_host.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTimer>

#include "ui/widgets/logo_svg.h"

QtTrayHost::QtTrayHost(HostChannel& channel, QWindow& window, bool trayAvailable, QObject* parent)
    : QObject(parent), channel_(channel), window_(&window), available_(trayAvailable) {
  // Without a tray there is nothing to open a menu from: building one
  // would only start the widget style for nothing.
  if (!available_) return;
  menu_ = std::make_unique<QMenu>();
  icon_.setIcon(stateIcon(false));
  icon_.setToolTip(QStringLiteral("Marrowin"));
  icon_.setContextMenu(menu_.get());
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) showWindow();
  });
  icon_.show();
  // Lets eventFilter see the window's close events before the window does.
  window.installEventFilter(this);
  channel_.serve(this, [this](QString method, QVariant argument) {
    return onCall(std::move(method), std::move(argument));
  });
}

QtTrayHost::~QtTrayHost() {
  // The window may have been destroyed first, in which case the QPointer is null.
  if (window_) window_->removeEventFilter(this);
}

bool QtTrayHost::startsHidden(const QStringList& arguments) {
  // Skips the program name, which is the first argument.
  return arguments.mid(1).contains(QStringLiteral("--tray"));
}

void QtTrayHost::showWindowAtStart(bool startHidden) {
  if (startHidden && available_) return;
  if (window_) window_->show();
}

QCoro::Task<QVariant> QtTrayHost::onCall(QString method, QVariant argument) {
  // update is reached only from here, and the channel is served only after menu_ exists, so update
  // can use the menu without a null check. Arguments of the wrong type are refused before any
  // state changes, and an unknown method fails just as a channel without a handler would.
  if (method == u"update") {
    if (argument.typeId() != QMetaType::QVariantMap) {
      throw HostChannelError::platform(QStringLiteral("bad_update"),
                                       QStringLiteral("update takes a map"));
    }
    update(argument.toMap());
  } else if (method == u"setHideOnClose") {
    if (argument.typeId() != QMetaType::Bool) {
      throw HostChannelError::platform(QStringLiteral("bad_argument"),
                                       QStringLiteral("setHideOnClose takes a bool"));
    }
    hideOnClose_ = argument.toBool();
  } else if (method == u"show") {
    showWindow();
  } else if (method == u"quit") {
    // After the answer, so the app's call completes first.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
  } else {
    throw HostChannelError::noHandler(channel_.name(), method);
  }
  co_return QVariant();
}

void QtTrayHost::update(const QVariantMap& state) {
  // A key missing from the map reads as an empty text or false.
  icon_.setToolTip(state.value(QStringLiteral("tooltip")).toString());
  const bool connected = state.value(QStringLiteral("connected")).toBool();
  // connected_ starts without a value, which differs from both true and false, so the first update
  // always sets the icon. Later ones render it again only when the state flips.
  if (connected_ != connected) {
    icon_.setIcon(stateIcon(connected));
    connected_ = connected;
  }
  // Set before the comparison below, so a change of direction takes effect even when the items
  // stay the same.
  menu_->setLayoutDirection(state.value(QStringLiteral("rtl")).toBool() ? Qt::RightToLeft
                                                                        : Qt::LeftToRight);
  // The status poll sends the same menu every few seconds; rebuilding it
  // would close it under the user's pointer.
  const QVariantList items = state.value(QStringLiteral("items")).toList();
  if (items == items_ && !menu_->isEmpty()) return;
  items_ = items;
  fillMenu(*menu_, items, [this](const QString& id) { choose(id); });
}

void QtTrayHost::fillMenu(QMenu& menu, const QVariantList& items,
                          const std::function<void(const QString&)>& chosen) {
  menu.clear();
  for (const QVariant& value : items) {
    const QVariantMap item = value.toMap();
    if (item.value(QStringLiteral("separator")).toBool()) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(item.value(QStringLiteral("label")).toString());
    // An entry without "enabled" is shown disabled, since the missing value reads as false.
    action->setEnabled(item.value(QStringLiteral("enabled")).toBool());
    if (item.value(QStringLiteral("checked")).toBool()) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    const QString id = item.value(QStringLiteral("id")).toString();
    // Queued: the app's answer may rebuild this very menu, which must not
    // happen while the action is still emitting.
    QObject::connect(
        action, &QAction::triggered, &menu,
        [chosen, id] {
          if (chosen) chosen(id);
        },
        Qt::QueuedConnection);
  }
}

void QtTrayHost::choose(const QString& id) {
  // The channel and the entry are parameters, not captures: the coroutine's frame keeps its
  // parameters, while captures would die with this temporary lambda at the first suspension. The
  // task is dropped and nobody awaits it, so failures are caught and logged inside. The channel is
  // held by reference and must outlive the call.
  [](HostChannel& channel, QString entry) -> QCoro::Task<> {
    try {
      co_await channel.callApp(QStringLiteral("menu"), entry);
    } catch (const std::exception& e) {
      qWarning().noquote() << "tray host: menu entry" << entry << "failed:" << e.what();
    }
  }(channel_, id);
}

void QtTrayHost::showWindow() {
  if (!window_) return;
  // showNormal brings a window back from minimised but would also undo a maximised state, so it is
  // kept for the minimised case.
  if (window_->windowStates() & Qt::WindowMinimized) {
    window_->showNormal();
  } else {
    window_->show();
  }
  window_->raise();
  window_->requestActivate();
}

bool QtTrayHost::eventFilter(QObject* watched, QEvent* event) {
  // Close events are accepted by default, so the event is ignored explicitly to refuse the close,
  // and returning true keeps it from reaching the window. While hideOnClose_ is false the event
  // passes through and the window closes as usual.
  if (watched == window_ && event->type() == QEvent::Close && hideOnClose_) {
    event->ignore();
    window_->hide();
    return true;
  }
  return false;
}

QIcon QtTrayHost::stateIcon(bool connected) {
  // Not connected: the logo in grey, without the accent.
  const PruvelLogoVariant variant = connected ? PruvelLogoVariant::small : PruvelLogoVariant::mono;
  const QColor ink = connected ? QColor(0xFFE6ECF7) : QColor(0xFF8A97B3);
  QIcon icon;
  // Each size is rendered from the SVG separately, so small icons are not scaled down from a large
  // bitmap.
  for (int size : {16, 24, 32, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size, size);
    QSvgRenderer(mw::ui::logo::baseSvg(variant, ink).toUtf8()).render(&painter, box);
    // The top layer is drawn over the base in the same box, and skipped when the variant has none.
    const QString top = mw::ui::logo::topNodeSvg(variant, ink);
    if (!top.isEmpty()) QSvgRenderer(top.toUtf8()).render(&painter, box);
    // Painting has to finish before the icon takes its copy of the pixmap.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
