/*
 * Builds a throw-away certificate authority by running openssl through the shell, then serves
 * HTTPS on loopback with one of the certificates it signed. makeTestCa writes the files and a
 * TestCa carries their paths to the server, which loads the chosen certificate with the shared
 * key. Each routed request is copied into a RecordedRequest for the test's handler, and its Answer
 * is sent back. The request counter is shared between the server's worker threads and the test,
 * hence atomic.
 */
#include "fake_tls_server.h"

#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "listening_thread.h"

namespace mwtest {
namespace {

// Blocks until the shell command ends and turns a non-zero status into an exception, so a later
// step never works on files an earlier one failed to make. The command's output is dropped, so the
// exception carries only the command line.
void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("test CA: command failed: " + command);
  }
}

// Keeps spaces and shell characters in a path literal; the path must hold no single quote itself.
std::string q(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

}  // namespace

TestCa makeTestCa(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  TestCa ca;
  ca.ca_file = folder / "ca.pem";
  ca.ca_dir = folder / "certs";
  ca.server_cert = folder / "server.pem";
  ca.server_key = folder / "server.key";
  ca.expired_cert = folder / "expired.pem";
  ca.wrong_name_cert = folder / "wrong-name.pem";
  const auto caKey = folder / "ca.key";
  const auto csr = folder / "server.csr";
  const auto ext = folder / "server.ext";
  run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Marrowin Test CA' -keyout " +
      q(caKey) + " -out " + q(ca.ca_file));
  // This one request and key serve both the valid and the expired certificate below.
  run("openssl req -newkey rsa:2048 -nodes -subj '/CN=127.0.0.1' -keyout " + q(ca.server_key) +
      " -out " + q(csr));
  run("printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > " + q(ext));
  run("openssl x509 -req -in " + q(csr) + " -CA " + q(ca.ca_file) + " -CAkey " + q(caKey) +
      " -CAcreateserial -days 2 -extfile " + q(ext) + " -out " + q(ca.server_cert));
  // A negative validity ends the certificate before it begins.
  run("openssl x509 -req -in " + q(csr) + " -CA " + q(ca.ca_file) + " -CAkey " + q(caKey) +
      " -CAcreateserial -days -1 -extfile " + q(ext) + " -out " + q(ca.expired_cert));
  // Another name in both places a client may look: the subject and its
  // alternative names.
  const auto otherCsr = folder / "wrong-name.csr";
  // Signs with the existing server key instead of making a new one, because Impl pairs server_key
  // with whichever certificate is chosen.
  run("openssl req -new -key " + q(ca.server_key) + " -subj '/CN=other.invalid' -out " +
      q(otherCsr));
  const auto otherExt = folder / "wrong-name.ext";
  run("printf 'subjectAltName=DNS:other.invalid\\nbasicConstraints=CA:FALSE\\n' > " + q(otherExt));
  run("openssl x509 -req -in " + q(otherCsr) + " -CA " + q(ca.ca_file) + " -CAkey " + q(caKey) +
      " -CAcreateserial -days 2 -extfile " + q(otherExt) + " -out " + q(ca.wrong_name_cert));
  std::filesystem::create_directories(ca.ca_dir);
  // Overwriting lets a second run in the same folder succeed.
  std::filesystem::copy_file(ca.ca_file, ca.ca_dir / "test-ca.pem",
                             std::filesystem::copy_options::overwrite_existing);
  // OpenSSL finds a CA in a folder by a name derived from its subject's hash; rehash makes those
  // links, so it must follow the copy.
  run("openssl rehash " + q(ca.ca_dir));
  return ca;
}

namespace {

// Returns a reference into ca, so ca must outlive its use. Valid leaves the switch for the common
// return.
const std::filesystem::path& certFile(const TestCa& ca, ServedCert cert) {
  switch (cert) {
    case ServedCert::Expired:
      return ca.expired_cert;
    case ServedCert::WrongName:
      return ca.wrong_name_cert;
    case ServedCert::Valid:
      break;
  }
  return ca.server_cert;
}

}  // namespace

struct FakeTlsServer::Impl {
  Impl(const TestCa& ca, ServedCert cert)
      : server(certFile(ca, cert).c_str(), ca.server_key.c_str()) {}
  httplib::SSLServer server;
  std::thread thread;
  int port = 0;
  std::atomic<int> requests{0};
};

FakeTlsServer::FakeTlsServer(const TestCa& ca, Handler handler, ServedCert cert)
    : d_(std::make_unique<Impl>(ca, cert)) {
  if (!d_->server.is_valid()) throw std::runtime_error("test TLS server: bad certificate");
  // Runs on the server's worker threads, possibly several at once, so the handler must cope with
  // that. Of the Answer, status, body and contentType are used.
  auto h = [this, handler](const httplib::Request& req, httplib::Response& res) {
    ++d_->requests;
    RecordedRequest rec;
    rec.method = req.method;
    rec.target = req.target;
    for (const auto& [k, v] : req.headers) rec.headers.emplace_back(k, v);
    rec.body = req.body;
    Answer a = handler(rec);
    res.status = a.status;
    res.set_content(a.body, a.contentType.empty() ? "application/octet-stream" : a.contentType);
  };
  d_->server.Get(".*", h);
  d_->server.Post(".*", h);
  // Binding before the thread starts settles the port that baseUrl() reports.
  d_->port = d_->server.bind_to_any_port("127.0.0.1");
  if (d_->port <= 0) throw std::runtime_error("test TLS server: cannot bind 127.0.0.1");
  d_->thread = mwtest::listenOnThread(d_->server, "test TLS server", d_->port);
}

FakeTlsServer::~FakeTlsServer() {
  // The thread must be joined before d_ goes, as it runs the server inside d_; destroying a
  // joinable std::thread would also end the process.
  d_->server.stop();
  if (d_->thread.joinable()) d_->thread.join();
}

std::string FakeTlsServer::baseUrl() const {
  return "https://127.0.0.1:" + std::to_string(d_->port);
}

int FakeTlsServer::requestCount() const {
  return d_->requests.load();
}

}  // namespace mwtest
