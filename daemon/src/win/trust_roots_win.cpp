/*
 * Loads PEM certificates named by two environment variables into a memory store and judges server
 * chains against it. from_environment comes first and yields nothing, an error text or an object
 * that owns the store; verify then only reads that store. The check runs in three stages, each
 * needing the one before: the system builds a chain, its last certificate must be in the store,
 * and the SSL policy must accept the host name.
 */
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
  // Tells a read error from a normal end of file; an empty file gives empty text.
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

std::size_t add_all(HCERTSTORE store, std::string_view pem) {
  std::size_t added = 0;
  for (const auto& der : pem_certificates(pem)) {
    // Adding a certificate that is already present succeeds as well, so one found in both the file
    // and the directory counts twice. The caller only needs to know whether the total is zero.
    if (CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, der.data(),
                                         static_cast<DWORD>(der.size()),
                                         CERT_STORE_ADD_USE_EXISTING, nullptr))
      ++added;
  }
  return added;
}

}  // namespace

TrustRoots::~TrustRoots() {
  CertCloseStore(store_, 0);
}

std::variant<std::monostate, std::unique_ptr<TrustRoots>, std::string>
TrustRoots::from_environment() {
  auto file = platform::env_var("SSL_CERT_FILE");
  auto dir = platform::env_var("SSL_CERT_DIR");
  // A variable set to empty text counts as unset, so it does not turn the Windows store off.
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
    // The error_code forms end the walk on a failure without throwing, and certificates added
    // before it are kept. Each entry's type check has its own code, so one unreadable entry is
    // skipped without ending the loop.
    for (fs::directory_iterator it(fs::u8path(*dir), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code type_ec;
      if (!it->is_regular_file(type_ec)) continue;
      if (auto text = read_all(it->path())) added += add_all(store, *text);
    }
  }
  // One unreadable source is tolerated if the other supplied a certificate. The store is closed
  // here because no object owns it yet.
  if (added == 0) {
    CertCloseStore(store, 0);
    return std::string("SSL_CERT_FILE and SSL_CERT_DIR name no readable certificate");
  }

  return std::unique_ptr<TrustRoots>(new TrustRoots(store));
}

// The chain is built by the system's engine with these roots offered as
// extra certificates (an engine with its own exclusive roots is not
// available everywhere); it must then end in one of them, with no fault
// other than that root being unknown to the Windows store.
bool TrustRoots::verify(PCCERT_CONTEXT certificate, const std::wstring& host) const {
  if (certificate == nullptr) return false;
  // A collection refers to its member stores without copying them, so the certificate's own store
  // and the roots can be searched as one.
  HCERTSTORE offered = CertOpenStore(CERT_STORE_PROV_COLLECTION, 0, 0, 0, nullptr);
  if (offered == nullptr) return false;
  if (certificate->hCertStore != nullptr)
    CertAddStoreToCollection(offered, certificate->hCertStore, 0, 0);
  CertAddStoreToCollection(offered, store_, 0, 0);

  char server_auth[] = szOID_PKIX_KP_SERVER_AUTH;
  LPSTR usages[] = {server_auth};
  CERT_CHAIN_PARA para{};
  para.cbSize = sizeof para;
  para.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
  para.RequestedUsage.Usage.cUsageIdentifier = static_cast<DWORD>(std::size(usages));
  para.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  const bool built =
      CertGetCertificateChain(nullptr, certificate, nullptr, offered, &para, 0, nullptr, &chain);
  // The finished chain holds its own references to its certificates, so the collection is no
  // longer needed.
  CertCloseStore(offered, 0);
  if (!built) return false;

  // Masks out the unknown-root bit alone. An expired certificate sets another bit, leaves the
  // result nonzero and is refused.
  bool ok = chain->cChain > 0 && chain->rgpChain[0]->cElement > 0 &&
            (chain->TrustStatus.dwErrorStatus & ~CERT_TRUST_IS_UNTRUSTED_ROOT) == 0;
  if (ok) {
    const CERT_SIMPLE_CHAIN* simple = chain->rgpChain[0];
    // Elements run from the server's certificate at index 0 to the root, so in a chain of three
    // the root is index 2.
    PCCERT_CONTEXT root = simple->rgpElement[simple->cElement - 1]->pCertContext;
    PCCERT_CONTEXT found = CertFindCertificateInStore(
        store_, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, CERT_FIND_EXISTING, root, nullptr);
    ok = found != nullptr;
    if (found != nullptr) CertFreeCertificateContext(found);
  }
  if (ok) {
    std::wstring name = host;
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    // An unknown authority may be ignored at this stage because the root was already matched
    // against the store above.
    ssl.fdwChecks = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    ssl.pwszServerName = name.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.dwFlags = CERT_CHAIN_POLICY_ALLOW_UNKNOWN_CA_FLAG;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    // The return value only says that the check could be carried out; the verdict is in dwError,
    // so both are tested.
    ok = CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status) &&
         status.dwError == 0;
  }
  CertFreeCertificateChain(chain);
  return ok;
}

}  // namespace marrowind::win
