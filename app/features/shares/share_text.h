#pragma once

#include <QList>
#include <QString>

#include "core/models/share.h"

class AppLocalizations;

// How the shares page names one share, and how it groups the user's own.
namespace mw::shares {

struct ShareText {
  QString title;
  QString detail;
  friend bool operator==(const ShareText&, const ShareText&) = default;
};

ShareText shareText(const AppLocalizations& l10n, const Share& share);
// The kit icon of a share's kind.
QString kindIcon(ShareKind kind);
// Groups by recipient id in the order each recipient first appears; shares
// keep store order inside their group.
QList<QList<Share>> groupByRecipient(const QList<Share>& shares);

}  // namespace mw::shares
