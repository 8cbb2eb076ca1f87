// The attached label and the labelled edits: placement from the label's own size, following
// the edit, refusals, and the edit's lookup button.
#include "controls/DBLabel.h"
#include "controls/KvtEdit.h"
#include "controlsfixture.h"
#include "platform/rtl/codepage.h"

namespace {

using Log = std::vector<std::string>;

class LabelTest : public ControlsTest {};

TEST_F(LabelTest, TheLabelKeepsToItsSideOfTheControl) {
  auto* ed = Add<TEdit>("ed", form, 100, 50);
  ed->SetAutoSize(false);
  ed->SetBounds(100, 50, 80, 21);
  auto* lbl = Add<TDBLabel>("lbl", form, 0, 0);
  EXPECT_EQ(lbl->Caption(), DesignText("挂靠标签"));
  lbl->SetCaption("Account");
  const Integer w = lbl->Width(), h = lbl->Height();  // the caption's size
  ASSERT_NE(h, ed->Height());
  const Integer middle = 50 + 21 / 2 - h / 2;
  struct Case {
    TPos Pos;
    TRect Expected;
  } cases[] = {{psTop, Bounds(100, 50 - h - 4, w, h)},
               {psLeft, Bounds(100 - w - 4, middle, w, h)},
               {psRight, Bounds(184, middle, w, h)},
               {psBottom, Bounds(100, 75, w, h)}};
  lbl->SetFocusControl(ed);
  for (const Case& c : cases) {
    lbl->SetPos(c.Pos);
    EXPECT_EQ(lbl->BoundsRect(), c.Expected) << static_cast<int>(c.Pos);
  }
  // Positions are kept on the form: an edit near the corner puts a left or top label at 0.
  ed->SetBounds(2, 3, 80, 21);
  lbl->SetPos(psLeft);
  EXPECT_EQ(lbl->Left(), 0);
  lbl->SetPos(psTop);
  EXPECT_EQ(lbl->Top(), 0);
  // A label as high as its control takes the control's top; an unchanged gap does nothing.
  lbl->SetPos(psRight);
  const TRect before = lbl->BoundsRect();
  ed->SetBounds(100, 50, 80, h);  // at run time the label follows only its own writes
  lbl->SetGap(4);
  EXPECT_EQ(lbl->BoundsRect(), before);
  lbl->SetGap(6);
  EXPECT_EQ(lbl->BoundsRect(), Bounds(186, 50, w, h));
}

TEST_F(LabelTest, TwoLabelsOfOneParentCannotServeOneControlAndAFieldNamesTheCaption) {
  auto* data = new TDataSet(form);
  auto* field = new TStringField(data);
  field->FFieldName = "ACCNO";
  field->FDisplayLabel = "Account no.";
  auto* source = new TDataSource(form);
  source->SetDataSet(data);
  auto* ed = Add<TDBEdit>("ed", form, 100, 50);
  ed->SetDataSource(source);
  ed->SetDataField("ACCNO");
  auto* a = Add<TDBLabel>("a", form, 0, 0);
  auto* b = Add<TDBLabel>("b", form, 0, 0);
  a->SetFocusControl(ed);
  EXPECT_EQ(a->Caption(), "Account no.");
  b->SetFocusControl(ed);
  EXPECT_EQ(b->FocusControl(), nullptr);
  EXPECT_EQ(BoxesWith(DesignText("不能同时有两个 DBLabel 指到同一个 Control.")), 1);
  // No such field: the caption stays.
  ed->SetDataField("NONE");
  a->SetCaption("kept");
  a->SetAutoCaption(true);
  EXPECT_EQ(a->Caption(), "kept");
}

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
  ed->SetLabelSpacing(-1);
  EXPECT_EQ(ed->LabelSpacing(), 4);
  ed->SetBounds(10, 10, 80, 21);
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
  EXPECT_EQ(b->BoundsRect(), Bounds(132, 20, 21, 21));
  ed->SetButtonHint("lookup");
  EXPECT_EQ(b->Hint(), "lookup");
  form->Show();
  other->SetFocus();
  ClickControl(b);
  ASSERT_EQ(form->Lookups.size(), 1u);
  EXPECT_EQ(form->Lookups[0].Control, ed);
  EXPECT_EQ(form->Lookups[0].Focused, ed);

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
