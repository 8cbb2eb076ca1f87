// RunRoads: the report's local runs on this machine, through the companion server module:
// the direct query, the report design through the queue manager, and the host's actions that
// start them; the wait window shown while the designer opens.
//
// A run registers itself with the application server (Request1) — the direct query only
// when the program asks for a log — runs the companion module with the request's condition
// values, and, on the design and web runs, records its outcome (UpdateStatus1).
//
// In 9.0 a run's button is disabled while the run goes on; the 7.0 build leaves btnQuery and
// btnDesign as they are.
#include <algorithm>

#include "reportbase/BaseRpt.h"
#include "reportbase/RunningWinCF.h"
#include "support/LibStrsCodePage.h"

#include "platform/com/comobj.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/buttons.h"

namespace {
#if KV_BUILD == 90
// The run's button is disabled while the run goes on and enabled on every way out.
struct KvRunButton {
  explicit KvRunButton(TControl* Button) : Button(Button) {
    if (Button) Button->SetEnabled(false);
  }
  ~KvRunButton() {
    if (Button) Button->SetEnabled(true);
  }
  TControl* Button;
};
#endif

// The wait window closes on every way out of the run after it was shown.
struct KvRunningWindowGuard {
  explicit KvRunningWindowGuard(TfrmBaseRpt& Form) : Form(Form) {}
  ~KvRunningWindowGuard() { Form.ShowRunningWindow(false); }
  TfrmBaseRpt& Form;
};
}  // namespace

AnsiString JobNameOf(const AnsiString& JobText) { return JobText.substr(0, 8) + "0001"; }

AnsiString TfrmBaseRpt::RunLangText(const AnsiString& Key, const AnsiString& Default, bool ConvertDefault) {
  // The built-in defaults are written here as Unicode text and used in the design code page.
  return GetLangText("TfrmBaseRpt", Key, DesignText(Default), ConvertDefault);
}

// The request travels as wide text read as code page 936; the job text is the server's
// answer, "ERROR" when the call raised.
AnsiString TfrmBaseRpt::RegisterRun() {
  Request = RequestForServer();
  AnsiString computer;
  GetClientComputerName(computer);
  try {
    return VarToStr(OleFunction(AppServer, "Request1", {Request, Variant(computer)}));
  } catch (const Exception&) {
    return "ERROR";
  }
}

void TfrmBaseRpt::ReportRegistrationFailure() {
  ReportMessage("E;000013", VarToStr(ConvertToUI(OleFunction(AppServer, "ErrorDescript", {}))));
}

// The request back in code page 936 (when it went to the server) and the companion module
// run with its condition values. An exception on the way is shown with what the module
// reported; false then.
bool TfrmBaseRpt::RunReportModule(const AnsiString& JobText, bool ConvertBack) {
  try {
    if (ConvertBack) Request = VarWideToCodePage(Request, 936);
    RunServerModule(JobText, ProgramId, ExtName, CompanyId, UserId, ReportKind, DbName, Request.GetElement({2}), 1,
                    JobNameOf(JobText));
    return true;
  } catch (const Exception&) {
    const AnsiString text = RunLangText("sFailedReason", "产生报表失败! 原因: ", false) + "\r" + MessageTexts;
    ShowMessageBox(VarToStr(ConvertToUI(Variant(text))), mtError, TMsgDlgButtons{mbOK});
    return false;
  }
}

// What the module reported reaches the server with the job; a server that cannot take it
// does not stop the run.
void TfrmBaseRpt::UpdateRunStatus(const AnsiString& JobText) {
  try {
    Variant job(JobText);
    OleProcedure(AppServer, "UpdateStatus1", {VarByRef(job), Variant(MessageTexts), Variant(Now())});
  } catch (const Exception&) {
  }
}

void TfrmBaseRpt::StartRunningWindow() {
  ShowRunningWindow(true);
  if (RunningWindow) {
    RunningWindow->Repaint();
    RunningWindow->SetRunning(true);
  }
}

void TfrmBaseRpt::ShowRunningWindow(bool Show) {
  if (Show) {
    if (!RunningWindow) RunningWindow = NewForm<TfrmRunningWinC>(this);
    RunningWindow->Show();
  } else if (RunningWindow) {
    TfrmRunningWinC* window = RunningWindow;
    RunningWindow = nullptr;
    delete window;
  }
}

void TfrmBaseRpt::btnQueryClick(TObject* /*Sender*/) {
#if KV_BUILD == 90
  KvRunButton button(btnQuery);
#endif
  if (!BuildRequest()) return;
  // Without a log the run is not registered: no job text, and the job name "0001".
  AnsiString job;
  if (WantLog) job = RegisterRun();
  if (!RunReportModule(job, WantLog)) return;
  AnsiString reported = MessageTexts;
  reported.erase(std::remove(reported.begin(), reported.end(), ';'), reported.end());
  if (!Trim(reported).empty())
    ShowMessageBox(VarToStr(ConvertToUI(Variant(MessageTexts))), mtInformation, TMsgDlgButtons{mbOK});
}

// The design and web runs: the request built and registered, the report generated with the
// report kind Kind, and the outcome recorded with the job; false when the run ends here.
bool TfrmBaseRpt::RunRegisteredJob(AnsiString& Job, const AnsiString& Kind) {
  if (!BuildRequest()) return false;
  Job = RegisterRun();
  if (SameText(Job, "ERROR")) {
    ReportRegistrationFailure();
    return false;
  }
  ResultCode = 1;
  ResultValue = Job;
  DirectQuery = false;
  ReportKind = Kind;
  // Whether the module's Execute ended normally is not asked: what it reported goes to the
  // server with the job's status.
  if (!RunReportModule(Job, true)) return false;
  UpdateRunStatus(Job);
  return true;
}

void TfrmBaseRpt::btnDesignClick(TObject* /*Sender*/) {
#if KV_BUILD == 90
  KvRunButton button(btnDesign);
#endif
  AnsiString job;
  if (!RunRegisteredJob(job, ReportKind)) return;

  KvRunningWindowGuard closing(*this);
  StartRunningWindow();
  Variant queue;
  try {
    queue = CreateOleObject("MoravelC.Class1");
  } catch (const Exception&) {
    ShowMessageBox(RunLangText("sFailedRunJobQ", "启动队列管理员失败! ", true), mtError, TMsgDlgButtons{mbOK});
    return;
  }
  const Variant args = VarArrayOf({VarArrayOf({Variant(job), Variant(JobNameOf(job)), Variant(UserId),
                                               Variant(ProductID)}),
                                   Variant(UserId), Variant(true)});
  if (OleFunction(queue, "OpenReport", {args}).AsInteger() != 0)
    ShowMessageBox(RunLangText("sFailedOpenRep", "开启报表失败! ", true), mtError, TMsgDlgButtons{mbOK});
}

bool TfrmBaseRpt::RunHostAction(Integer Mode) {
  const bool result = TfrmBaseOpt::RunHostAction(Mode);
  // Clicked as by the user, whatever the button's state: its hooked handler checks the
  // required fields first.
  if (Mode == 3 && btnDesign) btnDesign->Click();
  if (Mode == 4 && btnQuery) btnQuery->Click();
  Close();
  return result;
}
