#include "ui/fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace mw::ui {

namespace {

const QString kFontDir = QStringLiteral(":/marrowin/fonts");

bool registerAll() {
  bool ok = true;
  const QStringList files = QDir(kFontDir).entryList({"*.ttf", "*.otf"}, QDir::Files);
  if (files.isEmpty()) return false;
  for (const QString& file : files) {
    if (QFontDatabase::addApplicationFont(kFontDir + '/' + file) < 0) ok = false;
  }
  return ok;
}

// The text of one embedded file, one paragraph per line.
QStringList paragraphsOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(f.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(u'\n');
  while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty()) lines.removeLast();
  return lines;
}

QList<LicenseSource>& sources() {
  static QList<LicenseSource> list;
  return list;
}

}  // namespace

bool registerFonts() {
  static const bool ok = registerAll();
  return ok;
}

void addLicenseSource(LicenseSource source) {
  sources().append(std::move(source));
}

QList<LicenseEntry> licenseEntries() {
  QList<LicenseEntry> entries;
  for (const LicenseSource& source : sources()) entries += source();
  return entries;
}

void registerFontLicenses() {
  static const bool added = [] {
    addLicenseSource([] { return fontLicenseEntries(); });
    return true;
  }();
  Q_UNUSED(added);
}

const QList<LicenseEntry>& fontLicenseEntries() {
  static const QList<LicenseEntry> entries{
      {{QStringLiteral("Sora (font)")}, paragraphsOf(kFontDir + "/licences/sora.txt")},
      {{QStringLiteral("IBM Plex Sans Arabic (font)")},
       paragraphsOf(kFontDir + "/licences/ibm_plex_sans_arabic.txt")},
      {{QStringLiteral("JetBrains Mono (font)")},
       paragraphsOf(kFontDir + "/licences/jetbrains_mono.txt")},
  };
  return entries;
}

}  // namespace mw::ui
