// What the options form is in each build: the current build sends the notification's
// recipients and offers an hourly cycle; the 7.0 build sends an alarm kind chosen in its
// alarm group, has no hourly cycle, and takes the OK button's glyphs from its image list;
// its library holds neither the notification nor the hourly cycle.
// On the periodic tests' form (Periodic_test.cpp), started on the base function form's test
// machine.
#include "framework/BaseGeneFixture.h"

#include "KvBuild.h"
#include "common/KvButtonLook.h"
#include "controls/BtChkBox.h"
#include "controls/KvRadioButton.h"
#include "platform/graphics/imglist.h"
#include "platform/rtl/dateutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/spin.h"
#include "reportbase/BaseOpt.h"

// A form of the options class with one condition of its own, a date range sp03.
class TfrmOptBuildTest : public TfrmBaseOpt {
  // Pairs with KV_IMPLEMENT_CLASS_UNREGISTERED after the class; its body is empty because the
  // form's own control is made in AfterConstruction.
  KV_CLASS(TfrmOptBuildTest, TfrmBaseOpt)

 public:
  explicit TfrmOptBuildTest(TComponent* owner) : TfrmBaseOpt(owner) {}
  // Null until AfterConstruction has run. The settings and captions below refer to this control by
  // the text "sp03", so a new name has to be changed there too.
  TSelectPanel* sp03 = nullptr;
  // The base goes first, then the extra control is placed on tsOption1, a page the form inherits.
  void AfterConstruction() override {
    TfrmBaseOpt::AfterConstruction();
    SetName("frmGldTest");
    sp03 = KvAddControl<TSelectPanel>(this, tsOption1, "sp03", 0);
    sp03->SetStyle(sp_Range);
  }
  // The count of 1 goes with the index 1 used for the caption and the value below; a second
  // condition would need all three extended.
  void InitProgramSettings() override {
    TfrmBaseOpt::InitProgramSettings();
    SetDateFields("sp03");
    SetOptionCount(1);
  }
  // The base handles the array first and may refuse, which ends the call. Element 1 then pairs the
  // caption with the name of its control.
  bool GetOptionCaptions(Variant& Captions, Integer Count) override {
    if (!TfrmBaseOpt::GetOptionCaptions(Captions, Count)) return false;
    Captions.PutElement({1}, VarArrayOf({AnsiString("Dates"), AnsiString("sp03")}));
    return true;
  }
  // The range is fixed text and is not read from sp03, so a request can be built without filling
  // in the form.
  bool GetOptionValues(Variant& Values, Integer Count) override {
    if (!TfrmBaseOpt::GetOptionValues(Values, Count)) return false;
    PutRangeValue("2024/05/01", "2024/05/31", 1, Values);
    return true;
  }
};

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmOptBuildTest) {}

namespace {

// Gives each test a freshly started form. The tests change its controls and look either at the
// form itself or at the environment of a request built from it.
class OptionsBuildTest : public BaseGeneFixture {
 protected:
  // The base sets up the test machine the form is started on, so it comes first. Pending messages
  // are handled before the desktop's records are cleared, so that a test does not begin with
  // leftovers of the start.
  void SetUp() override {
    BaseGeneFixture::SetUp();
    opt.reset(Start<TfrmOptBuildTest>());
    opt->Show();
    Application->ProcessMessages();
    Desktop().ClearRecords();
  }
  // The form has to go while the machine it was started on still stands, so it is released before
  // the base tears down.
  void TearDown() override {
    opt.reset();
    BaseGeneFixture::TearDown();
  }
  // The environment a request is built with now.
  Variant Environment() {
    // The request is built anew at each call, so a changed control shows only in a later call. A
    // failure is recorded with EXPECT because ASSERT cannot be used in a function that returns a
    // value. The environment is element 0 of the request; the tests read its elements 11 and 12.
    EXPECT_TRUE(opt->BuildRequest()) << opt->MessageTexts;
    return opt->Request.GetElement({0});
  }
  std::unique_ptr<TfrmOptBuildTest> opt;
};

TEST_F(OptionsBuildTest, TheStoredFormHasTheBuildsControls) {
  // One row per control with its presence in each build. The alarm controls exist in both, so for
  // them visibility makes the difference, checked further down.
  struct Presence {
    const char* name;
    bool in90, in70;
  } presence[] = {
      {"chkNotify", true, false},  {"btnNotify", true, false},  {"rbEveryHour", true, false},
      {"pnEveryHour", true, false}, {"edEveryHour", true, false}, {"btnOK01", true, false},
      {"btnOK02", true, false},    {"grpAlarm", true, true},     {"chkAlarm", true, true},
      {"chkKvPager", true, true},  {"rdoEveryMonth", true, true}, {"gbDynamicFields", true, true},
  };
  // Controls are looked up by name, so one that a build lacks gives null instead of a compile
  // error.
  for (const Presence& p : presence)
    EXPECT_EQ(opt->FindComponent(p.name) != nullptr, KV_BUILD == 90 ? p.in90 : p.in70) << p.name;
#if KV_BUILD == 90
  // 9.0 keeps the alarm group but hides it, and its OK menu has no image list.
  EXPECT_FALSE(opt->grpAlarm->Visible());
  EXPECT_EQ(opt->pmOKExit->Images(), nullptr);
#else
  // The alarm group in place of the notification, both its boxes shown.
  EXPECT_TRUE(opt->grpAlarm->Visible());
  EXPECT_TRUE(opt->chkAlarm->Visible());
  EXPECT_TRUE(opt->chkKvPager->Visible());
  EXPECT_EQ(opt->chkAlarm->Caption(), DesignText("显示讯息"));
  EXPECT_EQ(opt->chkKvPager->Caption(), "B.B.CALL");
  // The periodic page without the hourly row: the range and the dynamic fields move up.
  EXPECT_EQ(opt->gbCycleStyle->Height(), 81);
  EXPECT_EQ(opt->gbCycleRang->Top(), 120);
  EXPECT_EQ(opt->gbDynamicFields->Top(), 215);
  EXPECT_EQ(opt->pmOKExit->Images(), opt->ImageList1);
#endif
  // The indexes are the same in both builds; 7.0 also takes the OK button's picture from them.
  EXPECT_EQ(opt->miOKExit->ImageIndex(), 5);
  EXPECT_EQ(opt->miOKNoExit->ImageIndex(), 6);
}

// The 7.0 library holds neither the completion notification nor the hourly cycle: no
// recipient list, no bindings to their controls, no handlers to name in a form.
template <class F>
constexpr bool KvHasNotification = requires(F f) {
  f.NotifyXml;
  f.chkNotify;
  f.btnNotify;
};
template <class F>
constexpr bool KvHasHourlyCycle = requires(F f) {
  f.rbEveryHour;
  f.pnEveryHour;
  f.edEveryHour;
};

TEST_F(OptionsBuildTest, OnlyThe90LibraryHoldsTheNotificationAndTheHourlyCycle) {
  EXPECT_EQ(KvHasNotification<TfrmBaseOpt>, KV_BUILD == 90);
  EXPECT_EQ(KvHasHourlyCycle<TfrmBaseOpt>, KV_BUILD == 90);
  for (const char* method :
       {"chkNotifyClick", "btnNotifyClick", "rbEveryHourClick", "edEveryHourExit", "edEveryHourKeyPress"})
    EXPECT_EQ(opt->MethodAddress(method) != nullptr, KV_BUILD == 90) << method;
}

TEST_F(OptionsBuildTest, TheSystemOptionsAreLaidOutForTheBuild) {
  // Opening the page is what lays it out, so positions can be checked only after this step.
  opt->pgOption->SetActivePage(opt->tsOption2);
  ASSERT_TRUE(opt->SystemOptionsReady);
  // Positions and tab orders count within each control's parent, which is why chkAlarm can have
  // tab order 0 while grpAlarm has 2.
  struct Place {
    TControl* control;
    int left, top, width, tabOrder;  // -1: not checked
  };
#if KV_BUILD == 90
  const Place places[] = {{opt->grpGenTime, 8, 41, 220, 1},  {opt->lalHour, 36, 32, -1, -1},
                          {opt->lblMin, 100, 32, -1, -1},    {opt->lblSec, 165, 32, -1, -1},
                          {opt->chkNotify, 10, 162, -1, 2},  {opt->btnNotify, 108, 156, -1, -1}};
#else
  const Place places[] = {{opt->grpGenTime, 8, 35, 220, 1}, {opt->lalHour, 45, 32, -1, -1},
                          {opt->lblMin, 110, 32, -1, -1},   {opt->lblSec, 175, 32, -1, -1},
                          {opt->grpAlarm, 8, 155, 140, 2},  {opt->chkAlarm, 8, 14, -1, 0},
                          {opt->chkKvPager, 8, 30, -1, 1}};
#endif
  for (const Place& p : places) {
    ASSERT_NE(p.control, nullptr);
    EXPECT_EQ(p.control->Left(), p.left) << p.control->Name();
    EXPECT_EQ(p.control->Top(), p.top) << p.control->Name();
    if (p.width >= 0) {
      EXPECT_EQ(p.control->Width(), p.width) << p.control->Name();
    }
    // Tab order belongs to windowed controls only. The labels are not windowed, so their rows
    // carry -1 and never reach the cast.
    if (p.tabOrder >= 0) {
      EXPECT_EQ(dynamic_cast<TWinControl*>(p.control)->TabOrder(), p.tabOrder) << p.control->Name();
    }
  }
}

TEST_F(OptionsBuildTest, TheNotificationOrTheAlarmKindIsSentWhateverTheGenerationTime) {
#if KV_BUILD == 90
  // Element 12 is empty while the box is unticked; once it is ticked, the text in NotifyXml is
  // sent unchanged.
  EXPECT_EQ(VarToStr(Environment().GetElement({12})), "");
  opt->NotifyXml = "<Root/>";
  opt->chkNotify->SetChecked(true);
  EXPECT_EQ(VarToStr(Environment().GetElement({12})), "<Root/>");
#else
  // The kind is 1, plus 1 for the message box, plus 2 for the pager box: both ticked give 1 + 1 +
  // 2 = 4. No box ticked still sends 1, not 0.
  struct Case {
    bool message, pager;
    int kind;
  } cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 3}, {true, true, 4}};
  // Every combination is sent in both modes, so a kind that depended on the generation time would
  // show up.
  for (TKvRadioButton* mode : {opt->rdoQueue, opt->rdoRealTime}) {
    mode->SetCheckedProp(true);
    for (const Case& c : cases) {
      opt->chkAlarm->SetChecked(c.message);
      opt->chkKvPager->SetChecked(c.pager);
      const Variant kind = Environment().GetElement({12});
      // The type is checked beside the number because the same element carries text in 9.0.
      EXPECT_EQ(kind.VType(), varInteger);
      EXPECT_EQ(kind.AsInteger(), c.kind) << mode->Name() << " " << c.message << c.pager;
    }
  }
#endif
}

TEST_F(OptionsBuildTest, EachOkChoiceShowsItsOwnGlyph) {
  auto* ok = dynamic_cast<TBitBtn*>(opt->btnOk);
  ASSERT_NE(ok, nullptr);
  // The picture of each choice: in this build the glyph of its holding button, in the 7.0
  // build the image of ImageList1 at the menu item's own index (a picture of 18 x 18).
#if KV_BUILD == 90
  ASSERT_FALSE(opt->btnOK01->Glyph()->Empty());
  ASSERT_FALSE(opt->btnOK02->Glyph()->Empty());
  const TBitmap& stay = *opt->btnOK01->Glyph();
  const TBitmap& close = *opt->btnOK02->Glyph();
  const Integer count = opt->btnOK01->NumGlyphs();
#else
  ASSERT_GE(opt->ImageList1->Count(), 7);
  TBitmap stay, close;
  ASSERT_TRUE(opt->ImageList1->GetBitmap(opt->miOKNoExit->ImageIndex(), &stay));
  ASSERT_TRUE(opt->ImageList1->GetBitmap(opt->miOKExit->ImageIndex(), &close));
  const Integer count = 1;
#endif
  auto shows = [&](const TBitmap& picture) { return KvFindGlyphImage(*KvShot(ok), picture, 0, count).X >= 0; };
  // Created with the choice that closes the form after a submission.
  EXPECT_TRUE(shows(close));
  EXPECT_FALSE(shows(stay));
  // Staying open after OK: the form stays for the next submission.
  opt->miOKNoExitClick(opt->miOKNoExit);
  EXPECT_FALSE(opt->CloseAfterOk);
  EXPECT_TRUE(shows(stay));
  EXPECT_FALSE(shows(close));
  opt->miOKExitClick(opt->miOKExit);
  EXPECT_TRUE(opt->CloseAfterOk);
  EXPECT_TRUE(shows(close));
  EXPECT_FALSE(shows(stay));
  // btnOk counts the images of the picture it was given: the 7.0 build's one picture is
  // drawn whole, not as half of a two-image strip.
  EXPECT_EQ(ok->NumGlyphs(), count);
}

TEST_F(OptionsBuildTest, TheCancelButtonShowsItsGlyph) {
  auto* cancel = dynamic_cast<TBitBtn*>(opt->btnCancel);
  ASSERT_NE(cancel, nullptr);
#if KV_BUILD == 90
  // The form's own picture.
  ASSERT_FALSE(cancel->Glyph()->Empty());
  EXPECT_GE(KvFindGlyphImage(*KvShot(cancel), *cancel->Glyph(), 0, cancel->NumGlyphs()).X, 0);
#else
  // The class library's standard cancel button: its stock glyph.
  EXPECT_EQ(cancel->Kind(), bkCancel);
  EXPECT_GE(KvFindGlyphImage(*KvShot(cancel), *KvStockGlyph(bkCancel), 0, 2).X, 0);
#endif
}

TEST_F(OptionsBuildTest, APeriodicJobRunsFirstAtThePagesTimeWhateverItsCycle) {
  opt->btnPeriod->SetDown(true);
  opt->btnPeriodClick(opt->btnPeriod);
  // The start date is a Wednesday, so each cycle gives a different first day: the date itself,
  // Sunday the 10th, or the first of April. The hour and minute set here hold for all three.
  opt->meStartDate->SetText("2024/03/06");
  opt->sePeriodHour->SetText("8");
  opt->sePeriodMin->SetText("30");
  struct Case {
    TKvRadioButton* cycle;
    const char* run;
  } cases[] = {{opt->rdoEveryday, "2024-03-06 08:30:00"},
               {opt->rdoEveryWeek, "2024-03-10 08:30:00"},  // the next Sunday
               {opt->rdoEveryMonth, "2024-04-01 08:30:00"}};
  for (const Case& c : cases) {
    c.cycle->SetCheckedProp(true);
    // Element 11 is the first run. It is compared as text to the second, since a TDateTime is a
    // floating-point day count.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", Environment().GetElement({11}).AsDateTime()), c.run)
        << c.cycle->Name();
  }
#if KV_BUILD == 90
  // Every hour: from the moment of the submission.
  opt->rbEveryHour->SetCheckedProp(true);
  // The four hours do not delay the first run, which stays at the submission.
  opt->edEveryHour->SetText("4");
  const TDateTime before = Now();
  const TDateTime run = Environment().GetElement({11}).AsDateTime();
  // A day is 1.0, so 1.0 / 86400 is one second. The run has to lie between the times taken before
  // and after the build, with a second to spare on either side for rounding.
  EXPECT_GE(run, before - 1.0 / 86400);
  EXPECT_LE(run, Now() + 1.0 / 86400);
#endif
}

}  // namespace
