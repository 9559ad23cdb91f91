/*
 * Pins down two rules for device names: which label a name turns into, and when an edited name
 * counts as a change. Both tests call free functions on literal strings and share no state.
 */
#include "features/devices/device_label.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceLabel, KeepsLowerCaseLettersDigitsAndSingleHyphens) {
  const QString sixtyTwo(62, QLatin1Char('a'));
  const struct {
    QString name;
    QString label;
  } cases[] = {
      {QStringLiteral("Wi-Fi  Box!!"), QStringLiteral("wi-fi-box")},
      {QStringLiteral("--Zed--"), QStringLiteral("zed")},
      {QStringLiteral("Café"), QStringLiteral("caf")},
      {QStringLiteral("  Office PC  "), QStringLiteral("office-pc")},
      {QString::fromUtf8("مكتبي"), QString()},
      {QString(), QString()},
      {QString::fromUtf8("box 😀 one"), QStringLiteral("box-one")},
      // The 63rd character is "-": the cut leaves no hyphen at the end.
      {sixtyTwo + QStringLiteral(" tail"), sixtyTwo},
      {QString(80, QLatin1Char('x')), QString(63, QLatin1Char('x'))},
  };
  // All rows fail on this one line, so the streamed name tells which case broke.
  for (const auto& c : cases) EXPECT_EQ(deviceLabel(c.name), c.label) << c.name.toStdString();
}

TEST(DeviceLabel, ARenameSendsOnlyAChangedTrimmedName) {
  QString sent;
  EXPECT_TRUE(renameChanges(QStringLiteral("desk"), QStringLiteral("  Office PC "), &sent));
  EXPECT_EQ(sent, "Office PC");
  // The comparison is case-sensitive, and the output pointer can be left out.
  EXPECT_TRUE(renameChanges(QStringLiteral("desk"), QStringLiteral("Desk")));
  EXPECT_FALSE(renameChanges(QStringLiteral("desk"), QStringLiteral(" desk ")));
  // A name that trims to nothing is refused, just like an unchanged one.
  EXPECT_FALSE(renameChanges(QStringLiteral("desk"), QStringLiteral("   ")));
  EXPECT_FALSE(renameChanges(QStringLiteral("desk"), QString()));
}

}  // namespace
