#include "features/devices/cell_widths.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <vector>

#include "core/models/in_parts.h"
#include "l10n/app_language.h"

namespace {

class CellWidthsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QGuiApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "cell_widths_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // kept until exit: Qt dislikes a second one
  }
  void TearDown() override { AppLanguage::instance()->reset(); }
};

// Texts measured by the parts of a run on worker threads, each in fonts of
// its own: every width must be the one this thread measures, in both
// directions' faces, and the cache keeps them once the run is over.
TEST_F(CellWidthsTest, TextsMeasuredInPartsOnWorkersMatchTheOnesMeasuredHere) {
  QStringList texts;
  for (int i = 0; i < 3000; ++i)
    texts << (i % 3 == 0   ? QStringLiteral("node-%1 Wolf").arg(i)
              : i % 3 == 1 ? QStringLiteral("100.64.%1.%2").arg(i / 250).arg(i % 250)
                           : QString::fromUtf8("جهاز %1 WiW").arg(i));
  constexpr qsizetype kParts = 4;
  for (const char* code : {"en", "ar"}) {
    AppLanguage::instance()->setChosenCode(QString::fromLatin1(code));
    for (const CellWidths::Face face : {CellWidths::Name, CellWidths::Mono, CellWidths::Header}) {
      CellWidths inParts, here;
      inParts.prepare(texts.size());
      here.prepare(texts.size());
      std::vector<CellWidths::Part> parts = inParts.parts(kParts);
      std::vector<qreal> measured(static_cast<std::size_t>(texts.size()));
      runInParts(kParts, [&](qsizetype part) {
        for (qsizetype i = part; i < texts.size(); i += kParts)
          measured[static_cast<std::size_t>(i)] =
              parts[static_cast<std::size_t>(part)].advance(face, texts[i]);
      });
      inParts.keep(std::move(parts));
      int differ = 0, differKept = 0;
      for (qsizetype i = 0; i < texts.size(); ++i) {
        const qreal width = here.advance(face, texts[i]);
        differ += measured[static_cast<std::size_t>(i)] != width;
        differKept += inParts.advance(face, texts[i]) != width;
      }
      EXPECT_EQ(differ, 0) << code << ", face " << face;
      EXPECT_EQ(differKept, 0) << code << ", face " << face;
    }
  }
}

}  // namespace
