#include "features/common/confirm.h"

#include "core/navigation/navigator.h"

namespace mw::common {

QCoro::Task<bool> confirm(QString title, QString message, QString confirmLabel) {
  const std::optional<QVariant> answer = co_await Navigator::instance()->openAndWait(
      RouteType::ConfirmDialog, {{QStringLiteral("title"), std::move(title)},
                                 {QStringLiteral("message"), std::move(message)},
                                 {QStringLiteral("confirmLabel"), std::move(confirmLabel)}});
  // A dismissed dialog closes with nothing: no answer, so no.
  co_return answer.has_value() && answer->typeId() == QMetaType::Bool && answer->toBool();
}

}  // namespace mw::common
