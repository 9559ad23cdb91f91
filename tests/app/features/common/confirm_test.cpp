#include "features/common/confirm.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/navigation/navigator.h"
#include "l10n/app_language.h"
#include "qt_test_support.h"
#include "quick_harness.h"
#include "wait_for.h"

namespace {

constexpr char kHost[] = R"(
import QtQuick
import Marrowin.Navigation
RouteHost {
    width: 900
    height: 600
    home: Component { Item {} }
}
)";

class ConfirmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuickHarness::ensureApp();
    AppLanguage::instance()->setChosenCode("en");
    h = std::make_unique<QuickHarness>(QSize(900, 600));
  }

  // Asks once; the answer lands in `answer` when the dialog closes.
  void ask() {
    answer.reset();
    [](std::optional<bool>& into) -> QCoro::Task<void> {
      into = co_await mw::common::confirm(QStringLiteral("Remove?"), QStringLiteral("It goes."),
                                          QStringLiteral("Remove"));
    }(answer);
    // It opens with the keyboard on its first control.
    ASSERT_TRUE(mwtest::waitFor([&] {
      QQuickItem* dialog = h->find("confirmDialog");
      return dialog != nullptr && dialog->isVisible() &&
             h->window()->activeFocusItem() == h->find("confirmCancel");
    }));
    // Its buttons stand where they show only once the layouts are polished.
    ASSERT_TRUE(mwtest::waitFor([&] { return h->laidOut(); }));
  }
  QPoint centre(const char* name) { return h->centreOf(h->find(name)); }

  std::unique_ptr<QuickHarness> h;
  std::optional<bool> answer;
};

TEST_F(ConfirmTest, YieldsTrueOnlyForItsConfirmButton) {
  ASSERT_NE(h->load(kHost), nullptr);
  ask();
  EXPECT_EQ(h->find("confirmDialog")->width(), 460);
  // Cancel comes first, at the start side of the end-aligned actions.
  EXPECT_LT(centre("confirmCancel").x(), centre("confirmAccept").x());
  EXPECT_EQ(h->find("confirmAccept")->property("label").toString(), "Remove");
  EXPECT_EQ(h->find("confirmCancel")->property("label").toString(), "Cancel");
  QTest::mouseClick(h->window(), Qt::LeftButton, {}, centre("confirmAccept"));
  ASSERT_TRUE(mwtest::waitFor([&] { return answer.has_value(); }));
  EXPECT_TRUE(*answer);

  // Cancel, the barrier and Escape all say no; a tap on the dialog says nothing.
  ask();
  QTest::mouseClick(h->window(), Qt::LeftButton, {}, centre("confirmCancel"));
  ASSERT_TRUE(mwtest::waitFor([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  ask();
  QTest::mouseClick(h->window(), Qt::LeftButton, {}, centre("confirmDialog"));
  mwtest::processPending();
  EXPECT_FALSE(answer.has_value());
  QTest::mouseClick(h->window(), Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(mwtest::waitFor([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  ask();
  QTest::keyClick(h->window(), Qt::Key_Escape);
  ASSERT_TRUE(mwtest::waitFor([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  EXPECT_EQ(Navigator::instance()->stack()->depth(), 1);
}

TEST_F(ConfirmTest, WithoutARouteHostTheAnswerIsNo) {
  ASSERT_EQ(Navigator::instance()->stack(), nullptr);
  EXPECT_FALSE(mwtest::await(mw::common::confirm(QStringLiteral("Remove?"), {}, {})));
}

}  // namespace
