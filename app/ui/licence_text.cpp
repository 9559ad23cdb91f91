#include "ui/licence_text.h"

#include <QList>

namespace mw::ui {

namespace {

QStringList linesOf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text.split(u'\n');
}

int indentOf(const QString& line) {
  int n = 0;
  for (const QChar c : line) {
    if (c == u' ')
      ++n;
    else if (c == u'\t')
      n += 8;
    else
      break;
  }
  return n;
}

bool isRule(const QString& trimmed) {
  if (trimmed.size() < 3) return false;
  for (const QChar c : trimmed)
    if (c != u'-' && c != u'=' && c != u'_' && c != u'*') return false;
  return true;
}

// "PREAMBLE", "PERMISSION & CONDITIONS"; not the first line of an
// upper-case disclaimer, which is long or goes on with a comma.
bool isHeading(const QString& trimmed) {
  if (trimmed.size() > 40 || trimmed.endsWith(u',') || trimmed.endsWith(u';')) return false;
  bool letter = false;
  for (const QChar c : trimmed) {
    if (c.isLower()) return false;
    letter = letter || c.isLetter();
  }
  return letter;
}

// A title centred in a plain-text file sits well right of the body's indent.
constexpr int kCentredIndent = 10;

struct Field {
  QString name;
  QString value;        // the rest of the field's first line, trimmed
  QStringList further;  // its continuation lines, as written
};

using Stanza = QList<Field>;

QList<Stanza> stanzasOf(const QString& text) {
  QList<Stanza> stanzas;
  Stanza current;
  for (const QString& line : linesOf(text)) {
    if (line.trimmed().isEmpty()) {
      if (!current.isEmpty()) stanzas.append(current);
      current.clear();
      continue;
    }
    if (line.startsWith(u'#')) continue;
    if (line.startsWith(u' ') || line.startsWith(u'\t')) {
      if (!current.isEmpty()) current.last().further.append(line);
      continue;
    }
    const qsizetype colon = line.indexOf(u':');
    if (colon <= 0) continue;
    current.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed(), {}});
  }
  if (!current.isEmpty()) stanzas.append(current);
  return stanzas;
}

const Field* fieldOf(const Stanza& stanza, QLatin1String name) {
  for (const Field& f : stanza)
    if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

// A field's continuation lines as the text they stand for: one leading
// blank is the format's, and a lone "." is an empty line.
QString bodyOf(const Field& field) {
  QStringList lines;
  for (const QString& line : field.further) {
    const QString text = line.mid(1);
    lines.append(text.trimmed() == QLatin1String(".") ? QString() : text);
  }
  return lines.join(u'\n');
}

QString copyrightLine(const QString& holder) {
  if (holder.startsWith(QLatin1String("copyright"), Qt::CaseInsensitive) ||
      holder.startsWith(u'\u00A9') || holder.startsWith(QLatin1String("(c)"), Qt::CaseInsensitive))
    return holder;
  return QStringLiteral("Copyright \u00A9 ") + holder;
}

}  // namespace

QStringList licenceParagraphs(const QString& text) {
  QStringList paragraphs;
  QStringList current;
  const auto flush = [&] {
    const QString joined = current.join(u' ').simplified();
    if (!joined.isEmpty()) paragraphs.append(joined);
    current.clear();
  };
  bool atStart = true;  // the line opens a block: a heading may stand here
  for (const QString& line : linesOf(text)) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || isRule(trimmed)) {
      flush();
      atStart = true;
      continue;
    }
    const bool alone = indentOf(line) >= kCentredIndent || (atStart && isHeading(trimmed));
    atStart = false;
    if (alone) {
      flush();
      paragraphs.append(trimmed.simplified());
      continue;
    }
    current.append(trimmed);
  }
  flush();
  return paragraphs;
}

QStringList debianCopyrightParagraphs(const QString& text) {
  const QList<Stanza> stanzas = stanzasOf(text);
  const Stanza* upstream = nullptr;
  for (const Stanza& s : stanzas) {
    const Field* files = fieldOf(s, QLatin1String("Files"));
    if (!files) continue;
    QStringList patterns = files->value.split(u' ', Qt::SkipEmptyParts);
    for (const QString& line : files->further) patterns += line.split(u' ', Qt::SkipEmptyParts);
    if (patterns.contains(QStringLiteral("*"))) {
      upstream = &s;
      break;
    }
  }
  if (!upstream) return {};

  QStringList paragraphs;
  if (const Field* copyright = fieldOf(*upstream, QLatin1String("Copyright"))) {
    QStringList holders{copyright->value};
    for (const QString& line : copyright->further) holders.append(line.trimmed());
    for (const QString& holder : holders)
      if (!holder.isEmpty()) paragraphs.append(copyrightLine(holder));
  }

  const Field* licence = fieldOf(*upstream, QLatin1String("License"));
  if (!licence) return paragraphs;
  QString body = bodyOf(*licence);
  if (body.trimmed().isEmpty()) {
    // The paragraph only names its licence; the text stands on its own.
    for (const Stanza& s : stanzas) {
      const Field* named = fieldOf(s, QLatin1String("License"));
      if (named && !fieldOf(s, QLatin1String("Files")) &&
          named->value.compare(licence->value, Qt::CaseInsensitive) == 0) {
        body = bodyOf(*named);
        break;
      }
    }
  }
  // The app ships its licences' full texts; Debian's copies are not there.
  for (const QString& p : licenceParagraphs(body))
    if (!p.startsWith(QLatin1String("On Debian systems"), Qt::CaseInsensitive))
      paragraphs.append(p);
  return paragraphs;
}

}  // namespace mw::ui
