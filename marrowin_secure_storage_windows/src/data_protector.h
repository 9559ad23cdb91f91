#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Protects bytes for the current user. On Windows this is DPAPI with the
// entropy; elsewhere ChaCha20-Poly1305 under a random per-user key, the
// entropy as associated data. Failures throw SecureStorageError with the
// texts of the Windows side.
class DataProtector {
 public:
  explicit DataProtector(std::string entropy);
  ~DataProtector();
  DataProtector(const DataProtector&) = delete;
  DataProtector& operator=(const DataProtector&) = delete;

  std::string protect(std::string_view plain);
  std::string unprotect(std::string_view blob);

 private:
  std::string run(std::string_view input, bool protect);

  std::string entropy_;
};
