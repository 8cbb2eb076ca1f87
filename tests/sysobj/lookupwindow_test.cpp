// The host's lookup window: real modal windows of the platform, chosen in through the
// desktop's responders as a user chooses.
#include <gtest/gtest.h>

#include "peers/host/Scenario.h"
#include "peers/sysobj/LookupWindow.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/desktop.h"

using namespace kvsys;

namespace {

AnsiString Gb(const char* utf8) { return Utf8ToCodePage(utf8, 936); }

// The F2Request the module sends: 19 elements.
Variant Request(const char* table, const char* query, Variant keys, bool multi,
                const AnsiString& text = "") {
  return VarArrayOf({table, query, keys, multi, text, "C01", "DEMO", 0, 1, false, 1, "", "", "",
                     WideString(), true, true, Unassigned, "U01"});
}

class LookupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Desktop().Reset();
    window = OlePropertyGet(sys, "Com_F2Window");
  }
  void TearDown() override { Desktop().Reset(); }

  // The next lookup window: what it showed, then act on it.
  void OnLookup(std::function<void(KvLookupForm&)> act) {
    Desktop().AddResponder({"ModalForm", KvLookupForm::KvClassName, "", ""},
                           [this, act](TCustomForm& f, KvDesktopRecord&) {
                             auto& form = dynamic_cast<KvLookupForm&>(f);
                             shownCaption = form.Caption();
                             shownColumns.clear();
                             for (Integer i = 0; i < form.lvRows->Columns()->Count(); ++i)
                               shownColumns.push_back(form.lvRows->Column(i)->Caption());
                             shownRows = form.lvRows->Items()->Count();
                             shownSelected = form.lvRows->Selected()
                                                 ? form.lvRows->Selected()->Caption()
                                                 : AnsiString();
                             multiSelect = form.lvRows->MultiSelect();
                             act(form);
                           });
  }
  Variant F2(Variant request) { return OleFunction(window, "F2GetData", {request}); }

  Variant sys = KvSysObject::FromSeed(KvSysObject::DemoSeed());
  Variant window;
  AnsiString shownCaption, shownSelected;
  std::vector<AnsiString> shownColumns;
  Integer shownRows = -1;
  bool multiSelect = false;
};

}  // namespace

TEST_F(LookupWindowTest, AChosenReportStructureIsAnsweredAsOneRow) {
  OnLookup([](KvLookupForm& f) { EXPECT_TRUE(ChooseLookupRows(f, {"R02"})); });
  Variant answer = F2(Request("ACTTE", "01", VarArrayOf({"2"}), false, "R03"));
  // Three structures of kind 2, in two columns; the caller's text was selected at first.
  EXPECT_EQ(shownRows, 3);
  EXPECT_EQ(shownColumns, (std::vector<AnsiString>{Gb("报表代号"), Gb("报表名称")}));
  EXPECT_EQ(shownSelected, "R03");
  EXPECT_FALSE(multiSelect);
  EXPECT_EQ(shownCaption, "ACTTE 01");
  // The module reads Answer[0][0].
  ASSERT_TRUE(VarIsArray(answer));
  EXPECT_EQ(VarArrayHighBound(answer, 1), 0);
  EXPECT_EQ(VarToStr(answer[0][0]), "R02");
  EXPECT_EQ(VarToStr(answer[0][1]), Gb("部门费用明细表"));
  const KvDesktopRecord& rec = Desktop().LastRecord();
  EXPECT_EQ(rec.FormClass, "KvLookupForm");
  EXPECT_EQ(rec.Pressed, "btnOk");
  EXPECT_EQ(rec.Result, mrOk);
}

TEST_F(LookupWindowTest, SeveralDepartmentsThroughTheFilter) {
  OnLookup([](KvLookupForm& f) {
    FilterLookup(f, "d02");  // the filter ignores case and looks in every column
    EXPECT_EQ(f.VisibleRows().size(), 2u);
    EXPECT_TRUE(ChooseLookupRows(f, {"D02", "D0201"}));
  });
  Variant answer = F2(Request("ACTMR", "01", VarArrayOf({""}), true));
  EXPECT_TRUE(multiSelect);
  EXPECT_EQ(shownRows, 6);
  EXPECT_EQ(shownColumns.size(), 4u);
  ASSERT_TRUE(VarIsArray(answer));
  ASSERT_EQ(VarArrayHighBound(answer, 1), 1);
  EXPECT_EQ(VarToStr(answer[0][0]), "D02");
  EXPECT_EQ(VarToStr(answer[1][0]), "D0201");
  EXPECT_EQ(VarToStr(answer[1][3]), "D02");  // caption and three sub-items a row

  // The filter typed as a user types: only matching rows stay, then the first is taken.
  OnLookup([](KvLookupForm& f) {
    FilterLookup(f, Gb("业务"));
    EXPECT_EQ(f.VisibleRows().size(), 2u);
    EXPECT_TRUE(ChooseFirstLookupRow(f));
  });
  answer = F2(Request("ACTMR", "01", VarArrayOf({""}), false));
  EXPECT_EQ(VarToStr(answer[0][0]), "D02");
}

TEST_F(LookupWindowTest, CancelAndEmptyChoicesAnswerUnassigned) {
  OnLookup([](KvLookupForm& f) { CancelLookup(f); });
  EXPECT_TRUE(VarIsEmpty(F2(Request("ACTTE", "01", VarArrayOf({"2"}), false))));
  EXPECT_EQ(Desktop().LastRecord().Result, mrCancel);
  // Esc in the window is its Cancel.
  OnLookup([](KvLookupForm& f) {
    f.FocusControl(f.lvRows);
    PressKey(VK_ESCAPE);
  });
  EXPECT_TRUE(VarIsEmpty(F2(Request("ACTTE", "01", VarArrayOf({"2"}), false))));
  // OK with nothing chosen.
  OnLookup([](KvLookupForm& f) { PressButton(f, "btnOk"); });
  EXPECT_TRUE(VarIsEmpty(F2(Request("ACTTE", "01", VarArrayOf({"2"}), false))));
  // A code that is not in the list: the helper cancels.
  OnLookup([](KvLookupForm& f) { EXPECT_FALSE(ChooseLookupRows(f, {"R99"})); });
  EXPECT_TRUE(VarIsEmpty(F2(Request("ACTTE", "01", VarArrayOf({"2"}), false))));
  // A window nobody answers is an error of the call, never a hang.
  EXPECT_THROW(F2(Request("ACTTE", "01", VarArrayOf({"2"}), false)), EOleException);
}

TEST_F(LookupWindowTest, FootersUsersAndUnknownLists) {
  // Footers as the lookup lists them: id, name, then the three lines in columns 2 to 4.
  OnLookup([](KvLookupForm& f) { EXPECT_TRUE(ChooseLookupRows(f, {"F02"})); });
  Variant answer = F2(Request("CMSMS", "01", VarArrayOf({"1"}), false));
  EXPECT_EQ(shownRows, 2);
  EXPECT_EQ(VarToStr(answer[0][0]), "F02");
  EXPECT_EQ(VarToStr(answer[0][2]), Gb("制表人:"));
  // Users: the keys are an empty text, not an array; Answer[0] is [code, name, mobile, e-mail].
  OnLookup([](KvLookupForm& f) { EXPECT_TRUE(ChooseLookupRows(f, {"U02"})); });
  answer = F2(Request("KVTMA", "04", AnsiString(), false));
  EXPECT_EQ(shownRows, 3);
  EXPECT_EQ(VarToStr(answer[0][3]), "lisi@demo.example");
  // A list the window does not know shows no window.
  const size_t before = Desktop().Records().size();
  EXPECT_TRUE(VarIsEmpty(F2(Request("ACTXX", "01", VarArrayOf({""}), false))));
  EXPECT_TRUE(VarIsEmpty(F2(Variant(AnsiString("not a request")))));
  EXPECT_EQ(Desktop().Records().size(), before);
}

TEST_F(LookupWindowTest, TheDatePickerAnswersACompactDate) {
  AnsiString shown;
  auto pick = [&](const char* date) {
    Desktop().AddResponder({"ModalForm", KvDatePickerForm::KvClassName, "", ""},
                           [&, date](TCustomForm& f, KvDesktopRecord&) {
                             auto& picker = dynamic_cast<KvDatePickerForm&>(f);
                             shown = picker.edDate->Text();
                             if (date) PickDateIn(picker, date);
                             else PressButton(f, "btnCancel");
                           });
  };
  pick("20261231");
  EXPECT_EQ(VarToStr(OleFunction(window, "ShowInputDay", {VarArrayOf({false, "20261219", "DEMO"})})),
            "20261231");
  EXPECT_EQ(shown, "2026/12/19");
  // The Minguo styles show the year of the Republic and still answer the common era.
  pick("20250101");
  EXPECT_EQ(VarToStr(OleFunction(window, "ShowInputDay", {VarArrayOf({true, "20261219", "DEMO"})})),
            "20250101");
  EXPECT_EQ(shown, "115/12/19");
  // Cancel answers an empty text.
  pick(nullptr);
  EXPECT_EQ(VarToStr(OleFunction(window, "ShowInputDay", {VarArrayOf({false, "20261219", "DEMO"})})),
            "");
  // A text that is no date: an error box, and the window stays open (here nobody answers
  // it further, so the call fails instead of hanging).
  Desktop().AddResponder({"ModalForm", KvDatePickerForm::KvClassName, "", ""},
                         [](TCustomForm& f, KvDesktopRecord&) {
                           auto& picker = dynamic_cast<KvDatePickerForm&>(f);
                           picker.FocusControl(picker.edDate);
                           picker.edDate->SelectAll();
                           TypeText("2026/02/30");
                           PressButton(f, "btnOk");
                           EXPECT_EQ(f.ModalResult(), mrNone);
                           PressButton(f, "btnCancel");
                         });
  EXPECT_EQ(VarToStr(OleFunction(window, "ShowInputDay", {VarArrayOf({false, "20261219", "DEMO"})})),
            "");
  bool errorBox = false;
  for (const KvDesktopRecord& r : Desktop().Records())
    errorBox = errorBox || r.Text.find("2026/02/30") != AnsiString::npos;
  EXPECT_TRUE(errorBox);
}

TEST_F(LookupWindowTest, PhrasesOfTheUser) {
  OnLookup([](KvLookupForm& f) { EXPECT_TRUE(ChooseFirstLookupRow(f)); });
  Variant user = AnsiString("U01"), db = AnsiString("DEMO");
  EXPECT_EQ(VarToStr(OleFunction(window, "GetPhrase", {VarByRef(user), VarByRef(db), 0})),
            Gb("请于月底前完成"));
  EXPECT_EQ(shownRows, 2);
}

// The host shell's scenario actions that answer these windows.
TEST(LookupScenario, TheHostShellReadsLookupAndDateAnswers) {
  const auto actions = kvhost::ParseScenario(
      "lookup choose R01 \"D 02\"\nlookup filter 业务\nlookup cancel\npickdate 20261231\n"
      "pickdate cancel\n");
  ASSERT_EQ(actions.size(), 5u);
  EXPECT_EQ(actions[0].verb, "lookup");
  EXPECT_EQ(actions[0].args, (std::vector<std::string>{"choose", "R01", "D 02"}));
  EXPECT_EQ(actions[1].args[1], "业务");
  EXPECT_EQ(actions[3].args, (std::vector<std::string>{"20261231"}));
  for (const char* wrong : {"lookup\n", "lookup choose\n", "lookup filter a b\n",
                            "lookup cancel now\n", "lookup pick R01\n", "pickdate 2026-12-31\n"})
    EXPECT_THROW(kvhost::ParseScenario(wrong), kvhost::ScenarioError) << wrong;
  EXPECT_THROW(kvhost::ParseScenario("pickdate 20261231 20261201\n"), kvhost::ScenarioError);
}
