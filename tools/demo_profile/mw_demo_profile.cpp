// mw_demo_profile --server URL: saves URL as the app's server and the token
// read from standard input, bound to that server, in the app's secure store, through the app's own
// SettingsStore and SecureTokenStore, so the app restores signed in. Which
// profile it writes follows the environment (HOME, XDG_CONFIG_HOME, APPDATA)
// exactly as the app's does. The token never travels on the command line.

#include <QCoreApplication>
#include <QCoroTask>
#include <QTextStream>

#include <iostream>
#include <memory>
#include <string>

#include "core/data/server_url.h"
#include "core/state/qsettings_preferences_store.h"
#include "core/state/secure_token_store.h"
#include "core/state/settings_store.h"
#include "marrowin_secure_storage_windows/marrowin_secure_storage_windows.h"

namespace {

int fail(const std::string& message) {
  std::cerr << "mw_demo_profile: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3 || args[1] != QStringLiteral("--server"))
    return fail("usage: mw_demo_profile --server URL < token");
  QString server;
  try {
    server = normalizeServerUrl(args[2]).toString();
  } catch (const std::exception& e) {
    return fail(std::string("not a server URL: ") + e.what());
  }
  std::string token;
  std::getline(std::cin, token);
  if (token.empty()) return fail("no token on standard input");

  SettingsStore settings(std::make_shared<QSettingsPreferencesStore>());
  settings.setServerUrl(server);

  auto secure = std::make_shared<MarrowinSecureStorageWindows>();
  SecureTokenStore tokens(secure);
  const SavedToken entry{QString::fromStdString(token), server};
  QCoro::waitFor(tokens.write(entry));
  // The token store only logs a failure: read it back to be sure.
  if (QCoro::waitFor(tokens.read()) != entry)
    return fail("the token could not be stored in " + secure->file().string());
  std::cout << "profile: " << secure->file().parent_path().string() << "\n";
  return 0;
}
