#pragma once

#include <QString>

// A readable game name for a program file picked by hand: the file name
// without its last extension, with "_", "-" and "." as word breaks and each
// word capitalised; at most 40 characters (code points).
QString programDisplayName(const QString& path);
