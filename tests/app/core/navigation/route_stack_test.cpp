/*
 * Checks a RouteStack built over one root route, which depth counts and which pop, popToFirst and
 * remove leave in place. Routes that go are reported through the closed signal, with their id
 * first and their result second. Where routes are pushed beforehand, the spy is made after them,
 * so it records the closings of the tested call.
 */
#include "core/navigation/route_stack.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

Route page(const char* name) {
  Route r;
  r.name = QString::fromLatin1(name);
  return r;
}

TEST(RouteStack, TheFirstRouteNeverLeaves) {
  RouteStack stack(page("Root"));
  QSignalSpy closed(&stack, &RouteStack::closed);

  EXPECT_FALSE(stack.pop());
  stack.popToFirst();
  EXPECT_FALSE(stack.remove(stack.top().id));

  EXPECT_EQ(stack.depth(), 1);
  EXPECT_EQ(closed.count(), 0);
}

TEST(RouteStack, PopToFirstClosesTopmostFirst) {
  RouteStack stack(page("Root"));
  const quint64 a = stack.push(int(Route::Kind::Page), "A");
  const quint64 b = stack.push(int(Route::Kind::Dialog), "B", {{"id", "x"}});
  QSignalSpy closed(&stack, &RouteStack::closed);

  EXPECT_EQ(stack.top().kind, Route::Kind::Dialog);
  EXPECT_EQ(stack.top().arguments.value("id"), QVariant("x"));
  stack.popToFirst();

  ASSERT_EQ(closed.count(), 2);
  // The order is the reverse of the pushes: b, pushed last, is reported before a.
  EXPECT_EQ(closed[0][0].toULongLong(), b);
  EXPECT_EQ(closed[1][0].toULongLong(), a);
  EXPECT_EQ(stack.depth(), 1);
  EXPECT_EQ(stack.top().name, "Root");
}

TEST(RouteStack, RemoveClosesOneRouteWithItsResult) {
  RouteStack stack(page("Root"));
  const quint64 a = stack.push(int(Route::Kind::Sheet), "A");
  stack.push(int(Route::Kind::Panel), "B");
  QSignalSpy closed(&stack, &RouteStack::closed);

  EXPECT_TRUE(stack.remove(a, 7));
  EXPECT_FALSE(stack.remove(a));
  // A repeated or unknown id returns false and emits nothing, so the count below stays at one.
  EXPECT_FALSE(stack.remove(999));

  ASSERT_EQ(closed.count(), 1);
  EXPECT_EQ(closed[0][1], QVariant(7));
  EXPECT_EQ(stack.top().name, "B");
  EXPECT_EQ(stack.routes().size(), 2);
}

TEST(RouteStack, UnknownKindPushesNothing) {
  RouteStack stack(page("Root"));
  EXPECT_EQ(stack.push(9, "X"), 0u);
  EXPECT_EQ(stack.push(-1, "X"), 0u);
  EXPECT_EQ(stack.depth(), 1);
}

}  // namespace
