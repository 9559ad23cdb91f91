/*
 * Turns a typed ports text into rules in one pass: split it, match each piece against one pattern,
 * check the numbers, append. A single bad piece throws and discards the rules built so far.
 */
#include "port_list.h"

#include <QRegularExpression>

std::optional<QList<PortRule>> parsePortList(const QString& text) {
  // ASCII digits only: a digit of another script is not a port number.
  static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
  static const QRegularExpression item(
      QStringLiteral("^([0-9]{1,5})(?:-([0-9]{1,5}))?(?:/(tcp|udp|any))?$"),
      QRegularExpression::CaseInsensitiveOption);

  const QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
  // A text of only commas or blanks, such as " , ", ends here too.
  if (pieces.isEmpty()) return std::nullopt;
  QList<PortRule> rules;
  for (const QString& piece : pieces) {
    const QRegularExpressionMatch m = item.match(piece);
    if (!m.hasMatch()) throw PortListError();
    const qint64 from = m.captured(1).toLongLong();
    // Five digits at most, so the conversion cannot overflow. A single port becomes a range of
    // one: "7777" gives 7777 to 7777.
    const qint64 to = m.hasCaptured(2) ? m.captured(2).toLongLong() : from;
    if (from < 1 || to > 65535 || to < from) throw PortListError();
    const QString proto = m.captured(3).toLower();
    const PortProto p = proto == QLatin1String("tcp")   ? PortProto::tcp
                        : proto == QLatin1String("udp") ? PortProto::udp
                                                        : PortProto::any;
    rules.append(PortRule(p, from, to));
    if (rules.size() > kMaxRoomPortRules) throw PortListError();
  }
  return rules;
}
