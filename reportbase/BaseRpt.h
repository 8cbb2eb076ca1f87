// BaseRpt: TfrmBaseRpt, the report options form of the chain (generation types, date type,
// footer and sign-in, the local run buttons). It derives from TfrmBaseOpt and is never shown
// on its own.
//
// Its share of the request: environment elements 13 (the generation types) and 14 (the
// extension of the report's name), and the three option entries after the report's own:
// the sign-in block, the footer block and the date type. It decides when the direct query,
// the report design and the web report are offered; their roads are their own work.
//
// The 7.0 build has no web report (no btnWebDesign, no browser, no report address), offers
// the direct query whenever the application server is local, keeps its run buttons usable
// while their runs go on, and places the alarm group where 9.0 has the notification.
#pragma once

#include "KvBuild.h"
#include "reportbase/BaseOpt.h"

class TComboBox;
class TDBLabel;
class TEdit;
class TfrmRunningWinC;

class KV_API TfrmBaseRpt : public TfrmBaseOpt {
  KV_CLASS(TfrmBaseRpt, TfrmBaseOpt)

 public:
  explicit TfrmBaseRpt(TComponent* AOwner);
  ~TfrmBaseRpt() override;

  // ---- Components of the stored description ----
  TDBLabel* lblDateType = nullptr;
  TComboBox* cboDateType = nullptr;
  TGroupBox* grpGenType = nullptr;
  TBitCheckBox* chkView = nullptr;
  TBitCheckBox* chkHTML = nullptr;
  TBitCheckBox* chkDirectPrint = nullptr;
  TGroupBox* grpNote = nullptr;
  TDBLabel* lblNoteID = nullptr;
  TDBLabel* lblNote1 = nullptr;
  TDBLabel* lblNote2 = nullptr;
  TDBLabel* lblNote3 = nullptr;
  TEdit* edNoteID = nullptr;
  TF2Button* btnNote = nullptr;
  TEdit* edNote1 = nullptr;
  TEdit* edNote2 = nullptr;
  TEdit* edNote3 = nullptr;
  TBitCheckBox* chkNoteEPPrint = nullptr;
  TGroupBox* grpSignIn = nullptr;
  TDBLabel* lblSignInID = nullptr;
  TDBLabel* lblSignIn1 = nullptr;
  TDBLabel* lblSignIn2 = nullptr;
  TDBLabel* lblSignIn3 = nullptr;
  TEdit* edSignInID = nullptr;
  TF2Button* btnSignIn = nullptr;
  TEdit* edSignIn1 = nullptr;
  TEdit* edSignIn2 = nullptr;
  TEdit* edSignIn3 = nullptr;
  TBitCheckBox* chkSignInEPPrint = nullptr;
  TBitBtn* btnQuery = nullptr;
  TBitBtn* btnDesign = nullptr;
#if KV_BUILD == 90
  TBitBtn* btnWebDesign = nullptr;
#endif

  // ---- Fields ----
  // The generation types: 1 report file, 2 HTML, 4 direct print.
  static constexpr Byte kGenReportFile = 1;
  static constexpr Byte kGenHtml = 2;
  static constexpr Byte kGenDirectPrint = 4;
  Byte GenTypes = kGenReportFile;
  // The extension of the report's name; empty in this module.
  AnsiString ExtName;
  // The text of the id edit as it was entered or last filled by a lookup.
  AnsiString EnteredIdText;

  // ---- Overrides ----
  void LayoutSystemOptions() override;
  void InitProgramSettings() override;
  bool Initialize(Variant Params) override;
  bool GetOptionValues(Variant& Values, Integer Count) override;
  void ToggleDirectPrint() override;
  bool GetEnvironment(Variant& Env, Integer Count) override;
  bool GetOptionCaptions(Variant& Captions, Integer Count) override;
  void CollectSchemeProperties() override;
  void F2Action(Word Key, TWinControl* Control) override;
  // Host mode 3 clicks btnDesign, mode 4 btnQuery (through their required-field check);
  // the form closes afterwards whatever the mode.
  bool RunHostAction(Integer Mode) override;

  // ---- Operations ----
  static Integer GenTypesToInt(Byte Types);
  bool ValidateNoteId(const AnsiString& Id, bool Report);
  bool ValidateSignInId(const AnsiString& Id, bool Report);
  // The program's preset footer and sign-in.
  void LoadNoteSignInDefaults();
#if KV_BUILD == 90
  // A program whose program-table row marks it so offers no direct query.
  void ApplyDirectQueryRule();
#endif

  // ---- Handlers bound in the stored description ----
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void btnPeriodClick(TObject* Sender);
  void chkViewClick(TObject* Sender);
  void edNoteIDEnter(TObject* Sender);
  void edNoteIDExit(TObject* Sender);
  void edSignInIDExit(TObject* Sender);
  // The three local runs: the direct query, the report design through the queue manager
  // and (9.0 only) the web report in a browser.
  void btnQueryClick(TObject* Sender);
  void btnDesignClick(TObject* Sender);
#if KV_BUILD == 90
  void btnWebDesignClick(TObject* Sender);
#endif

  // ---- The local runs' helpers ----
  // Shows the wait window (created, owned by the form, when there is none), or frees it.
  void ShowRunningWindow(bool Show);
#if KV_BUILD == 90
  // Opens the address in a browser window; raises when the browser cannot be created or
  // driven.
  void OpenUrlInBrowser(const AnsiString& Url);
  // The web report's address for a job (Culture from the display code page, SendKey the
  // time Now as "YYYYMMDDHHMMSS"). The values of the query are URL-encoded.
  AnsiString WebReportUrl(const AnsiString& Site, const AnsiString& JobText, const AnsiString& JobName,
                          TDateTime Now) const;
#endif
  // The wait window of the run in progress (none between runs).
  TfrmRunningWinC* RunningWindow = nullptr;

 private:
  // One of the two blocks: the footer (kind "1") or the sign-in (kind "2").
  struct KvIdBlock {
    TGroupBox* Group;
    TEdit* Id;
    TEdit* Lines[3];
    TF2Button* Button;
    TBitCheckBox* EveryPage;
    const char* Kind;
    const char* NameMessage;  // the report message naming the block
  };
  KvIdBlock NoteBlock() const;
  KvIdBlock SignInBlock() const;
  bool ValidateId(const KvIdBlock& Block, const AnsiString& Id, bool Report);
  void IdExit(const KvIdBlock& Block);
  bool LookupId(const KvIdBlock& Block);
  Variant BlockValue(const KvIdBlock& Block) const;
  void BindReportComponents();
  // The local runs' shared steps.
  AnsiString RegisterRun();
  bool RunReportModule(const AnsiString& JobText, bool ConvertBack);
  void ReportRegistrationFailure();
  void UpdateRunStatus(const AnsiString& JobText);
  bool RunRegisteredJob(AnsiString& Job, const AnsiString& Kind);
  void StartRunningWindow();
  AnsiString RunLangText(const AnsiString& Key, const AnsiString& Default, bool ConvertDefault);
};

// A job's name: the first eight characters of its job text followed by "0001".
KV_API AnsiString JobNameOf(const AnsiString& JobText);

#if KV_BUILD == 90
// The text percent-encoded for a URL's query (letters, digits and "-_.~" kept as they are).
KV_API AnsiString UrlEncodeQueryValue(const AnsiString& Text);
// The web report's culture for a display code page: "en" for 437, "zh-CHS" for 936,
// "zh-CHT" for any other.
KV_API AnsiString WebReportCulture(const AnsiString& UICodePage);
// What the web report's address is made of.
struct KvWebReportJob {
  AnsiString Site;  // the report web site's base address
  AnsiString UserId;
  AnsiString CompanyId;
  AnsiString DbName;
  AnsiString UICodePage;
  AnsiString ProgramId;
  AnsiString ExtName;
  AnsiString JobText;
  AnsiString JobName;
};
// The address of a job's web report: the site's report page with the user, company,
// database, culture, report, the job's table and the time When ("YYYYMMDDHHMMSS") as its
// query; every value taken from outside is URL-encoded.
KV_API AnsiString BuildWebReportUrl(const KvWebReportJob& Job, TDateTime When);
#endif
