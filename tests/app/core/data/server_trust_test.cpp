// What the API client says when the server's certificate is refused or the
// address's scheme does not match what its port speaks.
#include "core/data/api_caller.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/data/api_exception.h"
#include "fake_control_server/fake_http_server.h"
#include "fake_control_server/fake_tls_server.h"
#include "qt_test_support.h"

using namespace std::chrono_literals;

namespace {

// A web server's port: bytes that are no HTTP request get an HTML 400, a
// request gets an HTML page with `requestStatus`. With a certificate it also
// takes TLS when the first byte starts a handshake and answers plain HTTP
// with a 400, as a TLS terminator does on its HTTPS port.
class HtmlPort : public QTcpServer {
 public:
  // Without `tls` the port speaks plain HTTP only. withTls_ is set only once both PEM files have
  // opened. Listening without a port number lets the system pick a free one, and as a constructor
  // cannot report failure, tests check isListening() before using the port.
  explicit HtmlPort(int requestStatus, const mwtest::TestCa* tls = nullptr)
      : requestStatus_(requestStatus) {
    if (tls) {
      QFile cert(QString::fromStdString(tls->server_cert.string()));
      QFile key(QString::fromStdString(tls->server_key.string()));
      if (cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
        tls_.setLocalCertificate(QSslCertificate(&cert, QSsl::Pem));
        tls_.setPrivateKey(QSslKey(&key, QSsl::Rsa, QSsl::Pem));
        tls_.setPeerVerifyMode(QSslSocket::VerifyNone);
        withTls_ = true;
      }
    }
    listen(QHostAddress::LocalHost);
  }
  // The scheme is the caller's choice and need not match what the port speaks; the mismatch is
  // what the tests are after.
  QString url(const char* scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(serverPort());
  }

 protected:
  // Runs for each accepted connection. The server lives on the test's thread, so it answers only
  // while that thread's event loop runs.
  void incomingConnection(qintptr handle) override {
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(handle);
    // The certificate and key have to be in place before startServerEncryption() begins the
    // handshake.
    socket->setSslConfiguration(tls_);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
      if (socket->isEncrypted()) return;
      // peek() leaves the byte unread, because the handshake needs the client's first message
      // whole.
      if (withTls_ && socket->mode() == QSslSocket::UnencryptedMode &&
          socket->peek(1) == QByteArray(1, '\x16')) {
        socket->startServerEncryption();
        return;
      }
      // Once a handshake has begun the mode is no longer unencrypted, and its bytes must not be
      // read as a request.
      if (socket->mode() != QSslSocket::UnencryptedMode) return;
      const QByteArray got = socket->readAll();
      // A TLS client greeting sent to a port without a certificate lands here too. It starts with
      // neither method, so it gets the 400 in plain text, which an https client cannot take for a
      // handshake.
      const bool request = got.startsWith("GET ") || got.startsWith("HEAD ");
      const QByteArray status = QByteArray::number(request ? requestStatus_ : 400);
      // Content-Length is the exact size of <html></html>, 6 + 7 = 13 bytes; change the two
      // together.
      socket->write("HTTP/1.1 " + status +
                    " Refused\r\nContent-Type: text/html\r\nContent-Length: 13\r\n"
                    "Connection: close\r\n\r\n<html></html>");
      // Closes only after the bytes just written have been sent.
      socket->disconnectFromHost();
    });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
  }

 private:
  int requestStatus_;
  QSslConfiguration tls_ = QSslConfiguration::defaultConfiguration();
  bool withTls_ = false;
};

// The suite shares one folder, one test CA and a copy of the initial TLS settings. Trust is
// switched through Qt's default SSL configuration, which is global to the process, so each test
// has to put it back.
class ServerTrustTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("mw-app-tls-" + std::to_string(::getpid())));
    ca_ = new mwtest::TestCa(mwtest::makeTestCa(*folder_));
    // Taken before a test can add the CA, so this copy stands for a PC that does not trust it.
    untrusted_ = new QSslConfiguration(QSslConfiguration::defaultConfiguration());
  }
  static void TearDownTestSuite() {
    QSslConfiguration::setDefaultConfiguration(*untrusted_);
    std::filesystem::remove_all(*folder_);
    delete untrusted_;
    delete ca_;
    delete folder_;
  }
  void TearDown() override { QSslConfiguration::setDefaultConfiguration(*untrusted_); }

  // The test CA as this PC's own, or not.
  static void trustTheCa(bool trusted) {
    // Starts from the saved copy, not the current default. Otherwise a CA added for one row would
    // still be trusted in a later row that passes false.
    QSslConfiguration config = *untrusted_;
    if (trusted)
      config.addCaCertificates(
          QSslCertificate::fromPath(QString::fromStdString(ca_->ca_file.string()), QSsl::Pem));
    QSslConfiguration::setDefaultConfiguration(config);
  }

  // The code of the failure of GET /info, or "ok".
  static std::string outcome(const QString& base) {
    // A new caller for each address, so nothing one caller holds carries over to the next row. The
    // 20 s wait is longer than the 5 s timeouts, which leaves the caller time to report its own
    // failure.
    auto caller = std::make_shared<ApiCaller>(QUrl(base), std::nullopt, HttpTimeouts{5s, 5s});
    try {
      mwtest::await(caller->call("GET", QStringLiteral("/info"), false), 20s);
      return "ok";
    } catch (const ApiException& e) {
      return e.code().toStdString();
    }
  }

  static mwtest::FakeTlsServer::Handler info() {
    return [](const mwtest::RecordedRequest&) { return mwtest::Answer::json(200, "{}"); };
  }

  static std::filesystem::path* folder_;
  static mwtest::TestCa* ca_;
  static QSslConfiguration* untrusted_;
};

std::filesystem::path* ServerTrustTest::folder_ = nullptr;
mwtest::TestCa* ServerTrustTest::ca_ = nullptr;
QSslConfiguration* ServerTrustTest::untrusted_ = nullptr;

// Serves the same CA's certificates in several states. The last row uses the valid certificate
// again and withdraws only the trust in its issuer.
TEST_F(ServerTrustTest, ARefusedCertificateIsNamedByItsFaultAndNoRequestLeaves) {
  struct Case {
    const char* name;
    mwtest::ServedCert cert;
    bool caTrusted;
    const char* code;
  };
  const Case cases[] = {
      {"trusted", mwtest::ServedCert::Valid, true, "ok"},
      {"expired", mwtest::ServedCert::Expired, true, "certificate_expired"},
      {"wrong name", mwtest::ServedCert::WrongName, true, "certificate_wrong_name"},
      {"unknown issuer", mwtest::ServedCert::Valid, false, "certificate_unknown_issuer"},
  };
  for (const Case& c : cases) {
    trustTheCa(c.caTrusted);
    mwtest::FakeTlsServer server(*ca_, info(), c.cert);
    EXPECT_EQ(outcome(QString::fromStdString(server.baseUrl())), c.code) << c.name;
    // Comparing with a std::string compares the text, not the pointers. The trusted row must show
    // one request; the refused ones must show none, since the connection has to fail before
    // anything is sent over it.
    EXPECT_EQ(server.requestCount(), c.code == std::string("ok") ? 1 : 0) << c.name;
  }
}

TEST_F(ServerTrustTest, AnAddressWhoseSchemeItsPortDoesNotSpeakSaysSo) {
  trustTheCa(true);
  mwtest::FakeTlsServer tlsOnly(*ca_, info());
  const HtmlPort plain(404);
  // Takes TLS, but a plain GET does not start with a handshake byte, so it gets the 400 passed
  // here.
  const HtmlPort terminator(400, ca_);
  // Gives the same status and content type as the terminator but speaks no TLS, so a 400 HTML page
  // alone must not be enough for "https_port".
  mwtest::FakeHttpServer plainRefusing;
  plainRefusing.script("*", "/api/v1/info",
                       mwtest::Answer::text(400, "<html></html>", "text/html"));
  ASSERT_TRUE(plain.isListening());
  ASSERT_TRUE(terminator.isListening());
  // Only the scheme changes; host and port still lead to the TLS server.
  const QString tlsOnlyPlain =
      QString::fromStdString(tlsOnly.baseUrl()).replace(QStringLiteral("https:"), "http:");

  struct Case {
    const char* name;
    QString base;
    const char* code;
  };
  const Case cases[] = {
      {"https to a plain port", plain.url("https"), "not_https"},
      {"http to a TLS port that closes", tlsOnlyPlain, "https_port"},
      {"http to a TLS port that answers 400", terminator.url("http"), "https_port"},
      // A plain server's own 400 page stays what it is.
      {"http to a plain port's 400", QString::fromStdString(plainRefusing.baseUrl()),
       "bad_request"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.base), c.code) << c.name;
}

}  // namespace
