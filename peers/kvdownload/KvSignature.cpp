// The download library's signatures (see KvSignature.h), on libsodium.
#include "peers/kvdownload/KvSignature.h"

#include <sodium.h>

#include <vector>

namespace kvdl {
namespace {

// The header states these sizes without including sodium.h. Decoded keys are measured by the
// header's constants but handed to libsodium, so a difference must stop the build.
static_assert(PublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(SecretKeyBytes == crypto_sign_SECRETKEYBYTES);
static_assert(SignatureBytes == crypto_sign_BYTES);

// sodium_init returns 0 the first time, 1 when already done and -1 on failure, so calling this
// repeatedly is fine.
bool Ready() { return sodium_init() >= 0; }

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

// Also initialises libsodium for CheckSignature and Sign, which do not call Ready themselves and
// must therefore read their key first.
std::optional<std::string> ReadKeyText(std::string_view text, std::size_t bytes) {
  if (!Ready() || text.size() > MaxSignatureTextLength) return std::nullopt;
  // One byte more than wanted, so that a longer text is told from an exact one.
  std::vector<unsigned char> out(bytes + 1);
  std::size_t length = 0;
  // Without an end pointer the whole text must be base64 (apart from the ignored blanks).
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length != bytes)
    return std::nullopt;
  return std::string(reinterpret_cast<const char*>(out.data()), length);
}

std::string KeyText(std::string_view bytes) {
  // The encoded length includes the closing NUL: 32 bytes need 44 characters plus 1, 64 bytes need
  // 88 plus 1. The resize below cuts the text at that NUL.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), Bytes(bytes), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.find('\0'));
  return text;
}

KvSignatureCheck CheckSignature(std::string_view content, std::string_view signatureText,
                                std::string_view publicKeyText) {
  // The key is read first, so BadKey is the answer even when the signature text is malformed as
  // well.
  const std::optional<std::string> key = ReadKeyText(publicKeyText, PublicKeyBytes);
  if (!key) return KvSignatureCheck::BadKey;
  const std::optional<std::string> signature = ReadKeyText(signatureText, SignatureBytes);
  if (!signature) return KvSignatureCheck::Malformed;
  return crypto_sign_verify_detached(Bytes(*signature), Bytes(content), content.size(), Bytes(*key)) == 0
             ? KvSignatureCheck::Good
             : KvSignatureCheck::Mismatch;
}

bool NewKeyPair(std::string& publicKeyText, std::string& secretKeyText) {
  if (!Ready()) return false;
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  if (crypto_sign_keypair(pk, sk) != 0) return false;
  publicKeyText = KeyText(std::string_view(reinterpret_cast<const char*>(pk), sizeof pk));
  secretKeyText = KeyText(std::string_view(reinterpret_cast<const char*>(sk), sizeof sk));
  // Clears the raw key from the stack; sodium_memzero is not optimised away as a plain memset
  // could be. The caller now holds the secret as text.
  sodium_memzero(sk, sizeof sk);
  return true;
}

std::optional<std::string> Sign(std::string_view content, std::string_view secretKeyText) {
  // Not const, because the decoded key is overwritten in place after use.
  std::optional<std::string> sk = ReadKeyText(secretKeyText, SecretKeyBytes);
  if (!sk) return std::nullopt;
  unsigned char signature[crypto_sign_BYTES];
  const int rc = crypto_sign_detached(signature, nullptr, Bytes(content), content.size(), Bytes(*sk));
  // Comes before the test of rc so that the decoded key is wiped on failure too.
  sodium_memzero(sk->data(), sk->size());
  if (rc != 0) return std::nullopt;
  return KeyText(std::string_view(reinterpret_cast<const char*>(signature), sizeof signature));
}

}  // namespace kvdl
