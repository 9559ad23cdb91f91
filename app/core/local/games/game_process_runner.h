#pragma once

#include <QString>
#include <QStringList>

struct GameProcessResult {
  int exitCode = 0;
  QString standardOutput;
};

// Runs a program with each argument passed on its own (no shell) and waits for
// it. Throws GameScanError when the program cannot be started or does not end.
class GameProcessRunner {
 public:
  virtual ~GameProcessRunner() = default;
  virtual GameProcessResult run(const QString& program, const QStringList& arguments) const = 0;
};
