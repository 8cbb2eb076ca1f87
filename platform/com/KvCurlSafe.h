// The safety settings that every HTTP call on libcurl makes, in the platform's request object
// and in the suite's libraries alike: only http:// and https:// addresses, redirects never
// followed, this machine's own addresses reached directly whatever proxy the environment
// names, no signals, a time limit for the whole call, and a response body kept up to a size
// limit (a longer one ends the call with CURLE_WRITE_ERROR).
//
//   std::string body;
//   KvCurlBody sink{&body, 16u * 1024u * 1024u};
//   KvCurlSafe(curl, url, 30, sink);           // then the call's own options
//   CURLcode rc = curl_easy_perform(curl);     // sink must live until here
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <limits>
#include <string>

#include "platform/rtl/types.h"

// Where a response body goes: appended to *Text while it stays within Limit bytes.
struct KvCurlBody {
  std::string* Text = nullptr;
  std::size_t Limit = std::numeric_limits<std::size_t>::max();
};

// Sets the address and the safety settings on the handle, and Body as its body sink.
KV_API void KvCurlSafe(CURL* curl, const std::string& url, long timeoutSeconds, KvCurlBody& body);
