// The safety settings that every HTTP call on libcurl makes, in the platform's request object
// and in the suite's libraries alike: only http:// and https:// addresses, redirects never
// followed, this machine's own addresses reached directly whatever proxy the environment
// names, no signals, a time limit for the whole call, and a response body kept up to a size
// limit (a longer one ends the call with CURLE_WRITE_ERROR and marks the sink Overflowed).
// Every call of the platform keeps bodies up to KvHttpBodyLimit; none grows without bound.
//
//   std::string body;
//   KvCurlBody sink{&body};
//   KvCurlSafe(curl, url, 30, sink);           // then the call's own options
//   CURLcode rc = curl_easy_perform(curl);     // sink must live until here
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

#include "platform/rtl/types.h"

// The largest response body an HTTP call of the platform keeps: 16 MiB.
inline constexpr std::size_t KvHttpBodyLimit = 16u * 1024u * 1024u;

// Where a response body goes: appended to *Text while it stays within Limit bytes; a body
// that would pass Limit ends the call and sets Overflowed.
struct KvCurlBody {
  std::string* Text = nullptr;
  std::size_t Limit = KvHttpBodyLimit;
  bool Overflowed = false;
};

// The error text of a body over the limit, naming the address: "The answer from [URL] is
// larger than 16 MiB".
KV_API std::string KvHttpBodyTooLarge(const std::string& url, std::size_t limit = KvHttpBodyLimit);

// Sets the address and the safety settings on the handle, and Body as its body sink.
KV_API void KvCurlSafe(CURL* curl, const std::string& url, long timeoutSeconds, KvCurlBody& body);
