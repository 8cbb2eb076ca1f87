// kvsign: the file server operator's tool for the download library's signatures.
//
//   kvsign keygen SECRET-KEY-FILE PUBLIC-KEY-FILE
//       makes a new key pair: the secret key is written to a new file that only its owner
//       may read (an existing file is never overwritten), the public key to the other file
//       and to the standard output. The public key is the text the download library's
//       setting PublicKey takes (HKEY_LOCAL_MACHINE "Software\HNOV\KVDownLoad").
//   kvsign sign SECRET-KEY-FILE FILE...
//       writes the signature of each file beside it, as FILE.sig. The signature covers the
//       file's content, its name (the last step of FILE in lower case, the name under which
//       the file server offers it) and its version: the time of the newest entry of an
//       archive, the modification time of any other file.
//
// Exit status 0 when everything was done, 1 when something failed (said on the error
// output), 2 for a wrong command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "peers/kvdownload/KvArchive.h"
#include "peers/kvdownload/KvSignature.h"
#include "platform/os/usage.h"

namespace {

constexpr const char* kUsage =
    "usage: kvsign keygen SECRET-KEY-FILE PUBLIC-KEY-FILE\n"
    "       kvsign sign SECRET-KEY-FILE FILE...\n";

std::optional<std::string> ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

// Writes text to a file made new with the given rights; false when it exists or fails.
bool WriteNew(const std::string& name, const std::string& text, mode_t mode) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && ok;
}

// Replaces a file by text (a signature beside its file).
bool WriteOver(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

int KeyGen(const std::string& secretFile, const std::string& publicFile) {
  std::string pub, secret;
  if (!kvdl::NewKeyPair(pub, secret)) {
    std::cerr << "kvsign: no key pair could be made\n";
    return 1;
  }
  if (!WriteNew(secretFile, secret + "\n", 0600)) {
    std::cerr << "kvsign: cannot write the secret key to " << secretFile
              << " (a file of that name exists?)\n";
    return 1;
  }
  if (!WriteOver(publicFile, pub + "\n")) {
    std::cerr << "kvsign: cannot write the public key to " << publicFile << "\n";
    return 1;
  }
  std::cout << pub << "\n";
  return 0;
}

// What a file's signature names: its name and version.
kvdl::KvSignedFile Named(const std::string& file, const std::string& content) {
  kvdl::KvSignedFile named;
  named.Name = kvdl::SignedFileName(file);
  named.Version = kvdl::NewestEntryStamp(content);
  struct stat st{};
  if (named.Version.empty() && ::stat(file.c_str(), &st) == 0) {
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
    named.Version = stamp;
  }
  return named;
}

int SignFiles(const std::string& secretFile, int count, char** files) {
  const std::optional<std::string> secret = ReadFile(secretFile);
  if (!secret) {
    std::cerr << "kvsign: cannot read the secret key " << secretFile << "\n";
    return 1;
  }
  int rc = 0;
  for (int i = 0; i < count; ++i) {
    const std::string file = files[i];
    const std::optional<std::string> content = ReadFile(file);
    if (!content) {
      std::cerr << "kvsign: cannot read " << file << "\n";
      rc = 1;
      continue;
    }
    const kvdl::KvSignedFile named = Named(file, *content);
    if (!kvdl::IsSignable(named)) {
      std::cerr << "kvsign: " << file << " cannot be signed under the name " << named.Name << "\n";
      rc = 1;
      continue;
    }
    const std::optional<std::string> signature = kvdl::Sign(*content, named, *secret);
    if (!signature) {
      std::cerr << "kvsign: " << secretFile << " holds no secret key\n";
      return 1;
    }
    if (!WriteOver(file + ".sig", *signature)) {
      std::cerr << "kvsign: cannot write " << file << ".sig\n";
      rc = 1;
    }
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = KvCheckOperandsOnly(argc, argv, "kvsign", kUsage); rc >= 0) return rc;
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "keygen" && argc == 4) return KeyGen(argv[2], argv[3]);
  if (command == "sign" && argc >= 4) return SignFiles(argv[2], argc - 3, argv + 3);
  return KvUsageError("kvsign", command.empty() ? "no command given" : "wrong arguments for " + command, kUsage);
}
