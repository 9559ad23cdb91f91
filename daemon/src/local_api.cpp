#include "local_api.h"

#include <algorithm>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "flat_json.h"

namespace marrowind {
namespace {

using Kind = FlatValue::Kind;
using ojson = nlohmann::ordered_json;

bool optional_text(const FlatValue& v, std::optional<std::string>& out) {
  if (v.kind == Kind::Null) return true;
  if (v.kind != Kind::String) return false;
  out = v.text;
  return true;
}

bool optional_bool(const FlatValue& v, std::optional<bool>& out) {
  if (v.kind == Kind::Null) return true;
  if (v.kind != Kind::Bool) return false;
  out = v.boolean;
  return true;
}

// Field names of each command, in wire order; their readers below take the
// values in the same order (nullptr = absent, which reads as null).
const std::vector<const char*>* fields_of(std::string_view cmd) {
  static const std::vector<const char*> none;
  static const std::vector<const char*> up{"server", "auth_key", "name", "kind", "os_version"};
  static const std::vector<const char*> set{"unattended"};
  if (cmd == "status" || cmd == "down" || cmd == "logout") return &none;
  if (cmd == "up") return &up;
  if (cmd == "set") return &set;
  return nullptr;
}

std::optional<Request> build(std::string_view cmd, const std::vector<const FlatValue*>& values) {
  static const FlatValue null_value;
  const auto at = [&](std::size_t i) -> const FlatValue& {
    return values[i] ? *values[i] : null_value;
  };
  if (cmd == "status") return Request{Request::Status{}};
  if (cmd == "down") return Request{Request::Down{}};
  if (cmd == "logout") return Request{Request::Logout{}};
  if (cmd == "set") {
    Request::Set set;
    if (!optional_bool(at(0), set.unattended)) return std::nullopt;
    return Request{set};
  }
  Request::Up up;
  if (at(0).kind != Kind::String) return std::nullopt;
  up.server = at(0).text;
  if (!optional_text(at(1), up.auth_key) || !optional_text(at(2), up.name) ||
      !optional_text(at(3), up.kind) || !optional_text(at(4), up.os_version))
    return std::nullopt;
  return Request{up};
}

ojson text_or_null(const std::optional<std::string>& v) {
  return v ? ojson(*v) : ojson(nullptr);
}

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

std::string dump_line(const ojson& j) {
  // Invalid UTF-8 (a host or account name from the system) is replaced
  // rather than allowed to abort the reply.
  std::string out = j.dump(-1, ' ', false, ojson::error_handler_t::replace);
  out += '\n';
  return out;
}

// A tree builder that refuses what the library would accept silently: a
// key given twice, and nesting beyond the limit.
class StrictDom {
 public:
  using json = nlohmann::json;
  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(json::number_integer_t v) { return put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return put(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
  bool string(json::string_t& v) { return put(std::move(v)); }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    auto& obj = *stack_.back();
    if (obj.contains(k)) {
      fault = "a key is given twice: " + k;
      return false;
    }
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    fault = e.what();
    return false;
  }

  json root;
  std::string fault;

 private:
  bool put(json v) {
    if (stack_.empty()) {
      root = std::move(v);
      return true;
    }
    auto& top = *stack_.back();
    if (top.is_object())
      top[key_] = std::move(v);
    else
      top.push_back(std::move(v));
    return true;
  }
  bool open(json v) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      fault = "the reply is nested too deeply";
      return false;
    }
    json* slot;
    if (stack_.empty()) {
      root = std::move(v);
      slot = &root;
    } else if (stack_.back()->is_object()) {
      slot = &((*stack_.back())[key_] = std::move(v));
    } else {
      stack_.back()->push_back(std::move(v));
      slot = &stack_.back()->back();
    }
    stack_.push_back(slot);
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }
  std::vector<json*> stack_;
  std::string key_;
};

struct ReadFault {
  std::string text;
};

const nlohmann::json* member(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string need_string(const nlohmann::json& obj, const char* key) {
  const auto* v = member(obj, key);
  if (!v) throw ReadFault{std::string("missing \"") + key + "\""};
  if (!v->is_string()) throw ReadFault{std::string("\"") + key + "\" is not a string"};
  return v->get<std::string>();
}

bool need_bool(const nlohmann::json& obj, const char* key) {
  const auto* v = member(obj, key);
  if (!v) throw ReadFault{std::string("missing \"") + key + "\""};
  if (!v->is_boolean()) throw ReadFault{std::string("\"") + key + "\" is not a boolean"};
  return v->get<bool>();
}

std::optional<std::string> opt_string(const nlohmann::json& obj, const char* key) {
  const auto* v = member(obj, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw ReadFault{std::string("\"") + key + "\" is not a string"};
  return v->get<std::string>();
}

const nlohmann::json* opt_object(const nlohmann::json& obj, const char* key) {
  const auto* v = member(obj, key);
  if (v && !v->is_object()) throw ReadFault{std::string("\"") + key + "\" is not an object"};
  return v;
}

}  // namespace

std::optional<Request> parse_request(std::string_view line) {
  auto doc = read_flat_json(line, kMaxJsonDepth);
  if (!doc) return std::nullopt;
  if (doc->top == FlatDocument::Top::Object) {
    const FlatValue* cmd = nullptr;
    for (const auto& e : doc->entries) {
      if (e.key != "cmd") continue;
      if (cmd) return std::nullopt;
      cmd = &e.value;
    }
    if (!cmd || cmd->kind != Kind::String) return std::nullopt;
    const auto* fields = fields_of(cmd->text);
    if (!fields) return std::nullopt;
    std::vector<const FlatValue*> values(fields->size(), nullptr);
    for (const auto& e : doc->entries) {
      for (std::size_t i = 0; i < fields->size(); ++i) {
        if (e.key != (*fields)[i]) continue;
        if (values[i]) return std::nullopt;
        values[i] = &e.value;
      }
    }
    return build(cmd->text, values);
  }
  if (doc->top == FlatDocument::Top::Array) {
    const auto& e = doc->entries;
    if (e.empty() || e[0].value.kind != Kind::String) return std::nullopt;
    const auto* fields = fields_of(e[0].value.text);
    if (!fields || e.size() != fields->size() + 1) return std::nullopt;
    std::vector<const FlatValue*> values;
    for (std::size_t i = 1; i < e.size(); ++i) values.push_back(&e[i].value);
    return build(e[0].value.text, values);
  }
  return std::nullopt;
}

std::string write_response(const Response& r) {
  ojson j = ojson::object();
  j["ok"] = r.ok;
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
  // The library would skip a byte-order mark and stop at a NUL byte; the
  // daemon writes neither.
  if (line.substr(0, 3) == "\xEF\xBB\xBF")
    return fail(std::string("the reply starts with a byte order mark"));
  if (line.find('\0') != std::string_view::npos)
    return fail(std::string("the reply holds a NUL byte"));
  StrictDom dom;
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(line.begin(), line.end(), &dom,
                                       nlohmann::json::input_format_t::json, true, false);
  } catch (const std::exception& e) {
    dom.fault = e.what();
  }
  if (!parsed) return fail(dom.fault.empty() ? std::string("the reply is not JSON") : dom.fault);
  try {
    const auto& root = dom.root;
    if (!root.is_object()) throw ReadFault{"the reply is not an object"};
    Response r;
    r.ok = need_bool(root, "ok");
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
          if (!a->is_boolean()) throw ReadFault{"\"approved\" is not a boolean"};
          dev.approved = a->get<bool>();
        }
        st.device = std::move(dev);
      }
      st.online = need_bool(*s, "online");
      st.last_contact = opt_string(*s, "last_contact");
      const auto* peers = member(*s, "peers");
      if (!peers) throw ReadFault{"missing \"peers\""};
      if (!peers->is_number_unsigned() &&
          !(peers->is_number_integer() && peers->get<std::int64_t>() >= 0))
        throw ReadFault{"\"peers\" is not a count"};
      st.peers = peers->get<std::uint64_t>();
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

ErrorBody malformed_request_error() {
  return {"bad_request", "Unknown or malformed request"};
}

ErrorBody busy_error() {
  return {"busy", "The daemon is busy; try again in a moment."};
}

ErrorBody owner_refused_error() {
  return {"forbidden", "Another Windows user connected this device. Ask them or an administrator."};
}

}  // namespace marrowind
