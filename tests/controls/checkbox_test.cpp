// The glyph check box: its cycle, keys and accelerator, and its drawing.
#include "controls/BtChkBox.h"
#include "controls/controlsfixture.h"

namespace {

using Log = std::vector<std::string>;

// Drives the glyph check box by mouse, keys and setters, and tells these apart by the click events
// they leave in the form's log. SetUp hooks OnClick, shows the form, puts the focus on another
// edit and then empties the log, so each test starts with the box unfocused and nothing recorded.
// The drawing test reads the canvas's recorded operations through Paint instead of comparing
// pixels.
class CheckBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    other = Add<TEdit>("other", form, 10, 100);
    box = Add<TBitCheckBox>("chk", form, 10, 10);
    box->SetCaption("&Post");
    box->OnClick = TNotifyEvent(form, &TLookupForm::OnClickHandler);
    form->Show();
    other->SetFocus();
    TakeLog();
  }
  TEdit* other = nullptr;
  TBitCheckBox* box = nullptr;
};

TEST_F(CheckBoxTest, ANewBoxHasTheDefaultPicturesAndSize) {
  EXPECT_EQ(box->Width(), 97);
  EXPECT_EQ(box->Height(), 17);
  EXPECT_TRUE(box->TabStop());
  for (TBitmap* g : {box->CheckedGlyph(), box->UncheckedGlyph(), box->GrayedGlyph()}) {
    EXPECT_EQ(g->Width(), 19);
    EXPECT_EQ(g->Height(), 14);
  }
  EXPECT_EQ(box->CheckedNumGlyphs(), 1);
  // The three pictures differ.
  auto same = [](TBitmap* a, TBitmap* b) {
    // The loops run over the first picture's size only, so both must be equally large, as checked
    // above.
    for (int y = 0; y < a->Height(); ++y)
      for (int x = 0; x < a->Width(); ++x)
        if (a->Pixel(x, y) != b->Pixel(x, y)) return false;
    return true;
  };
  EXPECT_FALSE(same(box->CheckedGlyph(), box->UncheckedGlyph()));
  EXPECT_FALSE(same(box->CheckedGlyph(), box->GrayedGlyph()));
}

TEST_F(CheckBoxTest, ClicksCycleTheStatesWithAndWithoutTheGrayedOne) {
  struct Case {
    bool AllowGrayed;
    std::vector<TCheckBoxState> States;
  } cases[] = {{false, {cbChecked, cbUnchecked, cbChecked}},
               {true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}}};
  for (const Case& c : cases) {
    // Both cases start unchecked, so the first click shows the difference: checked without the
    // grayed state, grayed with it.
    box->SetState(cbUnchecked);
    box->SetAllowGrayed(c.AllowGrayed);
    for (TCheckBoxState s : c.States) {
      ClickControl(box);
      EXPECT_EQ(box->State(), s) << c.AllowGrayed;
    }
    // One event per click: three in the first case, four in the second.
    EXPECT_EQ(TakeLog().size(), c.States.size());
  }
  // A click gives the box the focus; a grayed box reads as not checked.
  EXPECT_TRUE(box->Focused());
  box->SetState(cbGrayed);
  EXPECT_FALSE(box->Checked());
}

TEST_F(CheckBoxTest, SpaceTogglesWithTheClickEventTheAcceleratorWithout) {
  box->SetFocus();
  TakeLog();
  PressKey(VK_SPACE);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(TakeLog(), (Log{"click chk"}));
  other->SetFocus();
  // Alt+P matches the "&Post" caption. It moves the focus to the box and unchecks it, yet the log
  // stays empty.
  PressKey('P', {ssAlt});
  EXPECT_TRUE(box->Focused());
  EXPECT_FALSE(box->Checked());
  EXPECT_TRUE(TakeLog().empty());
  // Writing by code repaints and raises nothing.
  const Integer before = box->InvalidateCount();
  box->SetChecked(true);
  box->SetState(cbGrayed);
  EXPECT_GT(box->InvalidateCount(), before);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(CheckBoxTest, TheImageCountFollowsAStripAndStaysWithinOneAndTwo) {
  // Twice as wide as high, so the count is taken as 38 / 19 = 2.
  TBitmap strip(38, 19);
  strip.Canvas()->SetRecording(false);
  box->SetCheckedGlyph(&strip);
  EXPECT_EQ(box->CheckedNumGlyphs(), 2);
  TBitmap empty;
  // An empty picture gives nothing to derive a count from, and the 2 stays.
  box->SetCheckedGlyph(&empty);
  EXPECT_EQ(box->CheckedNumGlyphs(), 2);
  // The default picture again: 19 is no multiple of 14, so the count is the caller's to set.
  box->SetCheckedGlyph(nullptr);
  EXPECT_EQ(box->CheckedGlyph()->Width(), 19);
  EXPECT_EQ(box->CheckedNumGlyphs(), 2);
  // Out-of-range counts are clamped: 5 becomes 2 and 0 becomes 1.
  box->SetCheckedNumGlyphs(5);
  EXPECT_EQ(box->CheckedNumGlyphs(), 2);
  box->SetCheckedNumGlyphs(0);
  EXPECT_EQ(box->CheckedNumGlyphs(), 1);
}

// The picture copy and the caption of one paint.
struct TPainted {
  KvCanvasOp Glyph;
  std::vector<KvCanvasOp> Texts;
};

TPainted Paint(TBitCheckBox* box) {
  // Earlier operations are cleared first, so that only this repaint is collected.
  box->Canvas()->ClearOperations();
  box->Repaint();
  TPainted p;
  for (const KvCanvasOp& op : box->Canvas()->Operations()) {
    // A later copy would replace an earlier one, while the texts are all kept in drawing order.
    if (op.Kind == KvCanvasOpKind::BrushCopy) p.Glyph = op;
    if (op.Kind == KvCanvasOpKind::DrawText) p.Texts.push_back(op);
  }
  return p;
}

TEST_F(CheckBoxTest, ThePictureAndCaptionArePlacedByAlignmentAndState) {
  box->SetChecked(true);
  TPainted p = Paint(box);
  EXPECT_EQ(p.Glyph.Rect, Bounds(0, (box->ClientHeight() - 14) / 2, 19, 14));
  ASSERT_EQ(p.Texts.size(), 1u);
  EXPECT_EQ(p.Texts[0].Rect.Left, 19 + 4);
  EXPECT_EQ(p.Texts[0].Text, "&Post");

  box->SetAlignment(taLeftJustify);
  p = Paint(box);
  // Left-justified text puts the picture at the right edge and starts the caption at 1.
  EXPECT_EQ(p.Glyph.Rect.Left, box->ClientWidth() - 19);
  EXPECT_EQ(p.Texts[0].Rect.Left, 1);

  // Disabled with a two-image picture: the second image, and the caption in 3D grey.
  TBitmap strip(38, 19);
  strip.Canvas()->SetRecording(false);
  box->SetCheckedGlyph(&strip);
  box->SetEnabled(false);
  p = Paint(box);
  // The second image of the strip covers x from 19 to 38.
  EXPECT_EQ(p.Glyph.SourceRect, Rect(19, 0, 38, 19));
  ASSERT_EQ(p.Texts.size(), 2u);
  EXPECT_EQ(p.Texts[0].FontColor, clBtnHighlight);
  EXPECT_EQ(p.Texts[1].FontColor, clGrayText);
  // The highlight is drawn first, one pixel to the right, and the grey text over it.
  EXPECT_EQ(p.Texts[0].Rect.Left, p.Texts[1].Rect.Left + 1);
}

}  // namespace
