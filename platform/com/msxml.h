// XML DOM documents: the document, node, element, attribute, attribute map and parse error
// of the Microsoft XML DOM, over libxml2.
//
// The handles are small values that share the document they belong to: a node keeps its
// document alive, and copying a handle copies the reference, not the node. A default handle
// is empty (operator bool is false), as a nil interface is.
//
//   IXMLDOMDocument doc = CreateDOMDocument();
//   if (!doc.load("C:\\Suite\\MultiLanguage\\CHS\\TKVForm.Lng"))
//     throw Exception(doc.parseError().reason());
//   IXMLDOMNode n = doc.selectSingleNode("//btnOk");
//   for (int i = 0; n && i < n.attributes().length(); ++i) { ... n.attributes().item(i) ... }
//
// Decoding. load(file) decodes the bytes by their byte-order mark (UTF-8, UTF-16 LE or BE),
// else by the encoding the XML declaration names, else as UTF-8. The names "GB2312", "GBK",
// "CP936", "X-GBK" and "windows-936" decode as code page 936 (so the GBK-only characters a
// GB2312 file holds in practice are read), "BIG5", "CP950", "X-X-BIG5" and "windows-950" as
// code page 950; other names are decoded by libxml2. loadXML(text) takes text that is already
// Unicode: the declared encoding is ignored. loadBytes(bytes) decodes as load(file) does.
//
// Safety. A document is a single, self-contained text: no external entity, external DTD or
// external parameter entity is ever loaded and nothing is fetched from the network; a
// document that declares an external entity or names an outside DTD is refused with a parse
// error that says so. General entities of the internal DTD subset are expanded, up to
// MaxEntityExpansion characters of expanded text in all (more is refused: a document of
// nested entities cannot blow up in memory). A document of more than MaxDocumentSize bytes
// (file bytes, or UTF-8 bytes of a text) is refused before it is parsed, and so is one with
// an element of more than MaxElementAttributes attributes (in the text or in an entity's
// replacement text): the parser's cost grows with the square of an element's attributes.
// Nothing is validated.
//
// Errors. load and loadXML answer false and leave the document without a document element;
// parseError() tells why (errorCode not 0, reason, line, linepos, url). selectSingleNode
// with an expression that is not valid XPath raises EOleException.
#pragma once

#include <memory>
#include <string_view>

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

struct KvXmlDocumentData;

// DOM node types (nodeType).
enum DOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12
};

class IXMLDOMDocument;
class IXMLDOMElement;
class IXMLDOMNamedNodeMap;

// Any node of a document: element, attribute, text, the document itself.
class KV_API IXMLDOMNode {
 public:
  IXMLDOMNode() = default;
  explicit operator bool() const { return FNode != nullptr; }
  bool operator==(const IXMLDOMNode& other) const { return FNode == other.FNode; }

  DOMNodeType nodeType() const;
  // The tag name of an element, the name of an attribute, "#text", "#document" ...
  WideString nodeName() const;
  // The text of the node and all its descendants (an attribute: its value).
  WideString text() const;
  void setText(const WideString& value);
  // The node's markup (UTF-16).
  WideString xml() const;
  // An element's attributes in document order; an empty map for other nodes.
  IXMLDOMNamedNodeMap attributes() const;
  IXMLDOMNode parentNode() const;
  IXMLDOMNode firstChild() const;
  IXMLDOMNode nextSibling() const;
  IXMLDOMDocument ownerDocument() const;
  // The first node the XPath expression selects, with this node as the context; empty when
  // nothing matches. Raises EOleException for an invalid expression.
  IXMLDOMNode selectSingleNode(const WideString& xpath) const;
  // Appends a node made by this node's document (an element, a text) as the last child, and
  // answers it. Raises EOleException for a node of another document or an empty handle.
  IXMLDOMNode appendChild(const IXMLDOMNode& child) const;

  // libxml2's node, for the platform's own code.
  void* Raw() const { return FNode; }

 protected:
  friend class IXMLDOMDocument;
  friend class IXMLDOMNamedNodeMap;
  friend struct KvXmlDocumentData;
  IXMLDOMNode(std::shared_ptr<KvXmlDocumentData> doc, void* node) : FDoc(std::move(doc)), FNode(node) {}
  void Check(const char* member) const;
  std::shared_ptr<KvXmlDocumentData> FDoc;
  void* FNode = nullptr;
};

// An element node, with attribute access by name.
class KV_API IXMLDOMElement : public IXMLDOMNode {
 public:
  IXMLDOMElement() = default;
  // An element handle of any node: empty unless the node is an element.
  explicit IXMLDOMElement(const IXMLDOMNode& node);
  WideString tagName() const { return nodeName(); }
  // The attribute's value, or Null when the element has no such attribute.
  Variant getAttribute(const WideString& name) const;
  // Creates the attribute or replaces its value.
  void setAttribute(const WideString& name, const Variant& value) const;
  void removeAttribute(const WideString& name) const;
};

// The attributes of an element, in document order.
class KV_API IXMLDOMNamedNodeMap {
 public:
  IXMLDOMNamedNodeMap() = default;
  int length() const;
  // The attribute at index (0-based); empty past the end.
  IXMLDOMNode item(int index) const;
  // The attribute of that name; empty when there is none.
  IXMLDOMNode getNamedItem(const WideString& name) const;

 private:
  friend class IXMLDOMNode;
  IXMLDOMNamedNodeMap(std::shared_ptr<KvXmlDocumentData> doc, void* element)
      : FDoc(std::move(doc)), FElement(element) {}
  std::shared_ptr<KvXmlDocumentData> FDoc;
  void* FElement = nullptr;
};

// Why the last load failed; errorCode 0 after a successful load.
class KV_API IXMLDOMParseError {
 public:
  Integer errorCode() const { return FErrorCode; }
  WideString reason() const { return FReason; }
  Integer line() const { return FLine; }
  Integer linepos() const { return FLinePos; }
  WideString url() const { return FUrl; }

 private:
  friend struct KvXmlDocumentData;
  friend class IXMLDOMDocument;
  Integer FErrorCode = 0;
  WideString FReason;
  Integer FLine = 0;
  Integer FLinePos = 0;
  WideString FUrl;
};

// A DOM document. Created with CreateDOMDocument; an empty handle refuses every call.
class KV_API IXMLDOMDocument : public IXMLDOMNode {
 public:
  // The largest document accepted, in bytes (16 MiB).
  static constexpr std::size_t MaxDocumentSize = 16u * 1024u * 1024u;
  // The most expanded entity text a document may produce, in characters, all references
  // together (1 MiB).
  static constexpr std::size_t MaxEntityExpansion = 1024u * 1024u;
  // The most attributes one element may have (the suite's replies and language files have a
  // handful).
  static constexpr std::size_t MaxElementAttributes = 256;

  IXMLDOMDocument() = default;

  // Loads a file (a Windows path, mapped as every file name is). True on success; false
  // with parseError set, and no document element, on failure.
  bool load(const AnsiString& fileName);
  // Loads a document from a file's bytes, decoded as load decodes a file; fileName is the
  // name the parse error gives (the bytes are not read again from it).
  bool loadBytes(std::string_view bytes, const AnsiString& fileName = {});
  // Loads a document from text; the declared encoding plays no part.
  bool loadXML(const WideString& text);
  IXMLDOMParseError parseError() const;
  // The root element; empty when nothing is loaded.
  IXMLDOMElement documentElement() const;
  // Makes element the root element (replacing one there).
  void setDocumentElement(const IXMLDOMElement& element) const;
  // A new element of this document, not yet in the tree.
  IXMLDOMElement createElement(const WideString& tagName) const;
  // A new text node of this document, not yet in the tree.
  IXMLDOMNode createTextNode(const WideString& data) const;

  // No validation is ever done; the setting is kept for callers that set it.
  bool validateOnParse() const;
  void setValidateOnParse(bool value) const;
  // External resources are never resolved; always false.
  bool resolveExternals() const { return false; }

 private:
  friend KV_API IXMLDOMDocument CreateDOMDocument();
  friend class IXMLDOMNode;
  explicit IXMLDOMDocument(std::shared_ptr<KvXmlDocumentData> doc);
};

// A new, empty document.
KV_API IXMLDOMDocument CreateDOMDocument();
