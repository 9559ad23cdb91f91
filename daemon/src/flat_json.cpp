#include "flat_json.h"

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

}  // namespace

std::optional<FlatDocument> read_flat_json(std::string_view text, int max_depth) {
  // The library would skip a byte-order mark; the daemon's formats have none.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;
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
