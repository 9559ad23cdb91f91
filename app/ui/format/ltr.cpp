#include "ui/format/ltr.h"

namespace mw::ui {

QString ltr(const QString& text) {
  if (text.isEmpty()) return text;
  return QChar(0x2066) + text + QChar(0x2069);
}

}  // namespace mw::ui
