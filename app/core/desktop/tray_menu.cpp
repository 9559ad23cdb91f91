/*
 * Turns a daemon status into the tray's status line and menu, and the menu into the variant list
 * sent to the host. The ids given to the entries come back as the argument of
 * TrayController::run(), so a new or renamed id has to be handled there too. buildTrayMenu() uses
 * trayStatusLine() for its first entry, which is disabled and serves as text only.
 */
#include "core/desktop/tray_menu.h"

#include "l10n/gen/tray_texts.h"
#include "ui/format/ltr.h"

QString trayStatusLine(const AppLocalizations& l10n, const std::optional<DaemonStatus>& status) {
  if (!status || status->state.isEmpty()) return TrayTexts::of(l10n).trayServiceOff();
  const QString& state = status->state;
  if (state == u"needs_login") return TrayTexts::of(l10n).trayNotConnected();
  if (state == u"stopped") return TrayTexts::of(l10n).trayDisconnected();
  if (state == u"waiting_for_owner") return TrayTexts::of(l10n).trayWaitingForOwner();
  if (state == u"pending_approval") return TrayTexts::of(l10n).trayPendingApproval();
  if (state == u"connected") {
    return TrayTexts::of(l10n).trayConnectedPrefix() + mw::ui::ltr(status->shownDeviceName()) +
           QStringLiteral(" · ") + mw::ui::ltr(status->shownMeshIp());
  }
  if (state == u"error") return TrayTexts::of(l10n).trayServerUnreachable();
  // A state not listed above also reads as connecting, so an unfamiliar one still gives a line.
  return TrayTexts::of(l10n).trayConnecting();
}

std::vector<TrayItem> buildTrayMenu(const AppLocalizations& l10n,
                                    const std::optional<DaemonStatus>& status) {
  std::vector<TrayItem> items;
  items.push_back(
      {false, QStringLiteral("status"), trayStatusLine(l10n, status), false, false, false});
  items.push_back(TrayItem::line());
  // False without a status too, which is what lets the branches below dereference it. An
  // unregistered PC gets six entries counting separators, a registered one seven.
  const bool registered = status && status->registered();
  if (!registered) {
    items.push_back(
        {false, QStringLiteral("setup"), TrayTexts::of(l10n).traySetUp(), true, false, false});
  } else if (status->wantsUp()) {
    // A user who may not control the daemon still sees the command, but greyed out.
    items.push_back({false, QStringLiteral("disconnect"), TrayTexts::of(l10n).trayDisconnect(),
                     status->canControl(), false, false});
  } else {
    items.push_back({false, QStringLiteral("connect"), TrayTexts::of(l10n).trayConnect(),
                     status->canControl(), false, false});
  }
  if (registered) {
    // The check mark shows the present value; choosing the entry sends the opposite of it.
    items.push_back({false, QStringLiteral("unattended"), TrayTexts::of(l10n).trayUnattended(),
                     status->canControl(), status->unattended, true});
  }
  items.push_back(TrayItem::line());
  items.push_back(
      {false, QStringLiteral("open"), TrayTexts::of(l10n).trayOpen(), true, false, false});
  items.push_back(
      {false, QStringLiteral("quit"), TrayTexts::of(l10n).trayQuit(), true, false, false});
  return items;
}

QVariantList trayItemsToVariant(const std::vector<TrayItem>& items) {
  QVariantList list;
  for (const TrayItem& item : items) {
    QString label = item.label;
    // Works on a copy, so the item keeps its plain label: "R&D" is sent as "R&&D".
    label.replace(QLatin1Char('&'), QStringLiteral("&&"));
    list << QVariantMap{{QStringLiteral("id"), item.id},
                        {QStringLiteral("label"), label},
                        {QStringLiteral("enabled"), item.enabled},
                        {QStringLiteral("checked"), item.checked},
                        {QStringLiteral("checkable"), item.checkable},
                        {QStringLiteral("separator"), item.separator}};
  }
  return list;
}
