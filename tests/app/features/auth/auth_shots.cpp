// The sign-in screen's scenes of the review shots: signed out, with a new
// server to set up, a refused sign-in, an untrusted certificate, a plain
// HTTP address and a session the server ended.
#include "core/data/api_exception.h"
#include "core/models/server_info.h"
#include "features/auth/login_screen_model.h"
#include "shot_scene.h"

#include <memory>

namespace shots {

namespace {

// The sign-in screen's model under the app's root.
LoginScreenModel* loginModel(QQuickItem* root) {
  QQuickItem* screen = itemNamed(root, "LoginScreen");
  return screen ? screen->property("model").value<LoginScreenModel*>() : nullptr;
}

// Signs in as ann, from the screen's fields.
void submit(LoginScreenModel* m) {
  m->setLogin(QStringLiteral("ann"));
  m->setPassword(QStringLiteral("secret"));
  m->submit();
}

}  // namespace

Scenes authScenes() {
  const Scene login{.name = "app_login", .size = {430, 900}, .signedIn = false};
  Scene create = login;
  create.name = "app_login_create_setup";
  create.server = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("info"), ServerInfo::fromJson({{"name", "Marrowin"},
                                                           {"version", "1.4.0"},
                                                           {"registration", "open"},
                                                           {"setup_required", true}}));
  };
  create.actOn = [](QQuickItem* root) {
    if (auto* m = loginModel(root)) m->setCreateMode(true);
  };
  Scene error = login;
  error.name = "app_login_error";
  error.server = [](FakeSessionRepository& r) {
    r.failWith(QStringLiteral("login"),
               ApiException(QStringLiteral("forbidden"), QStringLiteral("Bad login"), 403));
  };
  error.actOn = [](QQuickItem* root) {
    if (auto* m = loginModel(root)) submit(m);
  };
  // A server whose certificate this PC does not trust: the check's line and
  // the sign-in's banner both say why.
  Scene certificate = login;
  certificate.name = "app_login_certificate";
  certificate.server = [](FakeSessionRepository& r) {
    const ApiException refused(QStringLiteral("certificate_unknown_issuer"), QString());
    r.failWith(QStringLiteral("info"), refused);
    r.failWith(QStringLiteral("login"), refused);
  };
  certificate.actOn = [](QQuickItem* root) {
    auto* m = loginModel(root);
    if (!m) return;
    m->check();
    submit(m);
  };
  Scene http = login;
  http.name = "app_login_http";
  http.size = {1280, 800};
  http.actOn = [](QQuickItem* root) {
    auto* m = loginModel(root);
    QQuickItem* field = itemNamed(root, "serverField");
    if (!m || !field) return;
    field->setProperty("text", QStringLiteral("http://192.168.1.20:8080"));
    m->setServer(QStringLiteral("http://192.168.1.20:8080"));
  };
  // The server ended the session (a 401): the sign-in screen says so.
  Scene ended = login;
  ended.name = "app_login_session_ended";
  ended.signedIn = true;
  auto session = std::make_shared<FakeSessionRepository*>(nullptr);
  ended.server = [session](FakeSessionRepository& r) { *session = &r; };
  ended.act = [session] {
    if (*session) (*session)->unauthorized();
  };
  return {login, create, error, certificate, http, ended};
}

}  // namespace shots
