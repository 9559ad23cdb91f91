#pragma once

#include <QList>
#include <QString>

namespace mw::ui {

// Registers the embedded Sora, IBM Plex Sans Arabic and JetBrains Mono files
// with the font database. Call once before any view loads; later calls do
// nothing. Returns false when a file could not be registered.
bool registerFonts();

struct FontLicence {
  QString family;
  QString text;  // the licence as shipped with the font
};

// The three fonts' licence texts, for the licence page.
QList<FontLicence> fontLicences();

}  // namespace mw::ui
