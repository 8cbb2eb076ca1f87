// The XML HTTP request object on libcurl.
#include "platform/com/xmlhttp.h"

#include <curl/curl.h>

#include "platform/com/KvCurlSafe.h"
#include "platform/com/comobj.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr long kTimeoutSeconds = 30;

// A request moves through two steps: open checks and stores the method and address without
// touching the network, then send runs the transfer to its end on a curl handle of its own. The
// getters only read the fields these two leave behind. An empty FUrl marks an object that was
// never opened, which send refuses.
class KvXMLHTTPRequest : public TAutoObject {
  KV_CLASS(KvXMLHTTPRequest, TAutoObject)

 public:
  Variant open(KvDispArgs& a) {
    a.Require(2, "open");
    const AnsiString method = UpperCase(VarToStr(a.Arg(0)));
    const AnsiString url = VarToStr(a.Arg(1));
    if (!VarIsEmpty(a.Arg(2)) && a.Arg(2).AsBoolean())
      throw Exception("Asynchronous requests are not supported");
    if (method != "GET" && method != "POST" && method != "HEAD")
      throw Exception("The method " + method + " is not supported");
    const AnsiString lower = LowerCase(url);
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
      throw Exception("The address [" + url + "] is not an http or https address");
    // Nothing is stored until every check has passed, so a refused open leaves the earlier request
    // and its answer in place.
    FMethod = method;
    FUrl = url;
    FStatus = 0;
    FStatusText.clear();
    FResponse.clear();
    return Variant();
  }

  Variant send(KvDispArgs& a) {
    if (FUrl.empty()) throw Exception("The request has not been opened");
    const AnsiString body = VarIsEmpty(a.Arg(0)) || VarIsNull(a.Arg(0)) ? AnsiString() : VarToStr(a.Arg(0));
    CURL* curl = curl_easy_init();
    if (!curl) throw Exception("The HTTP request cannot be prepared");
    FResponse.clear();
    KvCurlBody sink{&FResponse};
    KvCurlSafe(curl, FUrl, kTimeoutSeconds, sink);
    if (FMethod == "POST") {
      // curl keeps this pointer without copying the text, so body must live until
      // curl_easy_perform returns.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
      // With an explicit size, a body containing zero bytes is sent whole; otherwise curl would
      // measure it with strlen.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    } else if (FMethod == "HEAD") {
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // The status must be read before the cleanup frees the handle; it stays 0 when no response
    // arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Tested ahead of rc, so an oversized answer gets its own message and its partial text is
    // dropped.
    if (sink.Overflowed) {
      FResponse.clear();
      throw Exception(KvHttpBodyTooLarge(FUrl));
    }
    if (rc != CURLE_OK) throw Exception("The address [" + FUrl + "] cannot be reached: " + curl_easy_strerror(rc));
    FStatus = static_cast<Integer>(status);
    // A 204 gives "OK", a 404 gives "404"; the server's own reason phrase is not used.
    FStatusText = status >= 200 && status < 300 ? "OK" : IntToStr(FStatus);
    return Variant();
  }

  Integer GetStatus() { return FStatus; }
  AnsiString GetStatusText() { return FStatusText; }
  AnsiString GetResponseText() { return FResponse; }

 protected:
  ~KvXMLHTTPRequest() override = default;

 private:
  AnsiString FMethod;
  AnsiString FUrl;
  Integer FStatus = 0;
  AnsiString FStatusText;
  AnsiString FResponse;
};

KV_IMPLEMENT_CLASS_UNREGISTERED(KvXMLHTTPRequest) {
  r.DispMethod("open", &KvXMLHTTPRequest::open);
  r.DispMethod("send", &KvXMLHTTPRequest::send);
  r.DispProp("status", &KvXMLHTTPRequest::GetStatus);
  r.DispProp("statusText", &KvXMLHTTPRequest::GetStatusText);
  r.DispProp("responseText", &KvXMLHTTPRequest::GetResponseText);
}

// The ProgIDs of the request object are served in every process that has the platform.
const bool kRegistered = [] {
  for (const char* id : {"Microsoft.XMLHTTP", "Msxml2.XMLHTTP"})
    RegisterOleFactory(id, [] {
      auto* obj = new KvXMLHTTPRequest();
      obj->AddRef();  // the factory's reference, which the creation hands on
      return static_cast<IDispatch*>(obj);
    });
  // The value itself carries nothing: initialising kRegistered is what runs the registrations.
  return true;
}();

}  // namespace

Variant CreateXMLHTTPRequest() { return Variant(static_cast<IDispatch*>(new KvXMLHTTPRequest())); }
