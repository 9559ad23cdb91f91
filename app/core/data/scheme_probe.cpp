#include "core/data/scheme_probe.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace scheme_probe {

namespace {

// One verdict per probe: the first of the socket's outcome, its failure
// and the time limit.
class Verdict : public QObject {
  Q_OBJECT

 public:
  explicit Verdict(std::chrono::milliseconds limit) {
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, [this] { give(false); });
    limit_.start(limit);
  }
  void give(bool value) {
    if (given_) return;
    given_ = true;
    value_ = value;
    limit_.stop();
    // Posted, so the awaiting probe is suspended before it resumes.
    QTimer::singleShot(0, this, [this] { Q_EMIT decided(); });
  }
  bool value() const { return value_; }

 Q_SIGNALS:
  void decided();

 private:
  QTimer limit_;
  bool given_ = false;
  bool value_ = false;
};

// "HTTP/1.1 404": enough for the status.
constexpr qint64 kStatusLine = 12;

// An HTTP status line, other than the 400 with which a TLS port that reads
// plain HTTP refuses it.
bool plainAnswer(const QByteArray& head) {
  return head.size() >= kStatusLine && head.startsWith("HTTP/") && head.mid(9, 3) != "400";
}

}  // namespace

QCoro::Task<bool> speaksTls(QString host, quint16 port, std::chrono::milliseconds limit) {
  if (!QSslSocket::supportsSsl()) co_return false;
  auto socket = std::make_unique<QSslSocket>();
  // Only whether a handshake happens counts; nothing is sent after it.
  socket->setPeerVerifyMode(QSslSocket::VerifyNone);
  Verdict verdict(limit);
  QObject::connect(socket.get(), &QSslSocket::encrypted, &verdict,
                   [&verdict] { verdict.give(true); });
  QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &verdict,
                   [&verdict] { verdict.give(false); });
  socket->connectToHostEncrypted(host, port);
  co_await qCoro(&verdict, &Verdict::decided);
  socket->abort();
  co_return verdict.value();
}

QCoro::Task<bool> speaksPlainHttp(QString host, quint16 port, std::chrono::milliseconds limit) {
  auto socket = std::make_unique<QTcpSocket>();
  Verdict verdict(limit);
  QTcpSocket* s = socket.get();
  const QByteArray request = "HEAD / HTTP/1.1\r\nHost: " + QUrl::toAce(host) + ':' +
                             QByteArray::number(port) + "\r\nConnection: close\r\n\r\n";
  QObject::connect(s, &QAbstractSocket::connected, &verdict, [s, request] { s->write(request); });
  QObject::connect(s, &QIODevice::readyRead, &verdict, [s, &verdict] {
    if (s->bytesAvailable() >= kStatusLine) verdict.give(plainAnswer(s->peek(kStatusLine)));
  });
  QObject::connect(s, &QAbstractSocket::errorOccurred, &verdict, [s, &verdict] {
    // A server that answers and closes at once may leave its answer behind.
    verdict.give(plainAnswer(s->peek(kStatusLine)));
  });
  s->connectToHost(host, port);
  co_await qCoro(&verdict, &Verdict::decided);
  s->abort();
  co_return verdict.value();
}

}  // namespace scheme_probe

#include "scheme_probe.moc"
