#pragma once

#include <QString>
#include <optional>

// The server catalogue's id for a game name, by a plain substring test of the
// lower-cased name (so later titles of a series match too), or none.
std::optional<QString> catalogIdForName(const QString& name);
