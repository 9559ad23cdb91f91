/*
 * Checks how a raw machine name becomes an optional host name: outer whitespace goes, and a blank
 * name becomes none, not an empty string. COMPUTERNAME belongs to the whole test process, so each
 * platform's test restores or removes it at its end.
 */
#include "core/state/local_hostname.h"

#include <gtest/gtest.h>

#include <QSysInfo>

TEST(LocalHostname, TrimmedAndNoneWhenBlank) {
  const std::pair<QString, std::optional<QString>> cases[] = {
      {QStringLiteral("  Office-PC \n"), QStringLiteral("Office-PC")},
      {QStringLiteral("pc"), QStringLiteral("pc")},
      {QStringLiteral(" \t "), std::nullopt},
      {QString(), std::nullopt},
  };
  for (const auto& [raw, expected] : cases) {
    EXPECT_EQ(normalizedHostname(raw), expected) << raw.toStdString();
  }
}

#ifdef Q_OS_WIN
// Windows names the machine itself; the variable is only its copy.
TEST(LocalHostname, SystemNameEvenWithComputerNameSet) {
  const QByteArray saved = qgetenv("COMPUTERNAME");
  qputenv("COMPUTERNAME", " Office-PC ");
  EXPECT_EQ(localHostname(), normalizedHostname(QSysInfo::machineHostName()));
  qputenv("COMPUTERNAME", saved);
}
#else
TEST(LocalHostname, ComputerNameOverridesTheSystemName) {
  qputenv("COMPUTERNAME", " Office-PC ");
  EXPECT_EQ(localHostname(), QStringLiteral("Office-PC"));
  // Set but blank differs from unset: it gives none, with no fall back to the system name.
  qputenv("COMPUTERNAME", "   ");
  EXPECT_EQ(localHostname(), std::nullopt);
  qunsetenv("COMPUTERNAME");
  EXPECT_EQ(localHostname(), normalizedHostname(QSysInfo::machineHostName()));
}
#endif
