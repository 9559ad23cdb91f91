#pragma once

#include <QColor>
#include <QList>
#include <QString>

struct RichPiece {
  QString text;
  bool bold = false;
  bool operator==(const RichPiece&) const = default;
};

// Splits a sentence at every "**": pieces between an opening and a closing
// marker are bold; empty pieces are dropped. An unpaired last marker makes
// the rest bold.
QList<RichPiece> richMessagePieces(const QString& text);

// The pieces as styled text for a QML Text (StyledText). Every piece is
// HTML-escaped first, so names from outside are never read as markup; bold
// pieces take the weight and, when valid, the colour given.
QString richMessage(const QString& text, const QColor& boldColor = QColor());
