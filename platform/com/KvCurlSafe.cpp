// The safety settings of HTTP calls on libcurl (see KvCurlSafe.h).
#include "platform/com/KvCurlSafe.h"

namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<KvCurlBody*>(user);
  const std::size_t n = size * count;
  // Subtracting from Limit avoids the overflow that size() + n could hit, but holds only while
  // Text is no longer than Limit. A chunk that exactly fills the space is kept.
  if (n > body->Limit - body->Text->size()) {
    body->Overflowed = true;
    // A count other than n makes libcurl abort the transfer with a write error; Overflowed tells
    // the caller why.
    return 0;
  }
  body->Text->append(data, n);
  return n;
}

}  // namespace

std::string KvHttpBodyTooLarge(const std::string& url, std::size_t limit) {
  // 2097152 gives "2 MiB", 1500000 gives "1500000 bytes".
  const std::string size = limit % (1024u * 1024u) == 0 ? std::to_string(limit / (1024u * 1024u)) + " MiB"
                                                        : std::to_string(limit) + " bytes";
  return "The answer from [" + url + "] is larger than " + size;
}

void KvCurlSafe(CURL* curl, const std::string& url, long timeoutSeconds, KvCurlBody& body) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect comes back as the answer itself.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  // The handle keeps only this pointer, so body must outlive the transfer.
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
}
