// The bare idle window (bare_scene.h) that also makes the polls
// the signed-in app makes while it shows nothing new, with nothing on top:
// every 30 s the refresh's GETs, all at once, through as many network
// managers as the app's client spreads them over, each answer read whole
// and dropped; every 5 s, on a pool thread, the tray's status read, which
// finds no daemon on `socket`. What the app costs beyond this is its own.
//
//   mw_bare_poller URL TOKEN_FILE SOCKET PATH...

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlApplicationEngine>
#include <QThreadPool>
#include <QTimer>

#include <cstring>
#include <memory>
#include <vector>

#include "bare_scene.h"

namespace {

// HttpTransport's number of managers.
constexpr int kLanes = 4;

void readStatus(const QByteArray& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
  ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 5) return 2;
  const QUrl base(args[1]);
  QFile tokenFile(args[2]);
  if (!tokenFile.open(QIODevice::ReadOnly)) return 2;
  const QByteArray token = tokenFile.readAll().trimmed();
  const QByteArray socketPath = QFile::encodeName(args[3]);
  const QStringList paths = args.mid(4);

  QQmlApplicationEngine engine;
  engine.loadData(bareScene(false));
  if (engine.rootObjects().isEmpty()) return 1;

  std::vector<std::unique_ptr<QNetworkAccessManager>> lanes;
  for (int i = 0; i < kLanes; ++i) lanes.push_back(std::make_unique<QNetworkAccessManager>());
  const auto refresh = [&] {
    for (qsizetype i = 0; i < paths.size(); ++i) {
      QNetworkRequest request(base.resolved(QUrl(paths[i])));
      request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
      request.setRawHeader("Accept", "application/json");
      request.setRawHeader("Accept-Encoding", "gzip");
      request.setRawHeader("Authorization", "Bearer " + token);
      QNetworkReply* reply = lanes[static_cast<std::size_t>(i % kLanes)]->get(request);
      QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
        reply->readAll();
        reply->deleteLater();
      });
    }
  };
  QTimer refreshTimer;
  QObject::connect(&refreshTimer, &QTimer::timeout, refresh);
  refreshTimer.start(30000);
  refresh();
  QTimer statusTimer;
  QObject::connect(&statusTimer, &QTimer::timeout, [&socketPath] {
    QThreadPool::globalInstance()->start([socketPath] { readStatus(socketPath); });
  });
  statusTimer.start(5000);
  return app.exec();
}
