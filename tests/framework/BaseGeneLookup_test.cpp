// Lookups and code validation: the request sent to the lookup window, a cancelled lookup,
// the date picker in the user's date style, and a found and a missing code.
#include "BaseGeneFixture.h"
#include "KvBuild.h"
#include "platform/rtl/dateutils.h"

TEST_F(BaseGeneFixture, TheLookupRequestCarriesTheFormsIdentity) {
  form->ProductID = 7;
  form->RightsFlag7 = false;
  NextLookupChooses({"01"});
  const Variant result = form->OpenLookup("ACTTE", "01", VarArrayOf({AnsiString("2")}), "0", true);
  ASSERT_TRUE(VarIsArray(result));
  EXPECT_EQ(VarToStr(result.GetElement({0}).GetElement({1})), "Name 01");
  ASSERT_EQ(LookupRequests().size(), 1u);
  const Variant r = LookupRequests()[0];
  ASSERT_EQ(VarArrayLowBound(r, 1), 0);
  // 19 elements; the 7.0 build sends the first 17 only, without the system object and the
  // user.
  ASSERT_EQ(VarArrayHighBound(r, 1), KV_BUILD == 90 ? 18 : 16);
  EXPECT_EQ(VarToStr(r.GetElement({0})), "ACTTE");
  EXPECT_EQ(VarToStr(r.GetElement({1})), "01");
  EXPECT_EQ(VarToStr(r.GetElement({2}).GetElement({0})), "2");
  EXPECT_TRUE(r.GetElement({3}).AsBoolean());
  EXPECT_EQ(VarToStr(r.GetElement({4})), "0");
  EXPECT_EQ(VarToStr(r.GetElement({5})), "C01");
  EXPECT_EQ(VarToStr(r.GetElement({6})), "DB01");
  EXPECT_EQ(r.GetElement({8}).AsInteger(), 1);
  EXPECT_FALSE(r.GetElement({9}).AsBoolean());
  EXPECT_EQ(r.GetElement({10}).AsInteger(), 7);
  EXPECT_TRUE(r.GetElement({15}).AsBoolean());
  EXPECT_FALSE(r.GetElement({16}).AsBoolean());
#if KV_BUILD == 90
  EXPECT_EQ(VarToStr(r.GetElement({17})), "(object)");  // the system object
  EXPECT_EQ(VarToStr(r.GetElement({18})), "U01");
#endif
  // Without a lookup window nothing is asked.
  form->F2Window = Unassigned;
  EXPECT_TRUE(VarIsEmpty(form->OpenLookup("ACTTE", "01", Unassigned, "", false)));
}

TEST_F(BaseGeneFixture, ValidateCodeForAFoundAndAMissingCode) {
  Variant result;
  auto keys = [](const char* code) { return VarArrayOf({AnsiString(code), AnsiString("2")}); };
  EXPECT_TRUE(form->ValidateCode("ACTTE", "02", keys("01"), result, 0, "E"));
  EXPECT_EQ(VarToStr(result), "Name 01");
  EXPECT_TRUE(form->ValidateCode("ACTTE", "02", keys("02"), result, 2, "E"));
  EXPECT_EQ(VarToStr(result), "2");
  EXPECT_TRUE(form->ValidateCode("ACTTE", "02", keys("02"), result, 7, "E"));
  EXPECT_EQ(VarArrayHighBound(result, 1), 2);  // the whole row
  EXPECT_TRUE(Desktop().Records().empty());
  // Missing: E;000001 with the "not found" text whole.
  result = AnsiString("kept");
  EXPECT_FALSE(form->ValidateCode("ACTTE", "02", keys("99"), result, 0, "E"));
  EXPECT_EQ(VarToStr(result), "kept");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "E000001:I000008:%s");
  // Empty keys pass.
  EXPECT_TRUE(form->ValidateCode("ACTTE", "02", Unassigned, result, 0, "E"));
  EXPECT_TRUE(VarIsEmpty(result));
}

// The picker starts at the field's text only when it has exactly eight characters that read
// as a compact date "YYYYMMDD"; any other text (a date with separators, eight characters
// that are no date) starts it at today. Its answer is shown in the user's style.
TEST_F(BaseGeneFixture, ThePickerStartsAtAnEightCharacterDateElseAtToday) {
  const AnsiString today = FormatDateTime("yyyymmdd", Now());
  // A Minguo style: the picker is told so, and its answer is shown in that style; the
  // style's own eight-character text is no compact date.
  SetDateStyle(4);
  NextDatePicks("20070513");
  EXPECT_EQ(form->PickDate("96/05/13"), "96/05/13");
  ASSERT_EQ(LookupRequests().size(), 1u);
  EXPECT_TRUE(LookupRequests()[0].GetElement({0}).AsBoolean());
  EXPECT_EQ(VarToStr(LookupRequests()[0].GetElement({1})), today);
  const std::pair<const char*, AnsiString> cases[] = {
      {"20240102", "20240102"}, {"2024/01/02", today}, {"20241345", today},
      {"2024/1/2", today},      {"96/05/13", today},   {"", today},
  };
  SetDateStyle(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& [text, start] = cases[i];
    SCOPED_TRACE(text);
    NextDatePicks("20070513");
    EXPECT_EQ(form->PickDate(text), "2007/05/13");
    ASSERT_EQ(LookupRequests().size(), i + 2);
    EXPECT_EQ(VarToStr(LookupRequests()[i + 1].GetElement({1})), start);
  }
  // Cancelled: the text stays.
  NextDatePicks("");
  EXPECT_EQ(form->PickDate("2024/01/02"), "2024/01/02");
}

TEST_F(BaseGeneFixture, F2OnThePrintDatePicksADate) {
  SetDateStyle(1);
  Show();
  form->pgOption->SetActivePage(form->tsOption2);
  form->edPrintDate->SetFocus();
  NextDatePicks("20240507");
  PressKey(VK_F2);
  Application->ProcessMessages();
  EXPECT_EQ(form->edPrintDate->Text(), "2024/05/07");
  // WM_F2LOOKUP from a lookup button does the same for its control.
  NextDatePicks("20240601");
  SendMessage(form->Handle(), WM_USER + 10, 0, reinterpret_cast<LPARAM>(form->edPrintDate));
  EXPECT_EQ(form->edPrintDate->Text(), "2024/06/01");
}

namespace {
TSelectPanel* AddPanel(TfrmGldFixture& form, const char* name, TSelectStyle style) {
  TSelectPanel* p = form.Add<TSelectPanel>(name, 9);
  p->SetStyle(style);
  return p;
}
}  // namespace

TEST_F(BaseGeneFixture, LookupRowsFillAListPanelAndAnEditAndCancelLeavesThem) {
  TSelectPanel* list = AddPanel(*form, "sp02", sp_Discrete);
  // Footers answer five columns: code, name and three lines.
  NextLookupChooses({"F01"});
  form->FillPanelFromLookup(list->ListView, "CMSMS", "01", VarArrayOf({AnsiString("1")}), "", false);
  ASSERT_EQ(list->ListView->Items()->Count(), 1);
  EXPECT_EQ(list->ListView->Items()->Item(0)->Caption(), "F01");
  EXPECT_EQ(list->ListView->Items()->Item(0)->SubItems()->Count(), 3);  // columns 2 to 4
  EXPECT_TRUE(LookupRequests().back().GetElement({3}).AsBoolean());
  // Several rows.
  list->ListView->ClearRows();
  NextLookupChooses({"01", "02"});
  form->FillPanelFromLookup(list->ListView, "ACTMR", "01", Unassigned, "", false);
  ASSERT_EQ(list->ListView->Items()->Count(), 2);
  EXPECT_EQ(list->ListView->Items()->Item(1)->Caption(), "02");
  // Cancelled: nothing changes.
  NextLookupChooses({});
  form->FillPanelFromLookup(list->ListView, "ACTMR", "01", Unassigned, "", true);
  EXPECT_EQ(list->ListView->Items()->Count(), 2);
  // All columns; a list value of the panel as the request sends it.
  list->ListView->ClearRows();
  NextLookupChooses({"F01"});
  form->FillPanelFromLookup(list->ListView, "CMSMS", "01", VarArrayOf({AnsiString("1")}), "", true);
  EXPECT_EQ(list->ListView->Items()->Item(0)->SubItems()->Count(), 4);
  Variant values = VarArrayCreate({1, 1}, varVariant);
  form->PutPanelValue(list, values, 1);
  EXPECT_EQ(VarToStr(values.GetElement({1}).GetElement({0})), "\x05");
  EXPECT_EQ(VarToStr(values.GetElement({1}).GetElement({1}).GetElement({4})), "c");
  // With UseDiscard a row becomes one text.
  list->ListView->ClearRows();
  list->SetUseDiscard(true);
  list->SetDiscard("-");
  NextLookupChooses({"01"});
  form->FillPanelFromLookup(list->ListView, "ACTMR", "01", Unassigned, "", false);
  EXPECT_EQ(list->ListView->Items()->Item(0)->Caption(), "01-Sales-1-");  // code, name, level, parent
  // A range panel's edit takes the first column of the first row.
  TSelectPanel* range = AddPanel(*form, "sp01", sp_Range);
  NextLookupChooses({"07"});
  form->FillPanelFromLookup(range->BeginMaskEdit, "ACTTE", "01", VarArrayOf({AnsiString("1")}), "", false);
  EXPECT_EQ(range->BeginMaskEdit->Text(), "07");
  EXPECT_FALSE(LookupRequests().back().GetElement({3}).AsBoolean());
  EXPECT_TRUE(form->IsRangePanel(range));
  EXPECT_FALSE(form->IsRangePanel(list));
  // Not a part of a panel: the error box.
  Desktop().ClearRecords();
  form->FillPanelFromLookup(form->ed01, "ACTTE", "01", Unassigned, "", false);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find("TSelectPanel"), AnsiString::npos);
}

TEST_F(BaseGeneFixture, AnEmptyListPanelIsAnEmptyRequiredField) {
  TSelectPanel* list = AddPanel(*form, "sp02", sp_Discrete);
  form->SetRequiredFields("sp02;;3");
  EXPECT_EQ(list->ListView->Color(), static_cast<TColor>(0x00AFFFFF));
  EXPECT_NE(list->BeginMaskEdit->Color(), static_cast<TColor>(0x00AFFFFF));
  EXPECT_TRUE(form->CheckRequired(form->RequiredFieldList));
  list->ListView->AddRow({"A"});
  EXPECT_FALSE(form->CheckRequired(form->RequiredFieldList));
}
