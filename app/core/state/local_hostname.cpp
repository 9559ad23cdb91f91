/*
 * Takes a host name from the environment or the system and sends both through one trimming step.
 */
#include "core/state/local_hostname.h"

#include <QSysInfo>
#include <QtGlobal>

std::optional<QString> normalizedHostname(const QString& raw) {
  QString name = raw.trimmed();
  if (name.isEmpty()) return std::nullopt;
  return name;
}

std::optional<QString> localHostname() {
#ifndef Q_OS_WIN
  // A variable that is set but blank gives none; the system's name is not tried.
  if (qEnvironmentVariableIsSet("COMPUTERNAME")) {
    return normalizedHostname(qEnvironmentVariable("COMPUTERNAME"));
  }
#endif
  return normalizedHostname(QSysInfo::machineHostName());
}
