/*
 * Collects licence entries from registered sources, which run only when entries() is called. The
 * font source reads its embedded texts on first use and serves later calls from a cache.
 */
#include "start/license_registry.h"

#include <QFile>

#include <optional>

namespace {

struct FontLicenseFile {
  const char* package;
  const char* resource;
};

// The licence texts the build embeds beside the fonts.
constexpr FontLicenseFile kFontLicenses[] = {
    {"Sora (font)", ":/marrowin/fonts/licences/sora.txt"},
    {"IBM Plex Sans Arabic (font)", ":/marrowin/fonts/licences/ibm_plex_sans_arabic.txt"},
    {"JetBrains Mono (font)", ":/marrowin/fonts/licences/jetbrains_mono.txt"},
};

QString readResource(const char* path) {
  QFile file(QString::fromLatin1(path));
  // A resource that cannot be opened yields empty text, so its entry still appears, without
  // paragraphs.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

LicenseRegistry& LicenseRegistry::instance() {
  static LicenseRegistry registry;
  return registry;
}

void LicenseRegistry::addSource(Source source) {
  // Empty sources are dropped here because entries() calls each one unchecked.
  if (source) sources_.append(std::move(source));
}

QList<LicenseEntry> LicenseRegistry::entries() const {
  QList<LicenseEntry> out;
  for (const Source& source : sources_) out += source();
  return out;
}

QStringList licenseParagraphs(const QString& text) {
  QStringList out;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) out << trimmed;
  }
  return out;
}

void registerFontLicenses(LicenseRegistry& registry) {
  // Held by shared pointer so that copies of the lambda fill and read the same list. Registering
  // twice adds a second source with its own cache, and the entries then appear twice.
  auto cache = std::make_shared<std::optional<QList<LicenseEntry>>>();
  registry.addSource([cache] {
    if (!*cache) {
      QList<LicenseEntry> entries;
      for (const auto& font : kFontLicenses) {
        entries.append(
            {{QString::fromLatin1(font.package)}, licenseParagraphs(readResource(font.resource))});
      }
      *cache = std::move(entries);
    }
    return **cache;
  });
}
