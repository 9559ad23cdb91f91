#include "core/models/shown_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/models/device.h"
#include "core/models/port_rule.h"
#include "records/device_json.h"

namespace {

QString u16(const char16_t* s) {
  return QString::fromUtf16(s);
}

// "…" after the first `n` units of `s`.
QString cut(const QString& s, qsizetype n) {
  return s.left(n) + QChar(0x2026);
}

TEST(ShownText, DropsDirectionControlsTurnsSeparatorsIntoBlanksAndCutsLongText) {
  const QString limitLong(kShownTextLimit, QLatin1Char('a'));
  const QString tooLong = limitLong + QLatin1Char('b');
  // A pair straddling the cut goes whole: the cut keeps limit - 2 units.
  const QString pairAtCut = QString(kShownTextLimit - 2, QLatin1Char('a')) + u16(u"\U0001F600z");
  struct Case {
    const char* name;
    QString in;
    QString out;
  } cases[] = {
      {"plain", QStringLiteral("Desk"), QStringLiteral("Desk")},
      {"override reversing an extension", u16(u"\u202Eexe.gpj"), QStringLiteral("exe.gpj")},
      {"every embedding, override and isolate",
       u16(u"a\u202Ab\u202Bc\u202Cd\u202De\u202Ef\u2066g\u2067h\u2068i\u2069j"),
       QStringLiteral("abcdefghij")},
      {"line and paragraph separators", u16(u"one\u2028two\u2029three"),
       QStringLiteral("one two three")},
      {"marks and joiners stay", u16(u"a\u200Eb\u200Fc\u061Cd\u200De"),
       u16(u"a\u200Eb\u200Fc\u061Cd\u200De")},
      {"at the limit", limitLong, limitLong},
      {"one past the limit", tooLong, cut(tooLong, kShownTextLimit - 1)},
      {"controls do not count", u16(u"\u202E") + limitLong + u16(u"\u2069"), limitLong},
      {"no half pair at the cut", pairAtCut, cut(pairAtCut, kShownTextLimit - 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString shown = shownText(c.in);
    EXPECT_EQ(shown, c.out);
    EXPECT_LE(shown.size(), kShownTextLimit);
  }
  // Text that needs nothing is not copied.
  const QString name = QStringLiteral("nas-01.lan");
  EXPECT_EQ(shownText(name).constData(), name.constData());
}

TEST(ShownText, RecordsKeepTheWholeTextAndShowTheBoundedOne) {
  const std::string huge(64 * 1024, 'n');
  // Behind a right-to-left override, and with a line separator.
  const Device d =
      Device::fromJson(DeviceJson{}.id("d1").name("\u202e" + huge).meshIp("100.64.0.1\u2028"));
  EXPECT_EQ(d.name().size(), kShownTextLimit);
  EXPECT_TRUE(d.name().startsWith(QLatin1Char('n')));
  EXPECT_TRUE(d.name().endsWith(QChar(0x2026)));
  EXPECT_EQ(d.meshIp(), QStringLiteral("100.64.0.1 "));

  // What goes back to the server is what came.
  const PortRule rule = PortRule::fromJson(
      nlohmann::json::parse(R"({"proto":"tcp","from":80,"to":80,"label":")" + huge + "\"}"));
  EXPECT_EQ(rule.label()->size(), kShownTextLimit);
  EXPECT_EQ(rule.toJson().at("label").get<std::string>(), huge);
}

// Texts compare by what came, not by what views show of it; and what came
// is given back as it came, cut or not.
TEST(ShownText, TextsCompareAndGiveBackTheWholeText) {
  const QString huge(2 * kShownTextLimit, QLatin1Char('n'));
  const QString rlo(QChar(0x202E));
  EXPECT_TRUE(ServerText(huge) == ServerText(QString(huge)));
  EXPECT_FALSE(ServerText(huge) == ServerText(huge + QLatin1Char('m')));
  EXPECT_FALSE(ServerText(rlo + "desk") == ServerText(QStringLiteral("desk")));
  EXPECT_TRUE(ServerText(QStringLiteral("desk")) == ServerText(QStringLiteral("desk")));
  for (const QString& text : {huge, rlo + "desk", QStringLiteral("desk"), QString()})
    EXPECT_EQ(ServerText(text).whole(), text);
}

}  // namespace
