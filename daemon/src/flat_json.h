#pragma once
// Strict JSON reading for the daemon's small records: the members of the
// top-level object or array are kept (nested values only by their kind),
// without building a tree. Rejects a byte-order mark, trailing bytes,
// invalid UTF-8 and nesting deeper than a limit.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowind {

struct FlatValue {
  enum class Kind { Null, Bool, String, Number, Object, Array };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;
};

struct FlatDocument {
  enum class Top { Object, Array, Scalar };
  Top top = Top::Scalar;
  // Object members in order (key set), or array elements (key empty).
  struct Entry {
    std::string key;
    FlatValue value;
  };
  std::vector<Entry> entries;
};

std::optional<FlatDocument> read_flat_json(std::string_view text, int max_depth);

}  // namespace marrowind
