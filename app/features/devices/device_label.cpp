/*
 * Reduces a device name to a lowercase ASCII label, empty when no letter or digit survives, and
 * checks whether a typed rename differs.
 */
#include "device_label.h"

#include <QList>

namespace {

constexpr qsizetype kMaxLabel = 63;

void dropTrailingHyphens(QString& label) {
  while (label.endsWith(QLatin1Char('-'))) label.chop(1);
}

}  // namespace

QString deviceLabel(const QString& name) {
  const QString lower = name.trimmed().toLower();
  QString label;
  // Code points, not UTF-16 units: an emoji is one "other" character.
  for (const char32_t c : lower.toUcs4()) {
    if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) {
      label.append(QChar(static_cast<char16_t>(c)));
    } else if (!label.isEmpty() && !label.endsWith(QLatin1Char('-'))) {
      // A run of other characters adds one hyphen: "My  Mac!" gives "my-mac-" before the trim.
      label.append(QLatin1Char('-'));
    }
  }
  dropTrailingHyphens(label);
  if (label.size() <= kMaxLabel) return label;
  label.truncate(kMaxLabel);
  // The cut can expose a hyphen at the end.
  dropTrailingHyphens(label);
  return label;
}

bool renameChanges(const QString& current, const QString& typed, QString* trimmed) {
  const QString t = typed.trimmed();
  // Filled in even when the result is false.
  if (trimmed) *trimmed = t;
  return !t.isEmpty() && t != current;
}
