#include "ui/fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QResource>

#include "ui/licence_text.h"

namespace mw::ui {

namespace {

const QString kFontDir = QStringLiteral(":/marrowin/fonts");

// The Sora files as Debian ships them give weight classes of 96 to 190
// (Regular to ExtraBold), so every requested weight matched one face. The
// class in the OS/2 table is set from the file's style name instead.
const QHash<QString, quint16> kSoraWeights{{QStringLiteral("Sora-Regular.otf"), 400},
                                           {QStringLiteral("Sora-SemiBold.otf"), 600},
                                           {QStringLiteral("Sora-Bold.otf"), 700},
                                           {QStringLiteral("Sora-ExtraBold.otf"), 800}};

quint16 readU16(const QByteArray& data, qsizetype at) {
  return static_cast<quint16>((static_cast<quint8>(data[at]) << 8) |
                              static_cast<quint8>(data[at + 1]));
}

quint32 readU32(const QByteArray& data, qsizetype at) {
  return (quint32{readU16(data, at)} << 16) | readU16(data, at + 2);
}

// False when the file has no OS/2 table where the font directory says.
bool setWeightClass(QByteArray& data, quint16 weight) {
  if (data.size() < 12) return false;
  const quint16 tables = readU16(data, 4);
  for (quint16 i = 0; i < tables; ++i) {
    const qsizetype record = 12 + 16 * qsizetype{i};
    if (record + 16 > data.size()) return false;
    if (data.mid(record, 4) != "OS/2") continue;
    const qsizetype table = readU32(data, record + 8);
    if (table + 6 > data.size()) return false;
    data[table + 4] = static_cast<char>(weight >> 8);
    data[table + 5] = static_cast<char>(weight & 0xFF);
    return true;
  }
  return false;
}

// The embedded file's bytes. The fonts are stored uncompressed, so the font
// database reads the program's own pages in place; registered by name, it
// held a heap copy of every file and read each again for every face.
QByteArray embeddedBytes(const QString& path) {
  const QResource resource(path);
  if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool registerAll() {
  bool ok = true;
  const QStringList files = QDir(kFontDir).entryList({"*.ttf", "*.otf"}, QDir::Files);
  if (files.isEmpty()) return false;
  for (const QString& file : files) {
    QByteArray data = embeddedBytes(kFontDir + '/' + file);
    const auto weight = kSoraWeights.constFind(file);
    // Changing the weight class detaches: only those files are copied.
    if (weight != kSoraWeights.constEnd() && !setWeightClass(data, *weight)) {
      ok = false;
      continue;
    }
    if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0) ok = false;
  }
  return ok;
}

QString textOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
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
  // Sora and JetBrains Mono come from Debian, whose notices are copyright
  // files in its machine-readable format; IBM Plex is the upstream text.
  static const QList<LicenseEntry> entries{
      {{QStringLiteral("Sora (font)")},
       debianCopyrightParagraphs(textOf(kFontDir + "/licences/sora.txt"))},
      {{QStringLiteral("IBM Plex Sans Arabic (font)")},
       licenceParagraphs(textOf(kFontDir + "/licences/ibm_plex_sans_arabic.txt"))},
      {{QStringLiteral("JetBrains Mono (font)")},
       debianCopyrightParagraphs(textOf(kFontDir + "/licences/jetbrains_mono.txt")) +
           licenceParagraphs(textOf(kFontDir + "/licences/apache_2.0.txt"))},
  };
  return entries;
}

}  // namespace mw::ui
