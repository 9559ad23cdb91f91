#pragma once

#include <QString>
#include <QStringList>

namespace mw::ui {

// A plain licence text as a reader sees it, one paragraph per entry: a blank
// line ends a paragraph and the lines between are joined by one blank, since
// the page wraps them to its own width. A centred line (a title) and a
// short upper-case first line followed by more (a heading) stand on their
// own; rules of dashes or equals signs are dropped. CR LF reads as LF.
QStringList licenceParagraphs(const QString& text);

// The readable text of a Debian machine-readable copyright file
// (copyright-format 1.0): the copyright lines of the upstream work (the
// "Files: *" paragraph), one paragraph each, then its licence text, taken
// from a stand-alone "License:" paragraph when "Files: *" only names it.
// What a reader of the app has no use for is left out: the header (format,
// contact, excluded files), the other files' paragraphs (the packaging's,
// tools that are not shipped), the licence's short name and the pointer to
// Debian's own copy of a licence. Empty when the text has no "Files: *"
// paragraph.
QStringList debianCopyrightParagraphs(const QString& text);

}  // namespace mw::ui
