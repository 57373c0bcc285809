// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/seal.h"

#include <windows.h>

#include <wincrypt.h>

#include <memory>
#include <vector>

#include "platform/win32/system_library.h"

namespace korvel::platform {
namespace {

// Ties the blobs to Korvel's passwords: another program that unprotects
// data of the same user does not open them by mistake.
constexpr char kPurpose[] = "Korvel korvel.ini password";

// The data protection of the system and its base64, from crypt32, which is
// loaded the first time a password is sealed or unsealed: a start-up
// without sealed passwords does without it.
struct Crypt32 {
  decltype(&CryptProtectData) protect;
  decltype(&CryptUnprotectData) unprotect;
  decltype(&CryptBinaryToStringA) to_text;
  decltype(&CryptStringToBinaryA) from_text;
  // Why crypt32 or one of its functions is missing; 0 when none is.
  DWORD load_error;
};

const Crypt32& LoadedCrypt32() {
  static const Crypt32 crypt32 = [] {
    Crypt32 loaded{};
    const auto load = [&loaded]<typename Function>(Function* function,
                                                   const char* name) {
      *function = SystemFunction<Function>(L"crypt32.dll", name);
      if (!*function && !loaded.load_error) loaded.load_error = GetLastError();
    };
    load(&loaded.protect, "CryptProtectData");
    load(&loaded.unprotect, "CryptUnprotectData");
    load(&loaded.to_text, "CryptBinaryToStringA");
    load(&loaded.from_text, "CryptStringToBinaryA");
    return loaded;
  }();
  return crypt32;
}

// Bytes that are wiped when they go.
class SecretBytes {
 public:
  explicit SecretBytes(std::size_t size) : bytes_(size) {}
  ~SecretBytes() { SecureZeroMemory(bytes_.data(), bytes_.size()); }
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;

  BYTE* data() { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<BYTE> bytes_;
};

// A blob the system allocated.
struct LocalFreer {
  void operator()(BYTE* data) const { LocalFree(data); }
};
using SystemBlob = std::unique_ptr<BYTE, LocalFreer>;

DATA_BLOB BlobOf(const BYTE* data, std::size_t size) {
  return DATA_BLOB{static_cast<DWORD>(size), const_cast<BYTE*>(data)};
}

DATA_BLOB Purpose() {
  return BlobOf(reinterpret_cast<const BYTE*>(kPurpose), sizeof kPurpose - 1);
}

Error SealError(Operation operation) {
  return SystemError(operation, {}, static_cast<int>(GetLastError()));
}

Error DamagedValue(int native_code = 0) {
  return Error{ErrorKind::kDamaged, native_code, {}, Operation::kUnseal};
}

std::string Base64(const Crypt32& crypt32, const BYTE* data, std::size_t size) {
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  DWORD length = 0;
  crypt32.to_text(data, static_cast<DWORD>(size), flags, nullptr, &length);
  std::string text(length, '\0');
  crypt32.to_text(data, static_cast<DWORD>(size), flags, text.data(), &length);
  text.resize(length);
  return text;
}

bool FromBase64(const Crypt32& crypt32, std::string_view text,
                std::vector<BYTE>* bytes) {
  // The strict form only: no blanks, no line breaks, no headers.
  for (const char c : text) {
    const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '+' || c == '/' ||
                        c == '=';
    if (!base64) return false;
  }
  DWORD length = 0;
  if (!crypt32.from_text(text.data(), static_cast<DWORD>(text.size()),
                         CRYPT_STRING_BASE64, nullptr, &length, nullptr,
                         nullptr)) {
    return false;
  }
  bytes->resize(length);
  return crypt32.from_text(text.data(), static_cast<DWORD>(text.size()),
                           CRYPT_STRING_BASE64, bytes->data(), &length, nullptr,
                           nullptr) != FALSE;
}

}  // namespace

std::unique_ptr<Sealer> UserSealer(const EnvironmentLookup&) {
  return std::make_unique<DataProtectionSealer>();
}

Status DataProtectionSealer::Seal(std::string_view plain,
                                  std::string* sealed) const {
  const Crypt32& crypt32 = LoadedCrypt32();
  if (crypt32.load_error) {
    return SystemError(Operation::kSeal, {},
                       static_cast<int>(crypt32.load_error));
  }
  // ISO/IEC 7816-4 padding: 0x80, then zeros up to the next whole block.
  SecretBytes padded((plain.size() / kSealBlock + 1) * kSealBlock);
  std::copy(plain.begin(), plain.end(), padded.data());
  padded.data()[plain.size()] = 0x80;

  DATA_BLOB in = BlobOf(padded.data(), padded.size());
  DATA_BLOB purpose = Purpose();
  DATA_BLOB out{};
  if (!crypt32.protect(&in, L"Korvel", &purpose, nullptr, nullptr,
                       CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return SealError(Operation::kSeal);
  }
  const SystemBlob blob(out.pbData);
  *sealed =
      std::string(kWindowsSealMark) + Base64(crypt32, out.pbData, out.cbData);
  return std::nullopt;
}

Status DataProtectionSealer::Unseal(std::string_view sealed,
                                    std::string* plain) const {
  if (!sealed.starts_with(kWindowsSealMark)) return DamagedValue();
  const Crypt32& crypt32 = LoadedCrypt32();
  if (crypt32.load_error) {
    return SystemError(Operation::kUnseal, {},
                       static_cast<int>(crypt32.load_error));
  }
  std::vector<BYTE> blob;
  if (!FromBase64(crypt32, sealed.substr(kWindowsSealMark.size()), &blob) ||
      blob.empty()) {
    return DamagedValue();
  }
  DATA_BLOB in = BlobOf(blob.data(), blob.size());
  DATA_BLOB purpose = Purpose();
  DATA_BLOB out{};
  if (!crypt32.unprotect(&in, nullptr, &purpose, nullptr, nullptr,
                         CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return DamagedValue(static_cast<int>(GetLastError()));
  }
  const SystemBlob opened(out.pbData);
  std::size_t size = out.cbData;
  // The padding: zeros from the end, then the 0x80 that begins it.
  while (size > 0 && out.pbData[size - 1] == 0) --size;
  if (size == 0 || out.pbData[size - 1] != 0x80 || out.cbData % kSealBlock) {
    SecureZeroMemory(out.pbData, out.cbData);
    return DamagedValue();
  }
  plain->assign(reinterpret_cast<const char*>(out.pbData), size - 1);
  SecureZeroMemory(out.pbData, out.cbData);
  return std::nullopt;
}

}  // namespace korvel::platform
