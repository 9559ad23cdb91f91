#include "l10n/name_isolate.h"

namespace {

constexpr char16_t kLri = u'\u2066';
constexpr char16_t kRli = u'\u2067';
constexpr char16_t kFsi = u'\u2068';
constexpr char16_t kPdi = u'\u2069';

}  // namespace

QString isolateName(const QString& name) {
  if (name.isEmpty()) return name;
  QString out;
  out.reserve(name.size() + 2);
  out.append(QChar(kFsi));
  int open = 0;
  for (const QChar ch : name) {
    const char16_t u = ch.unicode();
    if (u == kLri || u == kRli || u == kFsi) {
      ++open;
    } else if (u == kPdi) {
      if (open == 0) continue;
      --open;
    }
    out.append(ch);
  }
  // Embeddings and overrides opened in the name end at the isolate's own
  // U+2069; only isolates need closing by hand.
  out.append(QString(open + 1, QChar(kPdi)));
  return out;
}
