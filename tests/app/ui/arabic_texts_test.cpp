// Every Arabic text draws its technical words (an address, a port range, a
// protocol) in their own order: a right-to-left line reorders the parts of a
// word such as "2456-2458" or "7777/udp" unless it is isolated.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextLayout>

#include <functional>

#include "quick_harness.h"

namespace {

// The Arabic texts of every table, each named by its table and key.
QList<std::pair<QString, QString>> arabicTexts() {
  QList<std::pair<QString, QString>> out;
  const QDir dir(QStringLiteral(MW_TEXTS_DIR));
  for (const QString& name : dir.entryList({QStringLiteral("*.jsonl")}, QDir::Files)) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    while (!file.atEnd()) {
      const QByteArray line = file.readLine().trimmed();
      if (line.isEmpty() || line.startsWith('#')) continue;
      const QJsonDocument doc = QJsonDocument::fromJson(line);
      QString key;
      QJsonValue ar;
      if (doc.isArray()) {
        key = doc.array().at(0).toString();
        ar = doc.array().at(2);
      } else {
        key = doc.object().value(QStringLiteral("key")).toString();
        ar = doc.object().value(QStringLiteral("ar"));
      }
      std::function<void(const QJsonValue&)> take = [&](const QJsonValue& v) {
        if (v.isString()) out.append({name + ':' + key, v.toString()});
        if (v.isObject())
          for (const QJsonValue& part : v.toObject()) take(part);
        if (v.isArray())
          for (const QJsonValue& part : v.toArray()) take(part);
      };
      take(ar);
    }
  }
  return out;
}

// The words of `text` whose characters are not drawn left to right in their
// own order. A word is a run of ASCII without blanks; sentence marks and
// brackets at its ends, placeholders and markup are left out.
QStringList scrambledWords(const QString& text) {
  QTextLayout layout(text, QFont());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  layout.endLayout();
  const auto xOf = [&](qsizetype i) {
    QRectF box;
    for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(i), 1))
      box = box.united(run.boundingRect());
    return box.center().x();
  };
  const QString ends = QStringLiteral(".,:;!?()");
  QStringList out;
  for (qsizetype i = 0; i < text.size();) {
    if (text.at(i).unicode() >= 0x80 || text.at(i).isSpace()) {
      ++i;
      continue;
    }
    qsizetype j = i;
    while (j < text.size() && text.at(j).unicode() < 0x80 && !text.at(j).isSpace()) ++j;
    qsizetype from = i, to = j;
    i = j;
    while (from < to && ends.contains(text.at(from))) ++from;
    while (to > from && ends.contains(text.at(to - 1))) --to;
    const QString word = text.mid(from, to - from);
    if (word.size() < 2 || word.contains('%') || word.contains('{') || word.contains('*')) continue;
    for (qsizetype k = from + 1; k < to; ++k) {
      if (xOf(k) < xOf(k - 1)) {
        out << word;
        break;
      }
    }
  }
  return out;
}

TEST(ArabicTexts, TechnicalWordsAreDrawnInTheirOwnOrder) {
  QuickHarness::ensureApp();
  const auto texts = arabicTexts();
  ASSERT_GT(texts.size(), 100);
  for (const auto& [name, text] : texts)
    EXPECT_EQ(scrambledWords(text).join(' ').toStdString(), "") << name.toStdString();
}

}  // namespace
