// Fuzzes the download library's signature and key texts: any bytes read as a key or a
// signature text give its exact number of bytes or nothing, and checking a file against
// them never accepts a signature the key did not make, never crashes and never leaks.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "peers/kvdownload/KvSignature.h"

namespace {

struct KeyPair {
  std::string Public, Secret;
  KeyPair() {
    if (!kvdl::NewKeyPair(Public, Secret)) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const KeyPair pair;
  static const std::string content = "the archive's content";
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::size_t bytes : {kvdl::PublicKeyBytes, kvdl::SignatureBytes, kvdl::SecretKeyBytes}) {
    const auto read = kvdl::ReadKeyText(text, bytes);
    if (read && read->size() != bytes) std::abort();
    // What reads back is the text of those bytes.
    if (read && kvdl::ReadKeyText(kvdl::KeyText(*read), bytes) != read) std::abort();
  }
  // The input as the signature of a file: the key's signatures are deterministic, so a good
  // one holds exactly the bytes the key makes.
  static const std::string good = *kvdl::Sign(content, pair.Secret);
  if (kvdl::CheckSignature(content, text, pair.Public) == kvdl::KvSignatureCheck::Good &&
      kvdl::ReadKeyText(text, kvdl::SignatureBytes) != kvdl::ReadKeyText(good, kvdl::SignatureBytes))
    std::abort();
  // The input as the public key.
  kvdl::CheckSignature(content, good, text);
  // The input as a file's content is never good under a signature of other content.
  if (text != content && kvdl::CheckSignature(text, good, pair.Public) == kvdl::KvSignatureCheck::Good)
    std::abort();
  return 0;
}
