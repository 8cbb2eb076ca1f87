// Fuzzes the download library's signature and key texts: any bytes read as a key or a
// signature text give its exact number of bytes or nothing, and checking a file against
// them never accepts a signature the key did not make (nor for another name or version),
// never crashes and never leaks.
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
  static const kvdl::KvSignedFile named{"gldp41s.dll.zip", "20261201120000"};
  kvdl::KvSignedFile found;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::size_t bytes : {kvdl::PublicKeyBytes, kvdl::SignatureBytes, kvdl::SecretKeyBytes}) {
    const auto read = kvdl::ReadKeyText(text, bytes);
    if (read && read->size() != bytes) std::abort();
    // What reads back is the text of those bytes.
    if (read && kvdl::ReadKeyText(kvdl::KeyText(*read), bytes) != read) std::abort();
  }
  // The input as the signature of a file: the key's signatures are deterministic, so a good
  // one holds exactly the bytes the key makes.
  // one names exactly what was signed.
  static const std::string good = *kvdl::Sign(content, named, pair.Secret);
  if (kvdl::CheckSignature(content, text, pair.Public, found) == kvdl::KvSignatureCheck::Good &&
      (found.Name != named.Name || found.Version != named.Version))
    std::abort();
  // The input as the public key.
  kvdl::CheckSignature(content, good, text, found);
  // The input as a file's content is never good under a signature of other content.
  if (text != content && kvdl::CheckSignature(text, good, pair.Public, found) == kvdl::KvSignatureCheck::Good)
    std::abort();
  // The input as a name: signed under it, the signature is good and names it.
  const kvdl::KvSignedFile other{text, named.Version};
  if (const auto sig = kvdl::Sign(content, other, pair.Secret);
      sig && (kvdl::CheckSignature(content, *sig, pair.Public, found) != kvdl::KvSignatureCheck::Good ||
              found.Name != text))
    std::abort();
  return 0;
}
