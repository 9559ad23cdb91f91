/*
 * Turns a share into a title and a detail line, picks its icon name, and gathers shares by
 * recipient. The functions keep no state between calls.
 */
#include "share_text.h"

#include <QHash>

#include "l10n/app_localizations.h"
#include "l10n/gen/shares_texts.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"

namespace mw::shares {

ShareText shareText(const AppLocalizations& l10n, const Share& share) {
  switch (share.kind()) {
    case ShareKind::device:
      return {share.device().name(), share.ports() ? mw::ui::ltr(mw::fmt::portsText(*share.ports()))
                                                   : SharesTexts::of(l10n).sharesAllPorts()};
    case ShareKind::subnet: {
      const auto& lan = share.lan();
      const QString address =
          lan ? mw::ui::ltr(lan->ip()) + QStringLiteral(" → ") + mw::ui::ltr(lan->virtualIp())
              : QString();
      return {lan ? lan->name() : SharesTexts::of(l10n).sharesLanDevice(),
              address + QStringLiteral(" · ") +
                  SharesTexts::of(l10n).sharesVia(mw::ui::ltr(share.device().name()))};
    }
    case ShareKind::exitNode: {
      const auto& exit = share.exit();
      // A missing exit counts as 0 bytes used and, below, as having no cap.
      const QString used = mw::ui::ltr(mw::fmt::fmtBytes(exit ? exit->usedBytes() : 0));
      const QString detail =
          exit && exit->dataCapBytes()
              ? SharesTexts::of(l10n).sharesUsedOf(
                    used, mw::ui::ltr(mw::fmt::fmtBytes(*exit->dataCapBytes())))
              : used + QStringLiteral(" · ") + SharesTexts::of(l10n).sharesNoCap();
      return {
          SharesTexts::of(l10n).sharesExitNode() + QStringLiteral(" · ") + share.device().name(),
          detail};
    }
  }
  // The switch has no default, so a compiler that checks enum switches can report a kind added
  // later; only a value outside the cases gets here.
  return {};
}

QString kindIcon(ShareKind kind) {
  switch (kind) {
    case ShareKind::subnet:
      return QStringLiteral("subnet");
    case ShareKind::exitNode:
      return QStringLiteral("globe");
    case ShareKind::device:
      break;
  }
  return QStringLiteral("devices");
}

// Recipients A, B, A give two groups: A with the first and third share, B with the second.
QList<QList<Share>> groupByRecipient(const QList<Share>& shares) {
  QList<QList<Share>> groups;
  // Maps a recipient id to a position in groups, since a pointer to a group could dangle when the
  // outer list grows.
  QHash<QString, qsizetype> index;
  for (const Share& s : shares) {
    const QString& id = s.recipient().id();
    auto it = index.find(id);
    if (it == index.end()) {
      // The size before the append is the index the new group will get.
      it = index.insert(id, groups.size());
      groups.append(QList<Share>());
    }
    groups[*it].append(s);
  }
  return groups;
}

}  // namespace mw::shares
