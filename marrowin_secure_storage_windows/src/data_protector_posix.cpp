/*
 * Encrypts and decrypts values with ChaCha20-Poly1305 from libgcrypt, under a 32-byte key kept in
 * a file of its own. Both directions go through run(), which loads the key, creating it on the
 * first protect, and sets up a cipher for that one call. A blob is a version byte, the nonce, the
 * ciphertext and the tag, in that order. The entropy is authenticated but not stored, so
 * unprotecting needs the same entropy again.
 */
#include "data_protector.h"

#include "marrowin_secure_storage_windows/secure_storage_error.h"
#include "marrowin_secure_storage_windows/store_location.h"
#include "unique_fd_posix.h"

#include <fcntl.h>
#include <gcrypt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr char kVersion = 1;

// Initialises libgcrypt once per process, and leaves it alone if the program has already done so.
// If the version check throws, the once_flag stays unset and the next call tries again.
void initGcrypt() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) return;
    if (gcry_check_version(GCRYPT_VERSION) == nullptr) {
      throw SecureStorageError("libgcrypt version mismatch");
    }
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  });
}

[[noreturn]] void fail(const std::string& what) {
  throw SecureStorageError(what + ": " + std::strerror(errno));
}

// The key, or none when the file does not exist.
std::optional<std::string> readKey(const std::filesystem::path& path) {
  // With O_NOFOLLOW a symlink in place of the key file is an error, not a missing key, so it does
  // not lead to a new key being created.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail("cannot open the secure storage key");
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) fail("cannot read the secure storage key");
  // Checked on the open descriptor, so the answer is about the very file that is read below.
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    throw SecureStorageError("the secure storage key is not this user's file");
  }
  // One byte more than a key, so that a file that is too long shows: it reads as 33 bytes and is
  // refused like a short one.
  std::string key(kKeySize + 1, '\0');
  ssize_t n = ::read(fd.get(), key.data(), key.size());
  if (n < 0) fail("cannot read the secure storage key");
  if (static_cast<size_t>(n) != kKeySize) {
    throw SecureStorageError("the secure storage key is damaged");
  }
  key.resize(kKeySize);
  return key;
}

// Publishes a fresh key with link(), so two processes creating it at once
// agree on one key and nobody reads a half-written file.
void createKey(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  std::error_code ec;
  // The error code is not looked at, because mkdir() below fails anyway if the parent is still
  // missing.
  std::filesystem::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    fail("cannot create " + folder.string());
  }
  std::string key(kKeySize, '\0');
  gcry_randomize(key.data(), key.size(), GCRY_STRONG_RANDOM);
  const std::filesystem::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
  {
    UniqueFd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) fail("cannot create the secure storage key");
    if (::write(fd.get(), key.data(), key.size()) != static_cast<ssize_t>(key.size()) ||
        ::fsync(fd.get()) != 0) {
      // unlink() may change errno, and the message should carry the reason of the failed write.
      const int saved = errno;
      ::unlink(tmp.c_str());
      errno = saved;
      fail("cannot write the secure storage key");
    }
  }
  gcry_create_nonce(key.data(), key.size());  // overwrite the copy in memory
  // Unlike rename(), link() refuses to replace an existing file, so a key that is already in use
  // is not overwritten.
  const int linked = ::link(tmp.c_str(), path.c_str());
  const int saved = errno;
  ::unlink(tmp.c_str());
  // EEXIST means another process stored its key first. That counts as success, and the key made
  // here is dropped.
  if (linked != 0 && saved != EEXIST) {
    errno = saved;
    fail("cannot store the secure storage key");
  }
}

// Closes the cipher handle on every way out of run(), including the throws.
struct Cipher {
  gcry_cipher_hd_t handle = nullptr;
  ~Cipher() {
    if (handle != nullptr) gcry_cipher_close(handle);
  }
};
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
  const char* failure = protect ? "CryptProtectData failed" : "CryptUnprotectData failed";
  initGcrypt();
  // Read on every call, like the file: a replaced key takes effect at once.
  auto path = secureStorageKeyPath(processEnvironment());
  if (!path) throw SecureStorageError("no folder for the secure storage key");
  std::optional<std::string> key = readKey(*path);
  if (!key && !protect) throw SecureStorageError(failure);  // no key: nothing was protected
  if (!key) {
    createKey(*path);
    // Read back instead of returned by createKey(), because the stored key may be the one another
    // process made.
    key = readKey(*path);
    if (!key) throw SecureStorageError("the secure storage key vanished");
  }

  Cipher cipher;
  // libgcrypt returns zero for success, hence the negations. The key is set only if the cipher
  // could be opened.
  const bool keyed =
      !gcry_cipher_open(&cipher.handle, GCRY_CIPHER_CHACHA20, GCRY_CIPHER_MODE_POLY1305, 0) &&
      !gcry_cipher_setkey(cipher.handle, key->data(), key->size());
  std::memset(key->data(), 0, key->size());
  if (!keyed) throw SecureStorageError(failure);

  if (protect) {
    // A 5-byte value gives 1 + 12 + 5 + 16 = 34 bytes.
    std::string blob(1 + kNonceSize + input.size() + kTagSize, '\0');
    blob[0] = kVersion;
    char* nonce = blob.data() + 1;
    char* body = nonce + kNonceSize;
    // A new nonce for each value, since this cipher must not meet the same nonce twice under one
    // key. It is not secret and travels in the blob.
    gcry_create_nonce(nonce, kNonceSize);
    if (gcry_cipher_setiv(cipher.handle, nonce, kNonceSize) ||
        gcry_cipher_authenticate(cipher.handle, entropy_.data(), entropy_.size()) ||
        gcry_cipher_encrypt(cipher.handle, body, input.size(), input.data(), input.size()) ||
        gcry_cipher_gettag(cipher.handle, body + input.size(), kTagSize)) {
      throw SecureStorageError(failure);
    }
    return blob;
  }

  // The size test comes first: it lets input[0] be read and keeps bodySize from wrapping below
  // zero. The shortest blob is 29 bytes and holds an empty value.
  if (input.size() < 1 + kNonceSize + kTagSize || input[0] != kVersion) {
    throw SecureStorageError(failure);
  }
  const char* nonce = input.data() + 1;
  const char* body = nonce + kNonceSize;
  const size_t bodySize = input.size() - 1 - kNonceSize - kTagSize;
  std::string plain(bodySize, '\0');
  // The tag can be checked only after decryption, so plain must not leave this function before
  // that check passes. Altered bytes, another key and different entropy all end in the same error.
  if (gcry_cipher_setiv(cipher.handle, nonce, kNonceSize) ||
      gcry_cipher_authenticate(cipher.handle, entropy_.data(), entropy_.size()) ||
      gcry_cipher_decrypt(cipher.handle, plain.data(), bodySize, body, bodySize) ||
      gcry_cipher_checktag(cipher.handle, body + bodySize, kTagSize)) {
    std::memset(plain.data(), 0, plain.size());
    throw SecureStorageError(failure);
  }
  return plain;
}
