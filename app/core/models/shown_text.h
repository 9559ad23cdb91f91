#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Text from the server or from friends as views show it. A name is laid out
// in full by every text item that shows it, so one of megabytes would stall
// each frame; and a control that opens a direction run or breaks the line
// would reorder or split the sentence it stands in.

// The most UTF-16 units of one outside text a view lays out; no real name,
// address or message comes near it.
inline constexpr qsizetype kShownTextLimit = 1000;

// The embedding, override and isolate controls U+202A..U+202E and
// U+2066..U+2069.
bool isBidiControl(char16_t c);

// `text` without the bidi controls, the line and paragraph separators
// (U+2028, U+2029) turned into blanks, and cut to kShownTextLimit with an
// ellipsis (never between the halves of a surrogate pair). The text itself,
// shared, when none of that applies.
QString shownText(const QString& text);

// One text of a record: whole, as it came and as it is sent back, and in
// the form views show (shownText of it).
class ServerText {
 public:
  ServerText() = default;
  // Implicit, so records are built from plain text as before.
  ServerText(QString whole);

  QString whole() const { return changed_.isNull() ? shown_ : QString::fromUtf8(changed_); }
  const QString& shown() const { return shown_; }

  friend bool operator==(const ServerText& a, const ServerText& b) {
    return a.changed_ == b.changed_ && a.shown_ == b.shown_;
  }

 private:
  // The whole text where the shown one differs from it, in the UTF-8 it
  // came in: a name of megabytes kept as UTF-16 beside its shown form would
  // cost twice the bytes of the answer that brought it.
  QByteArray changed_;
  QString shown_;
};

inline std::optional<QString> shown(const std::optional<ServerText>& t) {
  return t ? std::optional<QString>(t->shown()) : std::nullopt;
}

// A list of texts of a record, whole and as shown.
class ServerTextList {
 public:
  ServerTextList() = default;
  // Implicit, as ServerText is.
  ServerTextList(QStringList whole);

  const QStringList& whole() const { return whole_; }
  const QStringList& shown() const { return shown_; }

  friend bool operator==(const ServerTextList& a, const ServerTextList& b) {
    return a.whole_ == b.whole_;
  }

 private:
  QStringList whole_;
  QStringList shown_;
};
