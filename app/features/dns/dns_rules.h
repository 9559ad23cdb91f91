#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/models/device.h"
#include "core/models/dns_config.h"
#include "core/models/dns_suggestion.h"

class AppLocalizations;

// The DNS screen's rules that a test reads without a page.
namespace mw::dns {

// A typed list: split at every run of commas and white space, blanks dropped;
// order and repeats stay as typed.
QStringList splitValues(const QString& text);
// "corp.example → 10.0.0.53, 10.0.0.54"; nothing after the arrow without
// nameservers.
QString splitText(const SplitDns& split);
// The example name of the Mesh DNS hint: the fqdn of the first device that
// is not this one, else "home-server.pruvel".
QString hintName(const QList<Device>& devices, const std::optional<QString>& thisDeviceId);
QString fieldLabel(const AppLocalizations& l10n, DnsField field);
// One chip of a diff: "− value" before, "+ value" after; "on" and "off" in
// the app's language.
QString diffChip(const AppLocalizations& l10n, const QString& value, bool after);

}  // namespace mw::dns
