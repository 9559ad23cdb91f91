#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The app's licence registry, read by the licence page: sources added at
// start-up and read only when the page asks, each yielding entries of one
// or more package names and the licence's paragraphs.
struct LicenseEntry {
  QStringList packages;
  QStringList paragraphs;
};

class LicenseRegistry {
 public:
  using Source = std::function<QList<LicenseEntry>()>;

  static LicenseRegistry& instance();

  void addSource(Source source);
  // Every source's entries, in the order the sources were added.
  QList<LicenseEntry> entries() const;
  int sourceCount() const { return static_cast<int>(sources_.size()); }
  // For tests.
  void clear() { sources_.clear(); }

 private:
  QList<Source> sources_;
};

// Adds the one lazy source of the app's three fonts: "Sora (font)", "IBM
// Plex Sans Arabic (font)" and "JetBrains Mono (font)", each with its
// licence text from the app's resources, read once and kept.
void registerFontLicenses(LicenseRegistry& registry = LicenseRegistry::instance());

// A licence text as paragraphs: split at line breaks, empty lines dropped.
QStringList licenseParagraphs(const QString& text);
