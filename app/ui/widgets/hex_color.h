#pragma once

#include <QColor>
#include <QString>

namespace mw::ui {

// A record's colour text ("#a1b2c3", "abc") as an opaque colour; anything but
// three or six hexadecimal digits gives the fallback 0xFF2A1A3A.
QColor hexColor(const QString& text);

}  // namespace mw::ui
