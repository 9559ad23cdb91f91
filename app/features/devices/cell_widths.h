#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// The widths of the devices table's texts in the faces its cells draw
// them in, each distinct text measured once per face: a refresh lays out
// only the texts it has not seen, and most of an account's texts (names,
// addresses, operating systems) stay from one refresh to the next.
class CellWidths {
 public:
  enum Face { Name, Suffix, Chip, Body, Mono, Header, kFaces };

  // Reads the faces as the theme has them now (the language picks them);
  // a face that changed forgets its widths. `texts` is about how many texts
  // the table holds: a face that has kept many more (renamed devices, old
  // times) starts over, so the cache stays the size of the account.
  void prepare(qsizetype texts);
  // The unrounded advance of `text` in `face`, as QFontMetricsF gives it.
  qreal advance(Face face, const QString& text);
  // The widths one part of a run (runInParts) reads while parts format
  // cells on several threads at once, possibly beside this thread: the
  // texts this cache knew when the part was made (a copy, shared until the
  // cache changes), the others measured in fonts of the part's own made
  // alike, as fonts are not shared between threads. A first list of
  // thousands of devices brings as many names and addresses, which one
  // thread lays out for a good part of a second. A part that must not
  // measure (its thread runs beside the UI thread, whose text layout shares
  // the font database) counts each text it lacks and gives it no width.
  class Part {
   public:
    explicit Part(const CellWidths& all, bool measures = true);
    qreal advance(Face face, const QString& text);
    // The texts it lacked and did not measure.
    qsizetype misses() const { return misses_; }

   private:
    friend class CellWidths;
    bool rtl_ = false;
    bool measures_ = true;
    qsizetype misses_ = 0;
    std::array<QHash<QString, qreal>, kFaces> known_;
    std::array<std::optional<QFontMetricsF>, kFaces> metrics_;
    std::array<QHash<QString, qreal>, kFaces> found_;
  };
  // `count` parts, each reading this cache as it stands.
  std::vector<Part> parts(qsizetype count, bool measure = true) const;
  // Keeps what the parts measured, once their run is over.
  void keep(std::vector<Part>&& parts);

 private:
  struct Slot {
    QFont font;
    std::optional<QFontMetricsF> metrics;
    QHash<QString, qreal> widths;
  };
  std::array<Slot, kFaces> slots_;
  bool rtl_ = false;
};
