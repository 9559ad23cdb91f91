/*
 * Turns the command line into one action and an exit status. cli_main cleans the arguments, takes
 * the first as the subcommand and has parse_options read the rest before it looks at which
 * subcommand was given. Service and run commands are handled directly; other words go to
 * build_request, whose result is sent to the running daemon. Failures end in one line on stderr
 * and status 1.
 */
#include "cli.h"

#include <cstdio>
#include <thread>

#include <fmt/format.h>

#include "client_command.h"
#include "run_daemon.h"
#include "service_control.h"
#include "text_escape.h"

namespace marrowind {

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to its source file.
const std::string_view kHelpText =
    "marrowind: Marrowin node daemon\n"
    "\n"
    "Service (needs an elevated administrator):\n"
    "  marrowind install              copy to Program Files, start at boot (before sign-in), "
    "start now\n"
    "  marrowind uninstall [--purge]  stop and remove (--purge also forgets the device)\n"
    "\n"
    "Talk to the running daemon:\n"
    "  marrowind status [--json]\n"
    "  marrowind up --server URL --auth-key mwk_... [--name NAME] [--kind "
    "desktop|laptop|server]\n"
    "  marrowind up --server URL      reconnect with the existing identity\n"
    "  marrowind down                 go offline, keep the identity\n"
    "  marrowind logout               forget the identity\n"
    "  marrowind set --unattended on|off   stay connected before anyone signs in\n"
    "\n"
    "Development:\n"
    "  marrowind run --dev            run in this console, as you, with its own pipe and state\n"
    "  (add --dev to the commands above to talk to it)";

// The pointer refers into entries, so it is valid only until that vector changes.
const OptionEntry* Options::find(std::string_view name) const {
  for (const auto& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

// Gives nullopt both for an absent option and for one stored without a value; flag() tells whether
// it was given at all.
std::optional<std::string> Options::value(std::string_view name) const {
  const auto* e = find(name);
  if (!e) return std::nullopt;
  return e->value;
}

Result<Options, std::string> parse_options(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0)
      return fail(fmt::format("unexpected argument {}", quote_text(arg)));
    if (arg == "--dev" || arg == "--json" || arg == "--purge") {
      options.entries.push_back({arg.substr(2), std::nullopt});
      continue;
    }
    // Every option but the three flags takes the next argument as its value, even one that starts
    // with "--": "--name --dev" stores name with the value "--dev" and sets no dev flag. As the
    // last argument it has nothing to take and fails.
    if (i + 1 == args.size())
      return fail(fmt::format("--{} needs a value", escape_control(arg.substr(2))));
    options.entries.push_back({arg.substr(2), args[i + 1]});
    ++i;
  }
  return options;
}

// The two layers mean different things: an outer nullopt says that the word is no client
// subcommand, which makes cli_main print the help, while an inner error says that the subcommand
// is known but its options are wrong.
std::optional<Result<Request, std::string>> build_request(std::string_view sub,
                                                          const Options& options) {
  using R = Result<Request, std::string>;
  if (sub == "status") return R(Request{Request::Status{}});
  if (sub == "down") return R(Request{Request::Down{}});
  if (sub == "logout") return R(Request{Request::Logout{}});
  if (sub == "up") {
    auto server = options.find("server");
    if (!server) return R(fail(std::string("--server is required")));
    Request::Up up;
    up.server = server->value.value_or("");
    up.auth_key = options.value("auth-key");
    up.name = options.value("name");
    up.kind = options.value("kind");
    return R(Request{up});
  }
  if (sub == "set") {
    // Without --unattended the request is still built, with that field left as Set initializes it.
    Request::Set set;
    if (const auto* e = options.find("unattended")) {
      const std::string v = e->value.value_or("");
      if (v == "on" || v == "yes" || v == "true") {
        set.unattended = true;
      } else if (v == "off" || v == "no" || v == "false") {
        set.unattended = false;
      } else {
        return R(fail(fmt::format("--unattended must be on or off, not {}", quote_text(v))));
      }
    }
    return R(Request{set});
  }
  return std::nullopt;
}

namespace {

void print_out(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int failed(const std::string& error) {
  const std::string line = fmt::format("marrowind: {}\n", error);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return 1;
}

// An empty success_line prints nothing, for commands that write their own output or have none.
int finish(const Result<void, std::string>& r, std::string_view success_line) {
  if (!r) return failed(r.error());
  if (!success_line.empty()) print_out(success_line);
  return 0;
}

[[noreturn]] void park_forever() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
}

}  // namespace

int cli_main(const std::vector<std::string>& raw_args) {
  // Arguments that are not valid UTF-8 are read with U+FFFD in place of
  // the bad bytes, so they reach error lines and requests as valid text.
  std::vector<std::string> args;
  for (const auto& a : raw_args) args.push_back(to_valid_utf8(a));

  // "help" has no branch of its own: like any unknown word it falls through to the help text at
  // the end, with status 0.
  const std::string sub = args.empty() ? "help" : args.front();
  std::vector<std::string> rest;
  if (!args.empty()) rest.assign(args.begin() + 1, args.end());
  // Options must follow the subcommand. In "--dev status" the subcommand is "--dev", and "status"
  // is reported as an unexpected argument.
  auto options = parse_options(rest);
  if (!options) return failed(options.error());

  if (sub == "version" || sub == "--version") {
    print_out(fmt::format("marrowind {}\n", kVersion));
    return 0;
  }
  if (sub == "install")
    return finish(install_service(),
                  "The Marrowin service is installed and running. It starts with Windows, "
                  "before anyone signs in.\n");
  if (sub == "uninstall")
    return finish(uninstall_service(options->flag("purge")), "The Marrowin service was removed.\n");
  if (sub == "service") return finish(run_service_dispatcher(), "");
  if (sub == "run") {
    auto shared = run_daemon(options->flag("dev") ? RunMode::Dev : RunMode::Console);
    if (!shared) return failed(shared.error());
    log_line(shared.value()->logger, "running in this console; press Ctrl+C to stop");
    // Since this never returns, shared is not destroyed and keeps its hold on what run_daemon
    // returned.
    park_forever();
  }
  if (auto request = build_request(sub, *options)) {
    if (!*request) return failed(request->error());
    return finish(run_client_command(*options, request->value()), "");
  }
  print_out(fmt::format("{}\n", kHelpText));
  return 0;
}

}  // namespace marrowind
