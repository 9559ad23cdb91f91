/*
 * Typed text is trimmed, matched against one pattern and range-checked, yielding a complete rule
 * or nothing.
 */
#include "parse_port.h"

#include <QRegularExpression>

std::optional<PortRule> parsePort(const QString& text, PortProto proto,
                                  const std::optional<QString>& label) {
  QString typed = text.trimmed();
  typed.replace(QChar(0x2013), QLatin1Char('-'));
  // ASCII digits only: \d would also take other scripts' digits.
  static const QRegularExpression pattern(
      QStringLiteral("^([0-9]{1,5})(?:[ \\t]*-[ \\t]*([0-9]{1,5}))?$"));
  const QRegularExpressionMatch match = pattern.match(typed);
  if (!match.hasMatch()) return std::nullopt;
  // At most five digits reach the conversion, so it cannot overflow; "99999" matches the pattern
  // and is turned down by the range test, as are "0" and "20-10".
  const qint64 from = match.captured(1).toLongLong();
  const qint64 to = match.hasCaptured(2) ? match.captured(2).toLongLong() : from;
  if (from < 1 || from > to || to > 65535) return std::nullopt;
  std::optional<QString> cleanLabel;
  if (label) {
    const QString trimmed = label->trimmed();
    if (!trimmed.isEmpty()) cleanLabel = trimmed;
  }
  return PortRule(proto, from, to, cleanLabel);
}
