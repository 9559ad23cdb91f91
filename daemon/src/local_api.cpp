/*
 * Turns lines of the local API into Request and Response records and back, for both ends of the
 * connection. Reading first goes through the strict JSON reader, then the fields are picked by
 * hand: parse_request gives nothing for a bad request, while parse_response collects the first
 * fault as text. Writing builds an ordered JSON object, so keys leave in the order they are
 * assigned, and ends in dump_line. Absent optional values are written as null, and both readers
 * take null as absent, so a written record reads back the same. No state changes between calls.
 */
#include "local_api.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "strict_json.h"

namespace marrowind {
namespace {

using Type = JsonValue::Type;
using ojson = nlohmann::ordered_json;

// A request keeps its top level, every member in order (a key that is no
// field of the command may come twice), and nested values by their type;
// a number's value is never used.
constexpr StrictJsonOptions kRequestReading{1, true, kMaxJsonDepth,
                                            StrictJsonOptions::Duplicates::Keep, true};
// A reply is kept whole, and a key given twice anywhere refuses it.
constexpr StrictJsonOptions kReplyReading{std::numeric_limits<std::size_t>::max(), true,
                                          kMaxJsonDepth, StrictJsonOptions::Duplicates::Refuse,
                                          false};

// Null leaves `out` as it was, so it stays empty and counts as absent; false means only a wrong
// type, which refuses the whole request.
bool optional_text(const JsonValue& v, std::optional<std::string>& out) {
  if (v.type == Type::Null) return true;
  if (v.type != Type::String) return false;
  out = v.text;
  return true;
}

bool optional_bool(const JsonValue& v, std::optional<bool>& out) {
  if (v.type == Type::Null) return true;
  if (v.type != Type::Boolean) return false;
  out = v.boolean;
  return true;
}

// Field names of each command, in wire order; their readers below take the
// values in the same order (nullptr = absent, which reads as null).
const std::vector<const char*>* fields_of(std::string_view cmd) {
  // A command without fields gets an empty list, not nullptr, which is kept for unknown commands.
  // The lists are static because callers keep the returned pointer.
  static const std::vector<const char*> none;
  // The order is part of the protocol: array requests are matched by position, and build() reads
  // index 0 as the server and 1 to 4 as the optional texts. A change here needs the same change
  // there.
  static const std::vector<const char*> up{"server", "auth_key", "name", "kind", "os_version"};
  static const std::vector<const char*> set{"unattended"};
  if (cmd == "status" || cmd == "down" || cmd == "logout") return &none;
  if (cmd == "up") return &up;
  if (cmd == "set") return &set;
  return nullptr;
}

// `cmd` must be a name fields_of() knows and `values` must have one slot per field, as the indexes
// are not checked here. Texts are copied into the Request, so the parsed document may go away
// afterwards.
std::optional<Request> build(std::string_view cmd, const std::vector<const JsonValue*>& values) {
  static const JsonValue null_value;
  const auto at = [&](std::size_t i) -> const JsonValue& {
    return values[i] ? *values[i] : null_value;
  };
  if (cmd == "status") return Request{Request::Status{}};
  if (cmd == "down") return Request{Request::Down{}};
  if (cmd == "logout") return Request{Request::Logout{}};
  if (cmd == "set") {
    Request::Set set;
    if (!optional_bool(at(0), set.unattended)) return std::nullopt;
    // A "set" whose value is null or absent is still a valid request, with `unattended` empty.
    return Request{set};
  }
  // What remains can only be "up". Its server is the one required field: {"cmd":"up","server":"s"}
  // fills slot 0 and leaves four nullptr, which read as null, but without a server slot 0 reads as
  // null too and the request is refused.
  Request::Up up;
  if (at(0).type != Type::String) return std::nullopt;
  up.server = at(0).text;
  if (!optional_text(at(1), up.auth_key) || !optional_text(at(2), up.name) ||
      !optional_text(at(3), up.kind) || !optional_text(at(4), up.os_version))
    return std::nullopt;
  return Request{up};
}

ojson text_or_null(const std::optional<std::string>& v) {
  return v ? ojson(*v) : ojson(nullptr);
}

// Every key is written even when its value is absent, as null; parse_response would also accept a
// missing key for the optional ones.
ojson to_json(const Status& s) {
  ojson j = ojson::object();
  j["version"] = s.version;
  j["mode"] = s.mode;
  j["state"] = s.state;
  j["server"] = text_or_null(s.server);
  if (s.device) {
    ojson d = ojson::object();
    d["id"] = s.device->id;
    d["name"] = s.device->name;
    d["mesh_ip"] = text_or_null(s.device->mesh_ip);
    d["fqdn"] = text_or_null(s.device->fqdn);
    // The test is for presence, not for the value, so a device that is not approved gives false
    // and an unknown approval gives null.
    d["approved"] = s.device->approved ? ojson(*s.device->approved) : ojson(nullptr);
    j["device"] = std::move(d);
  } else {
    j["device"] = nullptr;
  }
  j["online"] = s.online;
  j["last_contact"] = text_or_null(s.last_contact);
  j["peers"] = s.peers;
  j["unattended"] = s.unattended;
  j["owner"] = text_or_null(s.owner);
  j["you_are_owner"] = s.you_are_owner;
  j["you_are_admin"] = s.you_are_admin;
  j["error"] = text_or_null(s.error);
  return j;
}

// An indent of -1 keeps the JSON on one line, and line feeds inside strings are escaped, so the
// one added here is the only one and read_line() can cut at it.
std::string dump_line(const ojson& j) {
  // Invalid UTF-8 (a host or account name from the system) is replaced
  // rather than allowed to abort the reply.
  std::string out = j.dump(-1, ' ', false, ojson::error_handler_t::replace);
  out += '\n';
  return out;
}

// Thrown by the need_ and opt_ readers below and caught in parse_response, so that the first fault
// ends the reading without a check after each field.
struct ReadFault {
  std::string text;
};

// A member that is present and not null.
const JsonValue* member(const JsonValue& obj, const char* key) {
  const JsonValue* v = obj.find(key);
  if (!v || v->type == Type::Null) return nullptr;
  return v;
}

// A null value is reported as missing, not as a wrong type, because member() hides it.
std::string need_string(const JsonValue& obj, const char* key) {
  const auto* v = member(obj, key);
  if (!v) throw ReadFault{std::string("missing \"") + key + "\""};
  if (v->type != Type::String) throw ReadFault{std::string("\"") + key + "\" is not a string"};
  return v->text;
}

bool need_bool(const JsonValue& obj, const char* key) {
  const auto* v = member(obj, key);
  if (!v) throw ReadFault{std::string("missing \"") + key + "\""};
  if (v->type != Type::Boolean) throw ReadFault{std::string("\"") + key + "\" is not a boolean"};
  return v->boolean;
}

std::optional<std::string> opt_string(const JsonValue& obj, const char* key) {
  const auto* v = member(obj, key);
  if (!v) return std::nullopt;
  if (v->type != Type::String) throw ReadFault{std::string("\"") + key + "\" is not a string"};
  return v->text;
}

// The result points into `obj` and is valid only as long as the parsed reply; nullptr means absent
// or null.
const JsonValue* opt_object(const JsonValue& obj, const char* key) {
  const auto* v = member(obj, key);
  if (v && v->type != Type::Object)
    throw ReadFault{std::string("\"") + key + "\" is not an object"};
  return v;
}

// The reader's description of a reply that is no JSON value.
std::string reply_fault(const StrictJsonError& e) {
  switch (e.kind) {
    case StrictJsonError::Kind::ByteOrderMark:
      return "the reply starts with a byte order mark";
    case StrictJsonError::Kind::NulByte:
      return "the reply holds a NUL byte";
    case StrictJsonError::Kind::DuplicateKey:
      return "a key is given twice: " + e.text;
    case StrictJsonError::Kind::TooDeep:
      return "the reply is nested too deeply";
    case StrictJsonError::Kind::Syntax:
      break;
  }
  return e.text.empty() ? std::string("the reply is not JSON") : e.text;
}

}  // namespace

std::optional<Request> parse_request(std::string_view line) {
  auto doc = read_strict_json(line, kRequestReading);
  if (!doc) return std::nullopt;
  if (doc->type == Type::Object) {
    const auto& members = doc->members;
    const JsonValue* cmd = nullptr;
    // The command is looked for first, since it may come after its fields and they cannot be
    // matched without it. The reader keeps repeated keys, so a second "cmd" has to be refused
    // here.
    for (const auto& [key, value] : members) {
      if (key != "cmd") continue;
      if (cmd) return std::nullopt;
      cmd = &value;
    }
    if (!cmd || cmd->type != Type::String) return std::nullopt;
    const auto* fields = fields_of(cmd->text);
    if (!fields) return std::nullopt;
    std::vector<const JsonValue*> values(fields->size(), nullptr);
    for (const auto& [key, value] : members) {
      for (std::size_t i = 0; i < fields->size(); ++i) {
        if (key != (*fields)[i]) continue;
        // A field given twice is refused even when the first was null, because the slot then holds
        // a pointer to that null. Keys that match no field are ignored, repeated or not.
        if (values[i]) return std::nullopt;
        values[i] = &value;
      }
    }
    return build(cmd->text, values);
  }
  if (doc->type == Type::Array) {
    const auto& e = doc->items;
    if (e.empty() || e[0].type != Type::String) return std::nullopt;
    const auto* fields = fields_of(e[0].text);
    // The array form must spell out every field: ["up","s",null,null,null,null] has 5 + 1 items
    // and passes, while ["up","s"] is refused. Here null is the only way to leave a value out.
    if (!fields || e.size() != fields->size() + 1) return std::nullopt;
    std::vector<const JsonValue*> values;
    for (std::size_t i = 1; i < e.size(); ++i) values.push_back(&e[i]);
    return build(e[0].text, values);
  }
  return std::nullopt;
}

std::string write_response(const Response& r) {
  ojson j = ojson::object();
  j["ok"] = r.ok;
  // Unlike the fields inside them, an absent status or error is left out of the reply altogether.
  if (r.status) j["status"] = to_json(*r.status);
  if (r.error) {
    ojson e = ojson::object();
    e["code"] = r.error->code;
    e["message"] = r.error->message;
    j["error"] = std::move(e);
  }
  return dump_line(j);
}

std::string write_request(const Request& request) {
  ojson j = ojson::object();
  // The object form is written, with the names fields_of() lists; a name that differed would be
  // ignored by parse_request and its value lost. The last branch takes Up.
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, Request::Status>) {
          j["cmd"] = "status";
        } else if constexpr (std::is_same_v<T, Request::Down>) {
          j["cmd"] = "down";
        } else if constexpr (std::is_same_v<T, Request::Logout>) {
          j["cmd"] = "logout";
        } else if constexpr (std::is_same_v<T, Request::Set>) {
          j["cmd"] = "set";
          j["unattended"] = c.unattended ? ojson(*c.unattended) : ojson(nullptr);
        } else {
          j["cmd"] = "up";
          j["server"] = c.server;
          j["auth_key"] = text_or_null(c.auth_key);
          j["name"] = text_or_null(c.name);
          j["kind"] = text_or_null(c.kind);
          j["os_version"] = text_or_null(c.os_version);
        }
      },
      request.command);
  return dump_line(j);
}

Result<Response, std::string> parse_response(std::string_view line) {
  auto parsed = read_strict_json(line, kReplyReading);
  if (!parsed) return fail(reply_fault(parsed.error()));
  // Only ReadFault becomes an error result; other exceptions, such as running out of memory, reach
  // the caller.
  try {
    const JsonValue& root = *parsed;
    if (root.type != Type::Object) throw ReadFault{"the reply is not an object"};
    Response r;
    r.ok = need_bool(root, "ok");
    // Status and error are each read when present, whatever `ok` says.
    if (const auto* s = opt_object(root, "status")) {
      Status st;
      st.version = need_string(*s, "version");
      st.mode = need_string(*s, "mode");
      st.state = need_string(*s, "state");
      st.server = opt_string(*s, "server");
      if (const auto* d = opt_object(*s, "device")) {
        DeviceInfo dev;
        dev.id = need_string(*d, "id");
        dev.name = need_string(*d, "name");
        dev.mesh_ip = opt_string(*d, "mesh_ip");
        dev.fqdn = opt_string(*d, "fqdn");
        if (const auto* a = member(*d, "approved")) {
          if (a->type != Type::Boolean) throw ReadFault{"\"approved\" is not a boolean"};
          dev.approved = a->boolean;
        }
        st.device = std::move(dev);
      }
      st.online = need_bool(*s, "online");
      st.last_contact = opt_string(*s, "last_contact");
      const auto* peers = member(*s, "peers");
      if (!peers) throw ReadFault{"missing \"peers\""};
      // The count may come as either integer type, so both are taken; -1 or any value of another
      // type is refused.
      if (peers->type == Type::Unsigned)
        st.peers = peers->unsigned_integer;
      else if (peers->type == Type::Integer && peers->integer >= 0)
        st.peers = static_cast<std::uint64_t>(peers->integer);
      else
        throw ReadFault{"\"peers\" is not a count"};
      st.unattended = need_bool(*s, "unattended");
      st.owner = opt_string(*s, "owner");
      st.you_are_owner = need_bool(*s, "you_are_owner");
      st.you_are_admin = need_bool(*s, "you_are_admin");
      st.error = opt_string(*s, "error");
      r.status = std::move(st);
    }
    if (const auto* e = opt_object(root, "error")) {
      r.error = ErrorBody{need_string(*e, "code"), need_string(*e, "message")};
    }
    return r;
  } catch (const ReadFault& f) {
    return fail(f.text);
  }
}

// handle_connection uses the same code for a line that timed out or was too long, so only the
// message tells these apart.
ErrorBody malformed_request_error() {
  return {"bad_request", "Unknown or malformed request"};
}

// answer_busy sends this before it reads the request, so it says nothing about whether the request
// was valid.
ErrorBody busy_error() {
  return {"busy", "The daemon is busy; try again in a moment."};
}

// Shares its code with the reply for a caller that cannot be identified; the message makes the
// difference.
ErrorBody owner_refused_error() {
  return {"forbidden", "Another Windows user connected this device. Ask them or an administrator."};
}

}  // namespace marrowind
