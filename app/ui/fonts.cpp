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

QString readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

}  // namespace

bool registerFonts() {
  static const bool ok = registerAll();
  return ok;
}

QList<FontLicence> fontLicences() {
  return {
      {QStringLiteral("Sora"), readText(kFontDir + "/licences/sora.txt")},
      {QStringLiteral("IBM Plex Sans Arabic"),
       readText(kFontDir + "/licences/ibm_plex_sans_arabic.txt")},
      {QStringLiteral("JetBrains Mono"), readText(kFontDir + "/licences/jetbrains_mono.txt")},
  };
}

}  // namespace mw::ui
