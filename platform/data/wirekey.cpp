// The installation's application server key and the proof a client gives with it.
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/data/wire.h"
#include "platform/os/config.h"
#include "platform/rtl/sysutils.h"

namespace {

// Keeps a random secret as one line of base64 text in a file and uses it to authenticate a nonce
// and a server name. KvMakeAppServerKey writes the file once; KvConfiguredAppServerKey finds its
// name in the configuration and KvReadAppServerKey decodes it to raw bytes. In an exchange, one
// side draws a nonce, the other answers with KvProofTag, and KvCheckProof computes over the same
// message. The functions share no state but the library's own start-up, which each path runs
// first.
constexpr std::size_t kMaxKeyFileBytes = 4096;
constexpr char kProofContext[] = "kvappserver proof";

// sodium_init returns 1 when the library is already started, so only a negative result is a
// failure and repeated calls cost little.
void InitSodium() {
  if (sodium_init() < 0) throw KvWireError("The cryptography library cannot start");
}

std::string Trimmed(const std::string& text) {
  std::string out;
  // Whitespace is dropped inside the text as well as at its ends, so a key wrapped over several
  // lines still decodes.
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace

std::string KvReadAppServerKey(const std::string& name) {
  InitSodium();
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    throw KvWireError("Cannot read the application server key " + AnsiString(name) + ": " + std::strerror(errno));
  struct stat st{};
  std::string text;
  const bool statted = ::fstat(fd, &st) == 0;
  if (statted && S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(kMaxKeyFileBytes)) {
    char buf[kMaxKeyFileBytes];
    // The size from fstat may be out of date by now, so the loop has its own bound; a file that
    // grew past 4096 bytes is refused below by the length of its text.
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() <= kMaxKeyFileBytes) text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // The checks wait until the descriptor is closed, so that no throw leaks it.
  if (!statted || !S_ISREG(st.st_mode)) throw KvWireError("The application server key " + AnsiString(name) + " is not a file");
  if (st.st_mode & (S_IROTH | S_IWOTH))
    throw KvWireError("The application server key " + AnsiString(name) +
                      " may be read or written by every user: it must be readable by its owner (and group) only");
  const std::string b64 = Trimmed(text);
  unsigned char key[kKvKeyBytes];
  std::size_t len = 0;
  // A file that was too large was not read at all: its empty text decodes to length zero and ends
  // here too.
  if (b64.size() > kMaxKeyFileBytes ||
      sodium_base642bin(key, sizeof key, b64.data(), b64.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len != kKvKeyBytes)
    throw KvWireError("The file " + AnsiString(name) + " holds no application server key");
  std::string out(reinterpret_cast<const char*>(key), kKvKeyBytes);
  sodium_memzero(key, sizeof key);
  return out;
}

void KvMakeAppServerKey(const std::string& name) {
  InitSodium();
  unsigned char key[kKvKeyBytes];
  randombytes_buf(key, sizeof key);
  char b64[sodium_base64_ENCODED_LEN(kKvKeyBytes, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, key, sizeof key, sodium_base64_VARIANT_ORIGINAL);
  sodium_memzero(key, sizeof key);
  const std::string text = std::string(b64) + "\n";
  sodium_memzero(b64, sizeof b64);
  // O_EXCL makes an existing file an error, so a key in use is never overwritten, and mode 0600
  // applies from the moment the file exists.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    throw KvWireError("Cannot make the application server key " + AnsiString(name) + ": " + std::strerror(errno));
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // A short write or a failing close removes the file: a partial key would otherwise block the
  // next attempt through O_EXCL.
  if (::close(fd) != 0 || !written) {
    ::unlink(name.c_str());
    throw KvWireError("Cannot write the application server key " + AnsiString(name));
  }
}

std::string KvConfiguredAppServerKey() {
  const std::string file = CurrentPlatformConfig()->AppServerKeyFile;
  // An empty string means that no key file is configured; a configured file that cannot be used
  // raises instead.
  return file.empty() ? std::string() : KvReadAppServerKey(file);
}

std::string KvNewNonce() {
  InitSodium();
  std::string nonce(kKvNonceBytes, '\0');
  randombytes_buf(nonce.data(), nonce.size());
  return nonce;
}

namespace {
std::string ProofMessage(std::string_view nonce, const AnsiString& serverName) {
  // The fixed prefix, 17 characters and the zero, keeps these tags apart from tags made with the
  // same key for another use.
  std::string m(kProofContext, sizeof kProofContext);  // with its terminating zero
  m.append(nonce);
  m.append(serverName.data(), serverName.size());
  return m;
}
}  // namespace

std::string KvProofTag(std::string_view key, std::string_view nonce, const AnsiString& serverName) {
  InitSodium();
  // crypto_auth reads a fixed number of key bytes whatever the view holds, so the length is
  // checked first.
  if (key.size() != crypto_auth_KEYBYTES) throw KvWireError("Not an application server key");
  const std::string m = ProofMessage(nonce, serverName);
  std::string tag(crypto_auth_BYTES, '\0');
  crypto_auth(reinterpret_cast<unsigned char*>(tag.data()), reinterpret_cast<const unsigned char*>(m.data()), m.size(),
              reinterpret_cast<const unsigned char*>(key.data()));
  return tag;
}

bool KvCheckProof(std::string_view key, std::string_view nonce, const AnsiString& serverName, std::string_view tag) {
  InitSodium();
  // Here a wrong length is simply a failed proof, where KvProofTag raises.
  if (key.size() != crypto_auth_KEYBYTES || tag.size() != crypto_auth_BYTES) return false;
  const std::string m = ProofMessage(nonce, serverName);
  // The library compares the tags in constant time, so the duration does not tell how many bytes
  // matched.
  return crypto_auth_verify(reinterpret_cast<const unsigned char*>(tag.data()),
                            reinterpret_cast<const unsigned char*>(m.data()), m.size(),
                            reinterpret_cast<const unsigned char*>(key.data())) == 0;
}
