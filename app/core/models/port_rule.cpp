/*
 * Converts a port rule from and to JSON and formats it for views. A single port is kept as a range
 * whose two ends are equal.
 */
#include "core/models/port_rule.h"

#include "core/models/json_helpers.h"

PortRule PortRule::fromJson(const nlohmann::json& json) {
  PortRule r;
  r.proto_ = enumFrom(member(json, "proto"), PortProto::tcp);
  r.from_ = asInt(member(json, "from"));
  // Read after from_, which is its fallback: a rule with only from 80 becomes 80 to 80, and
  // portText() gives "80".
  r.to_ = asInt(member(json, "to"), r.from_);
  r.label_ = asStringOrNull(member(json, "label"));
  return r;
}

nlohmann::ordered_json PortRule::toJson() const {
  nlohmann::ordered_json j;
  j["proto"] = std::string(enumWireName(proto_));
  j["from"] = from_;
  j["to"] = to_;
  if (label_) {
    // Sends back the whole label; the shown form may be cut or stripped.
    j["label"] = label_->whole().toStdString();
  } else {
    j["label"] = nullptr;
  }
  return j;
}

QString PortRule::portText() const {
  if (to_ == from_) return QString::number(from_);
  return QString::number(from_) + QChar(0x2013) + QString::number(to_);
}

QString PortRule::display() const {
  if (proto_ == PortProto::any) return portText();
  return portText() + QLatin1Char('/') + enumName(proto_);
}
