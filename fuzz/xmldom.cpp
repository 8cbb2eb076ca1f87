// Fuzzes the XML DOM loader on both roads: the bytes as a file (decoded by their byte-order
// mark or declaration, with the GB2312 and BIG5 code pages) and the same bytes as wide text.
// Any input must load or give a parse error, never a crash, a leak, an outside resource or
// an unbounded expansion; a loaded document is walked and selected from.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/com/msxml.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

namespace {

std::string TempFile() {
  static const std::string name = [] {
    const char* dir = getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/kv-fuzz-xmldom-" + std::to_string(getpid()) + ".xml";
  }();
  return name;
}

void Walk(const IXMLDOMNode& node, int depth) {
  if (!node || depth > 64) return;
  (void)node.nodeName();
  (void)node.text();
  const IXMLDOMNamedNodeMap attrs = node.attributes();
  for (int i = 0; i < attrs.length() && i < 64; ++i) (void)attrs.item(i).text();
  int n = 0;
  for (IXMLDOMNode c = node.firstChild(); c && n < 64; c = c.nextSibling(), ++n) Walk(c, depth + 1);
}

void Use(IXMLDOMDocument& doc, bool loaded) {
  if (!loaded) {
    (void)doc.parseError().reason();
    return;
  }
  IXMLDOMElement root = doc.documentElement();
  Walk(root, 0);
  try {
    (void)doc.selectSingleNode(u"//*[@Msg]/@Msg");
    (void)root.selectSingleNode(root.nodeName());
  } catch (const Exception&) {
  }
  (void)root.xml();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream(TempFile(), std::ios::binary | std::ios::trunc) << bytes;
    IXMLDOMDocument doc = CreateDOMDocument();
    Use(doc, doc.load("Z:" + TempFile()));
  }
  {
    IXMLDOMDocument doc = CreateDOMDocument();
    Use(doc, doc.loadXML(CodePageToUtf16(bytes, 936)));
  }
  return 0;
}
