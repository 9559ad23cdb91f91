#include "win/trust_roots_win.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "pem_certificates.h"
#include "system_info.h"

namespace marrowind::win {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

std::size_t add_all(HCERTSTORE store, std::string_view pem) {
  std::size_t added = 0;
  for (const auto& der : pem_certificates(pem)) {
    if (CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, der.data(),
                                         static_cast<DWORD>(der.size()),
                                         CERT_STORE_ADD_USE_EXISTING, nullptr))
      ++added;
  }
  return added;
}

}  // namespace

TrustRoots::~TrustRoots() {
  CertFreeCertificateChainEngine(engine_);
  CertCloseStore(store_, 0);
}

std::variant<std::monostate, std::unique_ptr<TrustRoots>, std::string>
TrustRoots::from_environment() {
  auto file = platform::env_var("SSL_CERT_FILE");
  auto dir = platform::env_var("SSL_CERT_DIR");
  if (file && file->empty()) file.reset();
  if (dir && dir->empty()) dir.reset();
  if (!file && !dir) return std::monostate{};

  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  if (store == nullptr) return std::string("cannot open a certificate store");
  std::size_t added = 0;
  if (file) {
    auto text = read_all(fs::u8path(*file));
    if (text) added += add_all(store, *text);
  }
  if (dir) {
    std::error_code ec;
    for (fs::directory_iterator it(fs::u8path(*dir), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code type_ec;
      if (!it->is_regular_file(type_ec)) continue;
      if (auto text = read_all(it->path())) added += add_all(store, *text);
    }
  }
  if (added == 0) {
    CertCloseStore(store, 0);
    return std::string("SSL_CERT_FILE and SSL_CERT_DIR name no readable certificate");
  }

  CERT_CHAIN_ENGINE_CONFIG config{};
  config.cbSize = sizeof config;
  config.hExclusiveRoot = store;
  HCERTCHAINENGINE engine = nullptr;
  if (!CertCreateCertificateChainEngine(&config, &engine)) {
    CertCloseStore(store, 0);
    return std::string("cannot build a certificate chain engine");
  }
  return std::unique_ptr<TrustRoots>(new TrustRoots(store, engine));
}

bool TrustRoots::verify(PCCERT_CONTEXT certificate, const std::wstring& host) const {
  if (certificate == nullptr) return false;
  char server_auth[] = szOID_PKIX_KP_SERVER_AUTH;
  LPSTR usages[] = {server_auth};
  CERT_CHAIN_PARA para{};
  para.cbSize = sizeof para;
  para.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
  para.RequestedUsage.Usage.cUsageIdentifier = static_cast<DWORD>(std::size(usages));
  para.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  if (!CertGetCertificateChain(engine_, certificate, nullptr, certificate->hCertStore, &para, 0,
                               nullptr, &chain))
    return false;

  std::wstring name = host;
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
  ssl.cbSize = sizeof ssl;
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.pwszServerName = name.data();
  CERT_CHAIN_POLICY_PARA policy{};
  policy.cbSize = sizeof policy;
  policy.pvExtraPolicyPara = &ssl;
  CERT_CHAIN_POLICY_STATUS status{};
  status.cbSize = sizeof status;
  const bool ok =
      CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status) &&
      status.dwError == 0;
  CertFreeCertificateChain(chain);
  return ok;
}

}  // namespace marrowind::win
