// A form description holding every control of the module read, shown, driven by the user's
// keys and clicks, written back, and written as a PNG.
#include <fstream>
#include <sstream>

#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/ExtPage.h"
#include "controls/KvRadioGroup.h"
#include "controls/KvSpin.h"
#include "KvBuild.h"
#include "controls/SelectPnl.h"
#if KV_BUILD == 90
#include "controls/KvtEdit.h"
#endif
#include "controls/controlsfixture.h"
#include "platform/classes/formtext.h"
#include "platform/graphics/png.h"
#include "platform/rtl/codepage.h"

class TfrmControlGallery : public TForm {
  KV_CLASS(TfrmControlGallery, TForm)

 public:
  explicit TfrmControlGallery(TComponent* owner) : TForm(owner, KvCreateNew) {}
  std::vector<TControl*> Lookups;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_F2LOOKUP) {
      auto* c = reinterpret_cast<TControl*>(m.LParam);
      Lookups.push_back(c);
      if (auto* lv = dynamic_cast<TNalListView*>(c)) {
        lv->AddRow({"D03", DesignText("财务部")});
        lv->AddRow({"D01", DesignText("业务部")});
        lv->AddRow({"D03", DesignText("财务部")});
      }
      if (auto* ed = dynamic_cast<TCustomEdit*>(c)) ed->SetText("2024/06/30");
      return;
    }
    TForm::Dispatch(m);
  }
};

KV_IMPLEMENT_CLASS(TfrmControlGallery) {}

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GalleryTest : public ControlsTest {};

TEST_F(GalleryTest, EveryControlIsReadShownDrivenWrittenBackAndPictured) {
  auto* f = NewForm<TfrmControlGallery>(nullptr);
  std::unique_ptr<TfrmControlGallery> guard(f);
  // The 7.0 build has its own version of the form (without the labelled edit).
  const std::string text = ReadFile(std::string(KV_TEST_SOURCE_DIR) +
                                    (KV_BUILD == 70 ? "/build70" : "") + "/forms/TfrmControlGallery.dfm");
  ASSERT_FALSE(text.empty());
  ReadComponentFromText(text, f);
  auto find = [&](const char* name) { return f->FindComponent(name); };
  auto* ed01 = dynamic_cast<TEdit*>(find("ed01"));
  auto* f2 = dynamic_cast<TF2Button*>(find("F2Button1"));
  auto* lbl = dynamic_cast<TDBLabel*>(find("lbl01"));
  auto* chk07 = dynamic_cast<TBitCheckBox*>(find("chk07"));
  auto* chk08 = dynamic_cast<TBitCheckBox*>(find("chk08"));
  auto* sp02 = dynamic_cast<TSelectPanel*>(find("sp02"));
  auto* sp03 = dynamic_cast<TSelectPanel*>(find("sp03"));
  auto* sp04 = dynamic_cast<TSelectPanel*>(find("sp04"));
  auto* rg07 = dynamic_cast<TKvRadioGroup*>(find("rg07"));
  auto* rbDirect = dynamic_cast<TKvRadioButton*>(find("rbDirect"));
  auto* rbQueue = dynamic_cast<TKvRadioButton*>(find("rbQueue"));
  auto* meDay = dynamic_cast<TKvSpinEdit*>(find("meDay"));
  auto* pg = dynamic_cast<TExtPageControl*>(find("pgOption"));
  auto* edPrintDate = dynamic_cast<TMaskEdit*>(find("edPrintDate"));
  auto* btnPrintDate = dynamic_cast<TF2Button*>(find("btnPrintDate"));
  ASSERT_TRUE(ed01 && f2 && lbl && chk07 && chk08 && sp02 && sp03 && sp04 && rg07 && rbDirect && rbQueue && meDay && pg && edPrintDate && btnPrintDate);

  // What reading fixed: references, alignment after the fix-up, stored values.
  EXPECT_EQ(f2->F2Control(), ed01);
  EXPECT_EQ(f2->BoundsRect(), Bounds(202, 12, 21, 21));
  EXPECT_EQ(lbl->FocusControl(), ed01);
  EXPECT_EQ(lbl->Left(), 80 - lbl->Width() - 4);
  EXPECT_EQ(chk08->State(), cbGrayed);
  EXPECT_EQ(sp02->Style(), sp_Discrete);
  EXPECT_EQ(sp02->GlyphIndex(), 78);
  EXPECT_EQ(sp02->ListF2Button->GlyphIndex(), 78);
  EXPECT_EQ(sp02->BeginF2Button->Hint(), DesignText("部门信息查询"));
  EXPECT_EQ(sp02->BoundsRect(), Bounds(8, 44, 300, 110));
  EXPECT_EQ(sp03->ValueType(), vt_Date);
  EXPECT_TRUE(sp04->ChoiceBox->Checked());
  EXPECT_TRUE(sp04->RangePanel->Visible());
  EXPECT_EQ(sp04->BeginLabel->Caption(), DesignText("起始"));
  EXPECT_EQ(rg07->ButtonCount(), 2);
  EXPECT_TRUE(rg07->Buttons(0)->Checked());
  EXPECT_TRUE(rbDirect->Checked());
#if KV_BUILD == 90
  auto* edHour = dynamic_cast<TKvEdit*>(find("edEveryHour"));
  ASSERT_NE(edHour, nullptr);
  EXPECT_EQ(edHour->Caption(), DesignText("每隔小时"));
  EXPECT_EQ(edHour->EditLabel()->Parent(), f);
#else
  EXPECT_EQ(find("edEveryHour"), nullptr);
#endif
  EXPECT_EQ(pg->PageCount(), 3);

  // Shown and driven.
  f->Show();
  EXPECT_TRUE(ed01->Focused());
  TypeText("R01");
  ClickControl(f2);
  ASSERT_EQ(f->Lookups.size(), 1u);
  EXPECT_EQ(f->Lookups[0], ed01);
  ClickControl(chk07);
  EXPECT_TRUE(chk07->Checked());
  ClickControl(chk08);
  EXPECT_EQ(chk08->State(), cbChecked);
  ClickControl(sp02->ListF2Button);
  EXPECT_EQ(sp02->ListView->Items()->Count(), 2);  // sorted, the duplicate removed
  EXPECT_EQ(sp02->ListView->Items()->Item(0)->Caption(), "D01");
  sp03->BeginMaskEdit->SetFocus();
  TypeText("2024/12/31");
  ClickControl(sp03->FinalF2Button);  // the lookup writes 2024/06/30 into the end
  ClickControl(rg07->Buttons(1));     // leaving the panel swaps the reversed dates
  EXPECT_EQ(sp03->BeginMaskEdit->Text(), "2024/06/30");
  EXPECT_EQ(sp03->FinalMaskEdit->Text(), "2024/12/31");
  EXPECT_EQ(rg07->ItemIndex(), 1);
  ClickControl(rbQueue);
  EXPECT_FALSE(rbDirect->Checked());
  meDay->SetFocus();
  meDay->SelectAll();
  TypeText("1-5");
  EXPECT_EQ(meDay->Text(), "15");
  ClickControl(pg, pg->TabRect(1).Left + 4, pg->TabRect(1).Top + 4);
  EXPECT_EQ(pg->ActivePage()->Name(), "tsOption2");
  ClickControl(pg, pg->TabRect(0).Left + 4, pg->TabRect(0).Top + 4);
  ClickControl(btnPrintDate);
  EXPECT_EQ(f->Lookups.back(), edPrintDate);
  EXPECT_EQ(edPrintDate->Text(), "2024/06/30");

  // Written back, it reads the same again.
  const std::string written = ComponentToText(f);
  auto* again = NewForm<TfrmControlGallery>(nullptr);
  std::unique_ptr<TfrmControlGallery> guard2(again);
  ReadComponentFromText(written, again);
  EXPECT_EQ(ComponentToText(again), written);

  // And pictured.
  TBitmap shot(f->Width(), f->Height());
  f->PaintTo(shot.Canvas(), 0, 0);
  const std::string path = std::string(KV_TEST_BINARY_DIR) + "/controls_gallery_" + std::to_string(KV_BUILD) + ".png";
  SavePngToFile(shot, path);
  TBitmap check;
  LoadPngFromFile(check, path);
  EXPECT_EQ(check.Width(), f->Width());
  // The lookup button's glyph is in the picture: the magnifier's glass colour at its place.
  const TPoint at = f->ScreenToClient(ed01->ClientToScreen({0, 0}));
  const TPoint origin = f->ClientOrigin();
  const Integer bx = f2->Left() + origin.X - f->Left(), by = f2->Top() + origin.Y - f->Top();
  (void)at;
  bool glass = false;
  for (Integer y = by; y < by + f2->Height(); ++y)
    for (Integer x = bx; x < bx + f2->Width(); ++x) glass |= shot.Pixel(x, y) == static_cast<TColor>(0x00F0C080);
  EXPECT_TRUE(glass);
}

}  // namespace

namespace {

// The form readers' fuzzing seeds with these controls read to a whole form.
TEST_F(GalleryTest, TheFuzzingSeedsReadToTheEnd) {
  // The seeds are read by the fuzzer, which is linked with the 9.0 build's objects.
  if (KV_BUILD != 90) GTEST_SKIP() << "the fuzzing seeds hold the 9.0 build's controls";
  for (const char* seed : {"controls.txt", "selectpanel.txt"}) {
    std::string input = ReadFile(std::string(KV_TEST_SOURCE_DIR) + "/fuzz/seeds/formreaders/" + seed);
    ASSERT_GT(input.size(), 1u) << seed;
    input.erase(0, 1);
    // Read to the end, so that the fuzzer starts from inputs that reach every control.
    std::unique_ptr<TComponent> root;
    EXPECT_NO_THROW(root.reset(ReadComponentFromText(input, nullptr))) << seed;
    EXPECT_NE(root, nullptr) << seed;
  }
}

}  // namespace
