#pragma once

#include <QString>

namespace mw::ui {

// Wraps a technical value in a left-to-right isolate (U+2066 ... U+2069) so
// it keeps its order inside right-to-left text; empty text stays empty.
QString ltr(const QString& text);

}  // namespace mw::ui
