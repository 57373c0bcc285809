// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32_seal.h"

#include <windows.h>
#include <wincrypt.h>

#include <memory>
#include <vector>

namespace korvel::platform {
namespace {

// Ties the blobs to Korvel's passwords: another program that unprotects
// data of the same user does not open them by mistake.
constexpr char kPurpose[] = "Korvel korvel.ini password";

// Bytes that are wiped when they go.
class SecretBytes {
 public:
  // The size is fixed here and the vector never grows, so no reallocation leaves an unwiped copy
  // behind. The bytes start as zeros, which Seal relies on for its padding.
  explicit SecretBytes(std::size_t size) : bytes_(size) {}
  // Unlike a plain memset before the memory is freed, this call is not optimized away.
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
  // The data protection calls allocate their output with LocalAlloc, so delete or free would be
  // the wrong release.
  void operator()(BYTE* data) const { LocalFree(data); }
};
using SystemBlob = std::unique_ptr<BYTE, LocalFreer>;

// The blob only borrows the bytes, which must outlive the call it is passed to. The cast is needed
// because DATA_BLOB has no const form; use it for input alone.
DATA_BLOB BlobOf(const BYTE* data, std::size_t size) {
  return DATA_BLOB{static_cast<DWORD>(size), const_cast<BYTE*>(data)};
}

DATA_BLOB Purpose() {
  // The terminating NUL is left out. Seal and Unseal must pass identical bytes: after a change
  // here, values sealed earlier no longer open.
  return BlobOf(reinterpret_cast<const BYTE*>(kPurpose), sizeof kPurpose - 1);
}

// Call it straight after the failed call, before another system call can overwrite the last error.
Error SealError(Operation operation) {
  return SystemError(operation, {}, static_cast<int>(GetLastError()));
}

Error DamagedValue(int native_code = 0) {
  return Error{ErrorKind::kDamaged, native_code, {}, Operation::kUnseal};
}

std::string Base64(const BYTE* data, std::size_t size) {
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  DWORD length = 0;
  // With no buffer the call reports the size including the terminating NUL; the second call
  // reports it without. Three bytes give 5, then 4, hence the final resize.
  CryptBinaryToStringA(data, static_cast<DWORD>(size), flags, nullptr, &length);
  std::string text(length, '\0');
  CryptBinaryToStringA(data, static_cast<DWORD>(size), flags, text.data(),
                       &length);
  text.resize(length);
  return text;
}

bool FromBase64(std::string_view text, std::vector<BYTE>* bytes) {
  // The strict form only: no blanks, no line breaks, no headers.
  for (const char c : text) {
    const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '+' || c == '/' ||
                        c == '=';
    if (!base64) return false;
  }
  DWORD length = 0;
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()),
                            CRYPT_STRING_BASE64, nullptr, &length, nullptr,
                            nullptr)) {
    return false;
  }
  // The first call only measured; this one decodes into a buffer of that size.
  bytes->resize(length);
  return CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()),
                              CRYPT_STRING_BASE64, bytes->data(), &length,
                              nullptr, nullptr) != FALSE;
}

}  // namespace

std::unique_ptr<Sealer> UserSealer(const EnvironmentLookup&) {
  return std::make_unique<DataProtectionSealer>();
}

Status DataProtectionSealer::Seal(std::string_view plain,
                                  std::string* sealed) const {
  // ISO/IEC 7816-4 padding: 0x80, then zeros up to the next whole block.
  SecretBytes padded((plain.size() / kSealBlock + 1) * kSealBlock);
  // The size always leaves at least one byte for the 0x80: a text that fills its blocks exactly
  // gets one block more. With 16-byte blocks, 15 characters would take 16 bytes and 16 would take
  // 32.
  std::copy(plain.begin(), plain.end(), padded.data());
  padded.data()[plain.size()] = 0x80;

  DATA_BLOB in = BlobOf(padded.data(), padded.size());
  DATA_BLOB purpose = Purpose();
  DATA_BLOB out{};
  if (!CryptProtectData(&in, L"Korvel", &purpose, nullptr, nullptr,
                        CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return SealError(Operation::kSeal);
  }
  // Takes ownership before Base64 allocates, so the system's memory is released even if that
  // throws.
  const SystemBlob blob(out.pbData);
  *sealed = std::string(kWindowsSealMark) + Base64(out.pbData, out.cbData);
  return std::nullopt;
}

Status DataProtectionSealer::Unseal(std::string_view sealed,
                                    std::string* plain) const {
  if (!sealed.starts_with(kWindowsSealMark)) return DamagedValue();
  std::vector<BYTE> blob;
  if (!FromBase64(sealed.substr(kWindowsSealMark.size()), &blob) ||
      blob.empty()) {
    return DamagedValue();
  }
  DATA_BLOB in = BlobOf(blob.data(), blob.size());
  DATA_BLOB purpose = Purpose();
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, &purpose, nullptr, nullptr,
                          CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    // Keeps the system's code, which tells a refused unsealing from a malformed text, where the
    // code stays 0.
    return DamagedValue(static_cast<int>(GetLastError()));
  }
  const SystemBlob opened(out.pbData);
  std::size_t size = out.cbData;
  // The padding: zeros from the end, then the 0x80 that begins it.
  while (size > 0 && out.pbData[size - 1] == 0) --size;
  // An all-zero result ends at size 0, tested first so that size - 1 cannot wrap round.
  if (size == 0 || out.pbData[size - 1] != 0x80 || out.cbData % kSealBlock) {
    SecureZeroMemory(out.pbData, out.cbData);
    return DamagedValue();
  }
  // Leaves out the 0x80 as well. Zeros belonging to the text survive, since the scan stopped at
  // the marker behind them: 61 00 80 00 gives back 61 00.
  plain->assign(reinterpret_cast<const char*>(out.pbData), size - 1);
  // LocalFree does not clear memory, so the plain text is wiped before the blob goes.
  SecureZeroMemory(out.pbData, out.cbData);
  return std::nullopt;
}

}  // namespace korvel::platform
