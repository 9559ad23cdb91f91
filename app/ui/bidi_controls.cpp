/*
 * Copies the text one UTF-16 unit at a time, skipping bidi controls.
 */
#include "ui/bidi_controls.h"

#include "core/models/shown_text.h"

QString stripBidiControls(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (isBidiControl(c.unicode())) continue;
    out.append(c);
  }
  return out;
}
