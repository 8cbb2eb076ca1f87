// Pelrune.dll, the suite's web-service caller: sends a request text to a named operation of a
// web service and writes the reply text into a file the caller names.
//
//   PelruneFx(Address, Operation, Request, ReplyFile)
//
// Settings: HKEY_LOCAL_MACHINE "Software\KVT\Pelrune"
//   ReplyFolder  answers from a folder instead of the network: the reply to an operation is
//                the file "<Operation>.xml" there (no file: an empty reply; an operation name
//                holding "\", "/" or ".." has none)
//   CallRecord   a file to which every call is appended as one line of tab-separated fields:
//                "PelruneFx", the address, the operation, the request, the reply file
// Without a reply folder an "http://" or "https://" address is called: the request is posted
// as the body (Content-Type text/xml, SOAPAction the operation name), the reply is the
// response body; redirects are not followed, a call may take 30 seconds, a reply larger than
// the platform's HTTP body limit (KvHttpBodyLimit, 16 MiB) ends the call with an empty
// reply. Other addresses give an empty reply.
//
// The reply file is created new with owner-only rights: a file or link of that name already
// there is left alone and no reply is written.
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "peers/callrecord/KvPeerSettings.h"
#include "platform/com/KvCurlSafe.h"
#include "platform/os/paths.h"
#include "platform/rtl/types.h"

namespace {

constexpr const char* kSettingsKey = "Software\\KVT\\Pelrune";
constexpr long kTimeoutSeconds = 30;

std::string Setting(const char* name) { return kvpeer::Setting(kSettingsKey, name); }
std::string Native(const std::string& path) { return kvpeer::NativePath(path); }
void Record(const std::vector<std::string>& fields) { kvpeer::RecordCall(kSettingsKey, fields); }

std::string ReplyFromFolder(const std::string& folder, const std::string& operation) {
  if (operation.empty() || operation.find_first_of("\\/:") != std::string::npos ||
      operation.find("..") != std::string::npos)
    return {};
  const AnsiString windows = kvpeer::WindowsFolder(folder);
  std::ifstream in(ResolveNativePath(IncludeTrailingBackslash(windows) + operation + ".xml"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReplyFromService(const std::string& address, const std::string& operation, const std::string& request) {
  if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) return {};
  CURL* curl = curl_easy_init();
  if (!curl) return {};
  std::string reply;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/xml");
  headers = curl_slist_append(headers, ("SOAPAction: \"" + operation + "\"").c_str());
  // A reply larger than the platform's body limit ends the call: no reply.
  KvCurlBody sink{&reply};
  KvCurlSafe(curl, address, kTimeoutSeconds, sink);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.size()));
  const CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return rc == CURLE_OK ? reply : std::string();
}

void WriteReply(const std::string& file, const std::string& reply) {
  if (file.empty()) return;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < reply.size()) {
    const ssize_t n = ::write(fd, reply.data() + done, reply.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void PelruneFx(const AnsiString& Address, const AnsiString& Operation,
                                                                 const AnsiString& Request,
                                                                 const AnsiString& ReplyFile) {
  Record({"PelruneFx", Address, Operation, Request, ReplyFile});
  const std::string folder = Setting("ReplyFolder");
  const std::string reply =
      folder.empty() ? ReplyFromService(Address, Operation, Request) : ReplyFromFolder(folder, Operation);
  WriteReply(Native(ReplyFile), reply);
}
