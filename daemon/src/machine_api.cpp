/*
 * Turns the server's JSON answers into typed records, and a registration into JSON. Each public
 * reader parses the body with parse_answer, then pulls the fields out through a RecordReader,
 * which remembers the first problem and makes later reads do nothing. So a reader can ask for its
 * fields in a row and check ok() once at the end. Nested objects get a reader of their own over
 * the same body, whose error the outer one adopts. The result holds either a value or an error
 * text.
 */
#include "machine_api.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "strict_json.h"

namespace marrowind {
namespace {

using Type = JsonValue::Type;

// Answers keep their members at the two outer levels, where the records
// live, and arrays only their length: a huge "peers" array or a deeply
// nested unknown key costs no memory beyond the body itself.
constexpr StrictJsonOptions kAnswerReading{2, false, 0, StrictJsonOptions::Duplicates::NoteFirst,
                                           false};

// The answer as one JSON value, or the reader's description of the fault,
// with line and column.
Result<JsonValue, std::string> parse_answer(std::string_view body) {
  auto value = read_strict_json(body, kAnswerReading);
  if (value) return std::move(value).value();
  const StrictJsonError& e = value.error();
  switch (e.kind) {
    case StrictJsonError::Kind::ByteOrderMark:
      return fail(std::string("expected a JSON value, found a byte order mark at line 1 column 1"));
    case StrictJsonError::Kind::NulByte:
      return fail("unexpected NUL byte at " + json_position(body, e.at));
    default:
      break;
  }
  // The fallback keeps a refusal from carrying an empty text, which would leave the caller without
  // a reason.
  const std::string text = e.description();
  return fail(text.empty() ? std::string("the answer is not JSON") : text);
}

// Reads one record out of a kept object; the first problem wins.
class RecordReader {
 public:
  // Keeps a view of the body and a reference to the value, so both must outlive the reader. A
  // value that is no object fails here, and field() then returns before it would search that value
  // for a key.
  RecordReader(std::string_view body, const JsonValue& value, const char* record)
      : body_(body), value_(value) {
    if (value.type != Type::Object) {
      fail("invalid type: " + describe_json_value(value) + ", expected struct " + record,
           value.end);
    } else if (!value.duplicate_key.empty()) {
      // The parser only notes a repeated key; it becomes an error here, when the object is read as
      // a record.
      fail("duplicate field `" + value.duplicate_key + "`", value.duplicate_at);
    }
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // A null result means either that the key is absent or that an earlier problem stopped the
  // reading, so callers must consult ok() before they trust a default. A JSON null is not absence:
  // it comes back as a value of type Null.
  const JsonValue* field(const char* key, bool required) {
    if (!ok()) return nullptr;
    const JsonValue* v = value_.find(key);
    // An absent key has no place of its own, so the end of the object is reported.
    if (v == nullptr && required) fail(std::string("missing field `") + key + "`", value_.end);
    return v;
  }

  std::string required_string(const char* key) {
    const JsonValue* v = field(key, true);
    if (v == nullptr) return {};
    // The comma records the error first and then yields an empty string, which the caller drops
    // once ok() is false.
    if (v->type != Type::String) return wrong_type(*v, "a string"), std::string();
    return v->text;
  }

  // Absent or null read as none.
  std::optional<std::string> nullable_string(const char* key) {
    const JsonValue* v = field(key, false);
    if (v == nullptr || v->type == Type::Null) return std::nullopt;
    if (v->type != Type::String) return wrong_type(*v, "a string"), std::nullopt;
    return v->text;
  }

  std::optional<bool> nullable_bool(const char* key) {
    const JsonValue* v = field(key, false);
    if (v == nullptr || v->type == Type::Null) return std::nullopt;
    if (v->type != Type::Boolean) return wrong_type(*v, "a boolean"), std::nullopt;
    return v->boolean;
  }

  void wrong_type(const JsonValue& v, const std::string& expected) {
    fail("invalid type: " + describe_json_value(v) + ", expected " + expected, v.end);
  }

  // Only the first problem is kept. `at` is an offset into body_, so the value must have been
  // parsed from that same text for the line and column to be right.
  void fail(const std::string& what, std::size_t at) {
    if (error_.empty()) error_ = what + " at " + json_position(body_, at);
  }

  // Takes over a nested reader's error unchanged, as it already names its place. The text must not
  // be empty, or this record would still count as ok.
  void adopt(const std::string& inner_error) {
    if (error_.empty()) error_ = inner_error;
  }

 private:
  std::string_view body_;
  const JsonValue& value_;
  // Empty as long as nothing went wrong; ok() tests nothing else.
  std::string error_;
};

template <class T>
RecordRead<T> refused(std::string error) {
  // The value stays unset, which is how callers tell a refusal from a record.
  RecordRead<T> out;
  out.error = std::move(error);
  return out;
}

// id and name must be present and be strings; the other fields may be absent or null, but a wrong
// type in them still refuses the whole device.
RecordRead<RegisteredDevice> read_device(std::string_view body, const JsonValue& value) {
  RecordReader r(body, value, "RegisteredDevice");
  RegisteredDevice d;
  d.id = r.required_string("id");
  d.name = r.required_string("name");
  d.mesh_ip = r.nullable_string("mesh_ip");
  d.fqdn = r.nullable_string("fqdn");
  d.approved = r.nullable_bool("approved");
  if (!r.ok()) return refused<RegisteredDevice>(r.error());
  return {std::move(d), {}};
}

RecordRead<NetSelfLite> read_self(std::string_view body, const JsonValue& value) {
  RecordReader r(body, value, "NetSelfLite");
  NetSelfLite s;
  // Unlike the nullable fields below, a name of null is refused: absent leaves the empty string,
  // and anything present must be a string.
  if (const JsonValue* name = r.field("name", false)) {
    if (name->type == Type::String) {
      s.name = name->text;
    } else {
      r.wrong_type(*name, "a string");
    }
  }
  s.mesh_ip = r.nullable_string("mesh_ip");
  s.fqdn = r.nullable_string("fqdn");
  s.approved = r.nullable_bool("approved");
  if (!r.ok()) return refused<NetSelfLite>(r.error());
  return {std::move(s), {}};
}

}  // namespace

// ordered_json writes the keys in the order of insertion, so the order of these assignments is the
// order on the wire. An indent of -1 gives one line, and the replace handler puts U+FFFD for
// invalid UTF-8 where dump would otherwise throw.
std::string RegisterBody::to_json() const {
  nlohmann::ordered_json j;
  j["name"] = name;
  j["os"] = os;
  j["os_version"] = os_version;
  j["kind"] = kind;
  j["node_key"] = node_key;
  j["hostname"] = hostname;
  j["auth_key"] = auth_key;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

RecordRead<RegisterResponse> read_register_response(std::string_view body) {
  auto parsed = parse_answer(body);
  if (!parsed) return refused<RegisterResponse>(parsed.error());
  RecordReader r(body, *parsed, "RegisterResponse");
  RegisterResponse out;
  if (const JsonValue* device = r.field("device", true)) {
    auto d = read_device(body, *device);
    if (d.value) {
      out.device = std::move(*d.value);
    } else {
      // The device's error is now the first problem, so the read of device_token below does
      // nothing and can't hide it.
      r.adopt(d.error);
    }
  }
  out.device_token = r.required_string("device_token");
  if (!r.ok()) return refused<RegisterResponse>(r.error());
  return {std::move(out), {}};
}

RecordRead<NetMapLite> read_netmap(std::string_view body) {
  auto parsed = parse_answer(body);
  if (!parsed) return refused<NetMapLite>(parsed.error());
  RecordReader r(body, *parsed, "NetMapLite");
  NetMapLite out;
  if (const JsonValue* version = r.field("version", true)) {
    // The parser may class a whole number as signed or unsigned, and both are taken if they fit.
    // An Unsigned 9223372036854775807 is stored; 9223372036854775808 is one too many and is
    // refused as an invalid value, while a string or null is refused as an invalid type.
    if (version->type == Type::Integer) {
      out.version = version->integer;
    } else if (version->type == Type::Unsigned &&
               version->unsigned_integer <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      out.version = static_cast<std::int64_t>(version->unsigned_integer);
    } else if (version->type == Type::Unsigned) {
      r.fail("invalid value: " + describe_json_value(*version) + ", expected i64", version->end);
    } else {
      r.wrong_type(*version, "i64");
    }
  }
  // A null self counts as absent and leaves out.self empty. Any other value that is no object is
  // refused by read_self.
  if (const JsonValue* self = r.field("self", false); self != nullptr && self->type != Type::Null) {
    auto s = read_self(body, *self);
    if (s.value) {
      out.self = std::move(*s.value);
    } else {
      r.adopt(s.error);
    }
  }
  if (const JsonValue* peers = r.field("peers", false)) {
    if (peers->type == Type::Array) {
      // The parse options keep just an array's length, so elements is already the count. An absent
      // peers leaves 0, but null is refused.
      out.peers = peers->elements;
    } else {
      r.wrong_type(*peers, "a sequence");
    }
  }
  if (!r.ok()) return refused<NetMapLite>(r.error());
  return {std::move(out), {}};
}

RecordRead<ErrorEnvelope> read_error_envelope(std::string_view body) {
  auto parsed = parse_answer(body);
  if (!parsed) return refused<ErrorEnvelope>(parsed.error());
  RecordReader r(body, *parsed, "ErrorEnvelope");
  ErrorEnvelope out;
  if (const JsonValue* error = r.field("error", true)) {
    // A second reader over the inner object, with its own error state; a failure there reaches the
    // caller only through adopt below.
    RecordReader fields(body, *error, "ErrorFields");
    out.error.code = fields.required_string("code");
    out.error.message = fields.required_string("message");
    if (!fields.ok()) r.adopt(fields.error());
  }
  if (!r.ok()) return refused<ErrorEnvelope>(r.error());
  return {std::move(out), {}};
}

}  // namespace marrowind
