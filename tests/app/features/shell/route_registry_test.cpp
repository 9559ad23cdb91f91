// Every route the app can open has its view: the registry's file is in the
// app's resources and compiles against the modules the app links. A view
// renamed, moved to another area or left out of its area's list fails here
// rather than when a user first opens it.
#include <gtest/gtest.h>

#include <QFile>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>

#include <set>

#include "core/navigation/route_type.h"
#include "screen_test.h"
#include "wait_for.h"

namespace {

QString errorsOf(const QQmlComponent& component) {
  QString out;
  for (const QQmlError& e : component.errors()) out += e.toString() + QLatin1Char('\n');
  return out;
}

class RouteRegistry : public ScreenTest {};

// The view at `url` is in the resources and compiles.
void expectLoads(QQmlEngine& engine, const QUrl& url) {
  ASSERT_EQ(url.scheme(), "qrc");
  EXPECT_TRUE(QFile::exists(QLatin1Char(':') + url.path())) << url.toString().toStdString();
  QQmlComponent component(&engine, url, QQmlComponent::PreferSynchronous);
  ASSERT_TRUE(mwtest::waitFor([&] { return !component.isLoading(); }));
  EXPECT_EQ(component.status(), QQmlComponent::Ready) << errorsOf(component).toStdString();
  EXPECT_TRUE(component.errors().isEmpty()) << errorsOf(component).toStdString();
}

TEST_F(RouteRegistry, EveryEntrysViewIsInTheResourcesAndLoads) {
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  const QMetaEnum e = QMetaEnum::fromType<RouteType>();
  int views = 0;
  for (int i = 0; i < e.keyCount(); ++i) {
    const auto type = static_cast<RouteType>(e.value(i));
    SCOPED_TRACE(e.key(i));
    const RouteEntry& entry = routeEntry(type);
    if (type == RouteType::Home) {
      EXPECT_TRUE(routeSource(type).isEmpty());  // the root view gives its own
      continue;
    }
    ASSERT_NE(entry.area, nullptr);
    ASSERT_NE(entry.file, nullptr);
    expectLoads(engine, routeSource(type));
    ++views;
  }
  EXPECT_EQ(views, e.keyCount() - 1);
}

// The same for the screens the shells show in place, and each destination
// and tab has its own.
TEST_F(RouteRegistry, EveryScreensViewIsInTheResourcesAndLoads) {
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  const QMetaEnum e = QMetaEnum::fromType<ScreenType>();
  for (int i = 0; i < e.keyCount(); ++i) {
    const auto type = static_cast<ScreenType>(e.value(i));
    SCOPED_TRACE(e.key(i));
    EXPECT_EQ(screenEntry(type).type, type);  // the entries are in enumerator order
    expectLoads(engine, screenSource(type));
  }

  const QMetaEnum dests = QMetaEnum::fromType<Dest>();
  std::set<ScreenType> desktop;
  for (int i = 0; i < dests.keyCount(); ++i)
    desktop.insert(desktopScreen(static_cast<Dest>(dests.value(i))));
  EXPECT_EQ(static_cast<int>(desktop.size()), dests.keyCount());
  EXPECT_FALSE(desktop.contains(ScreenType::DesktopShare));  // the shell's own choice

  const QMetaEnum tabs = QMetaEnum::fromType<MobileTab>();
  std::set<ScreenType> phone;
  for (int i = 0; i < tabs.keyCount(); ++i) {
    const ScreenType screen = tabScreen(static_cast<MobileTab>(tabs.value(i)));
    phone.insert(screen);
    EXPECT_FALSE(desktop.contains(screen)) << tabs.key(i);
  }
  EXPECT_EQ(static_cast<int>(phone.size()), tabs.keyCount());
}

}  // namespace
