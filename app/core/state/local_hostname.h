#pragma once

#include <QString>

#include <optional>

// This PC's host name, trimmed; none when it is empty or cannot be read. On
// POSIX, COMPUTERNAME overrides the system's name, as it does for the daemon.
std::optional<QString> localHostname();

// `raw` trimmed; none when nothing is left.
std::optional<QString> normalizedHostname(const QString& raw);
