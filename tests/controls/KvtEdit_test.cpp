// The labelled edits: the label placed from its own size and following the edit, and the
// button edit's lookup.
#include "controls/KvtEdit.h"
#include "controls/controlsfixture.h"

namespace {

using Log = std::vector<std::string>;

// Exercises two edits that carry a companion control, a label or a button, and keep it in step
// with themselves. The tests change bounds, enabled state and visibility on the edit and read the
// outcome from the companion. The button test also needs the form shown and the focus elsewhere
// before it clicks, because it reads the form's recorded lookups to see where the focus went.
class KvEditTest : public ControlsTest {};

TEST_F(KvEditTest, TheLabelIsPlacedOnEachSideAndFollowsTheEdit) {
  auto* ed = Add<TKvEdit>("ed", form, 100, 50);
  ed->SetAutoSize(false);
  ed->SetCaption("Hours");
  ed->SetBounds(100, 50, 80, 21);
  TLabel* l = ed->EditLabel();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Name(), "EditLabel");
  EXPECT_EQ(l->Parent(), form);
  EXPECT_EQ(l->FocusControl(), ed);
  const Integer w = l->Width(), h = l->Height();
  // The gap is 4 on each side: below gives 50 + 21 + 4 = 75, right gives 100 + 80 + 4 = 184.
  // Beside the edit, the label is centred on its height.
  struct Case {
    TLabelPosition Pos;
    TRect Expected;
  } cases[] = {{lpLeft, Bounds(100 - w - 4, 50 + (21 - h) / 2, w, h)},
               {lpAbove, Bounds(100, 50 - h - 4, w, h)},
               {lpBelow, Bounds(100, 75, w, h)},
               {lpRight, Bounds(184, 50 + (21 - h) / 2, w, h)}};
  for (const Case& c : cases) {
    ed->SetLabelPosition(c.Pos);
    EXPECT_EQ(l->BoundsRect(), c.Expected) << static_cast<int>(c.Pos);
  }
  // A negative spacing is refused and the old value stays.
  ed->SetLabelSpacing(-1);
  EXPECT_EQ(ed->LabelSpacing(), 4);
  ed->SetBounds(10, 10, 80, 21);
  // The last case left the label on the right, so it lands at 10 + 80 + 4.
  EXPECT_EQ(l->Left(), 94);
  ed->SetEnabled(false);
  EXPECT_FALSE(l->Enabled());
  ed->SetVisible(false);
  EXPECT_FALSE(l->Visible());
  ed->SetVisible(true);
  EXPECT_TRUE(l->Visible());
  // A label freed by its owner leaves a working edit without a caption.
  delete l;
  EXPECT_EQ(ed->EditLabel(), nullptr);
  EXPECT_EQ(ed->Caption(), "");
  ed->SetCaption("gone");
  ed->SetLabelPosition(lpAbove);
  EXPECT_EQ(ed->Caption(), "");
}

TEST_F(KvEditTest, TheButtonEditSquaresItsButtonAndAsksForTheLookupUnlessItHasADialog) {
  auto* other = Add<TEdit>("other", form, 10, 200);
  auto* ed = Add<TKvBtnDBEdit>("ed", form, 10, 20);
  ed->SetAutoSize(false);
  ed->SetBounds(10, 20, 120, 21);
  TGSpeedButton* b = ed->Button();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "F2Button");
  EXPECT_EQ(b->GlyphIndex(), 8);
  // Left is 10 + 120 + 2, and the side is the edit's height.
  EXPECT_EQ(b->BoundsRect(), Bounds(132, 20, 21, 21));
  ed->SetButtonHint("lookup");
  EXPECT_EQ(b->Hint(), "lookup");
  form->Show();
  other->SetFocus();
  ClickControl(b);
  ASSERT_EQ(form->Lookups.size(), 1u);
  EXPECT_EQ(form->Lookups[0].Control, ed);
  EXPECT_EQ(form->Lookups[0].Focused, ed);

  // With a dialog handler the click goes there, with the edit as sender, and no second lookup is
  // recorded.
  ed->OnDialog = TNotifyEvent(form, &TLookupForm::OnClickHandler);
  TakeLog();
  ClickControl(b);
  EXPECT_EQ(form->Lookups.size(), 1u);
  EXPECT_EQ(TakeLog(), (Log{"click ed"}));
  ed->SetEnabled(false);
  EXPECT_FALSE(b->Enabled());
  EXPECT_FALSE(ed->EditLabel()->Enabled());
  ed->SetVisible(false);
  EXPECT_FALSE(b->Visible());
}

}  // namespace
