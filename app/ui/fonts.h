#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace mw::ui {

// Registers the embedded Sora, IBM Plex Sans Arabic and JetBrains Mono files
// with the font database. Call once before any view loads; later calls do
// nothing. Returns false when a file could not be registered.
bool registerFonts();

// One entry of the licence page: the packages it covers and its text as a
// reader sees it, one paragraph each (ui/licence_text.h).
struct LicenseEntry {
  QStringList packages;
  QStringList paragraphs;
};

// A licence source is read only when the licence page asks for its entries.
using LicenseSource = std::function<QList<LicenseEntry>()>;

// The app's licence registry, on the UI thread.
void addLicenseSource(LicenseSource source);
// Every registered source's entries, in the order the sources were added.
QList<LicenseEntry> licenseEntries();

// Adds the fonts' one lazy source ("Sora (font)", "IBM Plex Sans Arabic
// (font)", "JetBrains Mono (font)"); later calls do nothing.
void registerFontLicenses();
// The three font entries, in that order; the texts are read on the first
// call and kept.
const QList<LicenseEntry>& fontLicenseEntries();

}  // namespace mw::ui
