// The pages run in a QGuiApplication: QTest's mouse helpers must not treat
// qApp as a QApplication because the target also links the widgets module.
#undef QT_WIDGETS_LIB
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <utility>

#include "confirm_probe.h"
#include "core/models/shown_text.h"
#include "core/navigation/navigator.h"
#include "core/navigation/route_stack.h"
#include "core/navigation/route_type.h"
#include "devices_fixture.h"
#include "features/devices/desktop_devices_screen_model.h"
#include "l10n/app_language.h"
#include "layout_check.h"
#include "screen_test.h"
#include "ui/feedback.h"
#include "ui/mw_format.h"
#include "ui/mw_palette.h"
#include "ui/mw_theme.h"
#include "ui/widgets/mesh_nodes.h"
#include "wait_for.h"

using namespace devices_fixture;

namespace {

class DevicesPage : public ScreenTest {
 protected:
  QQuickItem* loadPage(PruvelStore* store, QSize size = {1280, 800}) {
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Features.Devices
      DesktopDevicesScreen { anchors.fill: parent }
    )",
                            size);
    if (root) root->setProperty("store", QVariant::fromValue(store));
    return root;
  }
  static QRectF sceneRect(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  }
  // Lays the window out and draws it, as the screen would show it now.
  QImage frame() { return harness().window()->grabWindow(); }
  // The columns of `rect` (scene coordinates) where `image` has anything but
  // the colour at the rect's top left corner: where its text is drawn.
  static std::optional<std::pair<int, int>> inkSpan(const QImage& image, const QRectF& rect) {
    const QRect area = rect.toAlignedRect().intersected(image.rect());
    if (area.isEmpty()) return std::nullopt;
    const QRgb background = image.pixel(area.topLeft() + QPoint(1, 1));
    std::optional<std::pair<int, int>> span;
    for (int x = area.left(); x <= area.right(); ++x) {
      for (int y = area.top(); y <= area.bottom(); ++y) {
        if (image.pixel(x, y) == background) continue;
        span = span ? std::pair(span->first, x) : std::pair(x, x);
        break;
      }
    }
    return span;
  }
  int rowsBuilt() {
    int n = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      n += item->objectName().startsWith(QLatin1String("deviceRow_")) && item->isVisible();
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(harness().window()->contentItem());
    return n;
  }
};

TEST_F(DevicesPage, SearchClickAndTheNoMatchRow) {
  MwFormat::instance()->setNow(kNow);
  auto store = makeStore(repoWith(devices()));
  QQuickItem* root = loadPage(store.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->objectName(), "DesktopDevicesScreen");
  QSignalSpy select(root, SIGNAL(select(QString)));

  auto* count = harness().find("headerCount");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->property("text").toString(), "7 of 9 online");
  EXPECT_EQ(rowsBuilt(), 9);
  auto* panelName = harness().find("panelName");
  ASSERT_NE(panelName, nullptr);
  EXPECT_EQ(panelName->property("text").toString(), "pi-hole");

  QQuickItem* row = harness().find("deviceRow_d-laptop");
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(row));
  ASSERT_EQ(select.size(), 1);
  EXPECT_EQ(select[0][0].toString(), "d-laptop");

  auto* search = harness().find("deviceSearch");
  ASSERT_NE(search, nullptr);
  auto* input = search->property("input").value<QQuickItem*>();
  ASSERT_NE(input, nullptr);
  input->forceActiveFocus();
  for (char c : std::string(" zzz")) QTest::keyClick(harness().window(), c);
  QCoreApplication::processEvents();
  auto* model = root->property("model").value<DesktopDevicesScreenModel*>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->query(), " zzz");
  // The map draws the page's own nodes, which the search left alone.
  auto* canvas = harness().find("meshCanvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->property("peers").value<MeshNodeList>().size(), 7);
  EXPECT_EQ(canvas->property("peers").value<MeshNodeList>(), model->meshPeers());
  auto* list = harness().find("devicesList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->property("count").toInt(), 0);
  auto* note = harness().find("noMatchNote");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->property("text").toString(), QString::fromUtf8("No devices match “ zzz”"));
  EXPECT_EQ(panelName->property("text").toString(), "pi-hole");

  // In Arabic the page mirrors: the header's actions move to the other side,
  // the search field now after "Add device" in reading order with its icon
  // at its right, and the note's text starts at the right of the no-match
  // row. Geometry is read from a drawn frame, so it is the geometry on screen.
  const double windowWidth = harness().window()->width();
  QQuickItem* searchIcon = nullptr;
  for (QQuickItem* child : search->childItems())
    if (child != input && child->isVisible()) searchIcon = child;
  ASSERT_NE(searchIcon, nullptr);
  QQuickItem* noMatchRow = harness().find("noMatchRow");
  ASSERT_NE(noMatchRow, nullptr);
  QQuickItem* add = harness().find("addDeviceButton");
  ASSERT_NE(add, nullptr);
  QImage shown = frame();
  const QRectF searchLtr = sceneRect(search);
  const QRectF addLtr = sceneRect(add);
  ASSERT_GT(searchLtr.left(), windowWidth / 2);
  EXPECT_NEAR(addLtr.right(), windowWidth - 32, 1);
  const double gap = addLtr.left() - searchLtr.right();
  EXPECT_GT(gap, 0);
  EXPECT_LT(sceneRect(searchIcon).right(), sceneRect(input).left());
  const QRectF rowLtr = sceneRect(noMatchRow);
  const QRectF noteLtr = sceneRect(note);
  ASSERT_TRUE(rowLtr.contains(noteLtr));
  const auto inkLtr = inkSpan(shown, noteLtr);
  ASSERT_TRUE(inkLtr);
  EXPECT_LT(inkLtr->first - noteLtr.left(), 12);
  EXPECT_GT(noteLtr.right() - inkLtr->second, 100);

  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  ASSERT_TRUE(mwtest::waitFor([&] {
    frame();
    return sceneRect(search).left() < windowWidth / 2;
  }));
  shown = frame();
  const QRectF searchRtl = sceneRect(search);
  const QRectF addRtl = sceneRect(add);
  EXPECT_NEAR(addRtl.left(), 32, 1);
  EXPECT_NEAR(searchRtl.left() - addRtl.right(), gap, 1);
  EXPECT_DOUBLE_EQ(searchRtl.width(), searchLtr.width());
  EXPECT_GT(sceneRect(searchIcon).left(), sceneRect(input).right());
  EXPECT_TRUE(noMatchRow->isVisible());
  // The row spans the table either way.
  EXPECT_EQ(sceneRect(noMatchRow).left(), rowLtr.left());
  EXPECT_EQ(sceneRect(noMatchRow).width(), rowLtr.width());
  const QRectF noteRtl = sceneRect(note);
  const auto inkRtl = inkSpan(shown, noteRtl);
  ASSERT_TRUE(inkRtl);
  EXPECT_LT(noteRtl.right() - inkRtl->second, 12);
  EXPECT_GT(inkRtl->first - noteRtl.left(), 100);

  root->setProperty("store", QVariant());
  MwFormat::instance()->resetNow();
}

// Each key that narrows the table keeps the search field focused, so a name
// can be typed in one go.
TEST_F(DevicesPage, TypingThatNarrowsTheTableKeepsTheFieldFocused) {
  auto store = makeStore(repoWith(devices()));
  QQuickItem* root = loadPage(store.get());
  ASSERT_NE(root, nullptr);
  auto* search = harness().find("deviceSearch");
  ASSERT_NE(search, nullptr);
  auto* input = search->property("input").value<QQuickItem*>();
  ASSERT_NE(input, nullptr);
  input->forceActiveFocus();
  auto* list = harness().find("devicesList");
  ASSERT_NE(list, nullptr);
  // Narrow, widen back to every row, narrow again.
  for (char c : std::string("la\b\bpi")) {
    if (c == '\b')
      QTest::keyClick(harness().window(), Qt::Key_Backspace);
    else
      QTest::keyClick(harness().window(), c);
    QCoreApplication::processEvents();
    EXPECT_TRUE(input->hasActiveFocus()) << "after " << int(c);
  }
  auto* model = root->property("model").value<DesktopDevicesScreenModel*>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->query(), "pi");
  EXPECT_LT(list->property("count").toInt(), 9);
  EXPECT_GT(list->property("count").toInt(), 0);
  root->setProperty("store", QVariant());
}

// A thousand devices build only the rows on screen.
TEST_F(DevicesPage, TableBuildsOnlyVisibleRows) {
  QList<Device> many;
  for (int i = 0; i < 1000; ++i)
    many.append(Device::fromJson(DeviceJson{}
                                     .id("d" + std::to_string(i))
                                     .name("host-" + std::to_string(i))
                                     .meshIp("100.64.3." + std::to_string(i % 250))
                                     .online(i % 3 != 0)));
  auto store = makeStore(repoWith(many));
  QQuickItem* root = loadPage(store.get());
  ASSERT_NE(root, nullptr);
  const int built = rowsBuilt();
  EXPECT_GT(built, 0);
  EXPECT_LT(built, 60);
  root->setProperty("store", QVariant());
}

// A search erased over thousands of rows lands them whole; the user sees
// no jump: the first device in sight (or the header at the top) stands
// where it stood, the selected device stays marked and the focused row
// keeps the focus.
TEST_F(DevicesPage, ASearchErasedOverThousandsOfRowsKeepsThePlaceSelectionAndFocus) {
  // Every other device, in the table's order, matches "x": erasing it
  // brings back 1,200 runs of rows.
  QList<Device> many;
  for (int i = 0; i < 2400; ++i) {
    const std::string n = std::to_string(10000 + i).substr(1);
    many.append(Device::fromJson(DeviceJson{}
                                     .id("d" + n)
                                     .name("host-" + n + (i % 2 ? "x" : ""))
                                     .meshIp("100.64.3.1")
                                     .online()));
  }
  auto store = makeStore(repoWith(many));
  QQuickItem* root = loadPage(store.get());
  ASSERT_NE(root, nullptr);
  auto* model = root->property("model").value<DesktopDevicesScreenModel*>();
  auto* list = harness().find("devicesList");
  ASSERT_NE(model, nullptr);
  ASSERT_NE(list, nullptr);
  auto* header = list->property("headerItem").value<QQuickItem*>();
  ASSERT_NE(header, nullptr);
  // The row at `y` (in the list's content): its key and how far its top
  // stands below the list's top edge.
  const auto rowAt = [&](double y) -> std::pair<QString, double> {
    QQuickItem* slot = nullptr;
    QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem*, slot), Q_ARG(qreal, 1),
                              Q_ARG(qreal, y));
    if (!slot) return {};
    return {slot->property("key").toString(), slot->y() - list->property("contentY").toDouble()};
  };
  const auto topRow = [&] { return rowAt(list->property("contentY").toDouble() + 1); };
  const struct {
    const char* what;
    double scroll;  // below the header's end; none: the header shows
  } cases[] = {{"scrolled into the rows", 3000.5}, {"at the top", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model->setQuery(QStringLiteral("x"));
    ASSERT_EQ(list->property("count").toInt(), 1200);
    frame();
    const double headerEnd = header->y() + header->height();
    list->setProperty("contentY", c.scroll >= 0 ? headerEnd + c.scroll : header->y());
    frame();
    const auto [key, offset] = c.scroll >= 0 ? topRow() : rowAt(headerEnd + 1);
    const double headerY = sceneRect(header).y();
    ASSERT_FALSE(key.isEmpty());
    // The device below the top one is selected and its row focused.
    const int below = model->rows()->indexOf(key) + 1;
    const QString chosen = model->rows()->keyAt(below);
    root->setProperty("selectedId", chosen);
    QQuickItem* row = harness().find("deviceRow_" + chosen);
    ASSERT_NE(row, nullptr);
    row->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(row->hasActiveFocus());

    model->setQuery(QString());
    ASSERT_EQ(list->property("count").toInt(), 2400);
    frame();

    if (c.scroll >= 0) {
      EXPECT_EQ(topRow().first, key);
      EXPECT_DOUBLE_EQ(topRow().second, offset);
    } else {
      EXPECT_DOUBLE_EQ(sceneRect(header).y(), headerY);
    }
    QQuickItem* focused = harness().window()->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), "deviceRow_" + chosen);
    EXPECT_TRUE(focused->property("selected").toBool());
  }
  root->setProperty("store", QVariant());
}

// Tab walks the table row by row in the model's order, each row scrolled
// into view as it takes the focus; Enter selects the row that shows
// focused, and Page Down, End and Home scroll the table.
TEST_F(DevicesPage, TabWalksTheRowsInOrderAndInSight) {
  QList<Device> many;
  // Named in the table's order.
  for (int i = 0; i < 40; ++i)
    many.append(Device::fromJson(DeviceJson{}
                                     .id("d" + std::to_string(i))
                                     .name((i < 10 ? "host-0" : "host-") + std::to_string(i))
                                     .meshIp("100.64.3." + std::to_string(i))
                                     .online()));
  auto store = makeStore(repoWith(many));
  QQuickItem* root = loadPage(store.get());
  ASSERT_NE(root, nullptr);
  QSignalSpy select(root, SIGNAL(select(QString)));
  auto* list = harness().find("devicesList");
  ASSERT_NE(list, nullptr);
  QQuickWindow* window = harness().window();
  const QRectF view = sceneRect(list);
  const auto focusedRow = [&]() -> int {
    QQuickItem* item = window->activeFocusItem();
    if (!item || !item->objectName().startsWith(QLatin1String("deviceRow_d"))) return -1;
    return item->objectName().mid(11).toInt();
  };
  root->forceActiveFocus();
  int tabs = 0;
  while (focusedRow() < 0 && tabs < 40) {
    QTest::keyClick(window, Qt::Key_Tab);
    ++tabs;
  }
  ASSERT_EQ(focusedRow(), 0) << tabs << " Tabs";
  for (int i = 1; i < 24; ++i) {
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_EQ(focusedRow(), i);
    const QRectF row = sceneRect(window->activeFocusItem());
    EXPECT_TRUE(view.contains(row)) << "row " << i << " at y " << row.y();
  }
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_EQ(select.size(), 1);
  EXPECT_EQ(select[0][0].toString(), "d23");
  for (int i = 22; i >= 10; --i) {
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusedRow(), i);
    EXPECT_TRUE(view.contains(sceneRect(window->activeFocusItem()))) << "row " << i;
  }

  const double top = list->property("contentY").toDouble();
  QTest::keyClick(window, Qt::Key_PageDown);
  EXPECT_GT(list->property("contentY").toDouble(), top + list->height() / 2);
  QTest::keyClick(window, Qt::Key_End);
  EXPECT_TRUE(list->property("atYEnd").toBool());
  QTest::keyClick(window, Qt::Key_Home);
  EXPECT_TRUE(list->property("atYBeginning").toBool());
  root->setProperty("store", QVariant());
}

// Down and Up go row by row through the table, as Tab does; a Page Down,
// Page Up or Home that scrolls the focused row away takes the focus to a
// stop in view, never leaves it on a row off screen.
TEST_F(DevicesPage, ArrowsGoRowByRowAndAScrollKeepsTheFocusInView) {
  QList<Device> many;
  for (int i = 0; i < 40; ++i)
    many.append(Device::fromJson({{"id", "d" + std::to_string(i)},
                                  {"name", (i < 10 ? "host-0" : "host-") + std::to_string(i)},
                                  {"mesh_ip", "100.64.3." + std::to_string(i)},
                                  {"online", true}}));
  auto store = makeStore(repoWith(many));
  QQuickItem* root = loadPage(store.get());
  ASSERT_NE(root, nullptr);
  auto* list = harness().find("devicesList");
  ASSERT_NE(list, nullptr);
  QQuickWindow* window = harness().window();
  const QRectF view = sceneRect(list);
  const auto focusedRow = [&]() -> int {
    QQuickItem* item = window->activeFocusItem();
    if (!item || !item->objectName().startsWith(QLatin1String("deviceRow_d"))) return -1;
    return item->objectName().mid(11).toInt();
  };
  root->forceActiveFocus();
  for (int tabs = 0; focusedRow() < 0 && tabs < 40; ++tabs) QTest::keyClick(window, Qt::Key_Tab);
  ASSERT_EQ(focusedRow(), 0);
  for (int i = 1; i < 20; ++i) {
    QTest::keyClick(window, Qt::Key_Down);
    ASSERT_EQ(focusedRow(), i);
    EXPECT_TRUE(view.contains(sceneRect(window->activeFocusItem()))) << "row " << i;
  }
  for (int i = 18; i >= 12; --i) {
    QTest::keyClick(window, Qt::Key_Up);
    ASSERT_EQ(focusedRow(), i);
  }
  const auto focusInView = [&] {
    QQuickItem* item = window->activeFocusItem();
    return item != nullptr && list->isAncestorOf(item) && view.intersects(sceneRect(item));
  };
  for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home}) {
    QTest::keyClick(window, key);
    ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
    EXPECT_TRUE(focusInView()) << int(key);
  }
  EXPECT_TRUE(list->property("atYBeginning").toBool());
  root->setProperty("store", QVariant());
}

// Retry on the failed-refresh banner refreshes the store again.
TEST_F(DevicesPage, BannerRetryRefreshesTheStore) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  repo->fail("devices", "network");
  mwtest::await(store->refresh());
  QQuickItem* root = loadPage(store.get());
  ASSERT_NE(root, nullptr);
  auto* banner = harness().find("refreshBanner");
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->isVisible());
  auto* retry = harness().find("bannerRetry");
  ASSERT_NE(retry, nullptr);

  repo->succeed("devices");
  const int before = repo->count("devices");
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(retry));
  ASSERT_TRUE(mwtest::waitFor([&] { return !banner->isVisible(); }));
  EXPECT_EQ(repo->count("devices"), before + 1);
  root->setProperty("store", QVariant());
}

TEST_F(DevicesPage, NarrowPageScrollsTheTableSideways) {
  auto store = makeStore(repoWith(devices()));
  QQuickItem* root = loadPage(store.get(), {760, 800});
  ASSERT_NE(root, nullptr);
  auto* bar = harness().find("tableScrollBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  root->setProperty("store", QVariant());
}

// In Arabic the sharing line sits beside the avatars at once. Its width
// once followed its own mirrored position, a layout that never settled and
// held the UI thread (this test then runs into its time-out).
TEST_F(DevicesPage, TheSharingLineSettlesInArabic) {
  auto store = makeStore(repoWith(devices()));
  QQuickItem* root = loadPage(store.get());
  ASSERT_NE(root, nullptr);
  root->setProperty("selectedId", QStringLiteral("d-laptop"));
  QCoreApplication::processEvents();
  auto* line = harness().find("panelSharing");
  auto* avatars = harness().find("panelAvatars");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(avatars, nullptr);
  ASSERT_TRUE(avatars->isVisible());
  for (bool rtl : {false, true}) {
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QCoreApplication::processEvents();
    QQuickItem* row = line->parentItem();
    EXPECT_NEAR(line->width(), row->width() - avatars->width() - 10, 0.5) << rtl;
    if (rtl) {
      EXPECT_NEAR(avatars->x() + avatars->width(), row->width(), 0.5);
      EXPECT_NEAR(line->x() + line->width() + 10, avatars->x(), 0.5);
    } else {
      EXPECT_NEAR(line->x(), avatars->width() + 10, 0.5);
    }
  }
  root->setProperty("store", QVariant());
}

// At the width a 1280 px window leaves the page beside the expanded
// sidebar, the panel shows every name and sub-line of the account in full,
// beside its chip or above it, in both languages.
TEST_F(DevicesPage, ThePanelShowsANameInFullBesideItsChip) {
  MwFormat::instance()->setNow(kNow);
  auto store = makeStore(repoWith(devices()));
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "Arabic" : "English");
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QQuickItem* root = loadPage(store.get(), {1040, 800});
    ASSERT_NE(root, nullptr);
    for (const Device& device : store->devices()) {
      root->setProperty("selectedId", device.id());
      mwtest::processPending();
      auto* name = harness().find("panelName");
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->property("text").toString(), device.name());
      EXPECT_FALSE(name->property("truncated").toBool()) << device.name().toStdString();
      // The sub-line starts where the name does, Latin-only as it is, and
      // is whole too ("Windows 11 · always on").
      auto* subLine = harness().find("panelSubLine");
      ASSERT_NE(subLine, nullptr);
      EXPECT_FALSE(subLine->property("truncated").toBool()) << device.name().toStdString();
      const auto drawn = [](QQuickItem* text) {
        return text->mapRectToScene(text->boundingRect());
      };
      if (rtl) {
        EXPECT_NEAR(drawn(subLine).right(), drawn(name).right(), 1) << device.name().toStdString();
      } else {
        EXPECT_NEAR(drawn(subLine).left(), drawn(name).left(), 1) << device.name().toStdString();
      }
    }
    EXPECT_TRUE(layoutIsClean());
    root->setProperty("store", QVariant());
  }
  MwFormat::instance()->resetNow();
}

// A twelve-letter name and "Direct · 12 ms" do not both fit beside each
// other in the panel beside the mesh card at 1280 px: the chip takes a line
// of its own under the name, and both show whole.
TEST_F(DevicesPage, ANameAndItsChipThatDoNotShareTheRowBothShowWhole) {
  MwFormat::instance()->setNow(kNow);
  QList<Device> list = devices();
  list.append(Device::fromJson(DeviceJson{}
                                   .id("d-mira")
                                   .name("mira-desktop")
                                   .meshIp("100.101.0.12")
                                   .os("windows")
                                   .kind("desktop")
                                   .online()
                                   .approved()
                                   .connection(ConnectionJson("direct").rttMs(12))));
  auto store = makeStore(repoWith(list));
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "Arabic" : "English");
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    // The page beside the expanded sidebar of a 1280 px window.
    QQuickItem* root = loadPage(store.get(), {1040, 800});
    ASSERT_NE(root, nullptr);
    root->setProperty("selectedId", QStringLiteral("d-mira"));
    mwtest::processPending();
    EXPECT_TRUE(layoutcheck::settle(harness().window(), &harness().engine()));
    auto* name = harness().find("panelName");
    auto* chip = harness().find("panelChip");
    ASSERT_TRUE(name && chip);
    EXPECT_EQ(name->property("text").toString(), "mira-desktop");
    EXPECT_FALSE(name->property("truncated").toBool());
    bool chipCut = false;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->inherits("QQuickText") && item->property("truncated").toBool()) chipCut = true;
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(chip);
    EXPECT_FALSE(chipCut);
    EXPECT_TRUE(layoutIsClean());
    root->setProperty("store", QVariant());
  }
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
  MwFormat::instance()->resetNow();
}

// Names of a megabyte, wrapped in a right-to-left override, reach no text
// item whole: what the page lays out stays short and in its own order, and
// the page still draws after a resize.
TEST_F(DevicesPage, HugeNamesAreLaidOutCutAndWithoutDirectionControls) {
  MwFormat::instance()->setNow(kNow);
  const std::string huge(1 << 20, 'n');
  const std::string rlo = "\xE2\x80\xAE";
  QList<Device> list;
  for (int i = 0; i < 12; ++i) {
    const std::string id = "d" + std::to_string(i);
    list.append(Device::fromJson(DeviceJson{}
                                     .id(id)
                                     .name(rlo + "exe.gpj" + huge)
                                     .fqdn(huge)
                                     .os("linux")
                                     .osVersion(huge)
                                     .meshIp("100.64.0." + std::to_string(i + 1))
                                     .online()
                                     .connection(ConnectionJson("direct").rttMs(5))));
  }
  auto store = makeStore(repoWith(list));
  QQuickItem* root = loadPage(store.get());
  ASSERT_NE(root, nullptr);
  root->setProperty("selectedId", QStringLiteral("d3"));
  const auto checkTexts = [&] {
    int texts = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      const QVariant text = item->property("text");
      if (text.typeId() == QMetaType::QString) {
        const QString t = text.toString();
        ++texts;
        // A text may join a name with a few words of its own.
        EXPECT_LE(t.size(), 2 * kShownTextLimit) << item->objectName().toStdString();
        EXPECT_FALSE(t.contains(QChar(0x202E))) << item->objectName().toStdString();
      }
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(harness().window()->contentItem());
    return texts;
  };
  EXPECT_GT(checkTexts(), 12);
  auto* cell = harness().find("cellName");
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->property("text").toString().startsWith(QStringLiteral("exe.gpj")));
  EXPECT_FALSE(frame().isNull());
  harness().window()->resize(1100, 760);
  EXPECT_FALSE(frame().isNull());
  checkTexts();
  root->setProperty("store", QVariant());
  MwFormat::instance()->resetNow();
}

// An opened dialog takes the keyboard from the page under it: its
// autofocused field gets the typing, and Escape still closes it.
// Choosing another device leaves the map card and the table where they are,
// whatever the panel shows of it (roles, the exit-node switch, sharing).
TEST_F(DevicesPage, ChoosingAnotherDeviceMovesNothingBelowThePanel) {
  for (const char* code : {"en", "ar"}) {
    SCOPED_TRACE(code);
    AppLanguage::instance()->setChosenCode(QString::fromLatin1(code));
    auto store = makeStore(repoWith(devices()));
    QQuickItem* root = loadPage(store.get());
    ASSERT_NE(root, nullptr);
    QQuickItem* header = nullptr;
    ASSERT_TRUE(mwtest::waitFor([&] {
      header = harness().find("tableHeader");
      return header != nullptr && header->isVisible() && harness().laidOut();
    }));
    std::optional<double> top;
    for (const Device& d : store->devices()) {
      SCOPED_TRACE(d.name().toStdString());
      root->setProperty("selectedId", d.id());
      ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
      const double y = sceneRect(header).top();
      if (!top) top = y;
      EXPECT_NEAR(y, *top, 0.5);
      EXPECT_EQ(harness().find("panelName")->property("text").toString(), d.name());
    }
    root->setProperty("store", QVariant());
  }
}

// Beside a taller panel the mesh card is stretched to the panel's height,
// and its map stands in the middle of the room under the legend, keeping
// its aspect, instead of leaving the room empty below it; stacked, the
// card keeps its own height.
TEST_F(DevicesPage, TheMapStandsInTheMiddleOfAStretchedMeshCard) {
  for (const char* code : {"en", "ar"}) {
    AppLanguage::instance()->setChosenCode(QString::fromLatin1(code));
    for (const int width : {1040, 860, 720}) {
      SCOPED_TRACE(QString("%1 %2").arg(code).arg(width).toStdString());
      auto store = makeStore(repoWith(devices()));
      QQuickItem* root = loadPage(store.get(), {width, 800});
      ASSERT_NE(root, nullptr);
      ASSERT_TRUE(mwtest::waitFor(
          [&] { return harness().find("meshMap") != nullptr && harness().laidOut(); }));
      QQuickItem* card = harness().find("meshCard");
      QQuickItem* map = harness().find("meshMap");
      QQuickItem* panel = harness().find("selectedPanel");
      ASSERT_TRUE(card && map && panel);
      bool stretched = false;
      for (const Device& d : store->devices()) {
        SCOPED_TRACE(d.name().toStdString());
        root->setProperty("selectedId", d.id());
        ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
        const QRectF box = sceneRect(card);
        const QRectF drawn = sceneRect(map);
        EXPECT_NEAR(drawn.height(), drawn.width() * 300 / 640, 0.5);
        const bool besides = sceneRect(panel).top() < box.bottom();
        const double below = box.bottom() - 18 - drawn.bottom();
        if (!besides || box.height() <= card->implicitHeight() + 0.5) {
          EXPECT_NEAR(below, 0, 0.5);
          continue;
        }
        stretched = true;
        EXPECT_NEAR(box.height(), sceneRect(panel).height(), 0.5);
        // The room the card has beyond its own splits evenly above and
        // below the map.
        EXPECT_NEAR(below, (card->height() - card->implicitHeight()) / 2, 1);
      }
      if (width == 1040) EXPECT_TRUE(stretched);
      root->setProperty("store", QVariant());
    }
  }
  AppLanguage::instance()->reset();
}

// The command line wraps between its words: a long one-time key stays whole
// on a line of its own, in either direction.
TEST_F(DevicesPage, TheOneTimeKeyWrapsWhole) {
  for (const char* code : {"en", "ar"}) {
    SCOPED_TRACE(code);
    AppLanguage::instance()->setChosenCode(QString::fromLatin1(code));
    auto repo = repoWith(devices());
    const QString key = QStringLiteral("mkey-3f9a1c7e52d04b883f9a1c7e52d04b88a1c");
    repo->answer("createAuthKey", AuthKey::fromJson({{"key", key.toStdString()},
                                                     {"expires_at", iso(kNow.addSecs(3600))}}));
    auto store = makeStore(repo);
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Ui
      import Marrowin.Features.Devices
      Item {
        property alias store: dialog.store
        LayoutMirroring.enabled: MwTheme.rtl
        LayoutMirroring.childrenInherit: true
        AddDeviceDialog { id: dialog; anchors.centerIn: parent }
      }
    )");
    ASSERT_NE(root, nullptr);
    root->setProperty("store", QVariant::fromValue(store.get()));
    QQuickItem* create = harness().find("createKeyButton");
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
    QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(create));
    QQuickItem* command = harness().find("commandText");
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(mwtest::waitFor([&] { return command->isVisible() && harness().laidOut(); }));
    const QString text = command->property("text").toString();
    const int first = static_cast<int>(text.indexOf(key));
    ASSERT_GE(first, 0);
    const auto at = [&](int position) {
      QRectF r;
      QMetaObject::invokeMethod(command, "positionToRectangle", Q_RETURN_ARG(QRectF, r),
                                Q_ARG(int, position));
      return r;
    };
    EXPECT_GT(command->property("lineCount").toInt(), 1) << "the command fits on one line";
    EXPECT_EQ(at(first).top(), at(first + static_cast<int>(key.size()) - 1).top());
    root->setProperty("store", QVariant());
  }
}

TEST_F(DevicesPage, TheRenameDialogTakesTypingAtOnce) {
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Ui
    import Marrowin.Features.Common
    import Marrowin.Navigation
    RouteHost {
        anchors.fill: parent
        home: Component { MwTextField { objectName: "pageField"; autofocus: true } }
    }
  )");
  ASSERT_NE(root, nullptr);
  RouteStack* stack = Navigator::instance()->stack();
  ASSERT_NE(stack, nullptr);
  stack->push(makeRoute(RouteType::RenameDeviceDialog, {{"name", "desk"}}));
  QCoreApplication::processEvents();
  auto* field = harness().find("renameField");
  ASSERT_NE(field, nullptr);
  auto* input = field->property("input").value<QQuickItem*>();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->hasActiveFocus());
  QTest::keyClick(harness().window(), Qt::Key_End);
  QTest::keyClick(harness().window(), '2');
  EXPECT_EQ(field->property("text").toString(), "desk2");
  QTest::keyClick(harness().window(), Qt::Key_Escape);
  EXPECT_EQ(stack->depth(), 1);
}

}  // namespace

namespace {

// The phone page of a device as the first route of a route host, whose
// stack the rename dialog goes on, with a host for snacks and confirmations.
class MobileDevicePage : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Feedback::instance()->attachMessenger(&messenger);
  }
  void TearDown() override {
    if (page) page->setProperty("store", QVariant());
    if (ConfirmProbe::open()) ConfirmProbe::answer(false);
    ScreenTest::TearDown();
  }

  void open(const char* deviceId) {
    repo = repoWith(devices());
    store = makeStore(repo);
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Features.Common
      import Marrowin.Navigation
      import Marrowin.Features.Devices
      RouteHost { anchors.fill: parent; home: Component { MobileDeviceScreen { deviceId: "" } } }
    )",
                            {430, 900});
    ASSERT_NE(root, nullptr);
    page = harness().find("MobileDeviceScreen");
    ASSERT_NE(page, nullptr);
    page->setProperty("store", QVariant::fromValue(store.get()));
    page->setProperty("deviceId", QString::fromLatin1(deviceId));
    ASSERT_TRUE(mwtest::waitForEq([&] { return repo->count("device"); }, 1));
  }

  // Opens the More menu by pointer or keyboard; null when it does not open.
  QObject* openMenu(bool keyboard) {
    auto* more = harness().find("moreButton");
    QObject* menu = harness().find<QObject>("moreMenu");
    if (!more || !menu) return nullptr;
    if (keyboard) {
      more->forceActiveFocus(Qt::TabFocusReason);
      QTest::keyClick(harness().window(), Qt::Key_Space);
    } else {
      QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(more));
    }
    return mwtest::waitFor([&] { return menu->property("opened").toBool(); }) ? menu : nullptr;
  }

  QObject messenger;
  std::shared_ptr<Repo> repo;
  std::unique_ptr<PruvelStore> store;
  QQuickItem* page = nullptr;
};

TEST_F(MobileDevicePage, ShowsTheDeviceAndItsMenuWithoutPingForThisDevice) {
  open("d-desk");
  auto* name = harness().find("deviceName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->property("text").toString(), "desk");
  auto* chip = harness().find("thisDeviceChip");
  ASSERT_NE(chip, nullptr);
  EXPECT_TRUE(chip->isVisible());

  QObject* menu = openMenu(false);
  ASSERT_NE(menu, nullptr);
  auto* ping = harness().find("menuPing");
  auto* remove = harness().find("menuRemove");
  ASSERT_NE(ping, nullptr);
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(ping->isVisible());
  EXPECT_TRUE(remove->isVisible());
  EXPECT_TRUE(layoutIsClean());
}

// The More menu is a panel of its own over the page, and each of its
// entries does what it says, chosen by pointer and, for one, by keyboard.
TEST_F(MobileDevicePage, TheMoreMenuChoosesEachEntry) {
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "Arabic" : "English");
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    open("d-nas");
    QObject* menu = openMenu(false);
    ASSERT_NE(menu, nullptr);
    auto* panel = menu->property("background").value<QQuickItem*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->property("color").value<QColor>(), MwPalette::dark().surface);
    QStringList names;
    for (const char* entry : {"menuRename", "menuCopy", "menuPing", "menuRemove"}) {
      auto* item = harness().find(entry);
      ASSERT_NE(item, nullptr) << entry;
      EXPECT_TRUE(item->isVisible()) << entry;
      EXPECT_EQ(item->height(), 48) << entry;
      // Under the button, inside the window, its end edge on the button's.
      const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
      EXPECT_GE(at.left(), 0);
      EXPECT_LE(at.right(), 430);
      names << item->property("text").toString();
    }
    if (!rtl) {
      EXPECT_EQ(names, (QStringList{"Rename", "Copy IP", "Ping", "Remove device"}));
    }
    auto* removeLabel = harness().find("menuRemove")->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(removeLabel, nullptr);
    EXPECT_EQ(removeLabel->property("color").value<QColor>(), MwPalette::dark().redText);
    EXPECT_TRUE(layoutIsClean());

    // Rename: the rename dialog, over the page.
    QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                      harness().centreOf(harness().find("menuRename")));
    ASSERT_TRUE(mwtest::waitForEq([&] { return Navigator::instance()->stack()->depth(); }, 2));
    EXPECT_EQ(Navigator::instance()->stack()->top().name,
              routeTypeName(RouteType::RenameDeviceDialog));
    EXPECT_FALSE(menu->property("visible").toBool());
    Navigator::instance()->stack()->pop();
    ASSERT_TRUE(mwtest::waitForEq([&] { return Navigator::instance()->stack()->depth(); }, 1));

    // Copy IP, by keyboard: the address, confirmed.
    ASSERT_NE(openMenu(true), nullptr);
    QTest::keyClick(harness().window(), Qt::Key_Down);
    QTest::keyClick(harness().window(), Qt::Key_Down);
    ASSERT_TRUE(mwtest::waitFor(
        [&] { return harness().find("menuCopy")->property("highlighted").toBool(); }));
    QTest::keyClick(harness().window(), Qt::Key_Return);
    ASSERT_TRUE(mwtest::waitFor(
        [&] { return plain(Feedback::instance()->snackText()).endsWith("100.101.12.40"); }));

    // Ping: the device's answer.
    ASSERT_NE(openMenu(false), nullptr);
    QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                      harness().centreOf(harness().find("menuPing")));
    ASSERT_TRUE(mwtest::waitFor(
        [&] { return plain(Feedback::instance()->snackText()).contains("NAS Box"); }));

    // Remove device: the confirmation first; refused, nothing is removed.
    ASSERT_NE(openMenu(false), nullptr);
    QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                      harness().centreOf(harness().find("menuRemove")));
    ASSERT_TRUE(mwtest::waitFor([] { return ConfirmProbe::open(); }));
    EXPECT_TRUE(plain(ConfirmProbe::title()).contains("NAS Box"));
    ConfirmProbe::answer(false);
    mwtest::drainQueued();
    EXPECT_EQ(repo->count("removeDevice"), 0);
    page->setProperty("store", QVariant());
    page = nullptr;
  }
}

// Every real refresh brings the online devices seen anew. The map draws
// nothing of that: it is neither laid out nor painted again; a change it
// draws (a round-trip time) lays it out once.
TEST_F(DevicesPage, TheMapIgnoresARefreshThatOnlyMovesLastSeen) {
  MwFormat::instance()->setNow(kNow);
  const auto fleet = [](const QDateTime& seen, int rtt) {
    QList<Device> out;
    for (const char* name : {"desk", "laptop", "phone"})
      out.push_back(Device::fromJson(DeviceJson{}
                                         .id(std::string("d-") + name)
                                         .name(name)
                                         .meshIp("100.64.0.9")
                                         .online()
                                         .lastSeenAt(iso(seen))
                                         .connection(ConnectionJson("direct").rttMs(rtt))));
    return out;
  };
  auto repo = repoWith(fleet(kNow.addSecs(-30), 12));
  auto store = makeStore(repo);
  ASSERT_NE(loadPage(store.get()), nullptr);
  auto* canvas = harness().find("meshCanvas");
  ASSERT_NE(canvas, nullptr);
  ASSERT_EQ(canvas->property("peers").value<MeshNodeList>().size(), 2);
  QSignalSpy laidOut(canvas, SIGNAL(laidOut()));

  repo->answer("devices", fleet(kNow, 12));
  mwtest::await(store->refresh());
  mwtest::drainQueued();
  ASSERT_EQ(store->devices().front().lastSeenAt(), kNow);
  EXPECT_EQ(laidOut.size(), 0);

  repo->answer("devices", fleet(kNow, 13));
  mwtest::await(store->refresh());
  mwtest::drainQueued();
  EXPECT_EQ(laidOut.size(), 1);
}

}  // namespace
