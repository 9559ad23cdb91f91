/*
 * Waits on a loopback port for the browser's redirect and settles one sign-in from it. A
 * connection passes from acceptConnections through readHead to answer, which either replies 404
 * and keeps waiting, or claims the attempt, sends a page and then calls end. The fail method
 * reaches the same end from outside, and the first call to arrive fixes the result. heads_,
 * answered_ and idle_ hold raw socket pointers, so a destroyed socket has to leave all three.
 * listen must succeed before redirectUri is read.
 */
#include "core/auth/loopback_attempt.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

const QByteArray kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

const char kStyle[] =
    "body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;"
    "background:#070B14;color:#E6ECF7;font:16px/1.6 system-ui,sans-serif;text-align:center}"
    "h1{font-size:22px;margin:0 0 8px}p{margin:4px 0;color:#B4BFD6}";

QByteArray answerPage(bool success) {
  const QString heading =
      success ? QStringLiteral("You are signed in") : QStringLiteral("Sign-in did not finish");
  const QString line = success ? QStringLiteral("Close this tab and go back to Marrowin.")
                               : QStringLiteral("Go back to Marrowin to see why and try again.");
  const QString arabic =
      success ? QStringLiteral("تم تسجيل الدخول. أغلق هذه الصفحة وارجع إلى Marrowin.")
              : QStringLiteral(
                    "لم يكتمل تسجيل الدخول. ارجع إلى Marrowin لمعرفة السبب والمحاولة مجددًا.");
  const QByteArray body =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<title>Marrowin</title><style>" +
      QByteArray(kStyle) + "</style></head><body><main><h1>" + heading.toUtf8() + "</h1><p>" +
      line.toUtf8() + "</p><p dir=\"rtl\" lang=\"ar\">" + arabic.toUtf8() +
      "</p></main></body></html>";
  // Content-Length counts the encoded bytes, not characters: the Arabic letters take two bytes
  // each in UTF-8.
  return "HTTP/1.1 200 OK\r\n"
         "Content-Type: text/html; charset=utf-8\r\n"
         "cache-control: no-store\r\n"
         "Referrer-Policy: no-referrer\r\n"
         "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'\r\n"
         "Content-Length: " +
         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Query parameters as a form encodes them ("+" is a blank); the first
// occurrence of a name counts.
std::optional<QString> queryParam(const QByteArray& query, const QByteArray& name) {
  for (const QByteArray& item : query.split('&')) {
    const qsizetype eq = item.indexOf('=');
    QByteArray key = eq < 0 ? item : item.left(eq);
    key.replace('+', ' ');
    if (QUrl::fromPercentEncoding(key).toUtf8() != name) continue;
    QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
    // Blanks are restored before percent-decoding, so an escaped plus survives: "a+b%2Bc" gives "a
    // b+c". A name without "=" counts as present with an empty value, unlike a missing name, which
    // gives nullopt.
    value.replace('+', ' ');
    return QUrl::fromPercentEncoding(value);
  }
  return std::nullopt;
}

// The provider's error text becomes a code only when it looks like one.
bool isErrorCode(const QString& s) {
  if (s.isEmpty() || s.size() > 64) return false;
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    // Compares code units, so letters outside ASCII fail too: "access_denied" passes, "Access
    // denied" does not.
    if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_')) return false;
  }
  return true;
}

}  // namespace

LoopbackAttempt::LoopbackAttempt(QString verifier, QString state)
    : verifier_(std::move(verifier)), state_(std::move(state)) {
  connect(&server_, &QTcpServer::newConnection, this, &LoopbackAttempt::acceptConnections);
  trimTimer_.setSingleShot(true);
  // A coarse timer may fire up to 5% early, before the oldest grace has expired, and trimIdle
  // would then evict nothing and have to arm it again.
  trimTimer_.setTimerType(Qt::PreciseTimer);
  connect(&trimTimer_, &QTimer::timeout, this, &LoopbackAttempt::trimIdle);
}

LoopbackAttempt::~LoopbackAttempt() {
  // Sockets are unhooked before deletion, so that their closing signals cannot run an unfinished
  // answer's ending in a half-destroyed attempt.
  for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
    socket->disconnect(this);
    delete socket;
  }
}

bool LoopbackAttempt::listen() {
  return server_.listen(QHostAddress(QHostAddress::LocalHost), 0);
}

// Valid only while the server listens, as the port reads 0 before listen and after close. That is
// why answer builds its GoogleCode before end closes the server.
QString LoopbackAttempt::redirectUri() const {
  return QStringLiteral("http://127.0.0.1:%1/callback").arg(server_.serverPort());
}

void LoopbackAttempt::acceptConnections() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(this);
    if (ended_) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The pointer serves only as a key here and is not dereferenced. Clearing it keeps a later
    // socket at the same address from inheriting old state.
    connect(socket, &QObject::destroyed, this, [this, socket] {
      heads_.remove(socket);
      answered_.remove(socket);
      forgetIdle(socket);
    });
    idle_.append({socket, QDeadlineTimer(kRequestGrace)});
  }
  trimIdle();
}

void LoopbackAttempt::forgetIdle(QTcpSocket* socket) {
  idle_.removeIf([socket](const Idle& i) { return i.socket == socket; });
}

void LoopbackAttempt::trimIdle() {
  if (ended_) return;
  // Browsers open spare connections; past the cap the oldest idle one goes,
  // but only once it has had its time to send a request.
  while (idle_.size() > kIdleCap && idle_.front().grace.hasExpired()) {
    QTcpSocket* oldest = idle_.takeFirst().socket;
    heads_.remove(oldest);
    oldest->abort();
    oldest->deleteLater();
  }
  // The timer also lifts a pause: forgetIdle does not resume accepting, but 512 idle connections
  // are past the cap of 16, so a wake-up is already set.
  if (idle_.size() > kIdleCap)
    trimTimer_.start(std::max<qint64>(idle_.front().grace.remainingTime(), 0));
  const bool full = idle_.size() >= kIdleCeiling;
  if (full == paused_) return;
  paused_ = full;
  if (full)
    server_.pauseAccepting();
  else
    server_.resumeAccepting();
}

void LoopbackAttempt::readHead(QTcpSocket* socket) {
  // A connection gets one answer; later bytes are drained and dropped.
  if (answered_.contains(socket)) {
    socket->readAll();
    return;
  }
  QByteArray& head = heads_[socket];
  // Reads no more than the cap plus a terminator, however much was sent.
  head += socket->read(kHeadCap + 4 - head.size());
  const qsizetype end = head.indexOf("\r\n\r\n");
  if (end < 0) {
    // The cap leaves room for the terminator: a head of 8192 bytes plus its 4 closing bytes still
    // passes, while 8196 bytes without one get a 404.
    if (head.size() >= kHeadCap + 4) answerNotFound(socket);
    return;
  }
  // Copied first, because head refers to the entry in heads_ that the next line removes.
  const QByteArray complete = head.left(end);
  heads_.remove(socket);
  answered_.insert(socket);
  forgetIdle(socket);
  answer(socket, complete);
}

void LoopbackAttempt::answer(QTcpSocket* socket, const QByteArray& head) {
  const qsizetype lineEnd = head.indexOf("\r\n");
  const QByteArray requestLine = lineEnd < 0 ? head : head.left(lineEnd);
  const QList<QByteArray> parts = requestLine.split(' ');
  if (parts.size() != 3 || parts[0] != "GET" || ended_ || claimed_) return answerNotFound(socket);
  const QByteArray& target = parts[1];
  const qsizetype q = target.indexOf('?');
  const QByteArray path = q < 0 ? target : target.left(q);
  const QByteArray query = q < 0 ? QByteArray() : target.mid(q + 1);
  // A wrong or missing state gets a 404 without claiming the attempt, so a stray request cannot
  // end the sign-in and the real callback can still come.
  if (path != "/callback" || queryParam(query, "state") != state_) return answerNotFound(socket);

  // Set before the page is sent, so a second callback arriving during the write gets a 404.
  claimed_ = true;
  const std::optional<QString> code = queryParam(query, "code");
  const std::optional<QString> error = queryParam(query, "error");
  // The mere presence of "error" means failure, even beside a code; an empty one ends as
  // "google_failed".
  const bool success = code && !code->isEmpty() && !error;
  std::optional<GoogleCode> outcome;
  QString failure;
  if (success)
    outcome = GoogleCode{*code, verifier_, redirectUri()};
  else
    failure = error && isErrorCode(*error) ? *error : QStringLiteral("google_failed");
  // Lets end spare this socket, so the page is not cut off when the attempt ends, even if a time
  // limit or cancel comes during the write.
  answering_ = socket;
  sendThen(socket, answerPage(success), [this, outcome, failure] { end(outcome, failure); });
}

void LoopbackAttempt::answerNotFound(QTcpSocket* socket) {
  heads_.remove(socket);
  answered_.insert(socket);
  forgetIdle(socket);
  sendThen(socket, kNotFound, [] {});
}

void LoopbackAttempt::sendThen(QTcpSocket* socket, const QByteArray& bytes,
                               std::function<void()> done) {
  // Whichever comes first ends the answer: the bytes written, a socket
  // error, or the peer gone (a browser may close before reading the page).
  enum class Ending { written, error, gone };
  // The handlers below hold copies of finish, so the flag is shared to make done run once for all
  // of them.
  auto fired = std::make_shared<bool>(false);
  auto finish = [socket, done, fired](Ending ending) {
    // The flag is set before the socket is closed, since closing may emit disconnected and come
    // back in here. For "gone" the socket is left untouched, as it may be in the middle of its
    // destruction.
    if (*fired) return;
    *fired = true;
    if (ending == Ending::written) socket->disconnectFromHost();
    if (ending == Ending::error) socket->abort();
    done();
  };
  // Large answers may go out in pieces; only an empty write buffer counts as written.
  connect(socket, &QTcpSocket::bytesWritten, this, [socket, finish] {
    if (socket->bytesToWrite() == 0) finish(Ending::written);
  });
  connect(socket, &QTcpSocket::errorOccurred, this, [finish] { finish(Ending::error); });
  connect(socket, &QTcpSocket::disconnected, this, [finish] { finish(Ending::gone); });
  connect(socket, &QObject::destroyed, this, [finish] { finish(Ending::gone); });
  socket->write(bytes);
  // The socket may have dropped, or the buffer emptied, without a further signal to come, so both
  // are checked directly.
  if (socket->state() != QAbstractSocket::ConnectedState) return finish(Ending::gone);
  if (socket->bytesToWrite() == 0) finish(Ending::written);
}

void LoopbackAttempt::fail(const QString& code) {
  end(std::nullopt, code);
}

void LoopbackAttempt::end(std::optional<GoogleCode> code, QString failure) {
  // A claimed callback whose page finishes after a timeout returns here, and the timeout stands.
  if (ended_) return;
  ended_ = true;
  code_ = std::move(code);
  failure_ = std::move(failure);
  server_.close();
  trimTimer_.stop();
  for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
    if (socket == answering_) continue;
    socket->abort();
    socket->deleteLater();
  }
  // Queued after code_ and failure_ are set, so whoever resumes on the signal reads the final
  // values.
  QMetaObject::invokeMethod(this, &LoopbackAttempt::finished, Qt::QueuedConnection);
}
