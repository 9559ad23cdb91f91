#pragma once

#include <QString>

// The DNS label other devices reach a device by: a–z, 0–9 and single "-"
// between them, at most 63 characters; empty when nothing of the name fits.
QString deviceLabel(const QString& name);

// The name the rename dialog sends: the typed text trimmed, or none when it
// is empty or equals the device's current name (letter case counts).
bool renameChanges(const QString& current, const QString& typed, QString* trimmed = nullptr);
