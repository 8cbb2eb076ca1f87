// WebServiceU: the web-service call and the reply's header repair (see WebServiceU.h).
#include "support/WebServiceU.h"

#include "platform/classes/stringlist.h"
#include "platform/os/dynlib.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "support/LibStrsFields.h"
#include "support/LibXml.h"

namespace {

// PelruneFx(Address, Operation, Request, ReplyFile): the library's texts, no result.
using TPelruneFx = void (*)(const AnsiString& Address, const AnsiString& Operation, const AnsiString& Request,
                            const AnsiString& ReplyFile);

// Set by the first successful load in InvokeWebService and never released there; while it is null,
// each call tries the load again.
HMODULE PelruneHandle = nullptr;

// Removes the reply file however the reading ends.
struct KvReplyFileGuard {
  AnsiString Name;
  // The result of the delete is ignored, so a reply file that was never written causes no error
  // here.
  ~KvReplyFileGuard() { DeleteFile(Name); }
};

}  // namespace

AnsiString ReplyFileName(TDateTime Moment) {
  return GetLongTempPath() + "~Tevra_" + FormatDateTime("YYYYMMDDHHNNSSZZZ", Moment) + ".tmp";
}

AnsiString InvokeWebService(const AnsiString& Address, const AnsiString& Operation, const AnsiString& Request) {
  const AnsiString replyFile = ReplyFileName(Now());
  if (!PelruneHandle) PelruneHandle = LoadLibrary("Pelrune.dll");
  // A developer's pause in which a debugger can be attached to the library.
  if (ParamCount() > 0 && UpperCase(ParamStr(ParamCount())) == "T")
    ShowMessage(DesignText("跟踪测试中断!可在此时设置Dll之Modules。点\"OK\"继续。"));
  const auto call = PelruneHandle ? reinterpret_cast<TPelruneFx>(GetProcAddress(PelruneHandle, "PelruneFx")) : nullptr;
  if (!call) return {};
  // A leftover under the same name has to go before the call, or it could be read back as this
  // call's reply.
  if (FileExists(replyFile) && !DeleteFile(replyFile)) return {};
  // Set up before the call, so the file also goes when the call or LoadFromFile raises.
  const KvReplyFileGuard guard{replyFile};
  call(Address, Operation, Request, replyFile);
  TStringList lines;
  lines.LoadFromFile(replyFile);
  return lines.Text();
}

namespace {
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The declaration names an encoding: the word "encoding" after white space, then "=" with
// optional white space on either side, then a quote of either kind (as XML writes it).
bool DeclaresEncoding(const AnsiString& declaration) {
  const AnsiString d = LowerCase(declaration);
  for (std::size_t p = d.find("encoding"); p != AnsiString::npos; p = d.find("encoding", p + 1)) {
    if (p == 0 || !IsXmlSpace(d[p - 1])) continue;
    std::size_t q = p + 8;
    while (q < d.size() && IsXmlSpace(d[q])) ++q;
    if (q >= d.size() || d[q] != '=') continue;
    ++q;
    while (q < d.size() && IsXmlSpace(d[q])) ++q;
    if (q < d.size() && (d[q] == '"' || d[q] == '\'')) return true;
  }
  return false;
}
}  // namespace

AnsiString NormalizeXMLText(const AnsiString& Text) {
  AnsiString head = LowerCase(Text.substr(0, 100));
  for (std::size_t p; (p = head.find("\r\n")) != AnsiString::npos;) head.erase(p, 2);
  head = Trim(head);
  const bool hasDeclaration = head.rfind("<?xml", 0) == 0;
  const bool hasDoctype = head.find("<!doctype") != AnsiString::npos;
  if (!hasDeclaration) return AnsiString(ReplyDeclaration) + (hasDoctype ? "" : ReplyDoctype) + Text;
  AnsiString result = Text;
  const std::size_t end = result.find("?>");
  if (end == AnsiString::npos) return result;
  const bool hasEncoding = DeclaresEncoding(result.substr(0, end));
  if (!hasDoctype) result.insert(end + 2, ReplyDoctype);
  if (!hasEncoding) result.insert(end, " encoding=\"GB2312\"");
  return result;
}

IXMLDOMDocument LoadXMLReply(const AnsiString& Text) { return LoadXMLText(NormalizeXMLText(Text)); }
