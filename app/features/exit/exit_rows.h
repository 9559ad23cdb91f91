#pragma once

#include <QtQml/qqmlregistration.h>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/local/app_route.h"
#include "core/local/app_rule.h"
#include "core/models/exit_nodes.h"
#include "core/state/keyed_list_model.h"
#include "exit_helpers.h"
#include "ui/mw_tone.h"

class AppLocalizations;
class PruvelStore;

// How a route button (desktop) or route chip (phone) shows a route. A value
// of a rule's row and of the default route's property.
struct RouteLook {
  Q_GADGET
  QML_VALUE_TYPE(routeLook)
  Q_PROPERTY(QString key MEMBER key FINAL)
  Q_PROPERTY(QString label MEMBER label FINAL)
  Q_PROPERTY(bool hasDot READ hasDot FINAL)
  // Tone values (`Tone.Green`, ...): the dot's fill and the label's text.
  Q_PROPERTY(int dotTone READ dotToneValue FINAL)
  Q_PROPERTY(int textTone READ textToneValue FINAL)
  // The route goes through one of the user's own exits (named in mono).
  Q_PROPERTY(bool ownExit MEMBER ownExit FINAL)
  // The phone chip is highlighted: its app has traffic now.
  Q_PROPERTY(bool active MEMBER active FINAL)
  // "Route for <name>: <label>".
  Q_PROPERTY(QString semantics MEMBER semantics FINAL)

 public:
  QString key;  // the route key
  QString label;
  std::optional<MwTone> dot;  // none: no dot
  MwTone textTone = MwTone::Text;
  bool ownExit = false;
  bool active = false;
  QString semantics;

  bool hasDot() const { return dot.has_value(); }
  int dotToneValue() const { return static_cast<int>(dot.value_or(MwTone::Neutral)); }
  int textToneValue() const { return static_cast<int>(textTone); }
  bool operator==(const RouteLook&) const = default;
};
Q_DECLARE_METATYPE(RouteLook)

// The rows the exit pages show, as the QML views read them, and the Stop of a
// friend's use that both exit pages share.
namespace mw::exits {

// The segments of a mode switch, keyed by the choice's name: value (the
// ExitChoice), label.
extern const QList<QByteArray> kModeRoles;
QList<KeyedListModel::Row> modeRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                    const QList<ExitChoice>& choices);

// A friend using one of the user's exits (ExitUsageRow), keyed by the share.
extern const QList<QByteArray> kUsageRoles;
// The rows of every friend using one of the user's exits, in the store's order.
QList<KeyedListModel::Row> usageRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                     const PruvelStore& store, const QDateTime& now);

RouteLook routeLook(const AppLocalizations& l10n, const ExitNodes& nodes, const AppRoute& route,
                    const QString& name, bool shortForm);
// "idle" without a positive rate, else "↓ " and the rate.
QString rateText(const std::optional<qint64>& rateBps);
// A rate in the accent while the app has traffic.
bool rateActive(const AppRule& rule);
MwTone rateTone(const AppRule& rule);

// Asks "Stop sharing with …?" and, when confirmed while `context` and the
// store remain, revokes the usage's share (a failure shows an error snack).
QCoro::Task<> stopUsage(QPointer<QObject> context, QPointer<PruvelStore> store, QString shareId);

}  // namespace mw::exits
