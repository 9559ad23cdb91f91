/*
 * Checks the text helpers on literal strings: paired ** markers become plain and bold pieces, the
 * HTML form escapes the pieces before adding its own tags, and direction-changing characters are
 * stripped while marks and joiners stay.
 */
#include "ui/rich_message.h"
#include "ui/bidi_controls.h"

#include <gtest/gtest.h>

namespace {

using Pieces = QList<RichPiece>;

TEST(RichMessage, MarksTheRunsBetweenPairsBold) {
  EXPECT_EQ(richMessagePieces(QStringLiteral("Share **printer** with **Lina** for a day")),
            (Pieces{{QStringLiteral("Share "), false},
                    {QStringLiteral("printer"), true},
                    {QStringLiteral(" with "), false},
                    {QStringLiteral("Lina"), true},
                    {QStringLiteral(" for a day"), false}}));
  EXPECT_EQ(richMessagePieces(QStringLiteral("**Lina** joined")),
            (Pieces{{QStringLiteral("Lina"), true}, {QStringLiteral(" joined"), false}}));
  // An unclosed marker makes the rest bold, as if the text were split at each ** and every second
  // part marked. Empty parts are dropped, so "****" yields nothing.
  EXPECT_EQ(richMessagePieces(QStringLiteral("a **b** c **rest")),
            (Pieces{{QStringLiteral("a "), false},
                    {QStringLiteral("b"), true},
                    {QStringLiteral(" c "), false},
                    {QStringLiteral("rest"), true}}));
  EXPECT_TRUE(richMessagePieces(QString()).isEmpty());
  EXPECT_TRUE(richMessagePieces(QStringLiteral("****")).isEmpty());
}

TEST(RichMessage, EscapesEveryPieceBeforeMarkingIt) {
  // Input that already looks escaped is escaped again, so &amp; reads as typed.
  EXPECT_EQ(richMessage(QStringLiteral("From **<img src=x>&amp;** <b>hi</b>")),
            QStringLiteral("From <b>&lt;img src=x&gt;&amp;amp;</b> &lt;b&gt;hi&lt;/b&gt;"));
  // The optional colour applies inside the bold tag, written as six hex digits with 0x0A padded to
  // 0a.
  EXPECT_EQ(richMessage(QStringLiteral("**x**"), QColor(0xFF, 0x22, 0x0A)),
            QStringLiteral("<b><font color=\"#ff220a\">x</font></b>"));
}

TEST(BidiControls, RemovesEmbeddingOverrideAndIsolates) {
  const QString evil =
      QString::fromUtf16(u"\u202Eevil\u202C \u2066a\u2069\u2067b\u2068c\u202A\u202B\u202D");
  // Only the controls go; letters and the space keep their order.
  EXPECT_EQ(stripBidiControls(evil), QStringLiteral("evil abc"));
  // Marks and joiners are not controls that open a run: kept.
  const QString marks = QString::fromUtf16(u"a\u200Fb\u200Dc");
  EXPECT_EQ(stripBidiControls(marks), marks);
}

}  // namespace
