/*
 * Runs a program through QProcess and blocks until it ends. Starting and finishing each get the
 * full timeout, so a call can last about twice that, plus a second after a kill.
 */
#include "core/local/games/local_game_process_runner.h"

#include <QProcess>

#include "core/local/games/game_scan_error.h"

GameProcessResult LocalGameProcessRunner::run(const QString& program,
                                              const QStringList& arguments) const {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted(timeoutMs_)) {
    throw GameScanError("cannot start " + program.toStdString() + ": " +
                        process.errorString().toStdString());
  }
  if (!process.waitForFinished(timeoutMs_)) {
    process.kill();
    // Gives the killed process time to end before QProcess is destroyed.
    process.waitForFinished(1000);
    throw GameScanError(program.toStdString() + " did not finish");
  }
  GameProcessResult result;
  // A crash has no usable exit code; -1 makes it fail the callers' zero test.
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  // The registry tool writes in the system's code page.
  result.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
  return result;
}
