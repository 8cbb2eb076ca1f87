// Where the two builds' base function forms differ: the stored form, the focus given back
// after an error box, the checks while the user leaves towards Cancel, and the date range a
// date field accepts.
#include "BaseGeneFixture.h"
#include "KvBuild.h"
#include "common/KvButtonLook.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"


TEST_F(BaseGeneFixture, TheStoredFormOfItsBuild) {
  auto* cancel = form->btnCancel;
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(form->btnOk, nullptr);
  // Caption, cancel key and modal result alike in both builds.
  EXPECT_EQ(cancel->Caption(), DesignText("取消"));
  EXPECT_TRUE(cancel->Cancel());
  EXPECT_EQ(cancel->ModalResult(), mrCancel);
  EXPECT_EQ(form->btnOk->Caption(), DesignText("确定"));
#if KV_BUILD == 90
  EXPECT_FALSE(form->MainMidas()->FSupportCallbacks);
  // Bit buttons with pictures of the form's own (and their disabled images beside them).
  for (TButton* button : {form->btnOk, cancel}) {
    auto* bit = dynamic_cast<TBitBtn*>(button);
    ASSERT_NE(bit, nullptr) << button->Name();
    EXPECT_EQ(bit->Kind(), bkCustom);
    ASSERT_FALSE(bit->Glyph()->Empty()) << button->Name();
    EXPECT_EQ(bit->NumGlyphs(), 2);
    EXPECT_GE(KvFindGlyphImage(*KvShot(bit), *bit->Glyph(), 0, 2).X, 0) << button->Name();
  }
#else
  // The class library's defaults: callbacks supported, a standard cancel button.
  EXPECT_TRUE(form->MainMidas()->FSupportCallbacks);
  auto* bitCancel = dynamic_cast<TBitBtn*>(cancel);
  ASSERT_NE(bitCancel, nullptr);
  EXPECT_EQ(bitCancel->Kind(), bkCancel);
  // OK's glyph holds its picture and, beside it, the picture for the disabled state.
  auto* ok = dynamic_cast<TBitBtn*>(form->btnOk);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->NumGlyphs(), 2);
  ASSERT_EQ(ok->Glyph()->Width(), 2 * ok->Glyph()->Height());
  const int w = ok->Glyph()->Height();
  int differ = 0;
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < w; ++x) differ += ok->Glyph()->Pixel(x, y) != ok->Glyph()->Pixel(x + w, y);
  EXPECT_GT(differ, 0) << "the two images are the same";
#endif
}

// The scheme pane as the stored form means it: each tool button shows its picture of
// ImageList1 and no caption, and a scheme in the list shows the scheme's icon.
TEST_F(BaseGeneFixture, TheSchemePaneShowsItsPictures) {
  ASSERT_EQ(form->ImageList1->Count(), 5);
  ASSERT_GE(form->ImageList2->Count(), 1);
  form->Show();
  Application->ProcessMessages();
  TBitmap blank(form->ImageList1->Width(), form->ImageList1->Height());
  for (TToolButton* button : {form->btnInsert, form->btnOpen, form->btnDelete, form->ToolButton1}) {
    SCOPED_TRACE(button->Name());
    TBitmap image;
    ASSERT_TRUE(form->ImageList1->GetBitmap(button->ImageIndex(), &image));
    // The picture (on white, its transparent colour here) is found whole on the button.
    const auto shot = KvShot(button);
    EXPECT_GE(KvFindGlyphImage(*shot, image, 0, 1).X, 0);
    // The caption is not drawn: the button looks the same without it.
    const AnsiString caption = button->Caption();
    button->SetCaption("");
    EXPECT_EQ(KvCompare(*shot, *KvShot(button)).Count, 0);
    button->SetCaption(caption);
  }
  // Each tool button its own picture.
  for (TToolButton* a : {form->btnInsert, form->btnOpen, form->btnDelete})
    for (TToolButton* b : {form->btnOpen, form->btnDelete, form->ToolButton1})
      if (a != b) { EXPECT_NE(a->ImageIndex(), b->ImageIndex()); }
  TListItem* item = form->lstCondition->Items()->Add();
  item->SetCaption("Scheme");
  item->SetImageIndex(0);
  TBitmap icon;
  ASSERT_TRUE((form->lstCondition->ViewStyle() == vsIcon ? form->ImageList2 : form->ImageList1)->GetBitmap(0, &icon));
  EXPECT_GE(KvFindGlyphImage(*KvShot(form->lstCondition), icon, 0, 1).X, 0);
}

// After an error box the 7.0 form gives the focus back to the control that had it without
// asking whether it can take it. On a started window not shown yet that is the window
// itself: the class library's error leaves the operation that reported, after the box was
// shown and the message recorded. The 9.0 form gives no focus to a window not shown.
TEST_F(BaseGeneFixture, AnErrorBoxOnAWindowNotShownEndsTheOperationInThe70Build) {
  std::unique_ptr<TfrmGldFixture> hidden(Start<TfrmGldFixture>());
  ASSERT_EQ(hidden->LastFocused, hidden.get());
  ASSERT_FALSE(hidden->Visible());
  Desktop().ClearRecords();
  hidden->MessageTexts.clear();
#if KV_BUILD == 90
  EXPECT_NO_THROW(hidden->ReportMessage("E;000005"));
#else
  try {
    hidden->ReportMessage("E;000005");
    ADD_FAILURE() << "the focus was given to a window not shown";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot focus a disabled or invisible window");
  }
#endif
  EXPECT_EQ(BoxTexts(), std::vector<AnsiString>{"E000005:"});
  EXPECT_EQ(hidden->MessageTexts, "E000005:; ");
  // Other boxes give no focus back in either build.
  Desktop().ClearRecords();
  for (const char* ref : {"W;000004", "I;000008", "Q;000002"}) EXPECT_NO_THROW(hidden->ReportMessage(ref)) << ref;
  EXPECT_EQ(BoxTexts().size(), 3u);
}

// A code checked while the active control is Cancel: the 9.0 form passes it unchecked, the
// 7.0 form checks it and reports a missing one.
TEST_F(BaseGeneFixture, ACodeIsCheckedTowardsCancelAsItsBuildDoes) {
  Show();
  form->btnCancel->SetFocus();
  ASSERT_EQ(form->ActiveControl(), form->btnCancel);
  Desktop().ClearRecords();
  Variant result = AnsiString("kept");
  const bool passed =
      form->ValidateCode("ACTTE", "02", VarArrayOf({AnsiString("99"), AnsiString("2")}), result, 0, "E");
  EXPECT_EQ(passed, KV_BUILD == 90);
  EXPECT_EQ(VarToStr(result), "kept");
  EXPECT_EQ(BoxTexts(), KV_BUILD == 90 ? std::vector<AnsiString>{} : std::vector<AnsiString>{"E000001:I000008:%s"});
  // A code that exists passes in both builds, and the 7.0 form gives its name.
  result = Unassigned;
  EXPECT_TRUE(form->ValidateCode("ACTTE", "02", VarArrayOf({AnsiString("01"), AnsiString("2")}), result, 0, "E"));
  EXPECT_EQ(VarToStr(result), KV_BUILD == 90 ? "" : "Name 01");
}

// The 9.0 form takes dates from 1753 on, the database's range; the 7.0 form any real date.
TEST_F(BaseGeneFixture, ADateFieldTakesTheDateRangeOfItsBuild) {
  form->SetDateFields("meDay");
  Show();
  SetDateStyle(1);
  struct Case {
    const char* text;
    bool valid90, valid70;
  };
  const Case cases[] = {
      {"1700/01/01", false, true},
      {"1752/12/31", false, true},
      {"1753/01/01", true, true},
      {"1700/02/29", false, false},  // no leap day in 1700
      {"2024/02/30", false, false},
  };
  for (const Case& c : cases) {
    form->meDay->SetFocus();
    form->meDay->SetText(c.text);
    Desktop().ClearRecords();
    form->ed01->SetFocus();
    const bool valid = KV_BUILD == 90 ? c.valid90 : c.valid70;
    EXPECT_EQ(BoxTexts(), valid ? std::vector<AnsiString>{} : std::vector<AnsiString>{"E000005:"}) << c.text;
    EXPECT_EQ(form->ActiveControl(), valid ? static_cast<TWinControl*>(form->ed01) : form->meDay) << c.text;
    if (!valid) form->meDay->SetText("");
  }
}
