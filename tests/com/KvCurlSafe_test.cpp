// The safety settings of HTTP calls on libcurl, against a server on a loopback port: a
// redirect is answered but not followed, a body over the limit ends the call, an address
// that is not http or https is refused, a server that does not answer times out, and the
// request object stops a body that never ends at the platform's limit.
#include "platform/com/KvCurlSafe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "common/KvLoopback.h"
#include "platform/com/comobj.h"
#include "platform/com/xmlhttp.h"
#include "platform/rtl/exceptions.h"

namespace {

// How the server answers: with its text, with no word until the call gives up, or with its
// text followed by bytes that never end (until the client goes); Sent counts the bytes.
enum class KvAnswer { Once, Silent, Endless };

// Answers every connection with the raw text Answer as Mode says, and counts the requests
// it saw.
class KvRawServer {
 public:
  explicit KvRawServer(std::string answer, KvAnswer mode = KvAnswer::Once)
      : FAnswer(std::move(answer)), FMode(mode) {
    FSocket = KvListenOnLoopback(FPort);
    FThread = std::thread([this] {
      for (int c; (c = ::accept(FSocket, nullptr, nullptr)) >= 0;) {
        char buffer[4096];
        if (::recv(c, buffer, sizeof buffer, 0) > 0) ++Requests;
        if (FMode == KvAnswer::Silent) {
          while (::recv(c, buffer, sizeof buffer, 0) > 0) {
          }
        } else {
          ::send(c, FAnswer.data(), FAnswer.size(), MSG_NOSIGNAL);
          const std::string more(64 * 1024, 'x');
          while (FMode == KvAnswer::Endless && ::send(c, more.data(), more.size(), MSG_NOSIGNAL) > 0)
            Sent += more.size();
        }
        ::close(c);
      }
    });
  }
  ~KvRawServer() {
    ::shutdown(FSocket, SHUT_RDWR);
    ::close(FSocket);
    FThread.join();
  }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(FPort) + path;
  }
  std::atomic<int> Requests{0};
  std::atomic<std::size_t> Sent{0};

 private:
  std::string FAnswer;
  KvAnswer FMode;
  int FSocket = -1;
  int FPort = 0;
  std::thread FThread;
};

struct KvCallResult {
  CURLcode Code;
  long Status;
  std::string Body;
};

KvCallResult Call(const std::string& url, std::size_t limit, long timeout = 10) {
  CURL* curl = curl_easy_init();
  KvCallResult r{CURLE_OK, 0, {}};
  KvCurlBody sink{&r.Body, limit};
  KvCurlSafe(curl, url, timeout, sink);
  r.Code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.Status);
  curl_easy_cleanup(curl);
  return r;
}

std::string Answer(const std::string& head, const std::string& body) {
  return head + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

TEST(KvCurlSafe, BodiesUpToTheLimitAndRedirectsNotFollowed) {
  const std::string body(1000, 'x');
  const struct {
    const char* Name;
    std::size_t Limit;
    CURLcode Code;
    std::size_t Kept;
  } cases[] = {
      {"within the limit", 1000, CURLE_OK, 1000},
      {"the platform's limit", KvCurlBody{}.Limit, CURLE_OK, 1000},
      {"over the limit", 999, CURLE_WRITE_ERROR, 0},
  };
  KvRawServer server(Answer("HTTP/1.1 200 OK", body));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const KvCallResult r = Call(server.Url(), c.Limit);
    EXPECT_EQ(r.Code, c.Code);
    EXPECT_LE(r.Body.size(), c.Limit);
    if (c.Code == CURLE_OK) { EXPECT_EQ(r.Body.size(), c.Kept); }
  }

  // The redirect's own answer is the result; its target is never asked.
  KvRawServer target(Answer("HTTP/1.1 200 OK", "elsewhere"));
  KvRawServer redirect(Answer("HTTP/1.1 302 Found\r\nLocation: " + target.Url(), "moved"));
  const KvCallResult r = Call(redirect.Url(), 1 << 20);
  EXPECT_EQ(r.Code, CURLE_OK);
  EXPECT_EQ(r.Status, 302);
  EXPECT_EQ(r.Body, "moved");
  EXPECT_EQ(target.Requests, 0);
}

TEST(KvCurlSafe, OtherSchemesAreRefusedAndASilentServerTimesOut) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
    SCOPED_TRACE(url);
    const KvCallResult r = Call(url, 1 << 20);
    EXPECT_EQ(r.Code, CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_EQ(r.Body, "");
  }
  KvRawServer silent("", KvAnswer::Silent);
  EXPECT_EQ(Call(silent.Url(), 1 << 20, 1).Code, CURLE_OPERATION_TIMEDOUT);
}

// A body that never ends is stopped once it passes the limit that every call of the platform
// shares, with an error naming the address; the object keeps no part of it.
TEST(KvCurlSafe, TheRequestObjectStopsAnEndlessBodyAtTheLimit) {
  EXPECT_EQ(KvCurlBody{}.Limit, 16u * 1024u * 1024u);
  KvRawServer endless("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", KvAnswer::Endless);
  Variant http = CreateXMLHTTPRequest();
  OleProcedure(http, "open", {Variant("GET"), Variant(AnsiString(endless.Url())), Variant(false)});
  try {
    OleProcedure(http, "send", {});
    ADD_FAILURE() << "an endless body was accepted";
  } catch (const Exception& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find(KvHttpBodyTooLarge(endless.Url())), std::string::npos) << text;
    EXPECT_NE(text.find("larger than 16 MiB"), std::string::npos) << text;
  }
  EXPECT_EQ(OlePropertyGet(http, "responseText").AsString(), "");
  EXPECT_GE(endless.Sent.load(), KvHttpBodyLimit / 2);
}

}  // namespace
