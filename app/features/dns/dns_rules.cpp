/*
 * Turns DNS values into the texts the DNS pages show, and typed text into lists. The functions
 * keep no state of the page and work only from their arguments.
 */
#include "dns_rules.h"

#include <QRegularExpression>

#include "l10n/app_localizations.h"
#include "l10n/gen/dns_texts.h"
#include "ui/format/ltr.h"

namespace mw::dns {

QStringList splitValues(const QString& text) {
  // Static, so the pattern is compiled once. "a, b  c" gives three values; " ,, " gives none.
  static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
  QStringList out;
  for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
    const QString value = piece.trimmed();
    if (!value.isEmpty()) out << value;
  }
  return out;
}

QString splitText(const SplitDns& split) {
  return split.domain() + QStringLiteral(" → ") + split.nameservers().join(QStringLiteral(", "));
}

// When this device's id is unknown, the first device is taken, whichever it is.
QString hintName(const QList<Device>& devices, const std::optional<QString>& thisDeviceId) {
  for (const Device& d : devices)
    if (!thisDeviceId || d.id() != *thisDeviceId) return d.fqdn();
  return QStringLiteral("home-server.pruvel");
}

QString fieldLabel(const AppLocalizations& l10n, DnsField field) {
  switch (field) {
    case DnsField::magicDns:
      return DnsTexts::of(l10n).dnsMeshDns();
    case DnsField::searchDomains:
      return DnsTexts::of(l10n).dnsSearchDomains();
    case DnsField::split:
      return DnsTexts::of(l10n).dnsSplitDns();
    // Leaves the switch for the final return, which thus also answers for a value outside the
    // enum.
    case DnsField::nameservers:
      break;
  }
  return DnsTexts::of(l10n).dnsNameservers();
}

// Only the exact words "on" and "off" are translated; other values are shown as they are.
QString diffChip(const AppLocalizations& l10n, const QString& value, bool after) {
  QString shown = value;
  if (value == QLatin1String("on")) shown = DnsTexts::of(l10n).dnsOn();
  if (value == QLatin1String("off")) shown = DnsTexts::of(l10n).dnsOff();
  // One left-to-right run, so the sign stays before the value even when the
  // value is an Arabic word or has no letters at all.
  return mw::ui::ltr((after ? QStringLiteral("+ ") : QStringLiteral("\u2212 ")) + shown);
}

}  // namespace mw::dns
