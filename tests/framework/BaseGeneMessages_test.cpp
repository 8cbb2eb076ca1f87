// Coded messages: the box of each message type, recording, the suppression rules, the
// refocus after an error box and free texts that hold semicolons.
#include "BaseGeneFixture.h"
#include "KvBuild.h"

TEST_F(BaseGeneFixture, EveryMessageTypeIsShownAsItsBoxWithTheTextFromTheSystemObject) {
  struct Case {
    const char* ref;
    const char* text;
    std::vector<AnsiString> buttons;
  };
  const Case cases[] = {
      {"E;000038", "E000038:", {"OK"}},
      {"I;000004;J123", "I000004:J123", {"OK"}},
      {"W;000014", "W000014:", {"OK"}},
      {"Q;000020;x", "Q000020:x", {"OK"}},
      {"R;100235", "R100235:", {"OK"}},
  };
  for (const Case& c : cases) {
    Desktop().ClearRecords();
    form->ReportMessage(c.ref);
    ASSERT_EQ(Desktop().Records().size(), 1u) << c.ref;
    const KvDesktopRecord& r = Desktop().LastRecord();
    EXPECT_EQ(r.Text, c.text);
    EXPECT_EQ(r.Caption, form->Caption());
    EXPECT_EQ(r.Buttons.size(), c.buttons.size());
  }
  // Each text is recorded once, in the order of first report.
  form->ReportMessage("E;000038");
  EXPECT_EQ(form->MessageTexts, "E000038:; I000004:J123; W000014:; Q000020:x; R100235:; ");
  // A leading "-" records without showing.
  Desktop().ClearRecords();
  form->ReportMessage("I;-000004;J9");
  EXPECT_TRUE(Desktop().Records().empty());
  EXPECT_NE(form->MessageTexts.find("I000004:J9; "), AnsiString::npos);
}

TEST_F(BaseGeneFixture, ShowMessageByIdUsesTheDefaultButtonsOfItsLetter) {
  struct Case {
    const char* type;
    std::size_t buttons;
  };
  for (const Case& c : {Case{"C", 2}, Case{"D", 3}, Case{"W", 2}, Case{"E", 1}, Case{"I", 1}, Case{"Q", 2},
                        Case{"R", 1}}) {
    Desktop().ClearRecords();
    form->ShowMessageById(c.type, "000010", {AnsiString("v")});
    ASSERT_EQ(Desktop().Records().size(), 1u);
    EXPECT_EQ(Desktop().LastRecord().Buttons.size(), c.buttons) << c.type;
    EXPECT_EQ(Desktop().LastRecord().Text, AnsiString(c.type) + "000010:v");
  }
  // It neither records the text nor looks at a leading "-".
  EXPECT_TRUE(form->MessageTexts.empty());
}

TEST_F(BaseGeneFixture, SuppressedMessagesAndTheCancelRule) {
  form->SuppressMessages = true;
  form->ReportMessage("W;000014");
  EXPECT_TRUE(Desktop().Records().empty());
  EXPECT_EQ(form->MessageTexts, "W000014:; ");
  form->ReportMessage("E;000037");
  EXPECT_EQ(Desktop().Records().size(), 1u);
  form->SuppressMessages = false;
  Show();
  form->btnCancel->SetFocus();
  Desktop().ClearRecords();
  form->ReportMessage("E;000005");
  form->AddErrorText("boom");
#if KV_BUILD == 90
  // While the active control is Cancel nothing is reported or recorded.
  EXPECT_TRUE(Desktop().Records().empty());
  EXPECT_EQ(form->MessageTexts.find("boom"), AnsiString::npos);
#else
  // The 7.0 form reports and records while the active control is Cancel too.
  EXPECT_EQ(BoxTexts(), std::vector<AnsiString>{"E000005:"});
  EXPECT_NE(form->MessageTexts.find("E000005:"), AnsiString::npos);
  EXPECT_NE(form->MessageTexts.find("boom"), AnsiString::npos);
  EXPECT_EQ(form->ActiveControl(), form->btnCancel);  // the focus given back to Cancel
#endif
}

TEST_F(BaseGeneFixture, AnErrorBoxGivesTheFocusBackToTheControlThatHadIt) {
  Show();
  form->ed01->SetFocus();
  ASSERT_EQ(form->LastFocused, form->ed01);
  Desktop().AddResponder({}, [&](TCustomForm& box, KvDesktopRecord&) {
    // The box has the focus meanwhile; the form's control gets it back afterwards.
    box.SetModalResult(mrOk);
  });
  form->ReportMessage("E;000038");
  EXPECT_EQ(form->ActiveControl(), form->ed01);
}

TEST_F(BaseGeneFixture, AFreeTextIsOneParameterWhateverItHolds) {
  const AnsiString serverText = "table A; column B; 1;2;3;4;5;6;7;8;9;10;11";
  form->ReportMessage("E;000013", serverText);
  ASSERT_EQ(Desktop().Records().size(), 1u);
  EXPECT_EQ(Desktop().LastRecord().Text, "E000013:" + serverText);
  // A reference with more fields than the slots never raises: the last slot takes the rest.
  EXPECT_NO_THROW(form->ReportMessage("E;-000001;1;2;3;4;5;6;7;8;9;10;11;12"));
  // AddErrorText trims, and a blank text empties the list.
  form->AddErrorText("  boom  ");
  EXPECT_NE(form->MessageTexts.find("boom; "), AnsiString::npos);
  form->AddErrorText("   ");
  EXPECT_TRUE(form->MessageTexts.empty());
}
