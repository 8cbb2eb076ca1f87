// Lookups and code validation: the request sent to the lookup window, a cancelled lookup,
// the date picker in the user's date style, and a found and a missing code.
#include "BaseGeneFixture.h"

TEST_F(BaseGeneFixture, TheLookupRequestCarriesTheFormsIdentity) {
  form->ProductID = 7;
  form->RightsFlag7 = false;
  lookup->Answer = VarArrayOf({VarArrayOf({AnsiString("01"), AnsiString("Sales")})});
  const Variant result = form->OpenLookup("ACTTE", "01", VarArrayOf({AnsiString("2")}), "0", true);
  ASSERT_TRUE(VarIsArray(result));
  ASSERT_EQ(lookup->Requests.size(), 1u);
  const Variant& r = lookup->Requests[0];
  ASSERT_EQ(VarArrayLowBound(r, 1), 0);
  ASSERT_EQ(VarArrayHighBound(r, 1), 18);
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
  EXPECT_EQ(VarToStr(r.GetElement({18})), "U01");
  // Without a lookup window nothing is asked.
  form->F2Window = Unassigned;
  EXPECT_TRUE(VarIsEmpty(form->OpenLookup("ACTTE", "01", Unassigned, "", false)));
  EXPECT_EQ(lookup->Requests.size(), 1u);
}

TEST_F(BaseGeneFixture, ValidateCodeForAFoundAndAMissingCode) {
  Variant result;
  EXPECT_TRUE(form->ValidateCode("ACTTE", "02", VarArrayOf({AnsiString("01")}), result, 1, "E"));
  EXPECT_EQ(VarToStr(result), "Name 01");
  EXPECT_TRUE(form->ValidateCode("ACTTE", "02", VarArrayOf({AnsiString("02")}), result, 7, "E"));
  EXPECT_EQ(VarArrayHighBound(result, 1), 2);  // the whole row
  EXPECT_TRUE(Desktop().Records().empty());
  // Missing: E;000001 with the "not found" text whole.
  result = AnsiString("kept");
  EXPECT_FALSE(form->ValidateCode("ACTTE", "02", VarArrayOf({AnsiString("99")}), result, 0, "E"));
  EXPECT_EQ(VarToStr(result), "kept");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "E000001:I000008:%s");
  // Empty keys pass.
  EXPECT_TRUE(form->ValidateCode("ACTTE", "02", Unassigned, result, 0, "E"));
  EXPECT_TRUE(VarIsEmpty(result));
}

TEST_F(BaseGeneFixture, ThePickerStartsAtTheFieldsDateReadInTheUsersStyle) {
  SetDateStyle(4);
  lookup->Day = "20070513";
  // A style-4 date of eight characters is read as the user typed it, not as "YYYYMMDD".
  EXPECT_EQ(form->PickDate("96/05/13"), "96/05/13");
  ASSERT_EQ(lookup->DayRequests.size(), 1u);
  EXPECT_TRUE(lookup->DayRequests[0].GetElement({0}).AsBoolean());
  EXPECT_EQ(VarToStr(lookup->DayRequests[0].GetElement({1})), "20070513");
  SetDateStyle(1);
  lookup->Day = "20240507";
  EXPECT_EQ(form->PickDate("2024/01/02"), "2024/05/07");
  EXPECT_EQ(VarToStr(lookup->DayRequests[1].GetElement({1})), "20240102");
  // Cancelled: the text stays.
  lookup->Day = "";
  EXPECT_EQ(form->PickDate("2024/01/02"), "2024/01/02");
}

TEST_F(BaseGeneFixture, F2OnThePrintDatePicksADate) {
  SetDateStyle(1);
  Show();
  form->pgOption->SetActivePage(form->tsOption2);
  form->edPrintDate->SetFocus();
  PressKey(VK_F2);
  Application->ProcessMessages();
  EXPECT_EQ(form->edPrintDate->Text(), "2024/05/07");
  // WM_F2LOOKUP from a lookup button does the same for its control.
  lookup->Day = "20240601";
  SendMessage(form->Handle(), WM_USER + 10, 0, reinterpret_cast<LPARAM>(form->edPrintDate));
  EXPECT_EQ(form->edPrintDate->Text(), "2024/06/01");
}
