// The download library's signatures (see KvSignature.h), on libsodium.
#include "peers/kvdownload/KvSignature.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace kvdl {
namespace {

// Makes and checks detached Ed25519 signatures that bind a file's content to its name and version.
// Sign and CheckSignature both build the signed text with Statement, so a change to its format
// makes existing signatures fail. Both also pass their key through ReadKeyText, which initializes
// libsodium before any other call to it. IsSignable guards both directions, so what Sign accepts
// is also well formed for CheckSignature.
static_assert(PublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(SecretKeyBytes == crypto_sign_SECRETKEYBYTES);
static_assert(SignatureBytes == crypto_sign_BYTES);

// sodium_init gives 0 the first time, 1 when it was done before and -1 on failure, so this may be
// called before each operation.
bool Ready() { return sodium_init() >= 0; }

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The statement a signature signs.
std::string Statement(std::string_view content, const KvSignedFile& file) {
  unsigned char hash[crypto_generichash_BYTES_MAX];
  crypto_generichash(hash, sizeof hash, Bytes(content), content.size(), nullptr, 0);
  // Two digits for each of the 64 hash bytes and a closing zero, 129 characters in all.
  char hex[2 * sizeof hash + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  // Line ends separate the fields. This is unambiguous only because the callers check IsSignable
  // first, which keeps line ends out of the name and the version.
  return "kvdl-signature 1\nname " + file.Name + "\nversion " + file.Version + "\ncontent " + hex + "\n";
}

// The three lines of a signature text; false when it has other lines.
bool ReadSignatureLines(std::string_view text, KvSignedFile& file, std::string& signature) {
  if (text.size() > MaxSignatureTextLength) return false;
  const char* const words[] = {"name ", "version ", "signature "};
  std::string* const values[] = {&file.Name, &file.Version, &signature};
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Accepts a text saved with CR LF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view word = words[i];
    if (line.substr(0, word.size()) != word) return false;
    *values[i] = std::string(line.substr(word.size()));
    // A last line without a line end puts end at text.size(); without the limit, at would be one
    // past it and the next substr would throw.
    at = std::min(text.size(), end + 1);
  }
  // Only blanks and line ends may follow the third line.
  return text.substr(at).find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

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
  // The encoded length counts the closing zero: a 32-byte key needs 45 characters, and the resize
  // below leaves 44.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), Bytes(bytes), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.find('\0'));
  return text;
}

std::string SignedFileName(std::string_view path, std::string_view separators) {
  const std::size_t slash = path.find_last_of(separators);
  // A path that ends in a separator gives an empty name, which IsSignable refuses.
  std::string name(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

bool IsSignable(const KvSignedFile& file) {
  if (file.Name.empty() || file.Name.size() > 255 || file.Name == "." || file.Name == "..") return false;
  for (const char c : file.Name)
    if (static_cast<unsigned char>(c) <= 0x20 || c == '/' || c == '\\' || c == ':' || (c >= 'A' && c <= 'Z'))
      return false;
  // The fixed length lets versions be compared as plain strings.
  return file.Version.size() == 14 && file.Version.find_first_not_of("0123456789") == std::string::npos;
}

KvSignatureCheck CheckSignature(std::string_view content, std::string_view signatureText,
                                std::string_view publicKeyText, KvSignedFile& file) {
  // The key is read first, so BadKey is reported even when the signature text is malformed too. A
  // failed start of libsodium also ends here.
  const std::optional<std::string> key = ReadKeyText(publicKeyText, PublicKeyBytes);
  if (!key) return KvSignatureCheck::BadKey;
  KvSignedFile named;
  std::string text;
  if (!ReadSignatureLines(signatureText, named, text) || !IsSignable(named)) return KvSignatureCheck::Malformed;
  const std::optional<std::string> signature = ReadKeyText(text, SignatureBytes);
  if (!signature) return KvSignatureCheck::Malformed;
  // Built from the content at hand and the names the signature claims, so altering the content,
  // name or version gives Mismatch.
  const std::string statement = Statement(content, named);
  if (crypto_sign_verify_detached(Bytes(*signature), Bytes(statement), statement.size(), Bytes(*key)) != 0)
    return KvSignatureCheck::Mismatch;
  // file is written only on success; after any other result it keeps what the caller had in it.
  file = std::move(named);
  return KvSignatureCheck::Good;
}

bool NewKeyPair(std::string& publicKeyText, std::string& secretKeyText) {
  if (!Ready()) return false;
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  if (crypto_sign_keypair(pk, sk) != 0) return false;
  publicKeyText = KeyText(std::string_view(reinterpret_cast<const char*>(pk), sizeof pk));
  secretKeyText = KeyText(std::string_view(reinterpret_cast<const char*>(sk), sizeof sk));
  // sodium_memzero is used because a compiler may drop a plain memset on an array that is not read
  // again.
  sodium_memzero(sk, sizeof sk);
  return true;
}

std::optional<std::string> Sign(std::string_view content, const KvSignedFile& file, std::string_view secretKeyText) {
  if (!IsSignable(file)) return std::nullopt;
  std::optional<std::string> sk = ReadKeyText(secretKeyText, SecretKeyBytes);
  if (!sk) return std::nullopt;
  const std::string statement = Statement(content, file);
  unsigned char signature[crypto_sign_BYTES];
  const int rc = crypto_sign_detached(signature, nullptr, Bytes(statement), statement.size(), Bytes(*sk));
  // Wiped before rc is looked at, so the decoded key is cleared on failure as well.
  sodium_memzero(sk->data(), sk->size());
  if (rc != 0) return std::nullopt;
  // The words and their order must match what ReadSignatureLines expects.
  return "name " + file.Name + "\nversion " + file.Version + "\nsignature " +
         KeyText(std::string_view(reinterpret_cast<const char*>(signature), sizeof signature)) + "\n";
}

}  // namespace kvdl
