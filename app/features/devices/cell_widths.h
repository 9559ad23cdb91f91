#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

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
  // Measures now those of `texts` that `face` has not seen, spread over the
  // thread pool when there are thousands: a first list of that many devices
  // brings as many names and addresses, each a text of its own, which one
  // thread lays out for a good part of a second. Fewer are left to
  // `advance`. Each worker measures in a font of its own made alike, as
  // fonts are not shared between threads.
  void measureAhead(Face face, const QStringList& texts);

 private:
  struct Slot {
    QFont font;
    std::optional<QFontMetricsF> metrics;
    QHash<QString, qreal> widths;
  };
  std::array<Slot, kFaces> slots_;
  bool rtl_ = false;
};
