// The periodic page of the options form and the dynamic date fields, on a report form of
// the options class started on the base function form's test machine: its own options are
// a date range panel sp03, a date edit meDue and a year-month edit meMonth.
#include "framework/BaseGeneFixture.h"

#include "KvBuild.h"
#include "controls/KvRadioButton.h"
#include "controls/KvSpin.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/dateutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/spin.h"
#include "reportbase/BaseOpt.h"
#include "support/LibStrsDates.h"
#include "support/LibStrsFields.h"

class TfrmOptTest : public TfrmBaseOpt {
  KV_CLASS(TfrmOptTest, TfrmBaseOpt)

 public:
  explicit TfrmOptTest(TComponent* owner) : TfrmBaseOpt(owner) {}
  TSelectPanel* sp03 = nullptr;
  TMaskEdit* meDue = nullptr;
  TMaskEdit* meMonth = nullptr;
  void AfterConstruction() override {
    TfrmBaseOpt::AfterConstruction();
    SetName("frmGldTest");
    sp03 = Add<TSelectPanel>("sp03", 0);
    sp03->SetStyle(sp_Range);
    sp03->SetCaption(DesignText("选择信息日期"));
    meDue = Add<TMaskEdit>("meDue", 1);
    meMonth = Add<TMaskEdit>("meMonth", 2);
  }
  void InitProgramSettings() override {
    TfrmBaseOpt::InitProgramSettings();
    SetDateFields("sp03,meDue");
    YearMonthFields = "meMonth";
    SetOptionCount(3);
  }
  bool GetOptionCaptions(Variant& Captions, Integer Count) override {
    if (!TfrmBaseOpt::GetOptionCaptions(Captions, Count)) return false;
    Captions.PutElement({1}, VarArrayOf({sp03->Caption(), AnsiString("sp03")}));
    Captions.PutElement({2}, VarArrayOf({AnsiString("Due day"), AnsiString("meDue")}));
    Captions.PutElement({3}, VarArrayOf({AnsiString("Month"), AnsiString("meMonth")}));
    return true;
  }
  bool GetOptionValues(Variant& Values, Integer Count) override {
    if (!TfrmBaseOpt::GetOptionValues(Values, Count)) return false;
    PutRangeValue(sp03->BeginMaskEdit->Text(), sp03->FinalMaskEdit->Text(), 1, Values);
    Values.PutElement({2}, NormalizeDate(meDue->Text()));
    Values.PutElement({3}, NormalizeYearMonth(meMonth->Text()));
    return true;
  }
  template <class T>
  T* Add(const char* name, int order) {
    return KvAddControl<T>(this, tsOption1, name, order);
  }
};

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmOptTest) {}

namespace {

const AnsiString kSep(1, FieldSep);

// Fields joined by #3.
AnsiString Record(std::initializer_list<const char*> fields) {
  AnsiString r;
  for (const char* f : fields) r += (r.empty() ? "" : kSep) + AnsiString(f);
  return r;
}

// The run time that cannot be worked out, in the test database's texts.
const char* const kRunTimeFailed = "E000005:I000009:%sI000010:%s";

AnsiString Today(const char* format = "yyyy/mm/dd") { return FormatDateTime(format, Date()); }

class PeriodicTest : public BaseGeneFixture {
 protected:
  void SetUp() override {
    BaseGeneFixture::SetUp();
    Restart();
  }
  // A new form of the test class, started and shown.
  void Restart() {
    opt.reset();
    opt.reset(Start<TfrmOptTest>());
    opt->Show();
    Application->ProcessMessages();
    Desktop().ClearRecords();
    opt->MessageTexts.clear();
  }
  void TearDown() override {
    opt.reset();
    BaseGeneFixture::TearDown();
  }
  // btnPeriod pressed down or released, as its click does.
  void Period(bool down) {
    opt->btnPeriod->SetDown(down);
    opt->btnPeriodClick(opt->btnPeriod);
  }
  // The conditions filled in and the job made periodic: every day from 2024/04/15.
  void FillPeriodic() {
    opt->sp03->BeginMaskEdit->SetText("2024/05/01");
    opt->sp03->FinalMaskEdit->SetText("2024/05/31");
    opt->meDue->SetText("2024/05/20");
    opt->meMonth->SetText("2024/05");
    Period(true);
    opt->meStartDate->SetText("2024/04/15");
  }
  Variant Part(int i) const { return opt->Request.GetElement({i}); }
  std::unique_ptr<TfrmOptTest> opt;
};

// ---------------------------------------------------------------------------------------
// The toggle and the page's preparation

TEST_F(PeriodicTest, ThePageTakesItsDefaultsTheFirstTimeAndKeepsTheUsersChoicesLater) {
  Period(true);
  EXPECT_TRUE(opt->tsPeriodOption->TabVisible());
  EXPECT_EQ(opt->pgOption->ActivePage(), opt->tsPeriodOption);
  EXPECT_TRUE(opt->rdoExceptTime->Checked());
  EXPECT_FALSE(opt->grpGenTime->Enabled());
  EXPECT_EQ(opt->meStartDate->Text(), Today());
  EXPECT_EQ(opt->edDate->Text(), Today());
  for (TSpinEdit* e : {static_cast<TSpinEdit*>(opt->meDay), static_cast<TSpinEdit*>(opt->meWeek),
                       static_cast<TSpinEdit*>(opt->meMonth_M1), static_cast<TSpinEdit*>(opt->meMonth_D),
                       static_cast<TSpinEdit*>(opt->meMonth_M2)})
    EXPECT_EQ(e->Text(), "1") << e->Name();
  EXPECT_EQ(opt->cboDayofWeek->ItemIndex(), 0);
  EXPECT_EQ(opt->cbo1Month_M2->ItemIndex(), 0);
  // The report's date conditions: the range by its caption, the edits by their option
  // captions; a year-month moves by months.
  ASSERT_EQ(opt->cbocondition->Items()->Count(), 3);
  EXPECT_EQ(opt->cbocondition->Items()->Strings(0), opt->sp03->Caption());
  EXPECT_EQ(opt->cbocondition->Items()->Strings(1), "Due day");
  EXPECT_EQ(opt->cbocondition->Items()->Strings(2), "Month");
  EXPECT_EQ(opt->DynamicFields->Strings(0), Record({"0", "sp03", "N", "0", "0", "0", "0", "N", "0", "0", "0", "0", "D"}));
  EXPECT_EQ(opt->DynamicFields->Strings(1), Record({"1", "meDue", "N", "0", "0", "0", "0", "D"}));
  EXPECT_EQ(opt->DynamicFields->Strings(2), Record({"1", "meMonth", "N", "0", "1", "0", "0", "M"}));
  EXPECT_TRUE(opt->gbDynamicFields->Enabled());
  EXPECT_TRUE(opt->pnSp->Visible());
  EXPECT_FALSE(opt->pnEdit->Visible());
  // The page's own entries join the report's.
  EXPECT_EQ(opt->RequiredFieldList, "meDay,meStartDate,edDate");

  // The user's choices: every week, after 5 runs, a moving begin date.
  opt->rdoEveryWeek->SetCheckedProp(true);
  opt->rbCycleRang_2->SetCheckedProp(true);
  opt->spChangeDate_B->Click();
  opt->meStartDate->SetText("2024/01/01");
  EXPECT_EQ(opt->RequiredFieldList, "meWeek,meStartDate,meCycleRang_2,edDate");

  // Released: back to the queue, the option pages' entries leave the list.
  Period(false);
  EXPECT_FALSE(opt->tsPeriodOption->TabVisible());
  EXPECT_EQ(opt->pgOption->ActivePage(), opt->pgOption->Pages(0));
  EXPECT_TRUE(opt->rdoQueue->Checked());
  EXPECT_TRUE(opt->grpGenTime->Enabled());
  EXPECT_FALSE(opt->pnlTime->Enabled());
  EXPECT_EQ(Trim(opt->RequiredFieldList), "");

  // Again: the cycle, the range and the records stay; the start date is today again.
  Period(true);
  EXPECT_TRUE(opt->rdoEveryWeek->Checked());
  EXPECT_TRUE(opt->pnWeek->Visible());
  EXPECT_FALSE(opt->pnDay->Visible());
  EXPECT_TRUE(opt->rbCycleRang_2->Checked());
  EXPECT_TRUE(opt->spChangeDate_B->Checked());
  EXPECT_EQ(ExtractField(opt->DynamicFields->Strings(0), kSep, 3), "Y");
  EXPECT_EQ(opt->meStartDate->Text(), Today());
  EXPECT_NE(opt->RequiredFieldList.find("meWeek,meStartDate,meCycleRang_2"), AnsiString::npos) << opt->RequiredFieldList;
}

TEST_F(PeriodicTest, OnlyTheReportsOwnDateConditionsAreOffered) {
  struct Case {
    const char* dateFields;
    const char* yearMonthFields;
    std::vector<const char*> offered;  // the conditions' names, in order
  } cases[] = {
      // No date condition of its own: nothing offered, the editor disabled.
      {"edDate,meStartDate,meEndDate,edPrintDate", "", {}},
      // A name without a component, and a component of another kind, are not offered.
      {"spNone,btnOk,meDue,edDate,meStartDate,meEndDate,edPrintDate", "", {"meDue"}},
      // An edit without an option caption is not offered.
      {"meLoose,sp03,edDate,meStartDate,meEndDate,edPrintDate", "", {"sp03"}},
#if KV_BUILD == 90
      // Blanks around a name are trimmed.
      {"sp03, meDue ,edDate,meStartDate,meEndDate,edPrintDate", " meMonth", {"sp03", "meDue", "meMonth"}},
#else
      // The 7.0 build takes the names as they stand: blanks around one find nothing.
      {"sp03, meDue ,edDate,meStartDate,meEndDate,edPrintDate", " meMonth", {"sp03"}},
#endif
  };
  for (const Case& c : cases) {
    Restart();
    opt->Add<TMaskEdit>("meLoose", 3);
    opt->DateFields = c.dateFields;
    opt->YearMonthFields = c.yearMonthFields;
    Period(true);
    std::vector<AnsiString> names;
    for (int i = 0; i < opt->DynamicFields->Count(); ++i) names.push_back(ExtractField(opt->DynamicFields->Strings(i), kSep, 2));
    EXPECT_EQ(names, std::vector<AnsiString>(c.offered.begin(), c.offered.end())) << c.dateFields;
    EXPECT_EQ(opt->cbocondition->Items()->Count(), static_cast<int>(c.offered.size())) << c.dateFields;
    EXPECT_EQ(opt->gbDynamicFields->Enabled(), !c.offered.empty()) << c.dateFields;
    // What is sent: the count, then the records.
    const Variant sent = opt->DynamicFieldsToSend(Unassigned);
    EXPECT_EQ(VarArrayHighBound(sent, 1), static_cast<int>(c.offered.size())) << c.dateFields;
    EXPECT_EQ(sent.GetElement({0}).AsInteger(), static_cast<int>(c.offered.size())) << c.dateFields;
  }
}

TEST_F(PeriodicTest, EachCycleShowsItsRowAndRequiresItsCounts) {
  Period(true);
  struct Case {
    TKvRadioButton* TfrmBaseOpt::*button;
    TKvRadioButton* TfrmBaseOpt::*month;  // the month row chosen first (or none)
    TPanel* TfrmBaseOpt::*shown;
    const char* required;
  } cases[] = {
      {&TfrmBaseOpt::rdoEveryWeek, nullptr, &TfrmBaseOpt::pnWeek, "meWeek,meStartDate"},
      {&TfrmBaseOpt::rdoEveryMonth, &TfrmBaseOpt::rdomonth_1, &TfrmBaseOpt::pnMonth, "meMonth_M1,meMonth_D,meStartDate"},
      {&TfrmBaseOpt::rdoEveryMonth, &TfrmBaseOpt::rdomonth_2, &TfrmBaseOpt::pnMonth, "meMonth_M2,meStartDate"},
#if KV_BUILD == 90
      {&TfrmBaseOpt::rbEveryHour, nullptr, &TfrmBaseOpt::pnEveryHour, "edEveryHour,meStartDate"},
#endif
      {&TfrmBaseOpt::rdoEveryday, nullptr, &TfrmBaseOpt::pnDay, "meDay,meStartDate"},
  };
  // The hourly cycle's panel (the 7.0 form has none).
  auto* hourly = dynamic_cast<TPanel*>(opt->FindComponent("pnEveryHour"));
  for (const Case& c : cases) {
    if (c.month) (opt.get()->*c.month)->SetCheckedProp(true);
    (opt.get()->*c.button)->SetCheckedProp(true);
    for (TPanel* p : {opt->pnDay, opt->pnWeek, opt->pnMonth, hourly})
      if (p) {
        EXPECT_EQ(p->Visible(), p == opt.get()->*c.shown) << c.required << " " << p->Name();
      }
    TPanel* shown = opt.get()->*c.shown;
    EXPECT_EQ(shown->Left(), shown == hourly ? 103 : 110) << c.required;
    EXPECT_EQ(shown->Top(), shown == hourly ? 70 : 13) << c.required;
    EXPECT_EQ(opt->CycleRequiredFields, c.required);
    EXPECT_EQ(opt->RequiredFieldList.find(c.required), 0u) << opt->RequiredFieldList;
  }
#if KV_BUILD == 90
  // Reopened with every hour chosen, the hour count stays required.
  opt->rbEveryHour->SetCheckedProp(true);
  Period(false);
  Period(true);
  EXPECT_EQ(opt->RequiredFieldList.find("edEveryHour,meStartDate"), 0u) << opt->RequiredFieldList;
  EXPECT_TRUE(opt->pnEveryHour->Visible());
  EXPECT_FALSE(opt->pnDay->Visible());
#else
  for (const char* name : {"rbEveryHour", "edEveryHour", "pnEveryHour"}) EXPECT_EQ(opt->FindComponent(name), nullptr);
#endif
  // The end conditions: typing a count or an end date chooses its condition.
  opt->meCycleRang_2->SetText("7");
  EXPECT_TRUE(opt->rbCycleRang_2->Checked());
  EXPECT_EQ(opt->RangeRequiredFields, "meCycleRang_2");
  opt->meEndDate->SetText("2024/12/31");
  EXPECT_TRUE(opt->rbCycleRang_3->Checked());
  EXPECT_EQ(opt->RangeRequiredFields, "meEndDate");
  opt->rbCycleRang_1->SetCheckedProp(true);
  EXPECT_EQ(opt->RangeRequiredFields, "");
}

TEST_F(PeriodicTest, CountsLeftBlankOrZeroAreMendedAsTheyAreLeft) {
  Period(true);
  struct Case {
    const char* control;
    const char* typed;
    const char* after;
  } cases[] = {
      {"meDay", "", "1"},         {"meDay", "0", "1"},          {"meDay", "12", "12"},     {"meWeek", " ", "1"},
      {"meMonth_M1", "0", "1"},   {"meMonth_M2", "x", "1"},     {"meCycleRang_2", "", "1"}, {"meMonth_D", "45", "31"},
      {"meMonth_D", "32", "31"},  {"meMonth_D", "0", "1"},      {"meMonth_D", "31", "31"}, {"sePeriodHour", "", "0"},
      {"sePeriodMin", "x", "0"},  {"sePeriodHour", "7", "7"},   {"seDay_B1", "", "0"},     {"seDay2", "-", "0"},
      {"seDay_E2", "-12", "-12"},
#if KV_BUILD == 90
      {"edEveryHour", "0", "1"},  {"edEveryHour", "0.0", "1"},  {"edEveryHour", "", "1"},  {"edEveryHour", "1.5", "1.5"},
#endif
  };
  for (const Case& c : cases) {
    auto* edit = dynamic_cast<TCustomEdit*>(opt->FindComponent(c.control));
    ASSERT_NE(edit, nullptr) << c.control;
    edit->SetText(c.typed);
    const TMethod exit = GetMethodProp(edit, "OnExit");
    ASSERT_TRUE(!exit.IsEmpty() && TNotifyEvent::Accepts(exit)) << c.control;
    TNotifyEvent::FromMethod(exit)(edit);
    EXPECT_EQ(edit->Text(), c.after) << c.control << " typed '" << c.typed << "'";
  }
}

#if KV_BUILD == 90
TEST_F(PeriodicTest, TheHourCountTakesDigitsAndOnePointAfterThem) {
  Period(true);
  struct Case {
    const char* text;
    char key;
    bool kept;
  } cases[] = {{"", '5', true},   {"", '.', false},  {"1", '.', true}, {"1.", '.', false}, {"1.5", '5', true},
               {"1", 'a', false}, {"1", '\b', true}, {"1", '-', false}, {"12", ' ', false}};
  for (const Case& c : cases) {
    opt->edEveryHour->SetText(c.text);
    char key = c.key;
    opt->edEveryHourKeyPress(opt->edEveryHour, key);
    EXPECT_EQ(key != 0, c.kept) << "'" << c.text << "' + " << int(c.key);
  }
}
#endif

TEST_F(PeriodicTest, AnEndDateBeforeTheStartIsRefusedInEveryDateStyle) {
  struct Case {
    int style;
    const char* sep;
    const char* start;
    const char* end;
    bool refused;
  } cases[] = {
      {1, "/", "2024/03/10", "2024/03/09", true},  {1, "/", "2024/03/10", "2024/03/10", false},
      {1, "/", "2024/03/10", "2025/01/01", false}, {2, "/", "03/10/2024", "12/31/2023", true},
      {2, "/", "03/10/2024", "03/11/2024", false}, {3, "-", "10-03-2024", "09-03-2024", true},
      {3, "-", "10-03-2024", "01-04-2024", false}, {4, "/", "93/03/10", "92/12/31", true},
      {4, "/", "93/03/10", "93/03/11", false},     {5, ".", "113.03.10", "113.03.09", true},
  };
  for (const Case& c : cases) {
    Restart();
    SetDateStyleOf(*opt, c.style, c.sep);
    Period(true);
    Desktop().ClearRecords();
    opt->meStartDate->SetText(c.start);
    opt->meEndDate->SetText(c.end);
    ASSERT_TRUE(opt->rbCycleRang_3->Checked());
    opt->meEndDateExit(opt->meEndDate);
    EXPECT_EQ(opt->CheckFailed, c.refused) << c.start << " " << c.end;
    const std::vector<AnsiString> boxes = BoxTexts();
    if (c.refused)
      EXPECT_EQ(boxes, std::vector<AnsiString>{DesignText("E100082:退出日期/开始日期")}) << c.start << " " << c.end;
    else
      EXPECT_TRUE(boxes.empty()) << c.start << " " << c.end;
  }
  // Without the end-date condition, any end date passes.
  opt->rbCycleRang_1->SetCheckedProp(true);
  opt->meEndDateExit(opt->meEndDate);
  EXPECT_FALSE(opt->CheckFailed);
}

TEST_F(PeriodicTest, TheSystemOptionsShowWhenThePeriodicJobFirstRuns) {
  Period(true);
  // The last Friday of every second month from Saturday 2024/03/30: April's.
  opt->rdomonth_2->SetCheckedProp(true);
  opt->rdoEveryMonth->SetCheckedProp(true);
  opt->meMonth_M2->SetText("2");
  opt->cbo1Month_M2->SetItemIndex(4);
  opt->cbo2Month_M2->SetItemIndex(5);
  opt->meStartDate->SetText("2024/03/30");
  opt->sePeriodHour->SetText("8");
  opt->sePeriodMin->SetText("30");
  opt->pgOption->SetActivePage(opt->tsOption2);
  opt->pgOptionChange(opt->pgOption);
  EXPECT_EQ(opt->edDate->Text(), "2024/04/26");
  EXPECT_EQ(opt->edHour->Text(), "8");
  EXPECT_EQ(opt->edMin->Text(), "30");
  // The first run of the request is worked out again; the preview leaves it alone.
  EXPECT_EQ(opt->FirstRunDate, "");
#if KV_BUILD == 90
  // Every hour: the job first runs when it is sent.
  opt->rbEveryHour->SetCheckedProp(true);
  opt->edEveryHour->SetText("2");
  const TDateTime before = Now();
  opt->pgOptionChange(opt->pgOption);
  Word h = 0, m = 0, s = 0, ms = 0;
  DecodeTime(before, h, m, s, ms);
  EXPECT_EQ(opt->edDate->Text(), Today());
  EXPECT_EQ(StrToInt(opt->edHour->Text()), h);
  EXPECT_NEAR(StrToInt(opt->edMin->Text()), m, 1);
  EXPECT_EQ(opt->edHour->Text().size(), 2u);
#endif
}

// ---------------------------------------------------------------------------------------
// The dynamic date fields' editor

TEST_F(PeriodicTest, TheEditorsRowsFollowTheirCheckBoxesAndModes) {
  opt->Add<TSelectPanel>("spMonths", 4)->SetStyle(sp_Range);
  opt->YearMonthFields = "meMonth,spMonths";
  Period(true);
  ASSERT_EQ(opt->cbocondition->Items()->Count(), 4);
  auto enabled = [&](std::initializer_list<TControl*> cs) {
    std::vector<bool> v;
    for (TControl* c : cs) v.push_back(c->Enabled());
    return v;
  };
  using B = std::vector<bool>;
  // A full-date range: checking the begin enables its count, unit, mode and days (the days
  // follow the mode "plus or minus" already).
  EXPECT_EQ(enabled({opt->seDay_B1, opt->cboDay_B1, opt->cboDay_B2, opt->seDay_B2}), B({false, false, false, true}));
  opt->spChangeDate_B->Click();
  EXPECT_EQ(enabled({opt->seDay_B1, opt->cboDay_B1, opt->cboDay_B2, opt->seDay_B2}), B(4, true));
  EXPECT_EQ(ExtractField(opt->DynamicFields->Strings(0), kSep, 3), "Y");
  // "first day" and "last day" take no days; "plus or minus" does even while the row is off.
  opt->cboDay_B2->SetItemIndex(1);
  opt->cboDay_B2Change(opt->cboDay_B2);
  EXPECT_FALSE(opt->seDay_B2->Enabled());
  opt->spChangeDate_B->Click();
  opt->cboDay_B2->SetItemIndex(0);
  opt->cboDay_B2Change(opt->cboDay_B2);
  EXPECT_TRUE(opt->seDay_B2->Enabled());
  EXPECT_FALSE(opt->seDay_B1->Enabled());
  // A year-month range moves by whole months: only the count follows, the end in months.
  opt->cbocondition->SetItemIndex(3);
  opt->cboconditionChange(opt->cbocondition);
  EXPECT_EQ(opt->DynamicFields->Strings(3),
            Record({"0", "spMonths", "N", "0", "1", "0", "0", "N", "0", "0", "0", "0", "M"}));
  opt->spChangeDate_E->Click();
  EXPECT_EQ(enabled({opt->seDay_E1, opt->cboDay_E1, opt->cboDay_E2, opt->seDay_E2}), B({true, false, false, true}));
  EXPECT_EQ(opt->cboDay_E1->ItemIndex(), 1);
  // A single date: its own row.
  opt->cbocondition->SetItemIndex(1);
  opt->cboconditionChange(opt->cbocondition);
  EXPECT_FALSE(opt->pnSp->Visible());
  EXPECT_TRUE(opt->pnEdit->Visible());
  opt->edChangeDate->Click();
  EXPECT_EQ(enabled({opt->seDay1, opt->cboDay1, opt->cboDay2, opt->seDay2}), B(4, true));
  EXPECT_EQ(opt->DynamicFields->Strings(1), Record({"1", "meDue", "Y", "0", "0", "0", "0", "D"}));
  // Pressing btnPeriod hides the single-date row until a record is loaded again.
  Period(false);
  Period(true);
  EXPECT_EQ(opt->cbocondition->ItemIndex(), 1);
  EXPECT_TRUE(opt->pnEdit->Visible());
}

TEST_F(PeriodicTest, TheEditorWritesItsRecordOnlyOnceItWasEntered) {
  Period(true);
  const AnsiString fresh = opt->DynamicFields->Strings(0);
  opt->spChangeDate_B->SetChecked(true);
  opt->spChangeDate_BClick(opt->cbocondition);
  // Loading or changing the editor by code, before entering it, does not write the record.
  opt->seDay_B1->SetText("-2");
  opt->cboDay_B1->SetItemIndex(1);
  opt->seDay_B1Change(opt->cboDay_B1);
  opt->cboDay_B2Change(opt->cboDay_B2);
  EXPECT_EQ(opt->DynamicFields->Strings(0), fresh);
  // Entered: every change is written at once.
  opt->seDay_B1Enter(opt->seDay_B1);
  opt->seDay_B1->SetText("-1");
  EXPECT_EQ(opt->DynamicFields->Strings(0), Record({"0", "sp03", "Y", "-1", "1", "0", "0", "N", "0", "0", "0", "0", "D"}));
  // Loading another condition ends it.
  opt->cbocondition->SetItemIndex(1);
  opt->cboconditionChange(opt->cbocondition);
  EXPECT_FALSE(opt->EditorEntered);
  opt->seDay1->SetText("3");
  EXPECT_EQ(opt->DynamicFields->Strings(1), Record({"1", "meDue", "N", "0", "0", "0", "0", "D"}));
}

// ---------------------------------------------------------------------------------------
// The request of a periodic job

TEST_F(PeriodicTest, APeriodicRequestCarriesItsScheduleAndItsDatesMovedToTheFirstRun) {
  FillPeriodic();
  opt->sePeriodHour->SetText("7");
  opt->sePeriodMin->SetText("5");
  // The begin moves to the last day of the month before the first run, the end stays; the
  // due day moves a week back; the month one month on.
  opt->spChangeDate_B->SetChecked(true);
  opt->spChangeDate_BClick(opt->cbocondition);
  opt->EditorEntered = true;
  opt->seDay_B1->SetText("-1");
  opt->cboDay_B1->SetItemIndex(1);
  opt->cboDay_B2->SetItemIndex(2);
  opt->cboDay_B2Change(opt->cboDay_B2);
  opt->DynamicFields->Put(1, Record({"1", "meDue", "Y", "-1", "0", "0", "0", "D"}));
  opt->DynamicFields->Put(2, Record({"1", "meMonth", "Y", "1", "1", "0", "0", "M"}));
  ASSERT_TRUE(opt->BuildRequest()) << opt->MessageTexts;
  ASSERT_EQ(VarArrayHighBound(opt->Request, 1), 4);
  const Variant env = Part(0);
  EXPECT_EQ(VarToStr(env.GetElement({10})), "2");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", env.GetElement({11}).AsDateTime()), "2024-04-15 07:05:00");
  EXPECT_EQ(opt->FirstRunDate, "20240415");
  EXPECT_EQ(opt->edSec->Text(), "00");
  const Variant values = Part(2);
  EXPECT_EQ(VarToStr(values.GetElement({1}).GetElement({1})), "20240331");
  EXPECT_EQ(VarToStr(values.GetElement({1}).GetElement({2})), "20240531");
  EXPECT_EQ(VarToStr(values.GetElement({2})), "20240408");
  EXPECT_EQ(VarToStr(values.GetElement({3})), "202405");
  const Variant info = Part(3);
  EXPECT_EQ(VarToStr(info.GetElement({0})), "Y");
  EXPECT_EQ(VarToStr(info.GetElement({1})), "07:05");
  EXPECT_EQ(info.GetElement({2}).GetElement({0}).AsInteger(), 0);
  EXPECT_TRUE(VarIsStr(info.GetElement({2}).GetElement({1})));  // the count as its text
  EXPECT_EQ(VarToStr(info.GetElement({3}).GetElement({0})), "20240415");
  const Variant dyn = Part(4);
  EXPECT_EQ(dyn.GetElement({0}).AsInteger(), 3);
  EXPECT_EQ(VarToStr(dyn.GetElement({1})),
            Record({"0", "sp03", "Y", "-1", "1", "2", "0", "N", "0", "0", "0", "0", "D", "1"}));
  EXPECT_EQ(VarToStr(dyn.GetElement({2})), Record({"1", "meDue", "Y", "-1", "0", "0", "0", "D", "2"}));
  EXPECT_EQ(VarToStr(dyn.GetElement({3})), Record({"1", "meMonth", "Y", "1", "1", "0", "0", "M", "3"}));
  // Sent again from the same form: each record carries its index once; the form's records
  // have none.
  ASSERT_TRUE(opt->BuildRequest());
  EXPECT_EQ(VarToStr(Part(4).GetElement({1})),
            Record({"0", "sp03", "Y", "-1", "1", "2", "0", "N", "0", "0", "0", "0", "D", "1"}));
  EXPECT_EQ(opt->DynamicFields->Strings(1), Record({"1", "meDue", "Y", "-1", "0", "0", "0", "D"}));
  // Released, the job is no longer periodic: three parts, the dates as entered.
  Period(false);
  ASSERT_TRUE(opt->BuildRequest());
  EXPECT_EQ(VarArrayHighBound(opt->Request, 1), 2);
  EXPECT_EQ(VarToStr(Part(2).GetElement({1}).GetElement({1})), "20240501");
}

TEST_F(PeriodicTest, DatesThatCannotBeMovedAndScheduleThatCannotBeBuiltStopTheSubmission) {
  // A range condition offered but not among the request's options has no option index:
  // its dates cannot be placed, and the job is not sent without its conditions.
  opt->Add<TSelectPanel>("spOther", 4)->SetStyle(sp_Range);
  opt->DateFields = "spOther," + opt->DateFields;
  FillPeriodic();
  EXPECT_FALSE(opt->BuildRequest());
  EXPECT_NE(VarArrayHighBound(opt->Request, 1), 4);
  EXPECT_EQ(BoxTexts(), std::vector<AnsiString>{DesignText("变动字段的日期无法按预定运行日计算, 工作未提交")});
  // A start date that gives no first run: the run time cannot be worked out.
  Restart();
  FillPeriodic();
  opt->meStartDate->SetText("2024/02/30");
  EXPECT_FALSE(opt->BuildRequest());
  EXPECT_EQ(BoxTexts(), std::vector<AnsiString>{kRunTimeFailed});
}

#if KV_BUILD == 90
TEST_F(PeriodicTest, AnHourlyJobRunsWhenSentAndItsDatesMoveFromToday) {
  FillPeriodic();
  opt->rbEveryHour->SetCheckedProp(true);
  opt->edEveryHour->SetText("1.5");
  opt->spChangeDate_B->SetChecked(true);
  opt->spChangeDate_BClick(opt->spChangeDate_B);
  const TDateTime before = Now();
  ASSERT_TRUE(opt->BuildRequest()) << opt->MessageTexts;
  const TDateTime run = Part(0).GetElement({11}).AsDateTime();
  EXPECT_GE(run, before - 1.0 / 86400);
  EXPECT_LE(run, Now() + 1.0 / 86400);
  EXPECT_EQ(Part(3).GetElement({2}).GetElement({0}).AsInteger(), 3);
  EXPECT_DOUBLE_EQ(Part(3).GetElement({2}).GetElement({1}).AsDouble(), 1.5);
  EXPECT_EQ(VarToStr(Part(2).GetElement({1}).GetElement({1})), Today("yyyymmdd"));
  // An hour count that is no number: no schedule, nothing sent.
  opt->edEveryHour->SetText("1.5.");
  Desktop().ClearRecords();
  EXPECT_FALSE(opt->BuildRequest());
  EXPECT_EQ(BoxTexts(), std::vector<AnsiString>{kRunTimeFailed});
  EXPECT_EQ(opt->PeriodDefinition.GetElement({0}).AsInteger(), 3);
  EXPECT_TRUE(VarIsEmpty(opt->PeriodDefinition.GetElement({1})));
}
#endif

}  // namespace
