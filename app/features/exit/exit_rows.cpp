/*
 * Turns exit state into the rows and values the exit pages show, and carries out the confirmed
 * stop of a friend's use. The row builders use the model passed in only to make rows and leave
 * setRows to the caller, so the page decides when its list changes. The functions keep no state
 * between calls. Only stopUsage changes the store: it asks first, then hands revoke to runAction.
 */
#include "exit_rows.h"

#include <QMetaEnum>

#include "core/state/pruvel_store.h"
#include "exit_helpers.h"
#include "features/common/confirm.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/exit_texts.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/rich_message.h"

namespace mw::exits {

namespace {

// Takes its arguments by value, so the coroutine owns them while the request is pending.
QCoro::Task<> revoke(QPointer<PruvelStore> store, QStringList shareIds) {
  if (!store) co_return;
  co_await store->revokeShares(std::move(shareIds));
}

}  // namespace

const QList<QByteArray> kModeRoles{"value", "label"};

QList<KeyedListModel::Row> modeRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                    const QList<ExitChoice>& choices) {
  // The key comes from the enumerator, "PerApp" for instance, and not from the label, so a change
  // of language alters a row's text but not its identity.
  const QMetaEnum names = QMetaEnum::fromType<ExitChoice>();
  QList<KeyedListModel::Row> out;
  for (const ExitChoice choice : choices) {
    QString label;
    switch (choice) {
      case ExitChoice::Off:
        label = ExitTexts::of(l10n).exitModeOff();
        break;
      case ExitChoice::WholeDevice:
        label = ExitTexts::of(l10n).exitModeWholeDevice();
        break;
      case ExitChoice::PerApp:
        label = ExitTexts::of(l10n).exitModePerApp();
        break;
    }
    out.append(model.row(QString::fromLatin1(names.valueToKey(static_cast<int>(choice))),
                         {{"value", static_cast<int>(choice)}, {"label", label}}));
  }
  return out;
}

const QList<QByteArray> kUsageRoles{"userName", "avatar", "line", "today"};

QList<KeyedListModel::Row> usageRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                     const PruvelStore& store, const QDateTime& now) {
  QList<KeyedListModel::Row> out;
  for (const ExitUsage& usage : store.exitNodes().usingMine()) {
    const QString exitName = usageExitName(store, usage);
    // The time left is measured from the caller's `now`, so the rows of one fill agree with each
    // other.
    out.append(model.row(usage.shareId(),
                         {{"userName", usage.user().name()},
                          {"avatar", usage.user().avatar()},
                          // The bold exit name takes the line's own colour.
                          {"line", richMessage(ExitTexts::of(l10n).exitUsageLine(
                                       usage.user().name(), mw::ui::ltr(exitName)))},
                          {"today", ExitTexts::of(l10n).exitUsageToday(
                                        mw::ui::ltr(mw::fmt::fmtBytes(usage.usedTodayBytes())),
                                        mw::fmt::fmtUntil(l10n, usage.expiresAt(), now))}}));
  }
  return out;
}

// Leaves `active` false, since a route alone says nothing of traffic; a caller that knows the
// rule's rate sets it afterwards.
RouteLook routeLook(const AppLocalizations& l10n, const ExitNodes& nodes, const AppRoute& route,
                    const QString& name, bool shortForm) {
  const QString label = routeLabel(l10n, nodes, route, shortForm);
  const RouteTones tones = routeTones(nodes, route);
  // Only a via route names a device to look up. For the other kinds, and when no exit is found,
  // ownExit stays false.
  const auto exit = route.kind() == AppRoute::Kind::via ? exitById(nodes, route.deviceId())
                                                        : std::optional<ExitNode>();
  RouteLook look;
  look.key = routeKey(route);
  look.label = label;
  look.dot = tones.dot;
  look.textTone = tones.text;
  look.ownExit = exit.has_value() && exit->mine();
  look.semantics = ExitTexts::of(l10n).exitRouteForLabel(name, label);
  return look;
}

QString rateText(const std::optional<qint64>& rateBps) {
  // No rate, 0 and a negative rate all read as idle. rateActive draws the same line, so the text,
  // the tone and the chip's highlight agree: a rate of 1 is active, 0 is not.
  if (!rateBps || *rateBps <= 0) return ExitTexts::of().exitIdle();
  return QStringLiteral("↓ ") + mw::ui::ltr(mw::fmt::fmtRate(*rateBps));
}

bool rateActive(const AppRule& rule) {
  return rule.rateBps && *rule.rateBps > 0;
}

MwTone rateTone(const AppRule& rule) {
  return rateActive(rule) ? MwTone::Cyan : MwTone::Muted;
}

QCoro::Task<> stopUsage(QPointer<QObject> context, QPointer<PruvelStore> store, QString shareId) {
  if (!store) co_return;
  std::optional<ExitUsage> usage;
  for (const ExitUsage& u : store->exitNodes().usingMine())
    if (u.shareId() == shareId) usage = u;
  // A share that is no longer in use, because it ended after the row was drawn, ends here without
  // a question.
  if (!usage) co_return;
  const AppLocalizations& l10n = AppLanguage::texts();
  const QString name = usage->user().name();
  const bool yes = co_await mw::common::confirm(
      ExitTexts::of(l10n).exitStopTitle(name),
      ExitTexts::of(l10n).exitStopMessage(name, mw::ui::ltr(usageExitName(*store, *usage))),
      ExitTexts::of(l10n).exitStop());
  // The page or the store can be destroyed while the dialog is open, so both guards are read again
  // after the answer.
  if (!yes || !context || !store) co_return;
  // Arguments of an awaited call are built first: g++ 12 destroys some
  // temporaries of a co_await expression twice.
  std::function<QCoro::Task<>()> action = [store, shareId] {
    // The lambda is no coroutine itself: it copies its captures into revoke's parameters, so the
    // running task does not depend on the lambda staying alive.
    return revoke(store, QStringList{shareId});
  };
  co_await runAction(context, std::move(action));
}

}  // namespace mw::exits
