#include "flat_json.h"

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace marrowind {
namespace {

class FlatHandler {
 public:
  using json = nlohmann::json;
  FlatHandler(FlatDocument& doc, int max_depth) : doc_(doc), max_depth_(max_depth) {}

  bool null() { return scalar({}); }
  bool boolean(bool v) {
    FlatValue f;
    f.kind = FlatValue::Kind::Bool;
    f.boolean = v;
    return scalar(std::move(f));
  }
  bool number_integer(json::number_integer_t) { return number(); }
  bool number_unsigned(json::number_unsigned_t) { return number(); }
  bool number_float(json::number_float_t, const json::string_t&) { return number(); }
  bool string(json::string_t& v) {
    FlatValue f;
    f.kind = FlatValue::Kind::String;
    f.text = std::move(v);
    return scalar(std::move(f));
  }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(FlatValue::Kind::Object); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(FlatValue::Kind::Array); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    if (depth_ == 1) pending_key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  bool number() {
    FlatValue f;
    f.kind = FlatValue::Kind::Number;
    return scalar(std::move(f));
  }
  bool scalar(FlatValue v) {
    if (depth_ == 1) add(std::move(v));
    return true;
  }
  bool open(FlatValue::Kind kind) {
    if (depth_ == 0) {
      doc_.top =
          kind == FlatValue::Kind::Object ? FlatDocument::Top::Object : FlatDocument::Top::Array;
    } else if (depth_ == 1) {
      FlatValue f;
      f.kind = kind;
      add(std::move(f));
    }
    ++depth_;
    return depth_ <= max_depth_;
  }
  bool close() {
    --depth_;
    return true;
  }
  void add(FlatValue v) {
    doc_.entries.push_back({std::move(pending_key_), std::move(v)});
    pending_key_.clear();
  }

  FlatDocument& doc_;
  int max_depth_;
  int depth_ = 0;
  std::string pending_key_;
};

// The end of a JSON number that starts at text[i], by the grammar of
// numbers; npos when the bytes there are no well-formed number.
std::size_t number_end(std::string_view text, std::size_t i) {
  const auto digit = [&](std::size_t k) {
    return k < text.size() && text[k] >= '0' && text[k] <= '9';
  };
  if (i < text.size() && text[i] == '-') ++i;
  if (!digit(i)) return std::string_view::npos;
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

// The library refuses a well-formed number beyond the range of a double
// (1e400). These readers keep no number's value, only that it is one, so
// such a number is read as 0; a malformed one is left for the library to
// refuse. Gives nothing when no number needed it.
std::optional<std::string> tame_huge_numbers(std::string_view text) {
  std::optional<std::string> out;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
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

std::optional<FlatDocument> read_flat_json(std::string_view text, int max_depth) {
  // The library would skip a byte-order mark; the daemon's formats have none.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;
  // The library takes a NUL byte for the end of the input, so whatever
  // follows one would go unread. JSON has no place for a raw NUL.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  const std::optional<std::string> tamed = tame_huge_numbers(text);
  if (tamed) text = *tamed;
  FlatDocument doc;
  FlatHandler handler(doc, max_depth);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &handler,
                                   nlohmann::json::input_format_t::json, true, false);
  } catch (...) {
    ok = false;
  }
  if (!ok) return std::nullopt;
  return doc;
}

}  // namespace marrowind
