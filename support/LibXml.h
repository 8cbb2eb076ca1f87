// LibXml: small helpers over the XML DOM: new documents, documents loaded from text, finding
// or making a child element, reading and writing attributes.
//
// Texts are ANSI texts in the system code page; the DOM holds them as wide texts. Nothing is
// validated against a document type.
#pragma once

#include "platform/com/msxml.h"
#include "platform/rtl/types.h"

// A new, empty document (validateOnParse off).
IXMLDOMDocument NewXMLDoc();
// A new document loaded from Text. Text that does not parse gives a document without a root
// element: callers find no nodes in it.
IXMLDOMDocument LoadXMLText(const AnsiString& Text);
// The first node Parent's XPath selection of Name finds. When there is none and DoCreate is
// set, a new element Name of Parent's document is appended as Parent's last child and
// answered; otherwise an empty node.
IXMLDOMNode GetChildNode(const IXMLDOMNode& Parent, const AnsiString& Name, bool DoCreate);
// The attribute's value; empty when the element has no such attribute.
AnsiString GetAttr(const IXMLDOMNode& Element, const AnsiString& Name);
// Creates the attribute or replaces its value.
void SetAttr(const IXMLDOMNode& Element, const AnsiString& Name, const AnsiString& Value);
