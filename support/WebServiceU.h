// WebServiceU: calling a web service through the suite's web-service caller Pelrune.dll, and
// repairing the header of a reply so that the DOM parser accepts it.
//
// The caller library writes the reply into a file the module names in the temporary folder,
// "~Tevra_<YYYYMMDDHHNNSSZZZ>.tmp"; the module reads it back as text lines and deletes it.
// The library is loaded on the first call that finds it and stays loaded.
#pragma once

#include "platform/com/msxml.h"
#include "platform/rtl/types.h"

// The declaration and the document type a repaired reply starts with. The document type
// declares the entity stdd as its own escaped reference, so a reply holding "&stdd;" parses
// to that literal text instead of failing on an undefined entity.
inline constexpr const char* ReplyDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";
inline constexpr const char* ReplyDoctype = "<!DOCTYPE SC[<!ENTITY stdd \"&amp;stdd;\">]>";

// The reply file for a moment: the long temporary folder + "~Tevra_" + the moment as
// "YYYYMMDDHHNNSSZZZ" + ".tmp".
AnsiString ReplyFileName(TDateTime Moment);

// Sends Request to Operation of the service at Address and answers the reply's lines, each
// followed by CR LF; empty when Pelrune.dll or its entry PelruneFx is missing. A reply file
// that exists before the call is not the service's reply: it is removed first, and when it
// cannot be, the call answers empty. A reply file that cannot be read raises; the file is
// removed in every case.
AnsiString InvokeWebService(const AnsiString& Address, const AnsiString& Operation, const AnsiString& Request);

// Text with a repaired header, judged by its first 100 characters (lower case, CR LF pairs
// removed, trimmed): a declaration without a document type gets ReplyDoctype right after its
// "?>", one that names no encoding gets ' encoding="GB2312"' right before it (an encoding is
// named as XML allows: white space, "encoding", "=" with optional white space around it, a
// value in either quote); a text without a declaration gets ReplyDeclaration (and
// ReplyDoctype when it has none) in front of it. A declaration that is never closed by "?>"
// is left as it is.
AnsiString NormalizeXMLText(const AnsiString& Text);

// LoadXMLText of the repaired text.
IXMLDOMDocument LoadXMLReply(const AnsiString& Text);
