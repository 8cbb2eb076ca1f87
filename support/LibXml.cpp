// LibXml: helpers over the XML DOM (see LibXml.h).
#include "support/LibXml.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

// Wraps the XML DOM so that callers work with ANSI names and values, which are widened for each
// DOM call. LoadXMLText fills a document from NewXMLDoc, and the node helpers then find, create,
// read and write below it.
IXMLDOMDocument NewXMLDoc() {
  IXMLDOMDocument doc = CreateDOMDocument();
  doc.setValidateOnParse(false);
  return doc;
}

IXMLDOMDocument LoadXMLText(const AnsiString& Text) {
  IXMLDOMDocument doc = NewXMLDoc();
  doc.loadXML(AnsiToWide(Text));
  return doc;
}

IXMLDOMNode GetChildNode(const IXMLDOMNode& Parent, const AnsiString& Name, bool DoCreate) {
  IXMLDOMNode node = Parent.selectSingleNode(AnsiToWide(Name));
  // An existing match wins even with DoCreate set, so repeated calls add no duplicates.
  if (node || !DoCreate) return node;
  // A document has no owner document: creating below it raises, as an empty handle does.
  return Parent.appendChild(Parent.ownerDocument().createElement(AnsiToWide(Name)));
}

AnsiString GetAttr(const IXMLDOMNode& Element, const AnsiString& Name) {
  // Nodes that are not elements give an empty handle here, so it is tested before use.
  const IXMLDOMElement element(Element);
  if (!element) throw EOleException("GetAttr: not an element");
  return VarToStr(element.getAttribute(AnsiToWide(Name)));
}

void SetAttr(const IXMLDOMNode& Element, const AnsiString& Name, const AnsiString& Value) {
  const IXMLDOMElement element(Element);
  if (!element) throw EOleException("SetAttr: not an element");
  element.setAttribute(AnsiToWide(Name), Variant(AnsiToWide(Value)));
}
