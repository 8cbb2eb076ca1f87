// KVDownLoad.dll, the suite's download library: tells whether the file server holds a newer
// copy of a program file, downloads a file from the server, unpacks an archive into a folder.
//
// Settings: HKEY_LOCAL_MACHINE "Software\HNOV\KVDownLoad"
//   FileServer   the file server's folder (a Windows path, or a native one starting with "/").
//                A remote name is a path on the server, "\\SERVER\Share\S_PKG\x.dll.zip" or
//                "C:\Pkg\x.dll.zip": its steps are looked up below this folder, ignoring case
//                ("<FileServer>\server\share\s_pkg\x.dll.zip"); a ".." step is refused.
//   PublicKey    the public key that the file server's signatures are checked against: the
//                base64 text that "kvsign keygen" writes (see KvSignature.h). Without it no
//                file is delivered.
//   CallRecord   a file to which every call is appended as one line of tab-separated fields
//                (the entry's name, its texts, and "ok" or the error text); none when empty.
//
// Newer: the stamp is a date and time written with its digits first to last (year, month,
// day, hour, minute, second: "20261201120000"; other characters are skipped, missing digits
// count as 0). The server's copy is newer when the local file does not exist, or when the
// stamp comes after the local file's modification time. Unpacked files take the time their
// archive gives them, so a file unpacked from an archive made at the stamp is current.
//
// Signatures: every file the server offers has its detached signature beside it, the same
// name with ".sig" added ("gldp41s.dll.zip.sig"), which covers the file's content, its name
// and its version (see KvSignature.h). A download is read whole, checked against its
// signature, and only then written: a missing key setting, a missing, malformed or wrong
// signature (another key's, or a file altered after signing) or a signature made for another
// file's name fails the download with a text that names the file, and nothing is written. A
// file over 256 MB (MaxDownloadBytes) is refused. The signature is written beside the
// downloaded file as well.
//
// Unpacking reads the archive once and checks that very content against the signature beside
// it, under the archive's own file name, before anything is unpacked: an archive put in the
// downloaded one's place, or one without its signature, is refused. An archive whose version
// is older than a file of the folder it would replace is refused too.
//
// A download is written beside its target and put in its place only when complete, so a
// link or an old file of that name is replaced, never written through. The texts name files
// by the names the caller gave and the installation's drive-letter names, never native ones.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "peers/kvdownload/KvArchive.h"
#include "peers/kvdownload/KvSignature.h"
#include "peers/callrecord/KvPeerSettings.h"
#include "platform/os/paths.h"

namespace {

constexpr const char* kSettingsKey = "Software\\HNOV\\KVDownLoad";
constexpr std::size_t kErrorBufferSize = 256;

std::string Setting(const char* name) { return kvpeer::Setting(kSettingsKey, name); }
std::string Native(const std::string& path) { return kvpeer::NativePath(path); }
void Record(const std::vector<std::string>& fields) { kvpeer::RecordCall(kSettingsKey, fields); }

const char* Text(const char* s) { return s ? s : ""; }

bool Fail(char* buffer, const std::string& text) {
  if (buffer) {
    const std::size_t n = std::min(text.size(), kErrorBufferSize - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return false;
}

std::string StampDigits(const std::string& stamp) {
  std::string digits;
  for (const char c : stamp)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty()) return {};
  digits.resize(14, '0');
  return digits;
}

// The largest file the library delivers.
constexpr std::uint64_t MaxDownloadBytes = 256ull * 1024 * 1024;

// The file server's native file for a remote name, and its Windows name in Windows; empty
// with Why when there is none.
std::string ServerFile(const std::string& remote, AnsiString& windows, std::string& why) {
  const std::string server = Setting("FileServer");
  if (server.empty()) {
    why = "no file server is configured";
    return {};
  }
  windows = kvpeer::WindowsFolder(server);
  std::string step;
  std::vector<std::string> steps;
  for (const char c : remote + "\\") {
    if (c != '\\' && c != '/') {
      step += c;
      continue;
    }
    if (!step.empty()) steps.push_back(step);
    step.clear();
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::string s = steps[i];
    if (i == 0 && s.size() == 2 && s[1] == ':') s.resize(1);  // a drive letter
    if (s == "." || s == ".." || s.find(':') != std::string::npos) {
      why = "the remote name " + remote + " is not a path on the server";
      return {};
    }
    windows = IncludeTrailingBackslash(windows) + s;
  }
  const std::string file = steps.empty() ? std::string() : ResolveNativePath(windows);
  struct stat st{};
  if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "the file server has no " + remote;
    return {};
  }
  return file;
}

// The whole content of a regular native file of at most Limit bytes; none when it cannot
// be read, is no regular file or is larger.
std::optional<std::string> ReadWhole(const std::string& file, std::uint64_t limit, bool followLink = true) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
  if (fd < 0) return std::nullopt;
  struct stat st{};
  std::optional<std::string> content;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= limit) {
    content.emplace();
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0 || content->size() + static_cast<std::size_t>(n) > limit) {
        content.reset();
        break;
      }
      content->append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return content;
}

// The name the signature of a server file (a Windows or native path) must give.
std::string SignedName(const std::string& name) { return kvdl::SignedFileName(name, "\\/"); }

// What the signature text says of content shown as Shown, once it holds under the configured
// key and names the file Name; none with Why (NoSignature when there is no signature text).
std::optional<kvdl::KvSignedFile> CheckedFile(const std::string& content, const std::optional<std::string>& signature,
                                              const std::string& shown, const std::string& name,
                                              const std::string& noSignature, std::string& why) {
  const std::string key = Setting("PublicKey");
  if (key.empty()) {
    why = "no public key is configured to check " + shown;
    return std::nullopt;
  }
  if (!signature) {
    why = noSignature;
    return std::nullopt;
  }
  kvdl::KvSignedFile file;
  switch (kvdl::CheckSignature(content, *signature, key, file)) {
    case kvdl::KvSignatureCheck::Good:
      if (file.Name == name) return file;
      why = "the signature of " + shown + " was made for another file, " + file.Name;
      break;
    case kvdl::KvSignatureCheck::BadKey:
      why = "the configured public key is malformed; cannot check " + shown;
      break;
    case kvdl::KvSignatureCheck::Malformed:
      why = "the signature of " + shown + " is malformed";
      break;
    case kvdl::KvSignatureCheck::Mismatch:
      why = "the signature of " + shown + " does not match";
      break;
  }
  return std::nullopt;
}

// The server file's content and its signature text once the signature is checked; none with
// Why (naming the remote file) when it is not delivered.
std::optional<std::string> SignedContent(const std::string& source, const AnsiString& windows,
                                         const std::string& remote, std::string& signature, std::string& why) {
  if (Setting("PublicKey").empty()) {
    why = "no public key is configured to check " + remote;
    return std::nullopt;
  }
  std::optional<std::string> content = ReadWhole(source, MaxDownloadBytes);
  if (!content) {
    why = "cannot read " + remote + " (or it is too large)";
    return std::nullopt;
  }
  const std::string sigFile = ResolveNativePath(windows + ".sig");
  const std::optional<std::string> text =
      sigFile.empty() ? std::nullopt : ReadWhole(sigFile, kvdl::MaxSignatureTextLength);
  if (!CheckedFile(*content, text, remote, SignedName(remote), "the file server has no signature of " + remote, why))
    return std::nullopt;
  signature = *text;
  return content;
}

// Writes content to target through a new file beside it; false with Why, which names the
// target as Shown.
bool WriteInto(const std::string& content, const std::string& target, const std::string& shown, std::string& why) {
  std::string temp = target + ".kvdl-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    why = "cannot write " + shown + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    why = "cannot write " + shown + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) std::uint8_t CompareFileToDown(const char* Modify, const char* LocalFile) {
  const std::string local = Native(Text(LocalFile));
  struct stat st{};
  bool newer = true;
  if (!local.empty() && ::stat(local.c_str(), &st) == 0) {
    const std::string stamp = StampDigits(Text(Modify));
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    char own[32];
    std::strftime(own, sizeof own, "%Y%m%d%H%M%S", &tm);
    newer = !stamp.empty() && stamp > own;
  }
  Record({"CompareFileToDown", Text(Modify), Text(LocalFile), newer ? "yes" : "no"});
  return newer ? 1 : 0;
}

__attribute__((visibility("default"))) std::uint8_t KVDownLoadFileEx(
    std::int32_t Mode, const char* Server, const char* Product, const char* Timeout, const char* RemoteFile,
    const char* LocalFile, std::int32_t* Size, char* ErrorText, std::int32_t* Status, std::uint8_t Quiet) {
  (void)Mode;
  (void)Server;
  (void)Quiet;
  std::string why;
  long long bytes = -1;
  AnsiString windows;
  const std::string remote = Text(RemoteFile);
  const std::string source = ServerFile(remote, windows, why);
  if (!source.empty()) {
    // A file whose signature does not hold is refused before anything is written; the
    // signature goes beside the file for the unpacking to check again.
    std::string signature;
    const std::optional<std::string> content = SignedContent(source, windows, remote, signature, why);
    const std::string local = Text(LocalFile);
    const std::string target = Native(local);
    if (content && target.empty()) why = "cannot write " + local;
    else if (content && WriteInto(signature, target + ".sig", local + ".sig", why) &&
             WriteInto(*content, target, local, why))
      bytes = static_cast<long long>(content->size());
  }
  if (Size) *Size = bytes < 0 ? 0 : static_cast<std::int32_t>(std::min<long long>(bytes, INT32_MAX));
  if (Status) *Status = bytes < 0 ? 1 : 0;
  Record({"KVDownLoadFileEx", Text(Product), Text(Timeout), Text(RemoteFile), Text(LocalFile), bytes < 0 ? why : "ok"});
  return bytes < 0 ? Fail(ErrorText, why) : 1;
}

__attribute__((visibility("default"))) std::uint8_t UnZipFilesOrDir(const char* ZipFile, const char* Folder,
                                                                    char* ErrorText, std::int32_t* Count) {
  std::string why;
  int count = 0;
  const std::string shown = Text(ZipFile);
  const std::string zip = Native(shown);
  const std::string folderName = ExcludeTrailingBackslash(Text(Folder));
  const std::string folder = Native(folderName);
  // The archive is read once; what is checked is what is unpacked.
  const std::optional<std::string> content = zip.empty() ? std::nullopt : ReadWhole(zip, MaxDownloadBytes, false);
  std::optional<kvdl::KvSignedFile> signedFile;
  if (!content) why = "cannot read the archive " + shown;
  else
    signedFile = CheckedFile(*content, ReadWhole(zip + ".sig", kvdl::MaxSignatureTextLength, false), shown,
                             SignedName(shown), "the archive " + shown + " has no signature beside it", why);
  if (signedFile && folder.empty()) why = "no folder " + folderName;
  const bool ok = signedFile && !folder.empty() && kvdl::UnpackArchive(*content, folder, signedFile->Version, why, count);
  if (!ok && why.empty()) why = "cannot unpack " + shown;
  if (Count) *Count = count;
  Record({"UnZipFilesOrDir", Text(ZipFile), Text(Folder), ok ? "ok" : why});
  return ok ? 1 : Fail(ErrorText, why);
}

// Entries of the suite's library that this one does not offer: they answer no.
__attribute__((visibility("default"))) std::uint8_t CompareFileToDownEx() { return 0; }
__attribute__((visibility("default"))) std::uint8_t NeedDownLoad() { return 0; }
__attribute__((visibility("default"))) std::uint8_t UnZipFilesList() { return 0; }
__attribute__((visibility("default"))) std::uint8_t UnZipFilesXML() { return 0; }
__attribute__((visibility("default"))) std::uint8_t GetFileList() { return 0; }

}  // extern "C"
