// The file server operator's signing, as the tests do it at set-up: a key pair made by the
// operator's tool kvsign in a folder of the test's own, and files on the test's file server
// signed with it (FILE.sig beside FILE). The public key is what the download library's
// setting PublicKey takes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class KvSigningKey {
 public:
  // Makes a new key pair below Folder (a native folder, made when missing).
  explicit KvSigningKey(const std::string& folder)
      : FSecret(folder + "/operator.key"), FPublicFile(folder + "/operator.pub") {
    std::filesystem::create_directories(folder);
    Run("keygen " + Quote(FSecret) + " " + Quote(FPublicFile));
    std::ifstream in(FPublicFile);
    std::getline(in, FPublic);
  }

  // The public key text.
  const std::string& PublicKey() const { return FPublic; }

  // Signs a native file: its signature is written beside it as File.sig.
  void Sign(const std::string& file) const { Run("sign " + Quote(FSecret) + " " + Quote(file)); }

  // The tool's own file name.
  static std::string Tool() { return std::string(KV_TEST_BINARY_DIR) + "/out/bin/kvsign"; }

 private:
  static std::string Quote(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  static void Run(const std::string& args) {
    const std::string command = Quote(Tool()) + " " + args + " >/dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("kvsign failed: " + command);
  }

  std::string FSecret, FPublicFile, FPublic;
};
