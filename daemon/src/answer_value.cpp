/*
 * Reads a JSON answer in one streaming pass, without building a full document tree. The SAX parser
 * pulls bytes through CountingIterator, which keeps a shared count of bytes read, and reports
 * tokens to ShallowHandler, which builds the AnswerValue and stamps offsets from that count. The
 * handler tracks the open containers on a stack and drops what lies too deep. The two functions
 * beside parse_answer turn offsets and values into wording for error messages.
 */
#include "answer_value.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

namespace marrowind {
namespace {

// Lets the handler know how far the parser has read, for error positions.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, std::size_t* consumed, const char* base)
      : at_(at), consumed_(consumed), base_(base) {}
  reference operator*() const { return *at_; }
  // The parser may copy its iterators, so the count lives outside them: whichever copy advances
  // updates the same counter.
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

// A container keeps its contents only when fewer than two others are open around it. In
// {"a":{"b":{"c":1}}} the root and a keep members, b is recorded as an Object without members, and
// c is dropped.
constexpr std::size_t kKeptDepth = 2;

class ShallowHandler {
 public:
  using number_integer_t = nlohmann::json::number_integer_t;
  using number_unsigned_t = nlohmann::json::number_unsigned_t;
  using number_float_t = nlohmann::json::number_float_t;
  using string_t = nlohmann::json::string_t;
  using binary_t = nlohmann::json::binary_t;

  explicit ShallowHandler(const std::size_t* consumed) : consumed_(consumed) {}

  bool null() { return skipped() || place(AnswerValue{}); }
  bool boolean(bool value) {
    if (skipped()) return true;
    AnswerValue v;
    v.type = AnswerValue::Type::Boolean;
    v.boolean = value;
    return place(std::move(v));
  }
  // The parser calls this for integers with a minus sign; 5 arrives through number_unsigned, and
  // an integer too large for 64 bits arrives as a float.
  bool number_integer(number_integer_t value) {
    if (skipped()) return true;
    AnswerValue v;
    v.type = AnswerValue::Type::Integer;
    v.integer = value;
    return place(std::move(v));
  }
  bool number_unsigned(number_unsigned_t value) {
    if (skipped()) return true;
    AnswerValue v;
    v.type = AnswerValue::Type::Unsigned;
    v.unsigned_integer = value;
    return place(std::move(v));
  }
  // The converted number is ignored and its source text kept, so nothing is rounded and 1.0 stays
  // distinct from 1e0.
  bool number_float(number_float_t, const string_t& written) {
    if (skipped()) return true;
    AnswerValue v;
    v.type = AnswerValue::Type::Float;
    v.text = written;
    return place(std::move(v));
  }
  bool string(string_t& value) {
    if (skipped()) return true;
    AnswerValue v;
    v.type = AnswerValue::Type::String;
    v.text = std::move(value);
    return place(std::move(v));
  }
  bool binary(binary_t&) { return skipped() || place(AnswerValue{}); }

  bool start_object(std::size_t) { return open(AnswerValue::Type::Object); }
  bool start_array(std::size_t) { return open(AnswerValue::Type::Array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  // A key comes before its value, so the choice made here governs the scalar or container that
  // follows. Clearing skip_value first ends the effect of an earlier duplicate.
  bool key(string_t& name) {
    Frame& top = frames_.back();
    top.skip_value = false;
    if (top.node == nullptr) return true;
    // The first value wins: in {"a":1,"a":2} members keeps 1, and skip_value makes the handler
    // drop 2.
    if (top.node->members.count(name) != 0) {
      if (top.node->duplicate_key.empty()) {
        top.node->duplicate_key = name;
        top.node->duplicate_at = *consumed_;
      }
      top.skip_value = true;
      return true;
    }
    top.key = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& ex) {
    std::string text = ex.what();
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (auto cut = text.find("] "); !text.empty() && text[0] == '[' && cut != std::string::npos) {
      text.erase(0, cut + 2);
    }
    error_ = text;
    return false;
  }

  std::optional<AnswerValue>& root() { return root_; }
  const std::string& error() const { return error_; }

 private:
  struct Frame {
    // Points into root_ or a std::map element; neither moves when later members are inserted, so
    // the pointer holds while the container is open.
    AnswerValue* node;  // null when this container's contents are not kept
    bool is_array;
    std::string key;
    bool skip_value = false;
  };

  // A scalar that is not kept: inside an array it is only counted.
  bool skipped() {
    // Call this once per scalar, because it also counts array elements. With no container open,
    // the scalar is the root and is kept.
    if (frames_.empty()) return false;
    Frame& top = frames_.back();
    if (top.is_array) {
      if (top.node != nullptr) ++top.node->elements;
      return true;
    }
    return top.node == nullptr || top.skip_value;
  }

  bool keeps_scalars() const {
    return frames_.empty() || (!frames_.back().is_array && frames_.back().node != nullptr &&
                               !frames_.back().skip_value);
  }

  // Puts a finished value where it belongs and returns where it now lives, or
  // null when it is not kept.
  AnswerValue* put(AnswerValue&& value) {
    // For a container this is only where it opened; close() overwrites it if the contents are
    // kept.
    value.end = *consumed_;
    if (frames_.empty()) {
      root_ = std::move(value);
      return &*root_;
    }
    Frame& top = frames_.back();
    if (top.is_array) {
      if (top.node != nullptr) ++top.node->elements;
      return nullptr;
    }
    if (top.node == nullptr || top.skip_value) return nullptr;
    auto [it, inserted] = top.node->members.emplace(std::move(top.key), std::move(value));
    return inserted ? &it->second : nullptr;
  }

  bool place(AnswerValue&& value) {
    put(std::move(value));
    return true;
  }

  bool open(AnswerValue::Type type) {
    AnswerValue v;
    v.type = type;
    const bool keep = keeps_scalars() && frames_.size() < kKeptDepth;
    AnswerValue* node = nullptr;
    if (keep) {
      node = put(std::move(v));
    } else {
      put(std::move(v));  // counts the element of an enclosing array
    }
    // Dropped containers get a frame too, with a null node: close() then pops the matching one,
    // and everything nested inside is dropped as well.
    frames_.push_back(Frame{node, type == AnswerValue::Type::Array, {}, false});
    return true;
  }

  bool close() {
    if (frames_.back().node != nullptr) frames_.back().node->end = *consumed_;
    frames_.pop_back();
    return true;
  }

  const std::size_t* consumed_;
  std::vector<Frame> frames_;
  std::optional<AnswerValue> root_;
  std::string error_;
};

}  // namespace

std::string answer_position(std::string_view body, std::size_t offset) {
  if (offset > body.size()) offset = body.size();
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (body[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return "line " + std::to_string(line) + " column " + std::to_string(offset - line_start);
}

ParsedAnswer parse_answer(std::string_view body) {
  ParsedAnswer out;
  // The library skips a leading byte order mark silently, so it has to be refused before parsing.
  if (body.size() >= 3 && body.substr(0, 3) == "\xEF\xBB\xBF") {
    out.error = "expected a JSON value, found a byte order mark at line 1 column 1";
    return out;
  }
  std::size_t consumed = 0;
  ShallowHandler handler(&consumed);
  const char* base = body.data();
  CountingIterator first(base, &consumed, base);
  CountingIterator last(base + body.size(), &consumed, base);
  // The parse is strict by default: anything but white space after the value makes it fail.
  const bool ok = nlohmann::json::sax_parse(first, last, &handler);
  if (!ok || !handler.root()) {
    out.error = handler.error().empty() ? "the answer is not JSON" : handler.error();
    return out;
  }
  out.value = std::move(handler.root());
  return out;
}

std::string describe_answer_value(const AnswerValue& value) {
  // Without a default label, a compiler can warn when a new Type has no wording here.
  switch (value.type) {
    case AnswerValue::Type::Null:
      return "null";
    case AnswerValue::Type::Boolean:
      return value.boolean ? "boolean `true`" : "boolean `false`";
    case AnswerValue::Type::Integer:
      return "integer `" + std::to_string(value.integer) + "`";
    case AnswerValue::Type::Unsigned:
      return "integer `" + std::to_string(value.unsigned_integer) + "`";
    case AnswerValue::Type::Float:
      return "floating point `" + value.text + "`";
    case AnswerValue::Type::String:
      return "string";
    case AnswerValue::Type::Array:
      return "sequence";
    case AnswerValue::Type::Object:
      return "map";
  }
  return "value";
}

}  // namespace marrowind
