// BaseOpt: the options form.
#include "reportbase/BaseOpt.h"

#include "KvBuild.h"

#include "platform/classes/typinfo.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/imglist.h"
#include "platform/com/comobj.h"
#include "platform/data/sconnect.h"
#include "platform/os/environment.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/mask.h"
#include "platform/ui/menus.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "support/LibStrsDates.h"
#include "support/LibStrsSchedule.h"

#include "controls/BtChkBox.h"
#include "controls/F2Button.h"
#include "controls/KvRadioButton.h"
#include "controls/KvRadioGroup.h"
#include "controls/SelectPnl.h"
#include "framework/GeneConditionCF.h"
#if KV_BUILD == 90
#include "reportbase/KvNotify.h"
#endif

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmBaseOpt) {
  r.Method("FormCreate", &TfrmBaseOpt::FormCreate);
  r.Method("FormShow", &TfrmBaseOpt::FormShow);
  r.Method("FormDestroy", &TfrmBaseOpt::FormDestroy);
  r.Method("btnOkClick", &TfrmBaseOpt::btnOkClick);
  r.Method("btnCancelClick", &TfrmBaseOpt::btnCancelClick);
  r.Method("btnInsertClick", &TfrmBaseOpt::btnInsertClick);
  r.Method("btnSpdClick", &TfrmBaseOpt::btnSpdClick);
  r.Method("miOKExitClick", &TfrmBaseOpt::miOKExitClick);
  r.Method("miOKNoExitClick", &TfrmBaseOpt::miOKNoExitClick);
  r.Method("rdoQueueClick", &TfrmBaseOpt::rdoQueueClick);
  r.Method("rdoExceptTimeClick", &TfrmBaseOpt::rdoExceptTimeClick);
  r.Method("edDateEnter", &TfrmBaseOpt::edDateEnter);
  r.Method("edDateExit", &TfrmBaseOpt::edDateExit);
  r.Method("btnPeriodClick", &TfrmBaseOpt::btnPeriodClick);
  r.Method("tsPeriodOptionShow", &TfrmBaseOpt::tsPeriodOptionShow);
#if KV_BUILD == 90
  r.Method("chkNotifyClick", &TfrmBaseOpt::chkNotifyClick);
  r.Method("btnNotifyClick", &TfrmBaseOpt::btnNotifyClick);
#endif
  r.Method("pgOptionChange", &TfrmBaseOpt::pgOptionChange);
  r.Method("rdoEverydayClick", &TfrmBaseOpt::rdoEverydayClick);
  r.Method("rdoEveryWeekClick", &TfrmBaseOpt::rdoEveryWeekClick);
  r.Method("rdoEveryMonthClick", &TfrmBaseOpt::rdoEveryMonthClick);
  r.Method("rdomonth_1Click", &TfrmBaseOpt::rdomonth_1Click);
  r.Method("rdomonth_2Click", &TfrmBaseOpt::rdomonth_2Click);
#if KV_BUILD == 90
  r.Method("rbEveryHourClick", &TfrmBaseOpt::rbEveryHourClick);
#endif
  r.Method("rbCycleRang_1Click", &TfrmBaseOpt::rbCycleRang_1Click);
  r.Method("rbCycleRang_2Click", &TfrmBaseOpt::rbCycleRang_2Click);
  r.Method("rbCycleRang_3Click", &TfrmBaseOpt::rbCycleRang_3Click);
  r.Method("meCycleRang_2Change", &TfrmBaseOpt::meCycleRang_2Change);
  r.Method("meEndDateChange", &TfrmBaseOpt::meEndDateChange);
  r.Method("meEndDateExit", &TfrmBaseOpt::meEndDateExit);
  r.Method("sePeriodHourExit", &TfrmBaseOpt::sePeriodHourExit);
  r.Method("meDayExit", &TfrmBaseOpt::meDayExit);
  r.Method("meMonth_DExit", &TfrmBaseOpt::meMonth_DExit);
#if KV_BUILD == 90
  r.Method("edEveryHourExit", &TfrmBaseOpt::edEveryHourExit);
  r.Method("edEveryHourKeyPress", &TfrmBaseOpt::edEveryHourKeyPress);
#endif
  r.Method("cboconditionChange", &TfrmBaseOpt::cboconditionChange);
  r.Method("spChangeDate_BClick", &TfrmBaseOpt::spChangeDate_BClick);
  r.Method("spChangeDate_EClick", &TfrmBaseOpt::spChangeDate_EClick);
  r.Method("edChangeDateClick", &TfrmBaseOpt::edChangeDateClick);
  r.Method("cboDay_B2Change", &TfrmBaseOpt::cboDay_B2Change);
  r.Method("cboDay_E2Change", &TfrmBaseOpt::cboDay_E2Change);
  r.Method("cboDay2Change", &TfrmBaseOpt::cboDay2Change);
  r.Method("seDay_B1Change", &TfrmBaseOpt::seDay_B1Change);
  r.Method("seDay1Change", &TfrmBaseOpt::seDay1Change);
  r.Method("seDay_B1Enter", &TfrmBaseOpt::seDay_B1Enter);
  r.Method("seDay1Enter", &TfrmBaseOpt::seDay1Enter);
  r.Method("seDay_B1Exit", &TfrmBaseOpt::seDay_B1Exit);
}

TfrmBaseOpt::TfrmBaseOpt(TComponent* AOwner) : TfrmBaseGene(AOwner) {}

TfrmBaseOpt::~TfrmBaseOpt() = default;

namespace {
// A, B and C joined by commas; an empty A or B adds no comma after it.
AnsiString Join(const AnsiString& A, const AnsiString& B, const AnsiString& C) {
  AnsiString s = A;
  if (!A.empty()) s += ",";
  s += B;
  if (!B.empty()) s += ",";
  return s + C;
}

// The page a control lies on: the outermost ancestor below a page control or the form.
TControl* PageOf(TControl* c) {
  while (c && c->Parent() && !dynamic_cast<TPageControl*>(c->Parent()) && !dynamic_cast<TCustomForm*>(c->Parent()))
    c = c->Parent();
  return c;
}
}  // namespace

void TfrmBaseOpt::BindOptionComponents() {
  BindComponent(grpGenTime, "grpGenTime");
  BindComponent(rdoRealTime, "rdoRealTime");
  BindComponent(rdoQueue, "rdoQueue");
  BindComponent(rdoExceptTime, "rdoExceptTime");
  BindComponent(pnlTime, "pnlTime");
  BindComponent(edDate, "edDate");
  BindComponent(btnDate, "btnDate");
  BindComponent(edHour, "edHour");
  BindComponent(edMin, "edMin");
  BindComponent(edSec, "edSec");
  BindComponent(lalHour, "lalHour");
  BindComponent(lblMin, "lblMin");
  BindComponent(lblSec, "lblSec");
#if KV_BUILD == 90
  BindComponent(chkNotify, "chkNotify");
  BindComponent(btnNotify, "btnNotify");
#endif
  BindComponent(grpAlarm, "grpAlarm");
  BindComponent(chkAlarm, "chkAlarm");
  BindComponent(chkKvPager, "chkKvPager");
  BindComponent(tsPeriodOption, "tsPeriodOption");
  BindComponent(btnPeriod, "btnPeriod");
  BindComponent(btnSpd, "btnSpd");
  BindComponent(btnOK01, "btnOK01");
  BindComponent(btnOK02, "btnOK02");
  BindComponent(pmOKExit, "pmOKExit");
  BindComponent(miOKExit, "miOKExit");
  BindComponent(miOKNoExit, "miOKNoExit");
}

// ---------------------------------------------------------------------------------------
// Creation and showing

void TfrmBaseOpt::FormCreate(TObject* Sender) {
  TfrmBaseGene::FormCreate(Sender);
  BindOptionComponents();
  BindPeriodComponents();
  // The default choice closes the form after a submission.
  ShowOkChoice(miOKExit, btnOK02);
  if (edDate) edDate->SetText("");
  ServerSQLType = 0;
  CloseAfterOk = true;
}

void TfrmBaseOpt::FormShow(TObject* Sender) {
  TfrmBaseGene::FormShow(Sender);
  if (btnSpd && btnOk) {
    btnSpd->SetVisible(true);
    btnSpd->SetLeft(btnOk->Left() + btnOk->Width());
    btnSpd->SetTop(btnOk->Top());
    btnSpd->SetHeight(btnOk->Height());
  }
}

void TfrmBaseOpt::FormDestroy(TObject* Sender) {
  TfrmBaseGene::FormDestroy(Sender);
  DynamicFields.reset();
}

// ---------------------------------------------------------------------------------------
// The start

void TfrmBaseOpt::InitProgramSettings() {
  TfrmBaseGene::InitProgramSettings();
  SetDateFields("edDate,meStartDate,meEndDate");
  EnvCount = 12;
  // The program uses the host's lookup window (the only feature, replacing the others).
  Features = 4;
}

bool TfrmBaseOpt::Initialize(Variant Params) {
  const bool result = TfrmBaseGene::Initialize(Params);
  if (result) {
    if (edDate) edDate->SetText("");
    ServerSQLType = static_cast<Byte>(OleFunction(AppServer, "SQLType", {}).AsInteger());
    LoadUserRights();
    if (!IsDllMode()) SetVisible(true);
    if (pgOption && pgOption->PageCount() > 0)
      pgOption->Pages(pgOption->PageCount() - 1)->SetTabVisible(PeriodicJob());
    PeriodPagePending = true;
  }
#if KV_BUILD == 90
  NotifyXml.clear();
#endif
  return result;
}

void TfrmBaseOpt::ConfigureConnection(TSocketConnection* Connection) {
  TfrmBaseGene::ConfigureConnection(Connection);
  Connection->SetServerName("TalvikS.dmTalvik");
}

void TfrmBaseOpt::LoadUserRights() {
  const Variant rights =
      OleFunction(AppServer, "GetPower", {VarArrayOf({DbName, UserId, ProgramId, AnsiString()})});
  ApplyRights(rights);
}

void TfrmBaseOpt::AfterApplyRights() {
  TfrmBaseGene::AfterApplyRights();
  CollectSchemeProperties();
  if (pnlCondition && Trim(SchemeProperties).empty()) pnlCondition->SetVisible(false);
}

void TfrmBaseOpt::CollectSchemeProperties() {
  if (!pgOption) return;
  for (int p = 0; p < pgOption->PageCount(); ++p) {
    TTabSheet* page = pgOption->Pages(p);
    std::vector<TWinControl*> controls;
    page->GetTabOrderList(controls);
    for (TWinControl* c : controls) {
      if (Trim(c->Name()).empty()) continue;
      bool own = false;
      for (TControl* up = c; up; up = up->Parent())
        if (up == tsPeriodOption || up == tsOption2) own = true;
      if (own || dynamic_cast<TCustomMemo*>(c)) continue;
      AnsiString prop;
      if (dynamic_cast<TCustomEdit*>(c)) prop = ".text";
      else if (dynamic_cast<TCustomComboBox*>(c)) prop = ".itemindex";
      else if (dynamic_cast<TCustomCheckBox*>(c) || dynamic_cast<TBitCheckBox*>(c)) prop = ".checked";
      else if (dynamic_cast<TRadioButton*>(c)) prop = ".checked";
      else if (dynamic_cast<TSelectPanel*>(c)) prop = ".style";
      else if (dynamic_cast<TKvRadioGroup*>(c)) prop = ".itemindex";
      if (!prop.empty()) SchemeProperties += c->Name() + prop + ";";
    }
  }
}

void TfrmBaseOpt::ApplyPlacements(std::initializer_list<KvPlacement> Placements) {
  for (const KvPlacement& p : Placements) {
    if (!p.Control) continue;
    p.Control->SetLeft(p.Left < 0 ? p.Control->Left() : p.Left);
    p.Control->SetTop(p.Top < 0 ? p.Control->Top() : p.Top);
    if (p.Width >= 0) p.Control->SetWidth(p.Width);
    if (p.Height >= 0) p.Control->SetHeight(p.Height);
    if (auto* w = dynamic_cast<TWinControl*>(p.Control); w && p.TabOrder >= 0) w->SetTabOrder(p.TabOrder);
  }
}

void TfrmBaseOpt::LayoutSystemOptions() {
  TfrmBaseGene::LayoutSystemOptions();
  if (Width() < 340) SetWidth(340);
  if (Height() < 275) SetHeight(275);
  ApplyPlacements({
      {edPrintDate, -1, -1, -1, -1, 0},
#if KV_BUILD == 90
      {grpGenTime, 8, 41, 220, 115, 1},
#else
      {grpGenTime, 8, 35, 220, 115, 1},
#endif
      {rdoRealTime, 5, 12, -1, -1, 0},
      {rdoQueue, 5, 28, -1, -1, 1},
      {rdoExceptTime, 5, 43, -1, -1, 2},
      {pnlTime, 15, 60, 200, 50, 3},
      {edDate, 1, 1, -1, -1, 0},
      {edHour, 1, 27, -1, -1, 1},
      {edMin, 64, 27, -1, -1, 2},
      {edSec, 130, 27, -1, -1, 3},
#if KV_BUILD == 90
      {lalHour, 36, 32},
      {lblMin, 100, 32},
      {lblSec, 165, 32},
      {chkNotify, 10, 162, -1, -1, 2},
      {btnNotify, UICodePage == "437" ? 160 : 108, 156},
#else
      // The alarm group in place of the notification.
      {lalHour, 45, 32},
      {lblMin, 110, 32},
      {lblSec, 175, 32},
      {grpAlarm, 8, 155, 140, 50, 2},
      {chkAlarm, 8, 14, -1, -1, 0},
      {chkKvPager, 8, 30, -1, -1, 1},
#endif
  });
  // Switching the lookup button's automatic alignment off and on moves it beside its edit.
  if (btnDate) {
    btnDate->SetAutoAlign(false);
    btnDate->SetAutoAlign(true);
  }
}

// ---------------------------------------------------------------------------------------
// Required fields: two owners share the list

namespace {
// The entries of a required list ("Name[;Flag[;Part]]", comma-separated), each split into
// its trimmed name and flag; entries without a name are left out.
struct KvRequiredEntry {
  AnsiString Name, Flag;
};
std::vector<KvRequiredEntry> RequiredEntries(const AnsiString& List) {
  std::vector<KvRequiredEntry> entries;
  AnsiString rest = List;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const AnsiString entry = comma == AnsiString::npos ? rest : rest.substr(0, comma);
    rest = comma == AnsiString::npos ? AnsiString() : rest.substr(comma + 1);
    const auto semi = entry.find(';');
    KvRequiredEntry e{Trim(entry.substr(0, semi)), {}};
    if (semi != AnsiString::npos) {
      const AnsiString after = entry.substr(semi + 1);
      e.Flag = Trim(after.substr(0, after.find(';')));
    }
    if (!e.Name.empty()) entries.push_back(e);
  }
  return entries;
}
}  // namespace

void TfrmBaseOpt::SetRequiredFields(const AnsiString& Fields) {
  AnsiString kept;
  for (const KvRequiredEntry& entry : RequiredEntries(RequiredFieldList)) {
    // A name already kept is kept once (compared as a whole entry name).
    bool already = false;
    for (const KvRequiredEntry& k : RequiredEntries(kept)) already = already || SameText(k.Name, entry.Name);
    if (already) continue;
    auto* control = dynamic_cast<TWinControl*>(FindComponent(entry.Name));
    if (!control) continue;
    TControl* page = PageOf(control);
    const bool onOptionPage = page && (page == tsOption2 || page == tsPeriodOption);
    if (SettingOwnRequirements) {
      if (onOptionPage) continue;
      kept += "," + entry.Name;
      if (!entry.Flag.empty()) kept += ";" + entry.Flag;
    } else {
      if (!onOptionPage) continue;
      kept += "," + entry.Name;
    }
  }
  TfrmBaseGene::SetRequiredFields(Fields + kept);
}

void TfrmBaseOpt::SetOwnRequiredFields(const AnsiString& Fields) {
  SettingOwnRequirements = true;
  try {
    SetRequiredFields(Fields);
  } catch (...) {
    SettingOwnRequirements = false;
    throw;
  }
  SettingOwnRequirements = false;
}

// ---------------------------------------------------------------------------------------
// Generation time

void TfrmBaseOpt::rdoQueueClick(TObject* /*Sender*/) {
  if (pnlTime) pnlTime->SetEnabled(false);
  TimeRequiredFields.clear();
  SetOwnRequiredFields(Join(CycleRequiredFields, RangeRequiredFields, TimeRequiredFields));
}

void TfrmBaseOpt::rdoExceptTimeClick(TObject* /*Sender*/) {
  if (pnlTime) pnlTime->SetEnabled(true);
  TimeRequiredFields = "edDate";
  if (PeriodicJob())
    SetOwnRequiredFields(Join(CycleRequiredFields, RangeRequiredFields, TimeRequiredFields));
  else
    SetOwnRequiredFields(TimeRequiredFields);
}

// The date checks of edDate come from the date-field hooks.
void TfrmBaseOpt::edDateEnter(TObject* /*Sender*/) {}
void TfrmBaseOpt::edDateExit(TObject* /*Sender*/) {}

bool TfrmBaseOpt::PeriodicJob() const { return btnPeriod && btnPeriod->Down(); }

// ---------------------------------------------------------------------------------------
// Completion notification: the switch enables the choice of recipients, which the
// recipient editor makes; the kind of recipients follows the suite's portal settings.

#if KV_BUILD == 90
void TfrmBaseOpt::chkNotifyClick(TObject* /*Sender*/) {
  if (!chkNotify) return;
  if (btnNotify) btnNotify->SetEnabled(chkNotify->Checked());
  // The first check starts the list with the user; a list already there is kept.
  if (chkNotify->Checked() && NotifyXml.empty()) NotifyXml = DefaultRecipientsXml(UserId);
}

void TfrmBaseOpt::btnNotifyClick(TObject* /*Sender*/) {
  // A setting the counter cannot read leaves the field as it was.
  auto setting = [this](const char* Sql, AnsiString& Field) {
    Variant answer;
    try {
      CallCounter("SimpleSQL", VarArrayOf({AnsiString(Sql), AnsiString("MA003")}), answer);
    } catch (const Exception&) {
      return;
    }
    const Variant value = KvArrayElement(KvArrayElement(answer, 0), 0);
    if (!VarIsEmpty(value)) Field = VarToStr(value);
  };
  setting("SELECT MA003 FROM KVTINTMA WHERE MA001='StartupPortal' ", StartupPortal);
  setting("SELECT MA003 FROM KVTINTMA WHERE MA001='Portal WS' ", PortalWsUrl);
  AnsiString result;
  EditNotifyRecipients(this, NotifyXml, StartupPortal, PortalWsUrl, result);
  NotifyXml = result;
}
#endif

// ---------------------------------------------------------------------------------------
// The request's environment: elements 10 to 12

void TfrmBaseOpt::ReportInvalidRunTime() {
  ReportMessage("E;000005", GetMessageText("I", "000009") + GetMessageText("I", "000010"));
}

bool TfrmBaseOpt::GetEnvironment(Variant& Env, Integer Count) {
  bool result = TfrmBaseGene::GetEnvironment(Env, Count);
  // A process-wide setting of the class library, shared with the host and left so.
  ShortDateFormat = "YYYY/MM/DD";
  if (PeriodicJob()) Env.PutElement({9}, LowerCase(ReportKind));
  Env.PutElement({11}, VarFromDateTime(Now()));
  if (rdoQueue && rdoQueue->Checked()) {
    Env.PutElement({10}, 0);
  } else if (rdoRealTime && rdoRealTime->Checked()) {
    Env.PutElement({10}, 1);
  } else {
    Env.PutElement({10}, 2);
    bool ok = true;
    try {
      TDateTime runDate = 0;
      bool hourly = false;
      if (PeriodicJob()) {
        // The first run of the schedule, at the page's time of day. A definition that
        // cannot be built (an hour count that is no number) has no run time.
        ok = BuildPeriodDefinition();
        hourly = ok && kHasHourlyCycle && PeriodDefinition.GetElement({0}).AsInteger() == 3;
        if (hourly) {
          // An hourly job first runs when it is submitted: its dates move from today.
          FirstRunDate = FormatDateTime("yyyymmdd", Date());
        } else if (ok) {
          FirstRunDate = NextScheduleDate(NormalizeDate(meStartDate ? meStartDate->Text() : AnsiString()),
                                          PeriodDefinition);
          ok = !FirstRunDate.empty();
        }
        if (ok && !hourly) runDate = CompactToDate(FirstRunDate);
        if (edHour && sePeriodHour) edHour->SetText(sePeriodHour->Text());
        if (edMin && sePeriodMin) edMin->SetText(sePeriodMin->Text());
        if (edSec) edSec->SetText("00");
      } else {
        AnsiString sep;
        GetDateSeparator(sep);
        runDate = ParseDateByStyle(edDate ? edDate->Text() : AnsiString(), GetDateType(), sep);
      }
      // A run date that cannot be read is refused, never taken as day 0.
      if (ok && !hourly && runDate == 0) ok = false;
      if (ok && !hourly) {
        Integer h = 0, m = 0, s = 0;
        TDateTime time = 0;
        ok = TryStrToInt(Trim(edHour ? edHour->Text() : AnsiString("0")), h) &&
             TryStrToInt(Trim(edMin ? edMin->Text() : AnsiString("0")), m) &&
             TryStrToInt(Trim(edSec ? edSec->Text() : AnsiString("0")), s) && h >= 0 && m >= 0 && s >= 0 &&
             TryEncodeTime(static_cast<Word>(h), static_cast<Word>(m), static_cast<Word>(s), 0, time);
        if (ok) Env.PutElement({11}, VarFromDateTime(runDate + time));
      }
    } catch (const Exception&) {
      ok = false;
    }
    if (!ok) {
      Env.PutElement({10}, 0);
      ReportInvalidRunTime();
      result = false;
    }
  }
#if KV_BUILD == 90
  Env.PutElement({12}, chkNotify && chkNotify->Checked() ? NotifyXml : AnsiString());
#else
  // The alarm kind, whatever the generation time: 1 none, 2 the message, 3 the pager, 4 both.
  const bool message = chkAlarm && chkAlarm->Checked(), pager = chkKvPager && chkKvPager->Checked();
  Env.PutElement({12}, 1 + (message ? 1 : 0) + (pager ? 2 : 0));
#endif
  return result;
}

// ---------------------------------------------------------------------------------------
// Submission

void TfrmBaseOpt::btnOkClick(TObject* Sender) {
  TfrmBaseGene::btnOkClick(Sender);
  if (!BuildRequest()) return;
  // Every string of the request travels as wide text read as code page 936.
  Request = RequestForServer();
  AnsiString job;
  try {
    job = VarToStr(OleFunction(AppServer, "Request", {Request}));
  } catch (const Exception&) {
    job = "ERROR";
  }
  if (SameText(job, "ERROR")) {
    ReportMessage("E;000013", VarToStr(OleFunction(AppServer, "ErrorDescript", {})));
    return;
  }
  ReportMessage(ShowSubmitMessage ? "I;000004" : "I;-000004", job);
  ResultCode = 1;
  ResultValue = job;
  if (CloseAfterOk) Close();
}

// The form is freed only after this handler returns (the close is deferred), so the result
// set after Close still reaches the controller.
void TfrmBaseOpt::btnCancelClick(TObject* Sender) {
  TfrmBaseGene::btnCancelClick(Sender);
  ResultCode = 2;
}

// Saving a scheme: the inherited handler runs the exit checks of the focused control (and
// stops here when one failed); the scheme dialog asks for the name, leaving out this form's
// own four date fields (the last of DateFields). A scheme the server refused has said why,
// and the list changes only when one was saved.
void TfrmBaseOpt::btnInsertClick(TObject* Sender) {
  TfrmBaseGene::btnInsertClick(Sender);
  Variant answer;
  ShowSchemeDialog(DateFields, this, 4, answer);
  const AnsiString name = VarToStr(answer.GetElement({0}));
  if (name.empty()) return;
  if (SaveScheme(SchemeProperties, name, answer.GetElement({2}).AsBoolean())) RefreshSchemeList();
}

void TfrmBaseOpt::btnSpdClick(TObject* /*Sender*/) {
  if (!pmOKExit || !btnOk) return;
  const TPoint p = btnOk->ClientToScreen(TPoint{0, btnOk->Height()});
  pmOKExit->Popup(p.X, p.Y);
}

// The glyph btnOk shows for the choice: in this build the picture of the item's own
// image in ImageList1 (copied through a bitmap of its own), in the other the glyph of the
// button that holds the choice's picture.
void TfrmBaseOpt::ShowOkChoice(TMenuItem* Item, TBitBtn* GlyphHolder) {
  auto* ok = dynamic_cast<TBitBtn*>(btnOk);
  if (!ok) return;
#if KV_BUILD == 70
  (void)GlyphHolder;
  if (!ImageList1 || !Item) return;
  auto glyph = std::make_unique<TBitmap>();
  if (ImageList1->GetBitmap(Item->ImageIndex(), glyph.get())) ok->SetGlyph(glyph.get());
#else
  (void)Item;
  if (GlyphHolder) ok->SetGlyph(GlyphHolder->Glyph());
#endif
}

void TfrmBaseOpt::miOKExitClick(TObject* /*Sender*/) {
  ShowOkChoice(miOKExit, btnOK02);
  CloseAfterOk = true;
  if (btnOk) btnOk->Click();
}

void TfrmBaseOpt::miOKNoExitClick(TObject* /*Sender*/) {
  ShowOkChoice(miOKNoExit, btnOK01);
  CloseAfterOk = false;
  if (btnOk) btnOk->Click();
}

// ---------------------------------------------------------------------------------------
// Lookups and the computer's name

void TfrmBaseOpt::F2Action(Word Key, TWinControl* Control) {
  TfrmBaseGene::F2Action(Key, Control);
  if (!Control) return;
  const AnsiString name = Control->Name();
  if (Control == edDate || name == "meStartDate" || name == "meEndDate")
    Control->SetText(PickDate(Control->Text()));
}

void TfrmBaseOpt::GetClientComputerName(AnsiString& Name) {
  char buffer[16] = {};
  DWORD size = sizeof buffer;
  if (GetComputerNameA(buffer, &size))
    Name = AnsiString(buffer, size);
  else
    Name = "Unknown";
}
