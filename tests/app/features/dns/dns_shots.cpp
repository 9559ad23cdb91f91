// The DNS page's scenes of the review shots, over the friends' account
// (socialfixture): the page, and the dialogs its buttons open.
#include <cstdio>

#include "core/data/api_exception.h"
#include "core/navigation/navigator.h"
#include "shot_scene.h"
#include "social_fixture.h"

namespace shots {

namespace {

Scene dnsScene(const char* name, QSize size) {
  return {.name = name,
          .size = size,
          .act = [] { Navigator::instance()->go(Dest::Dns); },
          .account = socialfixture::answer<FakeSessionRepository>};
}

// The dialog the page's `opener` opens, as its button would.
Scene dnsDialog(const char* name, const char* opener) {
  Scene s = dnsScene(name, {1280, 800});
  s.actOn = [opener](QQuickItem* root) {
    if (QObject* m = pageModel(root, "DnsScreen")) QMetaObject::invokeMethod(m, opener);
  };
  return s;
}

}  // namespace

Scenes dnsScenes() {
  // A refused save: the dialog stays with what was typed and says why.
  Scene editError = dnsDialog("app_desktop_dns_edit_error", "edit");
  editError.server = [](FakeSessionRepository& r) {
    r.failWith(QStringLiteral("setDns"),
               ApiException(QStringLiteral("invalid"),
                            QStringLiteral("Nameservers must be IP addresses.")));
  };
  editError.actOn = [openEdit = editError.actOn](QQuickItem* root) {
    openEdit(root);
    settle();
    QObject* dialog = shown("editDnsDialog");
    QObject* form = dialog ? dialog->property("model").value<QObject*>() : nullptr;
    if (!form) {
      std::fprintf(stderr, "marrowin_shell_shots: no DNS dialog\n");
      return;
    }
    form->setProperty("nameservers", QStringLiteral("1.1.1.1, dns.example"));
    QMetaObject::invokeMethod(form, "save");
  };
  return {
      dnsScene("app_desktop_dns", {1280, 800}),          dnsScene("app_phone_dns", {430, 900}),
      dnsDialog("app_desktop_dns_edit", "edit"),         editError,
      dnsDialog("app_desktop_dns_pick_friend", "share"),
  };
}

}  // namespace shots
