#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace mw::common {

// Asks before something destructive: the confirmation dialog
// (RouteType::ConfirmDialog) over the route host's barrier, "Cancel" and then
// `confirmLabel` as a danger button. Yields true only for that button;
// Cancel, a tap on the barrier, Escape, a stack that goes first and no route
// host at all yield false.
QCoro::Task<bool> confirm(QString title, QString message, QString confirmLabel);

}  // namespace mw::common
