/*
 * Turns calls arriving on a host channel into actions on one QWindow and sends that window's state
 * back over the same channel. The constructor registers onCall as the handler, ties the window's
 * state signals to report() and installs an event filter; nothing is reported and no border reacts
 * until "attach" has set attached_. A drag or resize is offered to the window system first, and
 * when that declines, following_ keeps the starting point from which eventFilter moves the window
 * until a button is released. The system menu is made on demand and its choices come back through
 * actOnSystemMenu.
 */
#include "desktop/qt_window_host.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformmenu.h>
#include <QtGui/qpa/qplatformtheme.h>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

#include "desktop/desktop_qml_types.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/window_texts.h"

QtWindowHost::QtWindowHost(HostChannel& channel, QWindow& window,
                           std::function<QString()> localeCode, QQmlEngine* engine, QObject* parent)
    : QObject(parent),
      channel_(channel),
      window_(&window),
      localeCode_(std::move(localeCode)),
      engine_(engine) {
  channel_.serve(this, [this](QString method, QVariant argument) {
    return onCall(std::move(method), std::move(argument));
  });
  connect(&window, &QWindow::windowStateChanged, this, &QtWindowHost::report);
  connect(&window, &QWindow::activeChanged, this, &QtWindowHost::report);
  window.installEventFilter(this);
}

QtWindowHost::~QtWindowHost() {
  // The window may be destroyed before the host; window_ is then null and there is no filter left
  // to remove.
  if (window_) window_->removeEventFilter(this);
  // The menu has no parent and is marked as owned by C++, so it is deleted here; deleting null
  // does nothing if it was never opened.
  delete systemMenu_.data();
}

QVariantMap QtWindowHost::state() const {
  // The states are tested as flags, since a window can be minimised and maximised at once. With
  // the window gone both values are false.
  const bool maximized = window_ && (window_->windowStates() & Qt::WindowMaximized);
  const bool active = window_ && window_->isActive();
  return {{QStringLiteral("maximized"), maximized}, {QStringLiteral("active"), active}};
}

std::optional<Qt::Edges> QtWindowHost::edgesFromName(const QString& name) {
  if (name == u"top") return Qt::TopEdge;
  if (name == u"topLeft") return Qt::TopEdge | Qt::LeftEdge;
  if (name == u"topRight") return Qt::TopEdge | Qt::RightEdge;
  if (name == u"left") return Qt::LeftEdge;
  if (name == u"right") return Qt::RightEdge;
  if (name == u"bottom") return Qt::BottomEdge;
  if (name == u"bottomLeft") return Qt::BottomEdge | Qt::LeftEdge;
  if (name == u"bottomRight") return Qt::BottomEdge | Qt::RightEdge;
  return std::nullopt;
}

QCoro::Task<QVariant> QtWindowHost::onCall(QString method, QVariant argument) {
  if (!window_) throw HostChannelError::platform(QStringLiteral("no_window"), method);
  QWindow& w = *window_;
  if (method == u"attach") {
    // The flags are set only when the hint is missing, so a repeated "attach" leaves the window as
    // it is. This happens before attached_ is set, so a signal it triggers is not reported; the
    // answer below carries the state instead.
    if (!(w.flags() & Qt::FramelessWindowHint)) w.setFlags(w.flags() | Qt::FramelessWindowHint);
    attached_ = true;
    // Storing the answer as the last report keeps report() from sending the same state again.
    lastReported_ = state();
    co_return lastReported_;
  }
  if (method == u"minimize") {
    w.showMinimized();
  } else if (method == u"toggleMaximize") {
    if (w.windowStates() & Qt::WindowMaximized) {
      w.showNormal();
    } else {
      w.showMaximized();
    }
  } else if (method == u"close") {
    w.close();
  } else if (method == u"systemMenu") {
    showSystemMenu();
  } else if (method == u"startDrag") {
    if (!w.startSystemMove()) beginFollow(std::nullopt);
  } else if (method == u"startResize") {
    // An argument that is not a string ends up as no edges, and so fails in the same way as an
    // unknown name.
    const std::optional<Qt::Edges> edges =
        argument.typeId() == QMetaType::QString ? edgesFromName(argument.toString()) : std::nullopt;
    if (!edges) {
      throw HostChannelError::platform(
          QStringLiteral("bad_edge"), QStringLiteral("startResize takes top, topLeft or topRight"));
    }
    if (!w.startSystemResize(*edges)) beginFollow(edges);
  } else {
    throw HostChannelError::noHandler(channel_.name(), method);
  }
  co_return QVariant();
}

void QtWindowHost::report() {
  if (!attached_) return;
  const QVariantMap now = state();
  // Both window signals lead here and may fire without changing either value, so only a map that
  // differs from the last one goes out.
  if (now == lastReported_) return;
  lastReported_ = now;
  // The lambda captures nothing on purpose: captures would die with the temporary lambda while the
  // coroutine is still suspended, whereas parameters live in its frame. Nobody awaits the task, so
  // a failure is caught and logged inside it, and that state is not sent again until the window
  // changes.
  [](HostChannel& channel, QVariantMap state) -> QCoro::Task<> {
    try {
      co_await channel.callApp(QStringLiteral("state"), state);
    } catch (const std::exception& e) {
      qDebug().noquote() << "window host: state report not taken:" << e.what();
    }
  }(channel_, now);
}

void QtWindowHost::beginFollow(std::optional<Qt::Edges> edges) {
  // The call may arrive after the button has been released. No release event would then follow to
  // end the drag, and the window would stick to the pointer.
  if (QGuiApplication::mouseButtons() != Qt::LeftButton) return;
  following_ = Follow{edges, QCursor::pos(), window_->geometry()};
}

void QtWindowHost::follow(const QPoint& globalPos) {
  QWindow& w = *window_;
  // The offset is taken from the start of the drag, not from the previous move, so errors do not
  // add up and an edge held at the minimum size picks up the pointer again when it comes back.
  const QPoint delta = globalPos - following_->startCursor;
  QRect g = following_->startGeometry;
  if (!following_->edges) {
    w.setPosition(g.topLeft() + delta);
    return;
  }
  const Qt::Edges edges = *following_->edges;
  // A minimum size that was never set is zero, so it is raised to one pixel to keep the rectangle
  // from collapsing or turning inside out.
  const QSize min = w.minimumSize().expandedTo(QSize(1, 1));
  // QRect's bottom is top + height - 1, hence the + 1. With top 100, bottom 499 and a minimum
  // height of 200, dragging down by 300 gives min(400, 300) = 300, which leaves rows 300 to 499,
  // exactly 200. The opposite edge stays put.
  if (edges & Qt::TopEdge) g.setTop(std::min(g.top() + delta.y(), g.bottom() - min.height() + 1));
  if (edges & Qt::BottomEdge)
    g.setBottom(std::max(g.bottom() + delta.y(), g.top() + min.height() - 1));
  if (edges & Qt::LeftEdge) g.setLeft(std::min(g.left() + delta.x(), g.right() - min.width() + 1));
  if (edges & Qt::RightEdge)
    g.setRight(std::max(g.right() + delta.x(), g.left() + min.width() - 1));
  w.setGeometry(g);
}

// Positions are relative to the window. With a border of 5 and a width of 800, x below 5 is the
// left edge and x from 795 the right one; a corner gives two edges. A maximised or full-screen
// window has no borders.
Qt::Edges QtWindowHost::borderAt(const QPointF& pos) const {
  Qt::Edges edges;
  if (!attached_ || !window_ ||
      (window_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    return edges;
  }
  if (pos.x() < kBorder) edges |= Qt::LeftEdge;
  if (pos.x() >= window_->width() - kBorder) edges |= Qt::RightEdge;
  if (pos.y() >= window_->height() - kBorder) edges |= Qt::BottomEdge;
  return edges;
}

bool QtWindowHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (following_) {
        // A running drag comes before the border test, since the pointer may be anywhere by now.
        // The move is still passed on to the window.
        follow(mouse->globalPosition().toPoint());
        return false;
      }
      const Qt::Edges edges = borderAt(mouse->position());
      if (edges) {
        // The bottom left corner takes the cursor that rises to the right, the bottom right corner
        // the one that falls to the right.
        const bool diagonal = (edges & Qt::BottomEdge) && (edges & (Qt::LeftEdge | Qt::RightEdge));
        const Qt::CursorShape shape =
            diagonal ? ((edges & Qt::LeftEdge) ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor)
                     : ((edges & Qt::BottomEdge) ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        window_->setCursor(shape);
        borderCursor_ = true;
        // Taking the event keeps content beneath the border from reacting to the hover.
        return true;
      }
      // The flag limits the reset to a cursor set here, once, on leaving the border.
      if (borderCursor_) {
        window_->unsetCursor();
        borderCursor_ = false;
      }
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const Qt::Edges edges = borderAt(mouse->position());
      if (!edges || mouse->button() != Qt::LeftButton) return false;
      if (!window_->startSystemResize(edges)) {
        // The press itself supplies the starting point, so the button test in beginFollow is not
        // needed.
        following_ = Follow{edges, mouse->globalPosition().toPoint(), window_->geometry()};
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
      following_.reset();
      return false;
    default:
      return false;
  }
}

bool QtWindowHost::platformMenusAvailable() {
  const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
  if (!theme) return false;
  // Asking for a menu is the test: a theme without menus returns null. The trial menu is deleted
  // at once.
  const std::unique_ptr<QPlatformMenu> menu(theme->createPlatformMenu());
  return menu != nullptr;
}

void QtWindowHost::showSystemMenu() {
  // Without the platform's menus the menu module would fall back on the
  // widgets library, which this application does not run.
  if (!engine_ || !platformMenusAvailable()) {
    throw HostChannelError::platform(QStringLiteral("no_system_menu"),
                                     QStringLiteral("the platform has no menus"));
  }
  // The language is looked up on every opening, so a change of language shows the next time the
  // menu opens.
  const AppLocalizations& l10n =
      lookupAppLocalizations(localeCode_ ? localeCode_() : QStringLiteral("en"));
  const QVariantMap entries{
      {QStringLiteral("restoreText"), WindowTexts::of(l10n).windowRestore()},
      {QStringLiteral("minimizeText"), WindowTexts::of(l10n).windowMinimize()},
      {QStringLiteral("maximizeText"), WindowTexts::of(l10n).windowMaximize()},
      {QStringLiteral("closeText"), WindowTexts::of(l10n).windowClose()},
      {QStringLiteral("maximized"), bool(window_->windowStates() & Qt::WindowMaximized)}};
  // One menu, made on first use and relabelled on every later one.
  if (!systemMenu_) {
    mw::desktop::registerQmlTypes();
    QQmlComponent component(engine_,
                            QUrl(QStringLiteral("qrc:/qt/qml/Marrowin/Desktop/WindowMenu.qml")));
    QObject* menu = component.createWithInitialProperties(entries);
    // On failure systemMenu_ stays empty, so the next call tries to build the menu again.
    if (!menu) {
      throw HostChannelError::platform(QStringLiteral("no_system_menu"), component.errorString());
    }
    // Without this the QML engine's garbage collector could delete the menu while it is still in
    // use.
    QQmlEngine::setObjectOwnership(menu, QQmlEngine::CppOwnership);
    // The signal is declared in QML and has no C++ member pointer, so the connection is made by
    // name; actOnSystemMenu must remain a slot with this exact signature.
    connect(menu, SIGNAL(chosen(QString)), this, SLOT(actOnSystemMenu(QString)));
    systemMenu_ = menu;
  } else {
    // The keys double as the menu's property names, so they must match those in WindowMenu.qml.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      systemMenu_->setProperty(it.key().toUtf8().constData(), it.value());
    }
  }
  QMetaObject::invokeMethod(systemMenu_, "popUp");
}

void QtWindowHost::actOnSystemMenu(const QString& action) {
  // The choice comes after the call that opened the menu, so the window is tested again.
  if (!window_) return;
  if (action == u"restore") {
    window_->showNormal();
  } else if (action == u"minimize") {
    window_->showMinimized();
  } else if (action == u"maximize") {
    window_->showMaximized();
  } else if (action == u"close") {
    window_->close();
  }
}
