// BaseOpt: the periodic page and the request of a periodic job.
//
// btnPeriod down makes the job periodic: its page shows, the generation time is locked on
// "at a given time", and the page's required controls (the chosen cycle's counts, the start
// date, the end condition's count or date) join the required list. The page says when the
// job runs (a time of day), how often (every N days, every N weeks on a weekday, every N
// months on a day or on the n-th weekday, every N hours) and until when (no end, after N
// runs, an end date). The request of a periodic job carries two more parts: the period
// information and the dynamic date field records, and its date conditions are moved to the
// first run before it is sent.
#include "reportbase/BaseOpt.h"

#include <cstdio>

#include "controls/BtChkBox.h"
#include "controls/KvRadioButton.h"
#include "controls/KvSpin.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/mask.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "support/LibStrsDates.h"
#include "support/LibStrsSchedule.h"

namespace {
// A, B, C and D joined by commas; an empty A, B or C adds no comma after it.
AnsiString Join4(const AnsiString& A, const AnsiString& B, const AnsiString& C, const AnsiString& D) {
  AnsiString s;
  for (const AnsiString* part : {&A, &B, &C}) {
    s += *part;
    if (!part->empty()) s += ",";
  }
  return s + D;
}

AnsiString TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2d", n);
  return buf;
}

bool Checked(const TKvRadioButton* b) { return b && b->Checked(); }

// Checks a radio button; its click handler runs when it was not checked before.
void Check(TKvRadioButton* b) {
  if (b) b->SetCheckedProp(true);
}

void Place(TControl* c, int left, int top, bool visible) {
  if (!c) return;
  c->SetLeft(left);
  c->SetTop(top);
  c->SetVisible(visible);
}

void HidePanels(std::initializer_list<TControl*> controls) {
  for (TControl* c : controls)
    if (c) c->SetVisible(false);
}

// The control's trimmed text: "1" (or "0") unless it is an integer other than 0.
void FixCount(TObject* Sender, const char* Fallback, Integer Max = 0) {
  auto* edit = dynamic_cast<TCustomEdit*>(Sender);
  if (!edit) return;
  Integer n = 0;
  if (!TryStrToInt(Trim(edit->Text()), n) || n == 0)
    edit->SetText(Fallback);
  else if (Max > 0 && n > Max)
    edit->SetText(IntToStr(Max));
}
}  // namespace

void TfrmBaseOpt::BindPeriodComponents() {
  BindComponent(lblPeriod1, "lblPeriod1");
  BindComponent(sePeriodHour, "sePeriodHour");
  BindComponent(sePeriodMin, "sePeriodMin");
  BindComponent(gbCycleStyle, "gbCycleStyle");
  BindComponent(rdoEveryday, "rdoEveryday");
  BindComponent(rdoEveryWeek, "rdoEveryWeek");
  BindComponent(rdoEveryMonth, "rdoEveryMonth");
#if KV_BUILD == 90
  BindComponent(rbEveryHour, "rbEveryHour");
#endif
  BindComponent(pnDay, "pnDay");
  BindComponent(meDay, "meDay");
  BindComponent(pnWeek, "pnWeek");
  BindComponent(meWeek, "meWeek");
  BindComponent(cboDayofWeek, "cboDayofWeek");
  BindComponent(pnMonth, "pnMonth");
  BindComponent(rdomonth_1, "rdomonth_1");
  BindComponent(meMonth_M1, "meMonth_M1");
  BindComponent(meMonth_D, "meMonth_D");
  BindComponent(rdomonth_2, "rdomonth_2");
  BindComponent(meMonth_M2, "meMonth_M2");
  BindComponent(cbo1Month_M2, "cbo1Month_M2");
  BindComponent(cbo2Month_M2, "cbo2Month_M2");
#if KV_BUILD == 90
  BindComponent(pnEveryHour, "pnEveryHour");
  BindComponent(edEveryHour, "edEveryHour");
#endif
  BindComponent(gbCycleRang, "gbCycleRang");
  BindComponent(lblPeriod11, "lblPeriod11");
  BindComponent(meStartDate, "meStartDate");
  BindComponent(rbCycleRang_1, "rbCycleRang_1");
  BindComponent(rbCycleRang_2, "rbCycleRang_2");
  BindComponent(meCycleRang_2, "meCycleRang_2");
  BindComponent(rbCycleRang_3, "rbCycleRang_3");
  BindComponent(meEndDate, "meEndDate");
  BindComponent(gbDynamicFields, "gbDynamicFields");
  BindComponent(cbocondition, "cbocondition");
  BindComponent(pnSp, "pnSp");
  BindComponent(spChangeDate_B, "spChangeDate_B");
  BindComponent(seDay_B1, "seDay_B1");
  BindComponent(cboDay_B1, "cboDay_B1");
  BindComponent(cboDay_B2, "cboDay_B2");
  BindComponent(seDay_B2, "seDay_B2");
  BindComponent(spChangeDate_E, "spChangeDate_E");
  BindComponent(seDay_E1, "seDay_E1");
  BindComponent(cboDay_E1, "cboDay_E1");
  BindComponent(cboDay_E2, "cboDay_E2");
  BindComponent(seDay_E2, "seDay_E2");
  BindComponent(pnEdit, "pnEdit");
  BindComponent(edChangeDate, "edChangeDate");
  BindComponent(seDay1, "seDay1");
  BindComponent(cboDay1, "cboDay1");
  BindComponent(cboDay2, "cboDay2");
  BindComponent(seDay2, "seDay2");
}

AnsiString TfrmBaseOpt::UserDateText(const AnsiString& CompactDate) {
  if (!IsValidCompactDate(CompactDate)) return {};
  AnsiString sep;
  GetDateSeparator(sep);
  return FormatDateByStyle(GetDateType(), sep, CompactToDate(CompactDate));
}

AnsiString TfrmBaseOpt::PeriodStartDate() { return meStartDate ? NormalizeDate(meStartDate->Text()) : AnsiString(); }

void TfrmBaseOpt::ApplyPeriodRequirements() {
  SetOwnRequiredFields(Join4(BaseRequiredFields, CycleRequiredFields, RangeRequiredFields, TimeRequiredFields));
}

// ---------------------------------------------------------------------------------------
// The toggle

void TfrmBaseOpt::btnPeriodClick(TObject* /*Sender*/) {
  if (pnEdit) pnEdit->SetVisible(false);
  // Leaving the focused control runs its exit checks.
  try {
    if (Panel1 && Panel1->CanFocus()) SetActiveControl(Panel1);
  } catch (const Exception&) {
  }
  try {
    const bool down = PeriodicJob();
    TTabSheet* last = pgOption && pgOption->PageCount() > 0 ? pgOption->Pages(pgOption->PageCount() - 1) : nullptr;
    if (last) last->SetTabVisible(down);
    if (down) {
      if (PeriodPagePending) {
        BaseRequiredFields = RequiredFieldList;
        for (TControl* p : {static_cast<TControl*>(pnDay), static_cast<TControl*>(pnWeek),
                            static_cast<TControl*>(pnMonth)})
          if (p) {
            p->SetLeft(110);
            p->SetTop(13);
          }
      }
      InitPeriodTab();
      if (last) pgOption->SetActivePage(last);
      if (grpGenTime) grpGenTime->SetEnabled(false);
      Check(rdoExceptTime);
      if (edDate) {
        CheckDateField(edDate, true);
        edDate->SetText(meStartDate ? meStartDate->Text() : AnsiString());
      }
      SetOwnRequiredFields(Join4("", CycleRequiredFields, RangeRequiredFields, TimeRequiredFields));
    } else {
      if (pgOption && pgOption->PageCount() > 0) pgOption->SetActivePage(pgOption->Pages(0));
      if (grpGenTime) grpGenTime->SetEnabled(true);
      Check(rdoQueue);
      rdoQueueClick(rdoQueue);
      // The option pages' entries leave the required list.
      SetOwnRequiredFields(TimeRequiredFields);
    }
  } catch (const Exception&) {
  }
}

void TfrmBaseOpt::tsPeriodOptionShow(TObject* /*Sender*/) {
  if (Width() < 538) SetWidth(538);
  if (Height() < 424) SetHeight(424);
}

// ---------------------------------------------------------------------------------------
// Preparing the page

void TfrmBaseOpt::InitPeriodTab() {
  EditorEntered = false;
  try {
    // The captions of the report's own options name its single-date conditions.
    const Integer own = OptionCount - BaseOptionCount;
    Variant captions = VarArrayCreate({1, std::max<Integer>(OptionCount, 1)}, varVariant);
    if (own > 0 && !GetOptionCaptions(captions, own)) captions = Unassigned;
    if (PeriodPagePending) {
      for (TComboBox* c : {cboDayofWeek, cbo1Month_M2, cbo2Month_M2, cboDay_B1, cboDay_E1, cboDay_B2, cboDay_E2,
                           cboDay1, cboDay2})
        if (c) c->SetItemIndex(0);
      for (TSpinEdit* e : {static_cast<TSpinEdit*>(meDay), static_cast<TSpinEdit*>(meWeek),
                           static_cast<TSpinEdit*>(meMonth_M1), static_cast<TSpinEdit*>(meMonth_D),
                           static_cast<TSpinEdit*>(meMonth_M2)})
        if (e) e->SetText("1");
      BuildDynamicFields(captions);
      if (cbocondition && cbocondition->Items()->Count() > 0) {
        cbocondition->SetItemIndex(0);
        cboconditionChange(cbocondition);
        if (gbDynamicFields) gbDynamicFields->SetEnabled(true);
      } else if (gbDynamicFields) {
        gbDynamicFields->SetEnabled(false);
      }
    }
    if (meStartDate) {
      CheckDateField(meStartDate, true);
      AnsiString sep;
      GetDateSeparator(sep);
      meStartDate->SetText(FormatDateByStyle(GetDateType(), sep, Date()));
    }
    CycleRequiredFields = "meDay,meStartDate";
    if (!PeriodPagePending) {
      // The selected record returns to the editor; the chosen cycle is applied again.
      if (cbocondition && cbocondition->Items()->Count() > 0) cboconditionChange(cbocondition);
      if (Checked(rdoEveryday)) {
        rdoEverydayClick(rdoEveryday);
      } else if (Checked(rdoEveryWeek)) {
        rdoEveryWeekClick(rdoEveryWeek);
      } else if (Checked(rdoEveryMonth)) {
        rdoEveryMonthClick(rdoEveryMonth);
        if (Checked(rdomonth_1)) rdomonth_1Click(rdomonth_1);
        else if (Checked(rdomonth_2)) rdomonth_2Click(rdomonth_2);
#if KV_BUILD == 90
      } else if (Checked(rbEveryHour)) {
        rbEveryHourClick(rbEveryHour);
#endif
      }
    }
  } catch (const Exception&) {
    if (cbocondition && cbocondition->Items()->Count() > 0) cbocondition->SetItemIndex(0);
  }
  PeriodPagePending = false;
}

// ---------------------------------------------------------------------------------------
// Cycles and ranges

TControl* TfrmBaseOpt::HourlyPanel() const {
#if KV_BUILD == 90
  return pnEveryHour;
#else
  return nullptr;
#endif
}

void TfrmBaseOpt::rdoEverydayClick(TObject* /*Sender*/) {
  Place(pnDay, 110, 13, true);
  HidePanels({pnWeek, pnMonth, HourlyPanel()});
  CycleRequiredFields = "meDay,meStartDate";
  ApplyPeriodRequirements();
}

void TfrmBaseOpt::rdoEveryWeekClick(TObject* /*Sender*/) {
  Place(pnWeek, 110, 13, true);
  HidePanels({pnDay, pnMonth, HourlyPanel()});
  CycleRequiredFields = "meWeek,meStartDate";
  ApplyPeriodRequirements();
}

void TfrmBaseOpt::rdoEveryMonthClick(TObject* /*Sender*/) {
  Place(pnMonth, 110, 13, true);
  HidePanels({pnDay, pnWeek, HourlyPanel()});
  CycleRequiredFields = Checked(rdomonth_2) ? "meMonth_M2,meStartDate" : "meMonth_M1,meMonth_D,meStartDate";
  ApplyPeriodRequirements();
}

void TfrmBaseOpt::rdomonth_1Click(TObject* /*Sender*/) {
  CycleRequiredFields = "meMonth_M1,meMonth_D,meStartDate";
  ApplyPeriodRequirements();
}

void TfrmBaseOpt::rdomonth_2Click(TObject* /*Sender*/) {
  CycleRequiredFields = "meMonth_M2,meStartDate";
  ApplyPeriodRequirements();
}

#if KV_BUILD == 90
void TfrmBaseOpt::rbEveryHourClick(TObject* /*Sender*/) {
  Place(pnDay, 76, 12, false);
  HidePanels({pnWeek, pnMonth});
  Place(pnEveryHour, 103, 70, true);
  CycleRequiredFields = "edEveryHour,meStartDate";
  ApplyPeriodRequirements();
}

#endif

void TfrmBaseOpt::rbCycleRang_1Click(TObject* /*Sender*/) {
  RangeRequiredFields.clear();
  ApplyPeriodRequirements();
}

void TfrmBaseOpt::rbCycleRang_2Click(TObject* /*Sender*/) {
  RangeRequiredFields = "meCycleRang_2";
  ApplyPeriodRequirements();
}

void TfrmBaseOpt::rbCycleRang_3Click(TObject* /*Sender*/) {
  RangeRequiredFields = "meEndDate";
  ApplyPeriodRequirements();
}

// Typing a run count or an end date chooses its end condition. The date mask put on the
// end date as it is entered changes its text too, but chooses nothing: only a text that
// holds more than the blank mask does.
void TfrmBaseOpt::meCycleRang_2Change(TObject* /*Sender*/) { Check(rbCycleRang_2); }
void TfrmBaseOpt::meEndDateChange(TObject* /*Sender*/) {
  if (meEndDate && !IsBlankMasked(meEndDate)) Check(rbCycleRang_3);
}

// Runs after the date check accepted the end date: it may not lie before the start date.
void TfrmBaseOpt::meEndDateExit(TObject* /*Sender*/) {
  CheckFailed = false;
  // A blank end date is left to the required-field check.
  if (!Checked(rbCycleRang_3) || !meEndDate || IsBlankMasked(meEndDate)) return;
  const AnsiString end = NormalizeDate(meEndDate->Text()), start = PeriodStartDate();
  if (!IsValidCompactDate(end) || !IsValidCompactDate(start) || end >= start) return;
  CheckFailed = true;
  ReportMessage("E;100082;" + rbCycleRang_3->Caption() + ";" + (lblPeriod11 ? lblPeriod11->Caption() : AnsiString()));
  try {
    if (meEndDate->CanFocus() && IsShowing()) meEndDate->SetFocus();
  } catch (const Exception&) {
  }
  // Moving the focus back runs the exit checks of the control that had it; the refusal
  // stands, so that the page cannot be changed until the end date is mended.
  CheckFailed = true;
}

// ---------------------------------------------------------------------------------------
// Fix-ups of blank and zero counts

void TfrmBaseOpt::sePeriodHourExit(TObject* Sender) { FixCount(Sender, "0"); }
void TfrmBaseOpt::meDayExit(TObject* Sender) { FixCount(Sender, "1"); }
void TfrmBaseOpt::meMonth_DExit(TObject* Sender) { FixCount(Sender, "1", 31); }

#if KV_BUILD == 90
void TfrmBaseOpt::edEveryHourExit(TObject* /*Sender*/) {
  if (!edEveryHour) return;
  double hours = 0;
  if (!TryStrToFloat(Trim(edEveryHour->Text()), hours)) hours = 0;
  if (hours == 0) edEveryHour->SetText("1");
}

// Digits, Backspace and one "." after the first digit.
void TfrmBaseOpt::edEveryHourKeyPress(TObject* /*Sender*/, char& Key) {
  if (Key == '.') {
    const AnsiString text = edEveryHour ? edEveryHour->Text() : AnsiString();
    if (text.empty() || text.find('.') != AnsiString::npos) Key = 0;
    return;
  }
  if (!(Key >= '0' && Key <= '9') && Key != 8) Key = 0;
}
#endif

// ---------------------------------------------------------------------------------------
// The period definition and the first run

bool TfrmBaseOpt::BuildPeriodDefinition() {
  PeriodDefinition = VarArrayCreate({0, 1}, varVariant);
  auto text = [](const TCustomEdit* e) { return e ? e->Text() : AnsiString(); };
  auto index = [](const TComboBox* c) { return Variant(c ? c->ItemIndex() : -1); };
  try {
    if (Checked(rdoEveryday)) {
      PeriodDefinition.PutElement({0}, 0);
      PeriodDefinition.PutElement({1}, text(meDay));
    } else if (Checked(rdoEveryWeek)) {
      PeriodDefinition.PutElement({0}, 1);
      PeriodDefinition.PutElement({1}, VarArrayOf({text(meWeek), index(cboDayofWeek)}));
    } else if (Checked(rdoEveryMonth)) {
      PeriodDefinition.PutElement({0}, 2);
      if (Checked(rdomonth_2))
        PeriodDefinition.PutElement(
            {1}, VarArrayOf({Variant(1), text(meMonth_M2), index(cbo1Month_M2), index(cbo2Month_M2)}));
      else
        PeriodDefinition.PutElement({1}, VarArrayOf({Variant(0), text(meMonth_M1), text(meMonth_D)}));
#if KV_BUILD == 90
    } else if (Checked(rbEveryHour)) {
      PeriodDefinition.PutElement({0}, 3);
      // The hour count may have a fraction ("1.5").
      PeriodDefinition.PutElement({1}, static_cast<double>(StrToFloat(Trim(text(edEveryHour)))));
#endif
    } else {
      return false;
    }
  } catch (const Exception&) {
    return false;
  }
  return true;
}

namespace {
bool IsHourlyDefinition(const Variant& Definition) {
  return VarIsArray(Definition) && !VarIsEmpty(Definition.GetElement({0})) && Definition.GetElement({0}).AsInteger() == 3;
}
}  // namespace

void TfrmBaseOpt::pgOptionChange(TObject* Sender) {
  TfrmBaseGene::pgOptionChange(Sender);
  if (!PeriodicJob() || !edDate) return;
  BuildPeriodDefinition();
  const AnsiString first = NextScheduleDate(PeriodStartDate(), PeriodDefinition);
  CheckDateField(edDate, true);
  if (kHasHourlyCycle && IsHourlyDefinition(PeriodDefinition)) {
    // An hourly job first runs when it is submitted.
    Word h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(Now(), h, m, s, ms);
    edDate->SetText(UserDateText(FormatDateTime("yyyymmdd", Date())));
    if (edHour) edHour->SetText(TwoDigits(h));
    if (edMin) edMin->SetText(TwoDigits(m));
    return;
  }
  edDate->SetText(UserDateText(first));
  if (edHour && sePeriodHour) edHour->SetText(sePeriodHour->Text());
  if (edMin && sePeriodMin) edMin->SetText(sePeriodMin->Text());
}

// ---------------------------------------------------------------------------------------
// The request of a periodic job

Variant TfrmBaseOpt::PeriodInformation() {
  const AnsiString start = PeriodStartDate();
  Variant range;
  if (Checked(rbCycleRang_2))
    range = VarArrayOf({start, Variant(1), meCycleRang_2 ? meCycleRang_2->Text() : AnsiString()});
  else if (Checked(rbCycleRang_3))
    range = VarArrayOf({start, Variant(2), meEndDate ? NormalizeDate(meEndDate->Text()) : AnsiString()});
  else
    range = VarArrayOf({start, Variant(0)});
  const Integer hour = sePeriodHour ? sePeriodHour->Value() : 0, minute = sePeriodMin ? sePeriodMin->Value() : 0;
  return VarArrayOf({AnsiString("Y"), TwoDigits(hour) + ":" + TwoDigits(minute), PeriodDefinition, range});
}

// The dates of the conditions could not be moved to the first run: the job is not sent,
// rather than queued without its conditions.
void TfrmBaseOpt::ReportUnmovedDates() {
  const AnsiString text = GetLangText("TfrmBaseOpt", "sDynamicDatesFailed",
                                      DesignText("变动字段的日期无法按预定运行日计算, 工作未提交"), true);
  AddErrorText(text);
  ShowMessageBox(text, mtError, TMsgDlgButtons{mbOK});
}

bool TfrmBaseOpt::BuildRequest() {
  const bool built = TfrmBaseGene::BuildRequest();
  if (!built || !PeriodicJob()) return built;
  try {
    const Variant info = PeriodInformation();
    const Variant dynamic = DynamicFieldsToSend(Request.GetElement({1}));
    Variant args = VarArrayCreate({1, 3}, varVariant);
    args.PutElement({1}, Request.GetElement({2}));
    args.PutElement({2}, info);
    args.PutElement({3}, dynamic);
    const Variant moved = ComputeScheduleDates(args, FirstRunDate);
    if (!VarIsArray(moved)) {
      ReportUnmovedDates();
      return false;
    }
    Variant request = Request;
    VarArrayRedim(request, 4);
    request.PutElement({2}, moved);
    request.PutElement({3}, info);
    request.PutElement({4}, dynamic);
    Request = request;
    return true;
  } catch (const Exception&) {
    // The request keeps its three parts and is not sent.
    return false;
  }
}
