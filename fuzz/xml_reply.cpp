// Fuzzes the repair of web-service reply headers and the loading of the repaired reply: any
// reply keeps its text (the repair only inserts), and loads or gives a document without a
// root, never a crash, an outside resource or an unbounded expansion.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/rtl/exceptions.h"
#include "support/LibXml.h"
#include "support/WebServiceU.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const AnsiString reply(reinterpret_cast<const char*>(data), size);
  const AnsiString repaired = NormalizeXMLText(reply);
  // Only insertions: the reply's characters appear in order in the repaired text.
  std::size_t at = 0;
  for (const char c : reply) {
    at = repaired.find(c, at);
    if (at == AnsiString::npos) std::abort();
    ++at;
  }
  try {
    IXMLDOMDocument doc = LoadXMLReply(reply);
    if (doc.documentElement()) {
      (void)GetChildNode(doc.documentElement(), "R1", true);
      (void)GetAttr(doc.documentElement(), "Code");
    }
  } catch (const Exception&) {
    // Text the system code page cannot hold is refused by the DOM's automation error.
  }
  return 0;
}
