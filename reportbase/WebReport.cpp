// WebReport: the web report run. The report is generated on this machine by the companion
// server module, then opened from the suite's report web site in a browser: the site's
// address comes from the suite table behind the validator's CMSMA "02", the report's
// address is tried once with an HTTP GET before it is opened.
#include <cctype>

#include "reportbase/BaseRpt.h"

#include "platform/com/comobj.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/shellapi.h"

namespace {
// On every way out of the web run: the report kind back to "R", the button enabled.
struct KvWebRunEnd {
  KvWebRunEnd(TfrmBaseRpt& Form) : Form(Form) {
    if (Form.btnWebDesign) Form.btnWebDesign->SetEnabled(false);
  }
  ~KvWebRunEnd() {
    Form.ReportKind = "R";
    if (Form.btnWebDesign) Form.btnWebDesign->SetEnabled(true);
  }
  TfrmBaseRpt& Form;
};

// A site's address is an http or https address and carries no query or fragment of its
// own, so that the report's values cannot be displaced by it.
bool IsSiteAddress(const AnsiString& Site) {
  const AnsiString lower = LowerCase(Site);
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) return false;
  for (char c : Site)
    if (c == '?' || c == '#' || static_cast<unsigned char>(c) <= ' ') return false;
  return true;
}
}  // namespace

AnsiString UrlEncodeQueryValue(const AnsiString& Text) {
  static const char* const kHex = "0123456789ABCDEF";
  AnsiString out;
  for (unsigned char c : Text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

AnsiString WebReportCulture(const AnsiString& UICodePage) {
  return UICodePage == "437" ? "en" : UICodePage == "936" ? "zh-CHS" : "zh-CHT";
}

AnsiString BuildWebReportUrl(const KvWebReportJob& Job, TDateTime When) {
  const auto q = UrlEncodeQueryValue;
  return Job.Site + "/Server/ReportView.aspx" + "?UserID=" + q(Job.UserId) + "&CompanyID=" + q(Job.CompanyId) +
         "&DbName=" + q(Job.DbName) + "&Culture=" + WebReportCulture(Job.UICodePage) +
         "&ReportID=" + q(Job.ProgramId) + "&ExtName=" + q(Job.ExtName) +
         "&MainTable=" + q(Job.ProgramId + Job.JobText + Job.JobName + Job.ExtName) + "&IsPageBreak='N'" +
         "&SendKey=" + FormatDateTime("yyyymmddhhnnss", When);
}

AnsiString TfrmBaseRpt::WebReportUrl(const AnsiString& Site, const AnsiString& JobText, const AnsiString& JobName,
                                     TDateTime When) const {
  return BuildWebReportUrl({Site, UserId, CompanyId, DbName, GetUICodePage(), ProgramId, ExtName, JobText, JobName},
                           When);
}

void TfrmBaseRpt::OpenUrlInBrowser(const AnsiString& Url) {
  Variant browser = CreateOleObject("InternetExplorer.Application");
  OlePropertySet(browser, "Visible", Variant(true));
  OlePropertySet(browser, "Left", Variant(static_cast<Integer>(0)));
  OlePropertySet(browser, "Top", Variant(static_cast<Integer>(0)));
  OlePropertySet(browser, "Height", Variant(static_cast<Integer>(720)));
  OlePropertySet(browser, "Width", Variant(static_cast<Integer>(1024)));
  OlePropertySet(browser, "MenuBar", Variant(false));
  OlePropertySet(browser, "AddressBar", Variant(false));
  OlePropertySet(browser, "ToolBar", Variant(false));
  OleProcedure(browser, "Navigate", {Variant(Url)});
}

void TfrmBaseRpt::btnWebDesignClick(TObject* /*Sender*/) {
  KvWebRunEnd end(*this);
  AnsiString job;
  if (!RunRegisteredJob(job, "CR")) return;

  struct KvClosing {
    TfrmBaseRpt& Form;
    ~KvClosing() { Form.ShowRunningWindow(false); }
  } closing{*this};
  StartRunningWindow();
  bool failed = false;
  try {
    Variant row;
    if (!ValidateCode("CMSMA", "02", VarArrayOf({Variant(AnsiString())}), row, -1, "N")) {
      ShowMessageBox("WebReportSiteUrl not Exists, Please Check the table WebReportConfig", mtError,
                     TMsgDlgButtons{mbOK});
      Abort();
    }
    AnsiString site;
    if (VarIsArray(row) && VarArrayHighBound(row, 1) >= VarArrayLowBound(row, 1))
      site = VarToStr(row[VarArrayLowBound(row, 1)]);
    const AnsiString url = WebReportUrl(site, job, JobNameOf(job), Now());
    bool reachable = false;
    try {
      // The table's site must be a web address: anything else is not tried at all.
      if (!IsSiteAddress(site)) throw Exception("The report site [" + site + "] is not a web address");
      Variant http = CreateOleObject("Microsoft.XMLHTTP");
      OleProcedure(http, "open", {Variant(AnsiString("Get")), Variant(url), Variant(false)});
      OleProcedure(http, "send", {});
      reachable = true;
    } catch (const Exception&) {
    }
    if (reachable) {
      try {
        OpenUrlInBrowser(url);
      } catch (const Exception&) {
        ShellExecute(0, "open", url, "", "", SW_SHOWNORMAL);
      }
    } else {
      const AnsiString text =
          RunLangText("sWebReportUnreachable", "web报表网址配置不正确或无法访问！", false) + "\r" + MessageTexts;
      ShowMessageBox(VarToStr(ConvertToUI(Variant(text))), mtError, TMsgDlgButtons{mbOK});
    }
  } catch (...) {
    failed = true;
  }
  if (failed) ShowMessageBox(RunLangText("sFailedOpenRep", "开启报表失败! ", true), mtError, TMsgDlgButtons{mbOK});
}
