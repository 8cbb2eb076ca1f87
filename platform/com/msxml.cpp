// XML DOM documents over libxml2 (see msxml.h).
#include "platform/com/msxml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <vector>

#include "platform/com/comobj.h"
#include "platform/os/paths.h"
#include "platform/rtl/codepage.h"

// What a document handle shares: libxml2's document (null until something is loaded or
// built), the documents a later load replaced (kept, so that old node handles stay valid),
// the nodes made but not yet put into a tree, and the last parse error.
struct KvXmlDocumentData {
  // Null is a normal state: nothing loaded or built yet, or the last load failed. NodeOf then
  // returns null for the document's handle until Ensure makes an empty document.
  xmlDocPtr Doc = nullptr;
  std::vector<xmlDocPtr> Retired;
  std::vector<xmlNodePtr> Loose;
  IXMLDOMParseError Error;
  bool ValidateOnParse = true;

  ~KvXmlDocumentData() {
    for (xmlNodePtr n : Loose)
      if (n->parent == nullptr) xmlFreeNode(n);
    // The documents go last: a loose node's parent pointer may lead into one of these trees, and
    // its strings may lie in a document's dictionary.
    if (Doc) xmlFreeDoc(Doc);
    for (xmlDocPtr d : Retired) xmlFreeDoc(d);
  }
  // The document, made empty when none exists yet (building a document from nothing).
  xmlDocPtr Ensure() {
    if (!Doc) Doc = xmlNewDoc(BAD_CAST "1.0");
    return Doc;
  }
  // Null is accepted and leaves the handle without a document. Loading A, then B, then failing on
  // C gives Retired = {A, B} and Doc = null. Retired documents are kept until the last handle on
  // this data goes, so repeated loads through one handle add up in memory.
  void Replace(xmlDocPtr doc) {
    if (Doc) Retired.push_back(Doc);
    Doc = doc;
  }
  // Records the error but leaves Doc alone; a caller that must also drop the document calls
  // Replace(nullptr) itself. Starting from a fresh error object keeps fields of an earlier failure
  // from showing through.
  void Fail(Integer code, const std::string& reasonUtf8, Integer line = 0, Integer pos = 0,
            const AnsiString& url = {}) {
    Error = IXMLDOMParseError();
    Error.FErrorCode = code;
    Error.FReason = Utf8ToUtf16(reasonUtf8);
    Error.FLine = line;
    Error.FLinePos = pos;
    Error.FUrl = AnsiToWide(url);
  }
};

namespace {

// Error codes of documents refused before or while parsing (beside libxml2's own codes).
constexpr Integer KvXmlTooLarge = 0x7E01;
constexpr Integer KvXmlRefused = 0x7E02;

// The document handle's node: the document itself, told apart by this marker.
void* DocumentMarker(const std::shared_ptr<KvXmlDocumentData>& d) { return d.get(); }

std::string ToUtf8(const WideString& s) { return Utf16ToUtf8(s); }
// A null text becomes an empty string, so callers that must tell the two apart, such as
// getAttribute, test the pointer first.
WideString FromXml(const xmlChar* s) {
  return s ? Utf8ToUtf16(reinterpret_cast<const char*>(s)) : WideString();
}
// Frees a text libxml2 made, with its current deallocator. Asked through xmlMemGet, not
// read from its variable xmlFree: the platform loads libxml2 on first use and reaches it only
// through its functions (platform/os/lazylibs.cpp).
void FreeXml(void* s) {
  xmlFreeFunc release = nullptr;
  xmlMemGet(&release, nullptr, nullptr, nullptr);
  release(s);
}
// Takes ownership of a text that libxml2 allocated. Don't pass it a pointer into a tree, such as a
// node's name: that belongs to the document, and FromXml is the one to use there.
WideString TakeXml(xmlChar* s) {
  WideString w = FromXml(s);
  if (s) FreeXml(s);
  return w;
}

// Misuse of the interface raises an exception here, while a document that fails to load is
// reported through parseError and a false result. Being noreturn, it lets callers use a pointer
// right after testing it. The message reads like "appendChild: the node is empty".
[[noreturn]] void Refuse(const char* member, const char* why) {
  throw EOleException(AnsiString(member) + ": " + why, E_FAIL, "msxml");
}

// ---------------------------------------------------------------------------------------
// Loading.

// The code page a declared encoding name decodes with, or 0 to leave it to libxml2.
int CodePageOfEncoding(std::string name) {
  // Encoding names ignore case. The lambda takes unsigned char because toupper is undefined for
  // negative values, which a plain char above 0x7F can be.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  static const std::map<std::string, int> table = {
      {"GB2312", 936}, {"GBK", 936},  {"CP936", 936},     {"X-GBK", 936},       {"WINDOWS-936", 936},
      {"BIG5", 950},   {"CP950", 950}, {"X-X-BIG5", 950}, {"WINDOWS-950", 950}, {"BIG-5", 950}};
  // "gb2312" gives 936 and "UTF-8" gives 0, as does the empty name of a text without a
  // declaration.
  auto it = table.find(name);
  return it == table.end() ? 0 : it->second;
}

// The encoding named in the XML declaration at the start of an ASCII-compatible text.
std::string DeclaredEncoding(std::string_view bytes) {
  // The declaration has to start at the first byte, so loadBytes handles byte order marks before
  // asking. UTF-16 text without a mark does not match here either and is left to libxml2.
  if (bytes.substr(0, 5) != "<?xml") return {};
  const std::size_t end = bytes.find("?>");
  // Without a closing "?>" the search stops after 200 bytes, so that the word "encoding" far down
  // in the text is not taken for part of a declaration.
  const std::string_view decl = bytes.substr(0, end == std::string_view::npos ? std::min<std::size_t>(bytes.size(), 200) : end);
  std::size_t p = decl.find("encoding");
  if (p == std::string_view::npos) return {};
  // Steps over the 8 letters of "encoding". For <?xml version="1.0" encoding = 'GBK'?> the blanks
  // around the equals sign are skipped and the text between the two single quotes, GBK, is
  // returned. Any departure from this form gives an empty name.
  p += 8;
  while (p < decl.size() && (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n')) ++p;
  if (p >= decl.size() || decl[p] != '=') return {};
  ++p;
  while (p < decl.size() && (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n')) ++p;
  if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\'')) return {};
  const char quote = decl[p++];
  const std::size_t q = decl.find(quote, p);
  if (q == std::string_view::npos) return {};
  return std::string(decl.substr(p, q - p));
}

// Expects the bytes after the byte order mark. The pair 41 00 gives 0x0041 in little-endian order
// and 0x4100 in big-endian order. An odd last byte is dropped: 5 bytes give 2 units.
WideString Utf16FromBytes(std::string_view bytes, bool bigEndian) {
  WideString w;
  w.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    w.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  return w;
}

// ---- the attribute bound ----
// libxml2 checks the attributes of a start tag against each other, a cost that grows with the
// square of their number, before any callback sees the element. So the text is scanned first,
// along the start-tag grammar: comments, CDATA sections, processing instructions and the
// document type declaration are stepped over, and each start tag's attribute names are
// counted (a value is skipped from its opening quote to the same quote again). A tag that does
// not follow the grammar ends the count there (the parser refuses it at the same place).
// The replacement text of each internal entity is scanned as it is declared, since elements
// may come from it. Bytes handed on undecoded are read by the code unit their first bytes
// show (1, 2 or 4 bytes, either order), each unit beyond ASCII read as a letter.

struct TAttributeScan {
  std::size_t Line = 0;  // the line (from 1) of the first tag beyond the bound; 0 when none
};

class TAsciiView {
 public:
  // Positions past the end read as 0xFF, so a very short text matches none of the wide patterns
  // and stays at width 1. The four-byte patterns are tested first, because 3C 00 00 00 also begins
  // with the two-byte pattern 3C 00.
  explicit TAsciiView(std::string_view bytes) : FBytes(bytes) {
    const auto b = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0xFFu; };
    if (b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) == '<') FWidth = 4, FBig = true;
    else if (b(0) == '<' && b(1) == 0 && b(2) == 0 && b(3) == 0) FWidth = 4;
    else if (b(0) == 0 && b(1) == '<') FWidth = 2, FBig = true;
    else if (b(0) == '<' && b(1) == 0) FWidth = 2;
  }
  // Counts code units, not bytes; an incomplete unit at the end is left out, which keeps the reads
  // of operator[] within the bytes.
  std::size_t size() const { return FBytes.size() / FWidth; }
  char operator[](std::size_t i) const {
    std::uint32_t unit = 0;
    for (std::size_t k = 0; k < FWidth; ++k) {
      // Takes the most significant byte first in either order. For the little-endian pair 3C 00, k
      // = 0 reads the 00 and k = 1 the 3C, so the unit is 0x3C, '<'.
      const auto byte = static_cast<unsigned char>(FBytes[i * FWidth + (FBig ? k : FWidth - 1 - k)]);
      unit = (unit << 8) | byte;
    }
    return unit < 0x80 ? static_cast<char>(unit) : 'a';
  }

 private:
  std::string_view FBytes;
  std::size_t FWidth = 1;
  bool FBig = false;
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Wider than XML's own rule for names: whatever cannot end a name in a start tag counts as part of
// it. The scan has to find where names end, and the parser judges whether they are valid.
bool IsNameChar(char c) {
  return !IsXmlSpace(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\'' && c != '\0';
}

// The line of the first start tag in Text with more than Limit attributes; 0 when none.
std::size_t TagBeyondAttributeLimit(std::string_view bytes, std::size_t limit) {
  const TAsciiView t(bytes);
  const std::size_t n = t.size();
  // The bounds test comes first, so a pattern cut off by the end of the text does not match and
  // nothing is read past it.
  auto at = [&](std::size_t i, std::string_view s) {
    if (i + s.size() > n) return false;
    for (std::size_t k = 0; k < s.size(); ++k)
      if (t[i + k] != s[k]) return false;
    return true;
  };
  auto past = [&](std::size_t i, std::string_view end) {
    while (i < n && !at(i, end)) ++i;
    // When the end mark is missing, the result is n and the scan finishes. Callers start after the
    // opening mark, so in "<!-->" the dashes of the opening are not taken for those of the
    // closing.
    return std::min(n, i + end.size());
  };
  auto quoted = [&](std::size_t i) {  // i at a quote: the index after its closing quote
    const char q = t[i];
    for (++i; i < n && t[i] != q;) ++i;
    return std::min(n, i + 1);
  };
  std::size_t line = 1;
  std::size_t counted = 0;  // line counting runs up to here
  // Lines are counted only once a tag is found beyond the limit, so a text within the limit pays
  // nothing for them.
  auto lineAt = [&](std::size_t i) {
    for (; counted < i; ++counted)
      if (t[counted] == '\n') ++line;
    return line;
  };
  std::size_t i = 0;
  while (i < n) {
    if (t[i] != '<') {
      ++i;
      continue;
    }
    // The order of these tests matters: "<!--" and "<![CDATA[" also begin with "<!", so the
    // document type branch has to come after both.
    if (at(i, "<!--")) {
      i = past(i + 4, "-->");
    } else if (at(i, "<![CDATA[")) {
      i = past(i + 9, "]]>");
    } else if (at(i, "<?")) {
      i = past(i + 2, "?>");
    } else if (at(i, "<!")) {
      // The document type declaration with its internal subset: declarations, whose quoted
      // literals may hold any character, comments and processing instructions.
      int depth = 0;
      // Depth follows the brackets of the internal subset. In <!DOCTYPE a [<!ENTITY b "x>y">]> the
      // '[' makes it 1, the quoted '>' is skipped with its literal, the '>' that ends the entity
      // is passed over at depth 1, and after ']' the last '>' ends the declaration at depth 0.
      for (i += 2; i < n;) {
        if (t[i] == '"' || t[i] == '\'') i = quoted(i);
        else if (at(i, "<!--")) i = past(i + 4, "-->");
        else if (at(i, "<?")) i = past(i + 2, "?>");
        else if (t[i] == '[') ++depth, ++i;
        else if (t[i] == ']') --depth, ++i;
        else if (t[i] == '>' && depth <= 0) {
          ++i;
          break;
        } else ++i;
      }
    } else if (at(i, "</")) {
      i = past(i + 2, ">");
    } else {
      const std::size_t start = i;
      // Moving past '<' before anything else guarantees progress, even when no name follows.
      for (++i; i < n && IsNameChar(t[i]);) ++i;  // the element's name
      std::size_t attributes = 0;
      for (;;) {
        // Remembered to see whether any blank stood before the next name. The grammar requires
        // one, so in a="1"b="2" the count ends after the first attribute.
        const std::size_t before = i;
        while (i < n && IsXmlSpace(t[i])) ++i;
        if (i >= n || t[i] == '>' || t[i] == '/' || i == before || !IsNameChar(t[i])) break;
        while (i < n && IsNameChar(t[i])) ++i;
        while (i < n && IsXmlSpace(t[i])) ++i;
        if (i >= n || t[i] != '=') break;
        for (++i; i < n && IsXmlSpace(t[i]);) ++i;
        if (i >= n || (t[i] != '"' && t[i] != '\'')) break;
        // Skipping the whole value keeps a '>' or '<' inside it from being read as markup.
        i = quoted(i);
        // Exactly limit attributes are allowed. With a limit of 2, <r a="1" b="2" c="3"> is
        // reported at its third attribute, with the line of its '<'. Repeated names count too, as
        // nothing here compares them.
        if (++attributes > limit) return lineAt(start);
      }
    }
  }
  return 0;
}

// The state of one parse: the limits on entities and the reason a document was refused.
struct TParseGuard {
  // Empty means not refused; Parse treats any text here as a failure, even if libxml2 produced a
  // document.
  std::string Refusal;
  // Summed over the references of one parse, since Parse makes a new guard for every document.
  std::size_t Expanded = 0;
  std::map<std::string, std::size_t> Sizes;  // expanded size of each entity (memo)
  getEntitySAXFunc GetEntity = nullptr;
  entityDeclSAXFunc EntityDecl = nullptr;
  externalSubsetSAXFunc ExternalSubset = nullptr;
};

// Valid only for a parser context that Parse set up, because _private holds the guard there and
// may hold anything in another context.
TParseGuard* GuardOf(void* ctx) {
  auto* c = static_cast<xmlParserCtxtPtr>(ctx);
  return static_cast<TParseGuard*>(c->_private);
}

void Stop(void* ctx, std::string why) {
  auto* c = static_cast<xmlParserCtxtPtr>(ctx);
  TParseGuard* g = GuardOf(ctx);
  // The first reason is kept, as a later one may be a mere consequence of it. Stop returns to its
  // caller, so a callback still has to leave without handing the refused item on.
  if (g->Refusal.empty()) g->Refusal = std::move(why);
  xmlStopParser(c);
}

// The size of an entity's text with every entity it refers to expanded (references to
// entities not declared count as their own text); a loop counts as beyond any limit.
std::size_t ExpandedSize(xmlDocPtr doc, const std::string& name, TParseGuard& g, int depth) {
  if (auto it = g.Sizes.find(name); it != g.Sizes.end()) return it->second;
  constexpr std::size_t kTooMuch = IXMLDOMDocument::MaxEntityExpansion + 1;
  // Bounds the recursion for long chains of entities that refer to one another; a chain this deep
  // counts as beyond the limit.
  if (depth > 40) return kTooMuch;
  xmlEntityPtr e = doc ? xmlGetDocEntity(doc, BAD_CAST name.c_str()) : nullptr;
  // An undeclared &foo; counts as 5: three letters plus the '&' and the ';'.
  if (!e || !e->content) return g.Sizes[name] = name.size() + 2;
  // If the entity refers back to itself, the look-up at the top finds this value and the recursion
  // ends. The real size overwrites it at the end.
  g.Sizes[name] = kTooMuch;  // marks the entity as being measured (a loop)
  const std::string_view text(reinterpret_cast<const char*>(e->content), static_cast<std::size_t>(e->length));
  std::size_t size = 0;
  for (std::size_t i = 0; i < text.size() && size < kTooMuch; ++i) {
    // With a = "xx" and b = "&a;&a;", b measures 4. A character reference such as &#10; is not
    // resolved but counted as its own 5 characters, so the result may be larger than the real
    // text.
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '#') {
      const std::size_t semi = text.find(';', i);
      if (semi != std::string_view::npos) {
        size += ExpandedSize(doc, std::string(text.substr(i + 1, semi - i - 1)), g, depth + 1);
        i = semi;
        continue;
      }
    }
    ++size;
  }
  // Capping at one above the limit keeps the sums small: nested entities that double at each level
  // cannot overflow the counter.
  return g.Sizes[name] = std::min(size, kTooMuch);
}

xmlEntityPtr GuardedGetEntity(void* ctx, const xmlChar* name) {
  TParseGuard* g = GuardOf(ctx);
  // The look-up itself stays with libxml2's saved handler; this function only decides whether its
  // result may be used. A null result, an undeclared entity, is passed on for the parser to
  // report.
  xmlEntityPtr e = g->GetEntity(ctx, name);
  if (!e) return e;
  if (e->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY || e->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY ||
      e->etype == XML_EXTERNAL_PARAMETER_ENTITY) {
    Stop(ctx, "The document refers to an external entity, which is never loaded.");
    return nullptr;
  }
  // The five built-in entities, such as &lt;, stand for one character and are not charged to the
  // limit.
  if (e->etype == XML_INTERNAL_PREDEFINED_ENTITY) return e;
  auto* c = static_cast<xmlParserCtxtPtr>(ctx);
  // Charged at every reference, not once per entity: 1,000 characters referred to 50 times add at
  // least 50,000. That is what stops a small document from growing through repetition.
  g->Expanded += ExpandedSize(c->myDoc, reinterpret_cast<const char*>(name), *g, 0);
  if (g->Expanded > IXMLDOMDocument::MaxEntityExpansion) {
    Stop(ctx, "The document's entities expand beyond the limit of " +
                  std::to_string(IXMLDOMDocument::MaxEntityExpansion) + " characters.");
    return nullptr;
  }
  return e;
}

void GuardedEntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                       xmlChar* content) {
  // Refused at the declaration, even if the entity is never used. Returning before the saved
  // handler is called means libxml2 does not record the entity.
  if (publicId || systemId || type == XML_EXTERNAL_GENERAL_PARSED_ENTITY ||
      type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY) {
    Stop(ctx, std::string("The document declares the external entity \"") + reinterpret_cast<const char*>(name) +
                  "\", which is never loaded.");
    return;
  }
  if (content) {
    const std::string_view text(reinterpret_cast<const char*>(content));
    // This scan is separate because TagBeyondAttributeLimit steps over quoted literals in the
    // document type declaration, so tags inside an entity's value are not seen when the document
    // itself is scanned.
    if (TagBeyondAttributeLimit(text, IXMLDOMDocument::MaxElementAttributes) != 0) {
      Stop(ctx, std::string("The entity \"") + reinterpret_cast<const char*>(name) + "\" holds an element with more than " +
                    std::to_string(IXMLDOMDocument::MaxElementAttributes) + " attributes, the most an element may have.");
      return;
    }
  }
  GuardOf(ctx)->EntityDecl(ctx, name, type, publicId, systemId, content);
}

void GuardedExternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  if (externalId || systemId) {
    Stop(ctx, "The document names an outside DTD, which is never loaded.");
    return;
  }
  if (GuardOf(ctx)->ExternalSubset) GuardOf(ctx)->ExternalSubset(ctx, name, externalId, systemId);
}

// Nothing is ever read from outside the document.
xmlParserInputPtr NoExternalInput(const char* /*url*/, const char* /*id*/, xmlParserCtxtPtr ctxt) {
  // The loader is set for the whole process and may be called for parsers that Parse did not make.
  // Their _private is not a TParseGuard, so the handler in the context is compared before Stop
  // touches it.
  if (ctxt && ctxt->sax && ctxt->sax->getEntity == GuardedGetEntity) Stop(ctxt, "The document refers to an outside resource, which is never loaded.");
  return nullptr;
}

// libxml2 would otherwise print its messages to stderr; Parse reads the error from the context
// instead.
void QuietErrors(void*, const char*, ...) {}
void QuietStructured(void*, xmlErrorPtr) {}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// Returns false so that a caller can return the call directly as its own result. The earlier
// document is retired, as after any other failed load.
bool FailTooManyAttributes(KvXmlDocumentData& d, std::size_t line, const AnsiString& url) {
  d.Replace(nullptr);
  d.Fail(KvXmlRefused, "An element has more than " + std::to_string(IXMLDOMDocument::MaxElementAttributes) +
                           " attributes, the most an element may have.", static_cast<Integer>(line), 0, url);
  return false;
}

bool FailTooLarge(KvXmlDocumentData& d, const AnsiString& url) {
  d.Replace(nullptr);
  d.Fail(KvXmlTooLarge, "The document is larger than the " +
                            std::to_string(IXMLDOMDocument::MaxDocumentSize / (1024 * 1024)) +
                            " MiB a document may have.", 0, 0, url);
  return false;
}

// Parses bytes (UTF-8 when utf8 is set, else decoded by libxml2 from their declaration).
bool Parse(KvXmlDocumentData& d, std::string_view bytes, bool utf8, const AnsiString& url) {
  // Checked here again after loadBytes and loadXML, because converting to UTF-8 can make a text
  // longer: a Chinese character takes 2 bytes in GBK and 3 in UTF-8. The size is cast to int
  // further down, so the limit has to stay within the range of int.
  if (bytes.size() > IXMLDOMDocument::MaxDocumentSize) return FailTooLarge(d, url);
  if (const std::size_t line = TagBeyondAttributeLimit(bytes, IXMLDOMDocument::MaxElementAttributes); line != 0)
    return FailTooManyAttributes(d, line, url);
  // A static initialiser runs once, even when several threads parse at the same time, so the
  // loader is in place before the first parse begins.
  static const bool initialised = [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(NoExternalInput);
    return true;
  }();
  (void)initialised;

  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    d.Fail(XML_ERR_NO_MEMORY, "Out of memory.", 0, 0, url);
    return false;
  }
  TParseGuard guard;
  // The guard lives on this function's stack, so the context must not outlive the call.
  ctxt->_private = &guard;
  // The originals are saved before they are replaced, since the guarded versions hand on to them.
  // The handler table belongs to this context, so other parsers keep theirs.
  guard.GetEntity = ctxt->sax->getEntity;
  guard.EntityDecl = ctxt->sax->entityDecl;
  guard.ExternalSubset = ctxt->sax->externalSubset;
  ctxt->sax->getEntity = GuardedGetEntity;
  ctxt->sax->entityDecl = GuardedEntityDecl;
  ctxt->sax->externalSubset = GuardedExternalSubset;
  ctxt->sax->error = QuietErrors;
  ctxt->sax->warning = QuietErrors;
  ctxt->sax->serror = QuietStructured;
  ctxt->vctxt.error = QuietErrors;
  ctxt->vctxt.warning = QuietErrors;

  // NOENT puts the entities' text into the tree in place of references, which is why their
  // expansion has to be limited. NOCDATA turns CDATA sections into plain text nodes, so a parsed
  // document yields NODE_TEXT for them.
  int options = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  // The text has already been converted, yet its declaration may still say GB2312. Without this
  // option libxml2 could follow that name and decode the UTF-8 bytes a second time.
  if (utf8) options |= XML_PARSE_IGNORE_ENC;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), url.c_str(),
                                    utf8 ? "UTF-8" : nullptr, options);
  // Points into the context, so what is needed from it must be copied by Fail before the context
  // is freed.
  const xmlError* err = &ctxt->lastError;
  // A document pointer alone is not enough: a refused or malformed text and one without a root
  // element are all failures.
  bool ok = doc != nullptr && guard.Refusal.empty() && ctxt->wellFormed && xmlDocGetRootElement(doc) != nullptr;
  if (ok) {
    d.Replace(doc);
    d.Error = IXMLDOMParseError();
  } else {
    if (doc) xmlFreeDoc(doc);
    d.Replace(nullptr);
    // The guard's reason comes before libxml2's own error, which after a forced stop would not
    // name the cause. If neither exists, the document is reported as having no root element.
    if (!guard.Refusal.empty()) d.Fail(KvXmlRefused, guard.Refusal, err->line, err->int2, url);
    else if (err->code != 0)
      d.Fail(err->code, Trimmed(err->message ? err->message : "The document is not well-formed."), err->line,
             err->int2, url);
    else d.Fail(XML_ERR_DOCUMENT_EMPTY, "The document has no root element.", 0, 0, url);
  }
  ctxt->_private = nullptr;
  xmlFreeParserCtxt(ctxt);
  return ok;
}

xmlNodePtr NodeOf(const std::shared_ptr<KvXmlDocumentData>& d, void* node) {
  // The document's handle is resolved at each use, so it follows Doc through later loads and gives
  // null while there is none. The cast works because xmlDoc and xmlNode begin with the same
  // fields, including type, children and next.
  if (node == DocumentMarker(d)) return reinterpret_cast<xmlNodePtr>(d->Doc);
  return static_cast<xmlNodePtr>(node);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Nodes.

void IXMLDOMNode::Check(const char* member) const {
  // A document handle is never refused: an empty document is made, so that a tree can be built
  // without loading anything. After this, NodeOf gives a non-null node for it. Other handles must
  // have both their node and their shared data.
  if (FDoc && FNode == DocumentMarker(FDoc)) {
    FDoc->Ensure();
    return;
  }
  if (!FNode || !FDoc || !NodeOf(FDoc, FNode)) Refuse(member, "the node is empty");
}

DOMNodeType IXMLDOMNode::nodeType() const {
  // Skips Check on purpose of its contract: an empty handle gives NODE_INVALID instead of an
  // exception, and asking a document handle for its type does not create a document.
  const xmlNodePtr n = FNode && FDoc ? NodeOf(FDoc, FNode) : nullptr;
  if (!n) return NODE_INVALID;
  switch (n->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE: case XML_ENTITY_DECL: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE: case XML_HTML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE: case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
  }
}

WideString IXMLDOMNode::nodeName() const {
  Check("nodeName");
  const xmlNodePtr n = NodeOf(FDoc, FNode);
  switch (n->type) {
    case XML_TEXT_NODE: return u"#text";
    case XML_CDATA_SECTION_NODE: return u"#cdata-section";
    case XML_COMMENT_NODE: return u"#comment";
    case XML_DOCUMENT_NODE: return u"#document";
    case XML_DOCUMENT_FRAG_NODE: return u"#document-fragment";
    default: break;
  }
  WideString name = FromXml(n->name);
  // libxml2 keeps the prefix apart from the local name, so the two are joined again: prefix "x"
  // and name "row" give "x:row".
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
    name = FromXml(n->ns->prefix) + u":" + name;
  return name;
}

WideString IXMLDOMNode::text() const {
  Check("text");
  const xmlNodePtr n = NodeOf(FDoc, FNode);
  if (n->type == XML_DOCUMENT_NODE) {
    // A document's text is that of its root element alone; without a root it is empty.
    xmlNodePtr root = xmlDocGetRootElement(FDoc->Doc);
    return root ? TakeXml(xmlNodeGetContent(root)) : WideString();
  }
  return TakeXml(xmlNodeGetContent(n));
}

void IXMLDOMNode::setText(const WideString& value) {
  Check("text");
  const xmlNodePtr n = NodeOf(FDoc, FNode);
  if (n->type == XML_DOCUMENT_NODE) Refuse("text", "a document's text cannot be set");
  xmlChar* escaped = xmlEncodeSpecialChars(n->doc, BAD_CAST ToUtf8(value).c_str());
  xmlNodeSetContent(n, escaped);
  FreeXml(escaped);
}

WideString IXMLDOMNode::xml() const {
  Check("xml");
  const xmlNodePtr n = NodeOf(FDoc, FNode);
  xmlBufferPtr buf = xmlBufferCreate();
  // Written as UTF-8 text (without an encoding libxml2 writes characters as references).
  xmlDocPtr owner = n->type == XML_DOCUMENT_NODE ? FDoc->Doc : n->doc;
  const xmlChar* savedEncoding = owner ? owner->encoding : nullptr;
  if (owner) owner->encoding = BAD_CAST "UTF-8";
  if (n->type == XML_DOCUMENT_NODE) {
    // Writes the top-level nodes one by one, each followed by a line break, so the result has no
    // XML declaration.
    for (xmlNodePtr c = n->children; c; c = c->next) {
      xmlNodeDump(buf, FDoc->Doc, c, 0, 0);
      xmlBufferCCat(buf, "\r\n");
    }
  } else {
    xmlNodeDump(buf, n->doc, n, 0, 0);
  }
  // Must be put back before returning: the document owns its encoding string and frees it at the
  // end, while the temporary value is a literal.
  if (owner) owner->encoding = savedEncoding;
  WideString out = FromXml(xmlBufferContent(buf));
  xmlBufferFree(buf);
  return out;
}

IXMLDOMNamedNodeMap IXMLDOMNode::attributes() const {
  const xmlNodePtr n = FNode && FDoc ? NodeOf(FDoc, FNode) : nullptr;
  // An empty handle or a node that is not an element gives an empty map of length 0 rather than an
  // exception.
  if (!n || n->type != XML_ELEMENT_NODE) return {};
  return IXMLDOMNamedNodeMap(FDoc, n);
}

IXMLDOMNode IXMLDOMNode::parentNode() const {
  Check("parentNode");
  const xmlNodePtr n = NodeOf(FDoc, FNode);
  // libxml2 links an attribute to its element through parent, but in the DOM an attribute has no
  // parent, so the result is empty.
  if (n->type == XML_ATTRIBUTE_NODE || !n->parent) return {};
  // The document is returned by its marker, not by its raw pointer, so that the new handle behaves
  // like any other document handle, also after another load.
  if (n->parent->type == XML_DOCUMENT_NODE) return IXMLDOMNode(FDoc, DocumentMarker(FDoc));
  return IXMLDOMNode(FDoc, n->parent);
}

IXMLDOMNode IXMLDOMNode::firstChild() const {
  Check("firstChild");
  const xmlNodePtr n = NodeOf(FDoc, FNode);
  // For a document this may be a comment or a document type before the root; documentElement goes
  // straight to the root.
  return n->children ? IXMLDOMNode(FDoc, n->children) : IXMLDOMNode();
}

IXMLDOMNode IXMLDOMNode::nextSibling() const {
  Check("nextSibling");
  const xmlNodePtr n = NodeOf(FDoc, FNode);
  if (n->type == XML_DOCUMENT_NODE || !n->next) return {};
  return IXMLDOMNode(FDoc, n->next);
}

IXMLDOMDocument IXMLDOMNode::ownerDocument() const {
  // As in the DOM, the document itself has no owner document.
  if (!FDoc || !FNode || FNode == DocumentMarker(FDoc)) return {};
  return IXMLDOMDocument(FDoc);
}

IXMLDOMNode IXMLDOMNode::selectSingleNode(const WideString& xpath) const {
  Check("selectSingleNode");
  const xmlNodePtr n = NodeOf(FDoc, FNode);
  // Doc is null after a failed load, while a node from a retired document is still usable; its own
  // document then serves for the search.
  xmlXPathContextPtr ctx = xmlXPathNewContext(FDoc->Doc ? FDoc->Doc : n->doc);
  if (!ctx) Refuse("selectSingleNode", "out of memory");
  ctx->node = n;
  ctx->error = QuietStructured;
  xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST ToUtf8(xpath).c_str(), ctx);
  xmlXPathFreeContext(ctx);
  if (!result) Refuse("selectSingleNode", ("the expression \"" + ToUtf8(xpath) + "\" is not valid").c_str());
  IXMLDOMNode found;
  // An expression that matches nothing, or one whose value is not a node set, such as count(//a),
  // gives an empty handle; only an expression that cannot be evaluated raises.
  if (result->type == XPATH_NODESET && result->nodesetval && result->nodesetval->nodeNr > 0) {
    xmlNodePtr first = result->nodesetval->nodeTab[0];
    found = first->type == XML_DOCUMENT_NODE ? IXMLDOMNode(FDoc, DocumentMarker(FDoc)) : IXMLDOMNode(FDoc, first);
  }
  xmlXPathFreeObject(result);
  return found;
}

IXMLDOMNode IXMLDOMNode::appendChild(const IXMLDOMNode& child) const {
  Check("appendChild");
  child.Check("appendChild");
  if (child.FDoc != FDoc) Refuse("appendChild", "the node belongs to another document");
  const xmlNodePtr n = NodeOf(FDoc, FNode);
  const xmlNodePtr c = NodeOf(FDoc, child.FNode);
  if (c->type == XML_DOCUMENT_NODE || c->type == XML_ATTRIBUTE_NODE) Refuse("appendChild", "the node cannot be a child");
  if (n->type == XML_DOCUMENT_NODE) {
    // A document has one root element, so a second is refused; comments and processing
    // instructions may still be added beside it.
    if (c->type == XML_ELEMENT_NODE && xmlDocGetRootElement(FDoc->Doc)) Refuse("appendChild", "the document has a root element");
    xmlUnlinkNode(c);
    if (!xmlAddChild(reinterpret_cast<xmlNodePtr>(FDoc->Doc), c)) Refuse("appendChild", "the node cannot be added");
    return child;
  }
  // Walks from the new parent up to the top. In <a><b/></a>, appending a to b meets a on the
  // second step and is refused; linking it would close the tree into a loop.
  for (xmlNodePtr p = n; p; p = p->parent)
    if (p == c) Refuse("appendChild", "a node cannot hold itself");
  xmlUnlinkNode(c);
  if (!xmlAddChild(n, c)) Refuse("appendChild", "the node cannot be added");
  return child;
}

// ---------------------------------------------------------------------------------------
// Elements and attributes.

IXMLDOMElement::IXMLDOMElement(const IXMLDOMNode& node) : IXMLDOMNode(node) {
  // Converting a node of another kind does not raise: the handle becomes empty, and later calls
  // that use Check report that the node is empty.
  if (node.nodeType() != NODE_ELEMENT) {
    FDoc.reset();
    FNode = nullptr;
  }
}

Variant IXMLDOMElement::getAttribute(const WideString& name) const {
  Check("getAttribute");
  xmlChar* v = xmlGetProp(NodeOf(FDoc, FNode), BAD_CAST ToUtf8(name).c_str());
  // A missing attribute gives Null, one with an empty value gives an empty string.
  if (!v) return Null;
  return Variant(TakeXml(v));
}

void IXMLDOMElement::setAttribute(const WideString& name, const Variant& value) const {
  Check("setAttribute");
  const std::string n = ToUtf8(name);
  // Refuses names such as "a b" or "1x", which would make the written XML unreadable for a parser.
  // The value needs no such test, as it is escaped when the XML is written.
  if (xmlValidateName(BAD_CAST n.c_str(), 0) != 0) Refuse("setAttribute", "the name is not a valid attribute name");
  xmlSetProp(NodeOf(FDoc, FNode), BAD_CAST n.c_str(), BAD_CAST ToUtf8(VarToWideStr(value)).c_str());
}

void IXMLDOMElement::removeAttribute(const WideString& name) const {
  Check("removeAttribute");
  // An attribute that does not exist is ignored.
  if (xmlAttrPtr a = xmlHasProp(NodeOf(FDoc, FNode), BAD_CAST ToUtf8(name).c_str())) xmlRemoveProp(a);
}

int IXMLDOMNamedNodeMap::length() const {
  if (!FElement) return 0;
  int count = 0;
  // Counted afresh from the element at every call, so the map shows later changes. Namespace
  // declarations are kept in another list and are not counted.
  for (xmlAttrPtr a = static_cast<xmlNodePtr>(FElement)->properties; a; a = a->next) ++count;
  return count;
}

IXMLDOMNode IXMLDOMNamedNodeMap::item(int index) const {
  if (!FElement || index < 0) return {};
  xmlAttrPtr a = static_cast<xmlNodePtr>(FElement)->properties;
  // Walks the list from the start, so the cost grows with the index. With two attributes, index 1
  // gives the second, and index 2 runs off the end and gives an empty handle.
  for (; a && index > 0; a = a->next) --index;
  return a ? IXMLDOMNode(FDoc, a) : IXMLDOMNode();
}

IXMLDOMNode IXMLDOMNamedNodeMap::getNamedItem(const WideString& name) const {
  if (!FElement) return {};
  xmlAttrPtr a = xmlHasProp(static_cast<xmlNodePtr>(FElement), BAD_CAST ToUtf8(name).c_str());
  return a ? IXMLDOMNode(FDoc, a) : IXMLDOMNode();
}

// ---------------------------------------------------------------------------------------
// Documents.

IXMLDOMDocument::IXMLDOMDocument(std::shared_ptr<KvXmlDocumentData> doc) {
  FDoc = std::move(doc);
  // With null data the marker is null too, which makes an empty handle.
  FNode = DocumentMarker(FDoc);
}

IXMLDOMDocument CreateDOMDocument() { return IXMLDOMDocument(std::make_shared<KvXmlDocumentData>()); }

bool IXMLDOMDocument::load(const AnsiString& fileName) {
  if (!FDoc) Refuse("load", "the document is empty");
  // One look-up of the name; the size is checked before anything is read.
  std::ifstream in(ResolveNativePath(fileName), std::ios::binary | std::ios::ate);
  if (!in) {
    FDoc->Replace(nullptr);
    FDoc->Fail(XML_IO_LOAD_ERROR, "The system cannot locate the file \"" + CodePageToUtf8(fileName, CP_ACP) + "\".", 0, 0, fileName);
    return false;
  }
  // The file was opened at its end, so the position is its size; a negative value means that it
  // could not be found out and is refused like one too large.
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uint64_t>(size) > MaxDocumentSize)
    return FailTooLarge(*FDoc, fileName);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  // Fails too when the file has become shorter since it was measured.
  if (!in.read(bytes.data(), size)) {
    FDoc->Replace(nullptr);
    FDoc->Fail(XML_IO_LOAD_ERROR, "The file \"" + CodePageToUtf8(fileName, CP_ACP) + "\" cannot be read.", 0, 0, fileName);
    return false;
  }
  return loadBytes(bytes, fileName);
}

bool IXMLDOMDocument::loadBytes(std::string_view b, const AnsiString& fileName) {
  if (!FDoc) Refuse("loadBytes", "the document is empty");
  if (b.size() > MaxDocumentSize) return FailTooLarge(*FDoc, fileName);
  // The byte order mark decides before any declared encoding is looked at. It is cut off here, and
  // the text goes on as UTF-8 whatever its declaration says.
  if (b.substr(0, 3) == "\xEF\xBB\xBF") return Parse(*FDoc, b.substr(3), true, fileName);
  if (b.substr(0, 2) == "\xFF\xFE") return Parse(*FDoc, Utf16ToUtf8(Utf16FromBytes(b.substr(2), false)), true, fileName);
  if (b.substr(0, 2) == "\xFE\xFF") return Parse(*FDoc, Utf16ToUtf8(Utf16FromBytes(b.substr(2), true)), true, fileName);
  if (const int cp = CodePageOfEncoding(DeclaredEncoding(b)); cp != 0)
    return Parse(*FDoc, CodePageToUtf8(b, cp), true, fileName);
  // Here the encoding is left to libxml2, which goes by the first bytes and the declaration.
  return Parse(*FDoc, b, false, fileName);
}

bool IXMLDOMDocument::loadXML(const WideString& text) {
  if (!FDoc) Refuse("loadXML", "the document is empty");
  // Counts UTF-16 units, a cheap first test before the conversion; Parse checks the size in UTF-8
  // bytes.
  if (text.size() > MaxDocumentSize) return FailTooLarge(*FDoc, "");
  std::string utf8 = Utf16ToUtf8(text);
  std::string_view b(utf8);
  // A leading U+FEFF in the text becomes these three bytes in UTF-8.
  if (b.substr(0, 3) == "\xEF\xBB\xBF") b = b.substr(3);
  return Parse(*FDoc, b, true, "");
}

IXMLDOMParseError IXMLDOMDocument::parseError() const { return FDoc ? FDoc->Error : IXMLDOMParseError(); }

IXMLDOMElement IXMLDOMDocument::documentElement() const {
  // Does not call Check, so asking for the root of a document never loaded gives an empty element
  // and does not create a document.
  if (!FDoc || !FDoc->Doc) return {};
  xmlNodePtr root = xmlDocGetRootElement(FDoc->Doc);
  return root ? IXMLDOMElement(IXMLDOMNode(FDoc, root)) : IXMLDOMElement();
}

void IXMLDOMDocument::setDocumentElement(const IXMLDOMElement& element) const {
  Check("documentElement");
  element.Check("documentElement");
  if (element.FDoc != FDoc) Refuse("documentElement", "the element belongs to another document");
  const xmlNodePtr e = NodeOf(FDoc, element.FNode);
  xmlUnlinkNode(e);
  if (xmlNodePtr old = xmlDocSetRootElement(FDoc->Ensure(), e)) FDoc->Loose.push_back(old);
}

IXMLDOMElement IXMLDOMDocument::createElement(const WideString& tagName) const {
  Check("createElement");
  const std::string n = ToUtf8(tagName);
  if (xmlValidateName(BAD_CAST n.c_str(), 0) != 0) Refuse("createElement", "the name is not a valid element name");
  xmlNodePtr e = xmlNewDocNode(FDoc->Ensure(), nullptr, BAD_CAST n.c_str(), nullptr);
  // The new element has no parent yet, so no tree would free it; the list lets the destructor do
  // so if it is never placed.
  FDoc->Loose.push_back(e);
  return IXMLDOMElement(IXMLDOMNode(FDoc, e));
}

IXMLDOMNode IXMLDOMDocument::createTextNode(const WideString& data) const {
  Check("createTextNode");
  // The text is taken as it stands: "a & b" is stored so and escaped only when the XML is written.
  xmlNodePtr t = xmlNewDocText(FDoc->Ensure(), BAD_CAST ToUtf8(data).c_str());
  FDoc->Loose.push_back(t);
  return IXMLDOMNode(FDoc, t);
}

bool IXMLDOMDocument::validateOnParse() const { return FDoc && FDoc->ValidateOnParse; }
void IXMLDOMDocument::setValidateOnParse(bool value) const {
  if (FDoc) FDoc->ValidateOnParse = value;
}
