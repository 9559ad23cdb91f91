#pragma once
// The daemon's one JSON reader: strict (one value, white space around it
// only, UTF-8, no byte-order mark, no NUL byte) and event-driven, keeping
// only as much of the value as the reader of a record needs.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace marrowind {

struct JsonMember;

struct JsonValue {
  enum class Type { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t unsigned_integer = 0;
  std::string text;          // a string's value, or a float's text as written
  std::size_t elements = 0;  // an array's length, kept or not
  // A kept array's elements and a kept object's members, in order.
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;
  // With Duplicates::NoteFirst: the first key given twice, and where.
  std::string duplicate_key;
  std::size_t duplicate_at = 0;
  std::size_t end = 0;  // byte offset just past the value, for error positions

  // The first member of that name.
  const JsonValue* find(std::string_view key) const;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

struct StrictJsonOptions {
  // How many levels of containers keep their contents, the outermost
  // counting as one; deeper containers are kept by their type alone.
  std::size_t kept_depth = std::numeric_limits<std::size_t>::max();
  // Whether kept arrays keep their elements or only count them.
  bool keep_items = true;
  // Nesting deeper than this many containers fails the read; 0: no limit.
  std::size_t max_depth = 0;
  // A key given twice in a kept object.
  enum class Duplicates {
    Keep,       // every member is kept, in order
    NoteFirst,  // the first one is kept and the key noted in duplicate_key
    Refuse,     // the read fails
  };
  Duplicates duplicates = Duplicates::Refuse;
  // A well-formed number beyond the range of a double (1e400), which the
  // library refuses, reads as 0: for readers that keep no number's value.
  bool huge_numbers_as_zero = false;
};

struct StrictJsonError {
  enum class Kind { ByteOrderMark, NulByte, Syntax, DuplicateKey, TooDeep };
  Kind kind = Kind::Syntax;
  // Syntax: the library's description as it gives it ("[json.exception...]
  // parse error at line 1, column 2: ..."); DuplicateKey: the key.
  std::string text;
  std::size_t at = 0;  // byte offset of the fault

  // The library's description without its "[json.exception...] " tag.
  std::string description() const;
};

Result<JsonValue, StrictJsonError> read_strict_json(std::string_view text,
                                                    const StrictJsonOptions& options);

// "line L column C" for a byte offset into text.
std::string json_position(std::string_view text, std::size_t offset);

// How an unexpected value is named in an error description. String contents
// are never repeated: the text may hold anything.
std::string describe_json_value(const JsonValue& value);

}  // namespace marrowind
