// Required fields and date fields: painting, the hooked action buttons, E;000037 with the
// page and the focus, date masks, blank texts and normalisation in the five date styles,
// the exit check and its silence towards Cancel.
#include "BaseGeneFixture.h"
#include "KvBuild.h"

TEST_F(BaseGeneFixture, DateMasksAndBlankTextsByStyle) {
  struct Case {
    int style;
    const char* sep;
    const char* mask;
    const char* ymMask;
    const char* blank;
    const char* ymBlank;
  };
  const Case cases[] = {
      {1, "/", "9999/99/99;1; ", "9999/99;1; ", "    /  /  ", "    /  "},
      {2, "-", "99-99-9999;1; ", "99-9999;1; ", "  -  -    ", "  -    "},
      {3, ".", "99.99.9999;1; ", "99.9999;1; ", "  .  .    ", "  .    "},
      {4, "/", "99/99/99;1; ", "99/99;1; ", "  /  /  ", "  /  "},
      {5, "/", "999/99/99;1; ", "999/99;1; ", "   /  /  ", "   /  "},
  };
  for (const Case& c : cases) {
    SetDateStyle(c.style, c.sep);
    EXPECT_EQ(form->GetDateMask(), c.mask) << c.style;
    EXPECT_EQ(form->GetYearMonthMask(), c.ymMask) << c.style;
    EXPECT_EQ(form->GetDateBlankText(), c.blank) << c.style;
    EXPECT_EQ(form->GetYearMonthBlankText(), c.ymBlank) << c.style;
  }
}

TEST_F(BaseGeneFixture, DatesNormaliseInEachStyleAndWrappedNumbersStayInvalid) {
  struct Case {
    int style;
    const char* text;
    const char* compact;
  };
  const Case cases[] = {
      {1, "2024/2/29", "20240229"},
      {1, "2024/2/30", "20240230"},  // not validated here
      {1, "20240229", "20240229"},   // a compact date passes unchanged
      {1, "    /  /  ", ""},
      {1, "67560/05/07", "67560/05/07"},  // no wrap to another year
      {1, "202/401/05", "202/401/05"},    // no month of three digits
      {2, "05/07/2024", "20240507"},
      {3, "07/05/2024", "20240507"},
      {4, "13/05/07", "19240507"},
      {5, "113/05/07", "20240507"},
  };
  for (const Case& c : cases) {
    SetDateStyle(c.style);
    EXPECT_EQ(form->NormalizeDate(c.text), c.compact) << c.style << " " << c.text;
  }
  SetDateStyle(1);
  EXPECT_EQ(form->NormalizeYearMonth("2024/5"), "202405");
  EXPECT_EQ(form->NormalizeYearMonth("2024/0"), "2024/0");
  SetDateStyle(5);
  EXPECT_EQ(form->NormalizeYearMonth("113/05"), "202405");
}

TEST_F(BaseGeneFixture, DateFieldsAreCheckedOnLeavingInEachStyleAndSilentTowardsCancel) {
  form->SetDateFields("meDay");
  EXPECT_EQ(form->DateFields, "meDay,edPrintDate");
  Show();
  struct Case {
    int style;
    const char* bad;
    const char* good;
  };
  const Case cases[] = {
      {1, "2024/02/30", "2024/02/29"}, {2, "02/30/2024", "02/29/2024"}, {3, "30/02/2024", "29/02/2024"},
      {4, "99/13/01", "99/12/31"},     {5, "113/02/30", "113/02/29"},
  };
  for (const Case& c : cases) {
    SetDateStyle(c.style);
    form->meDay->SetFocus();
    EXPECT_EQ(form->meDay->EditMask(), form->GetDateMask()) << c.style;
    form->meDay->SetText(c.bad);
    Desktop().ClearRecords();
    form->ed01->SetFocus();
    ASSERT_EQ(BoxTexts().size(), 1u) << c.style;
    EXPECT_EQ(BoxTexts()[0], "E000005:");
    EXPECT_TRUE(form->CheckFailed);
    EXPECT_EQ(form->ActiveControl(), form->meDay) << c.style;
    form->meDay->SetText(c.good);
    Desktop().ClearRecords();
    form->ed01->SetFocus();
    EXPECT_TRUE(BoxTexts().empty()) << c.style;
    EXPECT_EQ(form->ActiveControl(), form->ed01);
  }
  SetDateStyle(1);
  form->meDay->SetFocus();
  form->meDay->SetText("2024/02/30");
  Desktop().ClearRecords();
  form->btnCancel->SetFocus();
#if KV_BUILD == 90
  // Towards Cancel: no check, no message.
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(form->ActiveControl(), form->btnCancel);
#else
  // The 7.0 form checks the field towards Cancel too: the wrong date is reported and the
  // focus goes back to it.
  EXPECT_EQ(BoxTexts(), std::vector<AnsiString>{"E000005:"});
  EXPECT_TRUE(form->CheckFailed);
  EXPECT_EQ(form->ActiveControl(), form->meDay);
#endif
}

TEST_F(BaseGeneFixture, RequiredFieldsArePaintedAndCheckedBeforeTheButtonsOwnHandler) {
  KvCallCounter clicks;
  form->btnOk->OnClick = clicks.Handler();
  const TColor before = form->ed01->Color();
  form->SetRequiredFields("ed01, chk01;N, missing");
  EXPECT_EQ(form->ed01->Color(), static_cast<TColor>(0x00AFFFFF));
  Show();
  // An empty field: E;000037, its page to the front, the focus on it, no click.
  form->pgOption->SetActivePage(form->tsOption2);
  Desktop().ClearRecords();
  form->btnOk->Click();
  EXPECT_EQ(clicks.Calls, 0);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "E000037:");
  EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
  EXPECT_EQ(form->ActiveControl(), form->ed01);
  form->ed01->SetText("A01");
  form->btnOk->Click();
  EXPECT_EQ(clicks.Calls, 1);
  // A new list restores the colours and the button's own handler first.
  form->SetRequiredFields("meDay");
  EXPECT_EQ(form->ed01->Color(), before);
  form->SetRequiredFields("");
  form->btnOk->Click();
  EXPECT_EQ(clicks.Calls, 2);
}

TEST_F(BaseGeneFixture, ABlankMaskIsToldWithoutTouchingTheControl) {
  SetDateStyle(1);
  KvCallCounter changes;
  form->meDay->SetEditMask(form->GetDateMask());
  form->meDay->OnChange = changes.Handler();
  EXPECT_TRUE(form->IsBlankMasked(form->meDay));
  form->meDay->SetText("2024/05/07");
  changes.Calls = 0;
  EXPECT_FALSE(form->IsBlankMasked(form->meDay));
  EXPECT_EQ(changes.Calls, 0);
  EXPECT_EQ(form->meDay->Text(), "2024/05/07");
  EXPECT_FALSE(form->IsBlankMasked(form->lblToday));  // no Text: counts as filled
}
