#include "core/local/daemon/windows_daemon_client.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPromise>
#include <QSaveFile>
#include <QtConcurrent>

#include "core/data/api_exception.h"
#include "core/models/shown_text.h"
#include "pipe_exchange.h"
#include "system_folder.h"
#include "windows_commands.h"

namespace {

using ojson = nlohmann::ordered_json;

namespace sys = mw::daemon_system;

QString fromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QStringList argumentsOf(const sys::ProcessCommand& command) {
  QStringList list;
  for (const std::string& a : command.arguments) list << fromUtf8(a);
  return list;
}

std::optional<std::string> environmentValue(const QProcessEnvironment& environment,
                                            const QString& name) {
  if (!environment.contains(name)) return std::nullopt;
  return environment.value(name).toStdString();
}

ApiException startupSettingFailed() {
  return ApiException(QStringLiteral("internal"),
                      QStringLiteral("Could not change the Windows startup setting."));
}

// The one process start of this client: a program by its absolute path and
// its arguments as a list, no shell.
QCoro::Task<int> runWithQProcess(QString program, QStringList arguments,
                                 QProcessEnvironment environment) {
  // Not QCoro's start(): it waits up to 30 s for a `started` that a
  // program which cannot start never sends. The state leaves Starting
  // either way. The promise outlives the process, whose destructor may
  // still signal.
  QPromise<void> settled;
  QFuture<void> startEnded = settled.future();
  settled.start();
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  const auto watch = QObject::connect(&process, &QProcess::stateChanged, &process,
                                      [&settled](QProcess::ProcessState state) {
                                        if (state != QProcess::Starting) settled.finish();
                                      });
  process.start(program, arguments);
  if (process.state() == QProcess::Starting) co_await startEnded;
  QObject::disconnect(watch);
  if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
    throw ApiException(QStringLiteral("internal"), QStringLiteral("Could not start ") + program +
                                                       QStringLiteral(": ") +
                                                       process.errorString());
  co_await qCoro(process).waitForFinished(-1);
  co_return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The reply text of the first pipe that answered, or none. Runs on a
// worker thread and shares nothing with the caller but these copies.
std::optional<QString> exchangeOnWorker(const QStringList& names, const std::string& line,
                                        mw::daemon_pipe::ExchangeLimits limits) {
  for (const QString& name : names) {
    auto reply = mw::daemon_pipe::exchange(name.toStdString(), line, limits);
    if (!reply) continue;
    // Malformed UTF-8 is replaced, not refused.
    QString text =
        QString::fromUtf8(reply->data(), static_cast<qsizetype>(reply->size())).trimmed();
    if (!text.isEmpty()) return text;
  }
  return std::nullopt;
}

ApiException daemonMissing() {
  return ApiException(QStringLiteral("daemon_missing"),
                      QStringLiteral("The Marrowin background service is not running."));
}

// The "status" object of an ok reply. Throws the daemon's error, or
// "daemon" for a reply that is not JSON or carries no usable error.
nlohmann::json readReply(const QString& text) {
  nlohmann::json reply = nlohmann::json::parse(text.toStdString(), nullptr, false);
  if (reply.is_discarded()) throw ApiException(QStringLiteral("daemon"), QString());
  if (!reply.is_object()) reply = nlohmann::json::object();
  const auto ok = reply.find("ok");
  if (ok == reply.end() || !ok->is_boolean() || !ok->get<bool>()) {
    QString code = QStringLiteral("daemon");
    QString message;
    const auto error = reply.find("error");
    if (error != reply.end() && error->is_object()) {
      const auto c = error->find("code");
      if (c != error->end() && c->is_string()) code = QString::fromStdString(c->get<std::string>());
      const auto m = error->find("message");
      // Shown as it is in an error sentence, like a server's message.
      if (m != error->end() && m->is_string())
        message = shownText(QString::fromStdString(m->get<std::string>()));
    }
    throw ApiException(code, message);
  }
  const auto status = reply.find("status");
  return status != reply.end() && status->is_object() ? *status : nlohmann::json::object();
}

// Built outside the coroutines: g++ 12 mishandles braced JSON inside them.
std::string commandLine(const char* cmd) {
  return ojson{{"cmd", cmd}}.dump();
}

std::string setLine(bool on) {
  return ojson{{"cmd", "set"}, {"unattended", on}}.dump();
}

std::string upLine(const QString& server, const std::optional<QString>& authKey,
                   const std::optional<QString>& kind) {
  ojson request{{"cmd", "up"}, {"server", server.toStdString()}};
  if (authKey) request["auth_key"] = authKey->toStdString();
  if (kind) request["kind"] = kind->toStdString();
  return request.dump();
}

// One Exec word of a desktop entry: quoted, with the characters that the
// entry's quoting and its escape rules give meaning to neutralised.
std::optional<QString> desktopExecWord(const QString& path) {
  QString out = QStringLiteral("\"");
  for (QChar c : path) {
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) return std::nullopt;
    if (c == QLatin1Char('\\')) {
      out += QStringLiteral("\\\\\\\\");
    } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')) {
      out += QStringLiteral("\\\\");
      out += c;
    } else if (c == QLatin1Char('%')) {
      out += QStringLiteral("%%");
    } else {
      out += c;
    }
  }
  return out + QLatin1Char('"');
}

}  // namespace

WindowsDaemonClient::WindowsDaemonClient(QStringList pipeNames, Settings settings)
    : pipeNames_(std::move(pipeNames)), settings_(std::move(settings)) {}

WindowsDaemonClient::~WindowsDaemonClient() = default;

WindowsDaemonClient::Settings WindowsDaemonClient::defaultSettings() {
  Settings s;
  s.appExecutable = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  if (const auto folder = mw::daemon_system::systemFolder()) s.systemFolder = fromUtf8(*folder);
  return s;
}

QCoro::Task<std::optional<DaemonStatus>> WindowsDaemonClient::status() {
  // A daemon that never answers must not pile up blocked workers: callers
  // that come while a read runs share it.
  // A read begun before the last command ended may answer with the state
  // before it: a caller after the command starts a read of its own.
  if (!statusRead_ || statusRead_->isFinished() || statusReadAfter_ != commandsEnded_) {
    const mw::daemon_pipe::ExchangeLimits limits{settings_.exchangeDeadline, 3, settings_.busyWait};
    statusRead_ = QtConcurrent::run(exchangeOnWorker, pipeNames_, commandLine("status"), limits);
    statusReadAfter_ = commandsEnded_;
  }
  QFuture<std::optional<QString>> read = *statusRead_;
  const std::optional<QString> text = co_await read;
  if (!text) co_return std::nullopt;
  try {
    co_return DaemonStatus::fromJson(readReply(*text));
  } catch (const ApiException&) {
    co_return std::nullopt;
  }
}

QCoro::Task<DaemonStatus> WindowsDaemonClient::command(std::string line,
                                                       std::chrono::milliseconds deadline) {
  const mw::daemon_pipe::ExchangeLimits limits{deadline, 3, settings_.busyWait};
  const std::optional<QString> text =
      co_await QtConcurrent::run(exchangeOnWorker, pipeNames_, std::move(line), limits);
  ++commandsEnded_;
  if (!text) throw daemonMissing();
  co_return DaemonStatus::fromJson(readReply(*text));
}

QCoro::Task<DaemonStatus> WindowsDaemonClient::up(QString server, std::optional<QString> authKey,
                                                  std::optional<QString> kind) {
  co_return co_await command(upLine(server, authKey, kind), settings_.upDeadline);
}

QCoro::Task<DaemonStatus> WindowsDaemonClient::down() {
  co_return co_await command(commandLine("down"), settings_.exchangeDeadline);
}

QCoro::Task<DaemonStatus> WindowsDaemonClient::logout() {
  co_return co_await command(commandLine("logout"), settings_.exchangeDeadline);
}

QCoro::Task<DaemonStatus> WindowsDaemonClient::setUnattended(bool on) {
  co_return co_await command(setLine(on), settings_.exchangeDeadline);
}

QCoro::Task<void> WindowsDaemonClient::installService() {
  co_await runElevated(QStringLiteral("install"));
}

QCoro::Task<void> WindowsDaemonClient::uninstallService() {
  co_await runElevated(QStringLiteral("uninstall"));
}

QCoro::Task<int> WindowsDaemonClient::run(QString program, QStringList arguments) {
  if (settings_.runProcess)
    co_return co_await settings_.runProcess(std::move(program), std::move(arguments));
  co_return co_await runWithQProcess(std::move(program), std::move(arguments),
                                     settings_.environment);
}

QString WindowsDaemonClient::executable() const {
  return settings_.windowsSide ? QDir::toNativeSeparators(settings_.appExecutable)
                               : settings_.appExecutable;
}

QString WindowsDaemonClient::systemFolder() const {
  // Never a folder from the environment or a relative one: reg.exe and
  // PowerShell are the system's own.
  if (settings_.systemFolder.isEmpty())
    throw ApiException(QStringLiteral("internal"),
                       QStringLiteral("The Windows system folder is unknown."));
  return settings_.systemFolder;
}

QCoro::Task<void> WindowsDaemonClient::runElevated(QString argument) {
  const QString file =
      settings_.windowsSide ? QStringLiteral("marrowind.exe") : QStringLiteral("marrowind");
  const QString daemon =
      fromUtf8(sys::besideExecutable(executable().toStdString(), separator(), file.toStdString()));
  if (!QFileInfo::exists(daemon))
    throw ApiException(
        QStringLiteral("daemon_missing"),
        file + QStringLiteral(" is missing next to the app (") + daemon + QStringLiteral(")."));
  sys::ProcessCommand command{settings_.elevateProgram.toStdString(),
                              {daemon.toStdString(), argument.toStdString()}};
  if (settings_.windowsSide)
    command = sys::elevationCommand(systemFolder().toStdString(), daemon.toStdString(),
                                    argument.toStdString());
  // An approval prompt that cannot even be shown is one more way the
  // service stays as it was; what went wrong is for the log.
  int exitCode = -1;
  try {
    exitCode = co_await run(fromUtf8(command.program), argumentsOf(command));
  } catch (const ApiException& e) {
    qWarning("daemon client: %s: %s", qPrintable(argument), qPrintable(e.message()));
  }
  ++commandsEnded_;
  if (exitCode > 0)
    qWarning("daemon client: %s: the elevated run ended with code %d", qPrintable(argument),
             exitCode);
  if (exitCode != 0)
    throw ApiException(
        QStringLiteral("service_failed"),
        QStringLiteral("The background service was not changed (approval declined or failed)."));
}

QString WindowsDaemonClient::autostartFile() const {
  QString config = settings_.environment.value(QStringLiteral("XDG_CONFIG_HOME"));
  if (config.isEmpty())
    config = settings_.environment.value(QStringLiteral("HOME")) + QStringLiteral("/.config");
  return config + QStringLiteral("/autostart/marrowin.desktop");
}

QCoro::Task<bool> WindowsDaemonClient::launchAtSignIn() {
  if (settings_.windowsSide) co_return co_await runKeyPresent();
  co_return co_await autostartPresent();
}

QCoro::Task<void> WindowsDaemonClient::setLaunchAtSignIn(bool on) {
  if (settings_.windowsSide)
    co_await setRunKey(on);
  else
    co_await setAutostart(on);
}

QCoro::Task<bool> WindowsDaemonClient::runKeyPresent() {
  const sys::ProcessCommand query = sys::runKeyQuery(systemFolder().toStdString());
  co_return co_await run(fromUtf8(query.program), argumentsOf(query)) == 0;
}

QCoro::Task<void> WindowsDaemonClient::setRunKey(bool on) {
  if (!on) {
    // A value that is not there is fine.
    const sys::ProcessCommand remove = sys::runKeyDelete(systemFolder().toStdString());
    co_await run(fromUtf8(remove.program), argumentsOf(remove));
    co_return;
  }
  const auto add = sys::runKeyAdd(systemFolder().toStdString(), executable().toStdString());
  if (!add) throw startupSettingFailed();
  if (co_await run(fromUtf8(add->program), argumentsOf(*add)) != 0) throw startupSettingFailed();
}

QCoro::Task<bool> WindowsDaemonClient::autostartPresent() {
  co_return QFileInfo::exists(autostartFile());
}

QCoro::Task<void> WindowsDaemonClient::setAutostart(bool on) {
  const QString path = autostartFile();
  if (!on) {
    QFile::remove(path);  // an entry that is not there is fine
    co_return;
  }
  const auto exec = desktopExecWord(settings_.appExecutable);
  if (!exec) throw startupSettingFailed();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw startupSettingFailed();
  const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Marrowin\nExec=") +
                       *exec + QStringLiteral(" --tray\nX-GNOME-Autostart-enabled=true\n");
  file.write(text.toUtf8());
  if (!file.commit()) throw startupSettingFailed();
}

bool WindowsDaemonClient::managedByInstaller() const {
  return sys::managedByInstaller(
      executable().toStdString(), separator(),
      environmentValue(settings_.environment, QStringLiteral("ProgramW6432")),
      environmentValue(settings_.environment, QStringLiteral("ProgramFiles")),
      [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
            .toLower()
            .toStdString();
      });
}

QStringList daemonPipeNames(const QProcessEnvironment& environment) {
  const QString chosen = environment.value(QStringLiteral("MARROWIN_DAEMON_PIPE"));
  if (!chosen.isEmpty()) return {chosen};
  return {QString::fromStdString(mw::daemon_pipe::servicePipeName())};
}

std::unique_ptr<DaemonClient> createDaemonClient() {
  return std::make_unique<WindowsDaemonClient>(
      daemonPipeNames(QProcessEnvironment::systemEnvironment()));
}
