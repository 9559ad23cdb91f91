#pragma once

#include <nlohmann/json.hpp>

#include <utility>

// The part every record builder shares: the object it writes, in the order
// its fields were first set, and its conversion to either JSON type. A
// setter takes any JSON value, so a test can hand a reader a mistyped one.
template <class Self>
class RecordJson {
 public:
  using ojson = nlohmann::ordered_json;

  // A record as a server answered it, for reading back.
  static Self of(ojson answer) {
    Self record;
    record.json_ = std::move(answer);
    return record;
  }

  const ojson& ordered() const { return json_; }
  // The keys `other` sets, each replacing this record's whole value.
  Self& update(const Self& other) {
    json_.update(other.json_);
    return static_cast<Self&>(*this);
  }

  friend void to_json(nlohmann::json& out, const Self& record) { out = record.json_; }
  friend void to_json(ojson& out, const Self& record) { out = record.json_; }
  friend void to_json(ojson& out, Self&& record) { out = std::move(record.json_); }

 protected:
  Self& set(const char* key, ojson value) {
    json_[key] = std::move(value);
    return static_cast<Self&>(*this);
  }
  // A key of the object under `outer`, made when it is missing.
  Self& setIn(const char* outer, const char* key, ojson value) {
    ojson& inner = json_[outer];
    if (!inner.is_object()) inner = ojson::object();
    inner[key] = std::move(value);
    return static_cast<Self&>(*this);
  }
  const ojson& get(const char* key) const {
    static const ojson none;
    const auto it = json_.find(key);
    return it == json_.end() ? none : *it;
  }
  const ojson& getIn(const char* outer, const char* key) const {
    static const ojson none;
    const ojson& inner = get(outer);
    if (!inner.is_object()) return none;
    const auto it = inner.find(key);
    return it == inner.end() ? none : *it;
  }

  ojson json_ = ojson::object();
};
