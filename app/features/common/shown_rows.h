#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/data/freed_memory.h"
#include "core/models/in_parts.h"

// What a page shows for each record of a list, kept from one change of the
// list to the next. The page says what each record would show now (`make`);
// a record whose new value equals, by the value's own ==, what the same key
// showed before keeps that former value, so what was built from it (a list
// model's row, which then compares as shared) stays as it was, and the page
// learns which places hold new values. Comparing the shown values
// themselves, rather than the record fields they are made of, leaves no
// shown field out of the comparison.
//
// The values are made on several threads at once (runInParts), in parts of
// at least kPerPart records: `make(i, part)` must be safe there; `part`
// names the part, below parts(count), for state one thread keeps to itself.
// Nothing else may change what `make` reads until the call returns.
//
// A copy shares the rows with the original (a worker's run starts from the
// page's rows without copying thousands of them); the one that changes them
// copies them first unless it holds them alone.
//
// Shown: copyable, movable, with ==. Keys are meant to be unique; a record
// whose key came before in the same list is made anew and counts as new.
template <typename Shown>
class ShownRows {
 public:
  static constexpr qsizetype kPerPart = 256;
  static constexpr qsizetype kMostParts = 8;

  struct Changes {
    // Places in rows() whose value is new: changed, or of a key not there
    // before.
    std::vector<std::size_t> made;
    // Keys came, went or moved.
    bool reordered = false;
    bool any() const { return reordered || !made.empty(); }
  };

  const std::vector<Shown>& rows() const {
    static const std::vector<Shown> none;
    return rows_ ? *rows_ : none;
  }
  bool empty() const { return rows().empty(); }

  // How many parts a run over `count` records is made in.
  static qsizetype parts(qsizetype count) {
    return std::clamp<qsizetype>(count / kPerPart, 1, kMostParts);
  }

  // The rows for `count` records: record i has key `keyOf(i)` and shows
  // `make(i, part)`.
  template <typename KeyOf, typename Make>
  Changes update(qsizetype count, const KeyOf& keyOf, const Make& make) {
    std::shared_ptr<std::vector<Shown>> heldBefore = std::exchange(rows_, {});
    std::shared_ptr<const std::vector<QString>> heldKeysBefore = std::exchange(keys_, {});
    static const std::vector<Shown> noRows;
    static const std::vector<QString> noKeys;
    const std::vector<Shown>& before = heldBefore ? *heldBefore : noRows;
    const std::vector<QString>& keysBefore = heldKeysBefore ? *heldKeysBefore : noKeys;
    auto keys = std::make_shared<std::vector<QString>>();
    keys->reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) keys->push_back(keyOf(i));
    // A change of a list mostly keeps each key in its place: the former
    // value is looked for there first, and by key only once the order moved.
    std::vector<qsizetype> from(keys->size(), -1);
    std::vector<bool> taken(before.size(), false);
    QHash<QString, qsizetype> placeOf;
    Changes changes;
    changes.reordered = keys->size() != keysBefore.size();
    for (std::size_t i = 0; i < keys->size(); ++i) {
      qsizetype at = -1;
      if (i < keysBefore.size() && keysBefore[i] == (*keys)[i]) {
        at = static_cast<qsizetype>(i);
      } else {
        changes.reordered = true;
        if (placeOf.isEmpty() && !keysBefore.empty()) {
          placeOf.reserve(static_cast<qsizetype>(keysBefore.size()));
          for (std::size_t k = keysBefore.size(); k-- > 0;)
            placeOf.insert(keysBefore[k], static_cast<qsizetype>(k));
        }
        at = placeOf.value((*keys)[i], -1);
      }
      if (at < 0 || taken[static_cast<std::size_t>(at)]) continue;
      taken[static_cast<std::size_t>(at)] = true;
      from[i] = at;
    }
    auto rows = std::make_shared<std::vector<Shown>>(keys->size());
    std::vector<char> isNew(keys->size(), 0);
    run(count, [&](qsizetype i, qsizetype part) {
      const auto place = static_cast<std::size_t>(i);
      Shown fresh = make(i, part);
      if (from[place] >= 0) {
        const Shown& former = before[static_cast<std::size_t>(from[place])];
        if (former == fresh) {
          (*rows)[place] = former;
          return;
        }
      }
      (*rows)[place] = std::move(fresh);
      isNew[place] = 1;
    });
    for (std::size_t i = 0; i < isNew.size(); ++i)
      if (isNew[i]) changes.made.push_back(i);
    rows_ = std::move(rows);
    keys_ = std::move(keys);
    // What was not kept belongs to records that changed or went; the former
    // rows may still be another's.
    freeOffThread(std::move(heldBefore));
    freeOffThread(std::move(heldKeysBefore));
    return changes;
  }

  // Makes again the rows at `places`, whose records kept their keys (the
  // ones whose texts read the clock, when it moved on).
  template <typename Make>
  Changes remake(const std::vector<std::size_t>& places, const Make& make) {
    std::vector<Shown>& rows = own();
    std::vector<char> isNew(places.size(), 0);
    run(static_cast<qsizetype>(places.size()), [&](qsizetype k, qsizetype part) {
      const std::size_t place = places[static_cast<std::size_t>(k)];
      Shown fresh = make(static_cast<qsizetype>(place), part);
      if (fresh == rows[place]) return;
      rows[place] = std::move(fresh);
      isNew[static_cast<std::size_t>(k)] = 1;
    });
    Changes changes;
    for (std::size_t k = 0; k < places.size(); ++k)
      if (isNew[k]) changes.made.push_back(places[k]);
    return changes;
  }

  // Forgets every row: the next update makes each anew.
  void clear() {
    freeOffThread(std::exchange(rows_, {}));
    freeOffThread(std::exchange(keys_, {}));
  }

 private:
  template <typename Each>
  static void run(qsizetype count, const Each& each) {
    const qsizetype n = parts(count);
    runInParts(n, [&](qsizetype part) {
      for (qsizetype i = count * part / n; i < count * (part + 1) / n; ++i) each(i, part);
    });
  }

  // The rows to change in place: copied first when shared.
  std::vector<Shown>& own() {
    if (!rows_) rows_ = std::make_shared<std::vector<Shown>>();
    if (rows_.use_count() > 1) rows_ = std::make_shared<std::vector<Shown>>(*rows_);
    return *rows_;
  }

  std::shared_ptr<std::vector<Shown>> rows_;
  std::shared_ptr<const std::vector<QString>> keys_;
};
