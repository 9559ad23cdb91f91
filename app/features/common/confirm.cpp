#include "features/common/confirm.h"

#include "core/navigation/navigator.h"

namespace mw::common {

QCoro::Task<bool> confirm(QString title, QString message, QString confirmLabel) {
  // Built before the await: g++ cannot keep a braced list's array in a
  // coroutine's frame ("array used as initializer").
  QVariantMap arguments;
  arguments.insert(QStringLiteral("title"), std::move(title));
  arguments.insert(QStringLiteral("message"), std::move(message));
  arguments.insert(QStringLiteral("confirmLabel"), std::move(confirmLabel));
  const std::optional<QVariant> answer =
      co_await Navigator::instance()->openAndWait(RouteType::ConfirmDialog, std::move(arguments));
  // A dismissed dialog closes with nothing: no answer, so no.
  co_return answer.has_value() && answer->typeId() == QMetaType::Bool && answer->toBool();
}

}  // namespace mw::common
