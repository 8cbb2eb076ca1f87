// The attached label: placement from the label's own size, refusals and field captions.
#include "controls/DBLabel.h"
#include "platform/ui/dbctrls.h"
#include "controls/controlsfixture.h"
#include "platform/rtl/codepage.h"

namespace {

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

}  // namespace
