#ifdef _WIN32
#include "data_protector.h"

#include "marrowin_secure_storage_windows/secure_storage_error.h"

// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include <cstring>

namespace {
constexpr UINT kFixedZeroed = 0x40;  // LMEM_FIXED | LMEM_ZEROINIT

// A DATA_BLOB record and its buffer, both from LocalAlloc so that a blob the
// system returns is released the same way as one made here.
struct OwnedBlob {
  DATA_BLOB* blob = nullptr;
  bool wipe = false;  // holds a plain value: overwrite before release

  ~OwnedBlob() {
    if (blob == nullptr) return;
    if (blob->pbData != nullptr) {
      if (wipe) SecureZeroMemory(blob->pbData, blob->cbData);
      LocalFree(blob->pbData);
    }
    LocalFree(blob);
  }
};

DATA_BLOB* allocRecord() {
  auto* record = static_cast<DATA_BLOB*>(LocalAlloc(kFixedZeroed, sizeof(DATA_BLOB)));
  if (record == nullptr) throw SecureStorageError("LocalAlloc failed");
  return record;
}

void fill(OwnedBlob& owned, std::string_view bytes) {
  owned.blob = allocRecord();
  // At least one byte, so an empty value still has a buffer.
  auto* data = static_cast<BYTE*>(LocalAlloc(kFixedZeroed, bytes.empty() ? 1 : bytes.size()));
  if (data == nullptr) throw SecureStorageError("LocalAlloc failed");
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  owned.blob->pbData = data;
  owned.blob->cbData = static_cast<DWORD>(bytes.size());
}
}  // namespace

DataProtector::DataProtector(std::string entropy) : entropy_(std::move(entropy)) {}
DataProtector::~DataProtector() = default;

std::string DataProtector::protect(std::string_view plain) {
  return run(plain, true);
}
std::string DataProtector::unprotect(std::string_view blob) {
  return run(blob, false);
}

std::string DataProtector::run(std::string_view input, bool protect) {
  OwnedBlob in;
  in.wipe = protect;
  fill(in, input);
  OwnedBlob entropy;
  fill(entropy, entropy_);
  OwnedBlob out;
  out.wipe = !protect;
  out.blob = allocRecord();

  const BOOL ok = protect ? CryptProtectData(in.blob, nullptr, entropy.blob, nullptr, nullptr,
                                             CRYPTPROTECT_UI_FORBIDDEN, out.blob)
                          : CryptUnprotectData(in.blob, nullptr, entropy.blob, nullptr, nullptr,
                                               CRYPTPROTECT_UI_FORBIDDEN, out.blob);
  if (!ok) {
    throw SecureStorageError(protect ? "CryptProtectData failed" : "CryptUnprotectData failed");
  }
  return std::string(reinterpret_cast<const char*>(out.blob->pbData), out.blob->cbData);
}
#endif
