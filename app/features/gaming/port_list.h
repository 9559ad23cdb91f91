#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

#include "core/models/port_rule.h"

// A ports text that is not a list of ports; its message is "ports".
class PortListError : public std::runtime_error {
 public:
  PortListError() : std::runtime_error("ports") {}
};

// The most rules one room may carry.
inline constexpr int kMaxRoomPortRules = 32;

// "7777/udp, 25565 27015-27030/tcp": items split on commas and blanks, each a
// port or an ascending range in 1..65535 with an optional /tcp, /udp or /any
// (any when left out), in text order. None when the text holds no item (the
// room then limits no port). Throws PortListError for a bad item or more than
// kMaxRoomPortRules rules.
std::optional<QList<PortRule>> parsePortList(const QString& text);
