// The XML HTTP request object: an automation object that sends one HTTP request and keeps
// the answer, as scripts and late-bound clients drive it:
//
//   Variant http = CreateOleObject("Microsoft.XMLHTTP");   // or "Msxml2.XMLHTTP"
//   OleProcedure(http, "open", {"GET", address, false});
//   OleProcedure(http, "send", {});
//   Integer status = OlePropertyGet(http, "status").AsInteger();
//
// Members: open(method, address, asynchronous) records the request (only synchronous
// requests are served; an address that is not http:// or https:// is refused at once);
// send([body]) performs it on libcurl and raises EOleException when no answer came (no
// connection, a timeout, an address that cannot be reached, an answer larger than
// KvHttpBodyLimit, 16 MiB); status, statusText and responseText give the answer. Redirects
// are not followed, proxies of the environment are not used for this machine's own
// addresses, and a request gives up after 30 seconds.
#pragma once

#include "platform/rtl/variant.h"

// The request object, holding one reference for the Variant.
KV_API Variant CreateXMLHTTPRequest();
