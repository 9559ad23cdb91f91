/*
 * Turns text with "**" markers into styled text: richMessagePieces splits it into plain and bold
 * pieces, and richMessage escapes and wraps each one.
 */
#include "ui/rich_message.h"

QList<RichPiece> richMessagePieces(const QString& text) {
  QList<RichPiece> pieces;
  const QStringList parts = text.split(QStringLiteral("**"));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // Skipped parts still count in i, which keeps the parity right: "**a**b" gives "", "a", "b",
    // and "a" at index 1 is bold.
    if (parts[i].isEmpty()) continue;
    pieces.append(RichPiece{parts[i], i % 2 == 1});
  }
  return pieces;
}

QString richMessage(const QString& text, const QColor& boldColor) {
  QString out;
  for (const RichPiece& piece : richMessagePieces(text)) {
    QString escaped = piece.text.toHtmlEscaped();
    // Must follow the escaping, or the <br> would itself be escaped and show as text.
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (!piece.bold) {
      out += escaped;
    } else if (boldColor.isValid()) {
      out += QStringLiteral("<b><font color=\"%1\">%2</font></b>")
                 .arg(boldColor.name(QColor::HexRgb), escaped);
    } else {
      out += QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
    }
  }
  return out;
}
