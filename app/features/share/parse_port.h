#pragma once

#include <QString>

#include <optional>

#include "core/models/port_rule.h"

// Turns the port dialog's text into a rule: one port ("445") or a range
// ("2456-2458", spaces and an en dash allowed), 1 <= from <= to <= 65535.
// A blank label becomes none. None when the text is not such a port.
std::optional<PortRule> parsePort(const QString& text, PortProto proto,
                                  const std::optional<QString>& label = std::nullopt);
