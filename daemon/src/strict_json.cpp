/*
 * Parses JSON through the library's event interface into a JsonValue tree, under limits on depth,
 * kept content and repeated keys. read_strict_json first refuses input the library would let pass,
 * may replace oversized numbers, then feeds the text through CountingIterator to Handler. The
 * iterator updates a byte count that Handler stamps on values and errors. Handler keeps one frame
 * per open container, so the last frame is where the next value goes. The remaining functions turn
 * errors, offsets and values into text for messages.
 */
#include "strict_json.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace marrowind {
namespace {

using Type = JsonValue::Type;
using Duplicates = StrictJsonOptions::Duplicates;

// Lets the handler know how far the parser has read, for error positions.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The library copies its iterators, so the count lives outside them, where the copies and the
  // handler share it.
  CountingIterator(const char* at, std::size_t* consumed, const char* base)
      : at_(at), consumed_(consumed), base_(base) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    *consumed_ = static_cast<std::size_t>(at_ - base_);
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  std::size_t* consumed_;
  const char* base_;
};

// Receives the parser's events in document order. Returning false from one stops the parse, and
// error_ then holds the reason where one was set.
class Handler {
 public:
  using json = nlohmann::json;

  Handler(const StrictJsonOptions& options, const std::size_t* consumed)
      : options_(options), consumed_(consumed) {}

  bool null() { return scalar(JsonValue{}); }
  bool boolean(bool value) {
    JsonValue v;
    v.type = Type::Boolean;
    v.boolean = value;
    return scalar(std::move(v));
  }
  // The library reports negative integers here and the others through number_unsigned.
  bool number_integer(json::number_integer_t value) {
    JsonValue v;
    v.type = Type::Integer;
    v.integer = value;
    return scalar(std::move(v));
  }
  bool number_unsigned(json::number_unsigned_t value) {
    JsonValue v;
    v.type = Type::Unsigned;
    v.unsigned_integer = value;
    return scalar(std::move(v));
  }
  // Integers that do not fit in 64 bits also arrive here. The number is kept as written, so no
  // digits are lost to rounding.
  bool number_float(json::number_float_t, const json::string_t& written) {
    JsonValue v;
    v.type = Type::Float;
    v.text = written;
    return scalar(std::move(v));
  }
  bool string(json::string_t& value) {
    JsonValue v;
    v.type = Type::String;
    v.text = std::move(value);
    return scalar(std::move(v));
  }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(Type::Object); }
  bool start_array(std::size_t) { return open(Type::Array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    Frame& top = frames_.back();
    top.skip_value = false;
    // Nothing is recorded for a container whose contents are not kept, so keys repeated inside it
    // go unnoticed, even under Refuse.
    if (top.node == nullptr) return true;
    if (options_.duplicates != Duplicates::Keep && !top.seen.insert(name).second) {
      if (options_.duplicates == Duplicates::Refuse) {
        error_ = {StrictJsonError::Kind::DuplicateKey, name, *consumed_};
        return false;
      }
      // Only the first repeated key of an object is noted; later ones are still dropped.
      if (top.node->duplicate_key.empty()) {
        top.node->duplicate_key = name;
        top.node->duplicate_at = *consumed_;
      }
      // The first value stays and this one is discarded. The flag holds until the next key of the
      // same object.
      top.skip_value = true;
      return true;
    }
    top.key = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& ex) {
    error_ = {StrictJsonError::Kind::Syntax, ex.what(), *consumed_};
    return false;
  }

  std::optional<JsonValue>& root() { return root_; }
  std::optional<StrictJsonError>& error() { return error_; }

 private:
  struct Frame {
    JsonValue* node;  // null when this container's contents are not kept
    bool is_array;
    std::string key;
    bool skip_value = false;  // the value of a key given twice
    std::unordered_set<std::string> seen;
  };

  // Puts a finished value where it belongs and returns where it now lives,
  // or null when it is not kept.
  JsonValue* place(JsonValue&& value) {
    // This is the count of bytes read so far. For a container it is provisional, and close() sets
    // it again at the closing bracket.
    value.end = *consumed_;
    if (frames_.empty()) {
      root_ = std::move(value);
      return &*root_;
    }
    Frame& top = frames_.back();
    if (top.node == nullptr) return nullptr;
    if (top.is_array) {
      // Items are counted even when they are not kept, so elements gives the true length of a kept
      // array.
      ++top.node->elements;
      if (!options_.keep_items) return nullptr;
      top.node->items.push_back(std::move(value));
      // The pointer stays valid while this item is open: new values go into the innermost
      // container, so this vector cannot grow until the item is closed.
      return &top.node->items.back();
    }
    if (top.skip_value) return nullptr;
    top.node->members.push_back({std::move(top.key), std::move(value)});
    return &top.node->members.back().value;
  }

  bool scalar(JsonValue&& value) {
    place(std::move(value));
    return true;
  }

  bool open(Type type) {
    // A max_depth of 0 means no limit. With 2, the third nested opening bracket is refused.
    if (options_.max_depth != 0 && frames_.size() >= options_.max_depth) {
      error_ = {StrictJsonError::Kind::TooDeep, {}, *consumed_};
      return false;
    }
    // Taken before the new frame is pushed. With kept_depth 1, the root's members are kept, while
    // a container among them keeps its type but not its contents.
    const bool keep_contents = frames_.size() < options_.kept_depth;
    JsonValue v;
    v.type = type;
    JsonValue* node = place(std::move(v));
    // A null node passes down: place() returns null for everything inside, so nested containers
    // are dropped as well.
    frames_.push_back(Frame{keep_contents ? node : nullptr, type == Type::Array, {}, false, {}});
    return true;
  }

  bool close() {
    if (frames_.back().node != nullptr) frames_.back().node->end = *consumed_;
    frames_.pop_back();
    return true;
  }

  const StrictJsonOptions& options_;
  const std::size_t* consumed_;
  std::vector<Frame> frames_;
  std::optional<JsonValue> root_;
  std::optional<StrictJsonError> error_;
};

// The end of a JSON number that starts at text[i], by the grammar of
// numbers; npos when the bytes there are no well-formed number.
std::size_t number_end(std::string_view text, std::size_t i) {
  const auto digit = [&](std::size_t k) {
    return k < text.size() && text[k] >= '0' && text[k] <= '9';
  };
  if (i < text.size() && text[i] == '-') ++i;
  if (!digit(i)) return std::string_view::npos;
  // A leading zero is the whole integer part. For "01" the end lies after the 0, and the parser
  // later refuses the stray 1.
  if (text[i] == '0') {
    ++i;
  } else {
    while (digit(i)) ++i;
  }
  if (i < text.size() && text[i] == '.') {
    if (!digit(++i)) return std::string_view::npos;
    while (digit(i)) ++i;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digit(i)) return std::string_view::npos;
    while (digit(i)) ++i;
  }
  return i;
}

// The text with every well-formed number beyond the range of a double
// written as 0; a malformed one is left for the library to refuse. Gives
// nothing when no number needed it.
std::optional<std::string> tame_huge_numbers(std::string_view text) {
  std::optional<std::string> out;
  // Everything before this offset is already in out. For "[1e999,2]", out receives "[" and "0",
  // copied becomes 6, and the tail ",2]" completes "[0,2]".
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      // Strings are skipped so that digits inside them stay untouched. Stepping over the byte
      // after a backslash keeps an escaped quote from ending the string early.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      ++i;
      continue;
    }
    const std::size_t end = number_end(text, i);
    if (end == std::string_view::npos) break;  // malformed: the library reports it
    const std::string token(text.substr(i, end - i));
    // Overflow makes strtod return infinity. A number too small for a double gives a finite result
    // and is left as written.
    if (!std::isfinite(std::strtod(token.c_str(), nullptr))) {
      if (!out) out.emplace();
      out->append(text.substr(copied, i - copied));
      out->append("0");
      copied = end;
    }
    i = end;
  }
  if (out) out->append(text.substr(copied));
  return out;
}

}  // namespace

const JsonValue* JsonValue::find(std::string_view key) const {
  // When repeated keys were kept, the first one is found.
  for (const auto& m : members)
    if (m.key == key) return &m.value;
  return nullptr;
}

std::string StrictJsonError::description() const {
  std::string out = text;
  // Drop the library's "[json.exception.parse_error.101] " tag.
  if (auto cut = out.find("] "); !out.empty() && out[0] == '[' && cut != std::string::npos)
    out.erase(0, cut + 2);
  return out;
}

Result<JsonValue, StrictJsonError> read_strict_json(std::string_view text,
                                                    const StrictJsonOptions& options) {
  // The library would skip a byte-order mark; the daemon's formats have none.
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    return fail(StrictJsonError{StrictJsonError::Kind::ByteOrderMark, {}, 0});
  // The library takes a NUL byte for the end of the input, so whatever
  // follows one would go unread. JSON has no place for a raw NUL.
  if (auto nul = text.find('\0'); nul != std::string_view::npos)
    return fail(StrictJsonError{StrictJsonError::Kind::NulByte, {}, nul});
  // Must outlive the parse, since text may become a view into it.
  std::optional<std::string> tamed;
  if (options.huge_numbers_as_zero) tamed = tame_huge_numbers(text);
  if (tamed) text = *tamed;

  std::size_t consumed = 0;
  Handler handler(options, &consumed);
  const char* base = text.data();
  CountingIterator first(base, &consumed, base);
  CountingIterator last(base + text.size(), &consumed, base);
  bool ok = false;
  try {
    // The last two arguments refuse anything but whitespace after the value, and refuse comments.
    ok = nlohmann::json::sax_parse(first, last, &handler, nlohmann::json::input_format_t::json,
                                   true, false);
  } catch (const std::exception& e) {
    handler.error() = StrictJsonError{StrictJsonError::Kind::Syntax, e.what(), consumed};
  }
  if (ok && handler.root()) return std::move(*handler.root());
  if (handler.error()) return fail(std::move(*handler.error()));
  // Covers a parse that ended with neither a root value nor a recorded error.
  return fail(StrictJsonError{StrictJsonError::Kind::Syntax, {}, consumed});
}

std::string json_position(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return "line " + std::to_string(line) + " column " + std::to_string(offset - line_start);
}

std::string describe_json_value(const JsonValue& value) {
  switch (value.type) {
    case Type::Null:
      return "null";
    case Type::Boolean:
      return value.boolean ? "boolean `true`" : "boolean `false`";
    case Type::Integer:
      return "integer `" + std::to_string(value.integer) + "`";
    // Worded like Integer, so a message does not show which of the two types held the number.
    case Type::Unsigned:
      return "integer `" + std::to_string(value.unsigned_integer) + "`";
    case Type::Float:
      return "floating point `" + value.text + "`";
    case Type::String:
      return "string";
    case Type::Array:
      return "sequence";
    case Type::Object:
      return "map";
  }
  return "value";
}

}  // namespace marrowind
