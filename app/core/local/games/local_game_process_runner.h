#pragma once

#include "core/local/games/game_process_runner.h"

// GameProcessRunner with QProcess; blocks the calling (worker) thread.
class LocalGameProcessRunner final : public GameProcessRunner {
 public:
  explicit LocalGameProcessRunner(int timeoutMs = 30000) : timeoutMs_(timeoutMs) {}
  GameProcessResult run(const QString& program, const QStringList& arguments) const override;

 private:
  int timeoutMs_;
};
