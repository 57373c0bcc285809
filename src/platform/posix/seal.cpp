// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/seal.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/posix/descriptor.h"
#include "platform/posix/paths.h"

namespace korvel::platform {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

// The key's bytes, wiped when they go out of scope.
class Key {
 public:
  Key() = default;
  ~Key() { sodium_memzero(bytes_.data(), bytes_.size()); }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }
  static constexpr std::size_t size() { return crypto_secretbox_KEYBYTES; }

 private:
  std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes_{};
};

bool SodiumReady() {
  // sodium_init() may run more than once and from several threads; a static
  // keeps it to the first use.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

Error SodiumMissing(Operation operation) {
  return Error{ErrorKind::kUnavailable, 0, "libsodium", operation};
}

// The key refused for what it is, not for an error of the system's.
Error RefusedKey(const std::filesystem::path& path, ErrorKind kind) {
  return Error{kind, 0, path, Operation::kReadKey};
}

Error DamagedValue() {
  return Error{ErrorKind::kDamaged, 0, {}, Operation::kUnseal};
}

constexpr int kEndedEarly = -1;

// 0 when every byte came, else the errno of the failed read or kEndedEarly.
int ReadAll(int fd, unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, data + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return kEndedEarly;
    done += static_cast<std::size_t>(got);
  }
  return 0;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Anyone else who can read the key can unseal every password; anyone else
// who can write it can make us seal under a key they know.
Status CheckKeyFile(const std::filesystem::path& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode))
    return RefusedKey(path, ErrorKind::kNotARegularFile);
  if (st.st_uid != ::geteuid()) return RefusedKey(path, ErrorKind::kNotOwned);
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return RefusedKey(path, ErrorKind::kOpenToOthers);
  }
  if (st.st_size != static_cast<off_t>(Key::size())) {
    return RefusedKey(path, ErrorKind::kDamaged);
  }
  return std::nullopt;
}

Status LoadKey(const std::filesystem::path& path, Key* key) {
  // Non-blocking, so that a FIFO in the key's place is refused at once.
  Descriptor file(
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return SystemError(Operation::kReadKey, path, errno);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) {
    return SystemError(Operation::kReadKey, path, errno);
  }
  if (Status refused = CheckKeyFile(path, st)) return refused;
  const int read_error = ReadAll(file.get(), key->data(), Key::size());
  if (read_error == kEndedEarly) return RefusedKey(path, ErrorKind::kDamaged);
  if (read_error != 0)
    return SystemError(Operation::kReadKey, path, read_error);
  return std::nullopt;
}

// Creates each missing folder of the path for the user alone.
Status MakePrivateFolders(const std::filesystem::path& key_path) {
  std::filesystem::path folder;
  for (const auto& part : key_path.parent_path()) {
    folder /= part;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      return SystemError(Operation::kCreateKey, key_path, errno);
    }
  }
  return std::nullopt;
}

// The new key is written whole under a temporary name and then linked into
// place, so that no one ever reads half a key, and a key that another
// Korvel made meanwhile is kept rather than replaced.
Status CreateKey(const std::filesystem::path& path) {
  if (Status failed = MakePrivateFolders(path)) return failed;
  std::string temp = path.string() + ".XXXXXX";
  Descriptor file(::mkostemp(temp.data(), O_CLOEXEC));  // mode 0600
  if (file.get() < 0) return SystemError(Operation::kCreateKey, path, errno);

  Key key;
  crypto_secretbox_keygen(key.data());
  int error_number = 0;
  if (!WriteAll(file.get(), key.data(), Key::size()) ||
      ::fsync(file.get()) != 0 || file.Close() != 0) {
    error_number = errno;
  } else if (::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    error_number = errno;
  }
  ::unlink(temp.c_str());
  if (error_number != 0) {
    return SystemError(Operation::kCreateKey, path, error_number);
  }
  return std::nullopt;
}

// Bytes that hold a password, wiped when they go.
class SecretBytes {
 public:
  explicit SecretBytes(std::size_t size) : bytes_(size) {}
  ~SecretBytes() { sodium_memzero(bytes_.data(), bytes_.size()); }
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;

  unsigned char* data() { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  Bytes bytes_;
};

}  // namespace

std::unique_ptr<Sealer> UserSealer(const EnvironmentLookup& environment) {
  return std::make_unique<SodiumSealer>(SealKeyPath(environment));
}

SodiumSealer::SodiumSealer(std::filesystem::path key_path)
    : key_path_(std::move(key_path)) {}

Status SodiumSealer::Seal(std::string_view plain, std::string* sealed) const {
  if (!SodiumReady()) return SodiumMissing(Operation::kSeal);
  Key key;
  Status loaded = LoadKey(key_path_, &key);
  if (loaded && loaded->kind == ErrorKind::kMissing) {
    if (Status created = CreateKey(key_path_)) return created;
    loaded = LoadKey(key_path_, &key);
  }
  if (loaded) return loaded;

  // ISO/IEC 7816-4 padding: at least one byte, up to the next whole block.
  SecretBytes padded((plain.size() / kSealBlock + 1) * kSealBlock);
  std::copy(plain.begin(), plain.end(), padded.data());
  std::size_t padded_size = 0;
  sodium_pad(&padded_size, padded.data(), plain.size(), kSealBlock,
             padded.size());

  Bytes box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
            padded_size);
  unsigned char* nonce = box.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, padded.data(),
                        padded_size, nonce, key.data());

  std::string text(sodium_base64_ENCODED_LEN(box.size(), kBase64), '\0');
  sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64);
  text.resize(text.size() - 1);  // the terminating NUL
  *sealed = std::string(kSealMark) + text;
  return std::nullopt;
}

Status SodiumSealer::Unseal(std::string_view sealed, std::string* plain) const {
  if (!SodiumReady()) return SodiumMissing(Operation::kUnseal);
  const bool padded = sealed.starts_with(kSealMark);
  // Another system's value is one this sealer cannot open.
  if (!padded && !sealed.starts_with(kUnpaddedSealMark)) return DamagedValue();
  static_assert(kSealMark.size() == kUnpaddedSealMark.size());
  const std::string_view text = sealed.substr(kSealMark.size());

  Bytes box(text.size() / 4 * 3 + 3);
  std::size_t box_size = 0;
  const char* end = nullptr;
  if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(),
                        nullptr, &box_size, &end, kBase64) != 0 ||
      end != text.data() + text.size() ||
      box_size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return DamagedValue();
  }

  Key key;
  if (Status loaded = LoadKey(key_path_, &key)) return loaded;

  const unsigned char* nonce = box.data();
  const std::size_t box_length = box_size - crypto_secretbox_NONCEBYTES;
  SecretBytes opened(box_length - crypto_secretbox_MACBYTES);
  if (crypto_secretbox_open_easy(opened.data(),
                                 nonce + crypto_secretbox_NONCEBYTES,
                                 box_length, nonce, key.data()) != 0) {
    return DamagedValue();
  }
  std::size_t size = opened.size();
  if (padded &&
      sodium_unpad(&size, opened.data(), opened.size(), kSealBlock) != 0) {
    return DamagedValue();
  }
  plain->assign(reinterpret_cast<const char*>(opened.data()), size);
  return std::nullopt;
}

}  // namespace korvel::platform
