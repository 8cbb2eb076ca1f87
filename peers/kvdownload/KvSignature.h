// The download library's signatures: every file the file server offers carries a detached
// Ed25519 signature in a file of the same name with ".sig" added ("gldp41s.dll.zip.sig"),
// and a file is delivered only when that signature verifies against the public key of the
// library's settings. The operator's tool kvsign makes the key pair and the signatures.
//
// A signature covers the file's name and version as well as its content, so that a signed
// file is good only under its own name and an older one can be told from a newer one.
//
// Texts (blanks and line ends around and inside a base64 text are ignored):
//   public key   the base64 text (standard alphabet, with padding) of the 32-byte key
//   secret key   the base64 text of the 64-byte secret key (kept by the operator only)
//   signature    three lines, each a word, a blank and its value:
//                  name NAME            the file's name, no folder, in lower case
//                                       ("gldp41s.dll.zip")
//                  version STAMP        14 digits, YYYYMMDDHHMMSS in local time: the time of
//                                       the file's newest content
//                  signature BASE64     the 64-byte signature of the statement
//                "kvdl-signature 1\nname NAME\nversion STAMP\ncontent HASH\n", HASH being the
//                lower-case hex text of the BLAKE2b-512 hash of the file's whole content
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kvdl {

inline constexpr std::size_t PublicKeyBytes = 32;
inline constexpr std::size_t SecretKeyBytes = 64;
inline constexpr std::size_t SignatureBytes = 64;
// A signature, key or secret key text longer than this is not one.
inline constexpr std::size_t MaxSignatureTextLength = 4096;

// The bytes of a key or signature text of exactly Bytes bytes; none when the text is
// malformed (not base64, too short, too long).
std::optional<std::string> ReadKeyText(std::string_view text, std::size_t bytes);

// The base64 text of bytes (a key or a signature), without a line end.
std::string KeyText(std::string_view bytes);

// What a signature says of its file besides its content.
struct KvSignedFile {
  std::string Name;     // the file's name in lower case, no folder
  std::string Version;  // YYYYMMDDHHMMSS, local time
};

// The name a signature gives a file: the last step of Path (after the last of Separators)
// with its ASCII letters in lower case.
std::string SignedFileName(std::string_view path, std::string_view separators = "/");

// Whether Name is a file name in lower case without a folder, blanks or control characters,
// and Version 14 digits.
bool IsSignable(const KvSignedFile& file);

// What checking a file's signature found.
enum class KvSignatureCheck {
  Good,       // the signature is the public key's signature of the content
  Malformed,  // the signature text is not a signature
  BadKey,     // the public key text is not a key
  Mismatch,   // another key's signature, or content altered since it was signed
};

// Checks the signature text of a file of that content; when Good, File holds what the
// signature names (the caller compares the name and the version with its own).
KvSignatureCheck CheckSignature(std::string_view content, std::string_view signatureText,
                                std::string_view publicKeyText, KvSignedFile& file);

// A new key pair as texts; false when the random source fails.
bool NewKeyPair(std::string& publicKeyText, std::string& secretKeyText);

// The signature text (three lines, each with its line end) of a file of that content, name
// and version under the secret key text; none when that text is no secret key or the file
// is not signable.
std::optional<std::string> Sign(std::string_view content, const KvSignedFile& file, std::string_view secretKeyText);

}  // namespace kvdl
