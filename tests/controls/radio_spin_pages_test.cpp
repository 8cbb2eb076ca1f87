// Radio buttons and groups, the spin edit's sign rule and the page control's tabs.
#include "common/KvButtonLook.h"
#include "controls/ExtPage.h"
#include "controls/KvRadioButton.h"
#include "controls/KvRadioGroup.h"
#include "controls/KvSpin.h"
#include "controls/controlsfixture.h"
#include "platform/ui/extctrls.h"

namespace {

using Log = std::vector<std::string>;

// Drives radio buttons, the radio group, the spin edit and the page control by clicks, typing and
// property writes, and compares them with values worked out beside them. Events go to a shared log
// that TakeLog empties, so a call before a step drops what the set-up wrote and a call after it
// shows that step alone. Drawing is checked in two ways: the caption's pixels are read from a
// bitmap, and the tabs from the operations their canvas recorded.
class RadioTest : public ControlsTest {};

TEST_F(RadioTest, CheckingOneRadioButtonUnchecksItsSiblingsOfTheSameKindOnly) {
  auto* a = Add<TKvRadioButton>("a", form, 10, 10);
  auto* b = Add<TKvRadioButton>("b", form, 10, 30);
  auto* plain = Add<TRadioButton>("plain", form, 10, 50);
  auto* box = Add<TPanel>("box", form, 200, 10, 150, 60);
  auto* c = Add<TKvRadioButton>("c", box, 4, 4);
  for (TKvRadioButton* r : {a, b, c}) r->OnClick = TNotifyEvent(form, &TLookupForm::OnClickHandler);
  form->Show();
  plain->SetCheckedProp(true);
  c->SetCheckedProp(true);
  TakeLog();
  ClickControl(a);
  EXPECT_TRUE(a->Checked());
  EXPECT_TRUE(a->TabStop());
  ClickControl(b);
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  // The tab stop follows the check mark, so Tab reaches the chosen button of the set and not the
  // others.
  EXPECT_FALSE(a->TabStop());
  EXPECT_TRUE(plain->Checked());  // not one of ours
  EXPECT_TRUE(c->Checked());      // another parent
  // Unchecking a is no click: it is logged once, for its own click, and not again when b takes
  // over.
  EXPECT_EQ(TakeLog(), (Log{"click a", "click b"}));
  // The window carries the radio style; the text side re-creates it.
  EXPECT_EQ(b->WindowClassName(), "BUTTON");
  // The low four bits of a button's window style hold its type; the other style bits lie above
  // them.
  EXPECT_EQ(b->WindowStyle() & 0xF, BS_RADIOBUTTON);
  EXPECT_EQ(b->WindowStyle() & BS_LEFTTEXT, 0u);
  b->SetAlignment(taLeftJustify);
  EXPECT_EQ(b->WindowStyle() & BS_LEFTTEXT, BS_LEFTTEXT);
  // A check mark belongs to the window and is lost with it, so the re-created window must have
  // been given it again.
  EXPECT_EQ(SendMessage(b->Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

// The first column from x0 with a pixel unlike the background.
Integer FirstInk(const TBitmap& shot, Integer x0, TColor background) {
  // Columns are the outer loop, so the first hit is the leftmost ink at any height; a picture
  // without ink gives -1.
  for (Integer x = x0; x < shot.Width(); ++x)
    for (Integer y = 0; y < shot.Height(); ++y)
      if (shot.Pixel(x, y) != background) return x;
  return -1;
}

// The first column of the picture where the caption's ink begins (right of the circle).
Integer CaptionInkStart(TKvRadioButton* r) {
  TBitmap shot(r->Width(), r->Height());
  r->PaintTo(shot.Canvas(), 0, 0);
  // A scan from 0 would find the circle itself. Column 14 is left of the smallest caption position
  // tested, 19.
  return FirstInk(shot, 14, ColorToRGB(clBtnFace));
}

// Where the caption's ink begins when it is drawn at x = 0 (the first glyph's bearing).
Integer CaptionBearing(TKvRadioButton* r) {
  TBitmap shot(200, 40);
  shot.Canvas()->Brush()->SetColor(clBtnFace);
  shot.Canvas()->FillRect(Rect(0, 0, 200, 40));
  // The background is already filled; a clear brush lets TextOut add the glyphs' pixels and
  // nothing else.
  shot.Canvas()->Brush()->SetStyle(bsClear);
  shot.Canvas()->Font()->Assign(r->Font());
  shot.Canvas()->TextOut(0, 0, r->Caption());
  return FirstInk(shot, 0, ColorToRGB(clBtnFace));
}

TEST_F(RadioTest, TheCaptionIsDrawnRightOfACircleThatFollowsTheFontSize) {
  auto* r = Add<TKvRadioButton>("r", form, 10, 10, 200, 40);
  r->SetCaption("Monthly");
  // The button's background must be clBtnFace, because CaptionInkStart takes every other colour
  // for ink.
  r->SetParentColor(false);
  r->SetColor(clBtnFace);
  struct Case {
    Integer Points;
    Integer X;
  } cases[] = {{9, 19}, {20, 21}};
  for (const Case& c : cases) {
    r->Font()->SetSize(c.Points);
    EXPECT_EQ(TKvRadioButton::CircleWidth(c.Points), c.X);
    // A glyph's ink need not start at its drawing position, so the bearing measured in the same
    // font is added: at 9 points with a bearing of 1, the ink begins at 19 + 1 = 20.
    EXPECT_EQ(CaptionInkStart(r), c.X + CaptionBearing(r)) << c.Points;
  }
  EXPECT_EQ(TKvRadioButton::CircleWidth(8), 17);
  EXPECT_EQ(TKvRadioButton::CircleWidth(70), 39);
  // Sizes 0 and 81 share the value 44, so 0 is not treated as a very small font, which would give
  // less than the 17 of size 8.
  EXPECT_EQ(TKvRadioButton::CircleWidth(0), 44);
  EXPECT_EQ(TKvRadioButton::CircleWidth(81), 44);
}

TEST_F(RadioTest, TheModulesRadioButtonsAreRoundAndFrameTheirCaptionWhenFocused) {
  auto* r = Add<TKvRadioButton>("r", form, 10, 10, 150, 17);
  r->SetCaption("Monthly");
  auto* other = Add<TKvRadioButton>("other", form, 10, 40, 150, 17);
  auto* g = Add<TKvRadioGroup>("rg", form, 10, 70, 160, 80);
  g->Items()->Add("Levels");
  g->Items()->Add("No details");
  g->SetItemIndex(0);
  form->Show();
  for (bool enabled : {true, false}) {
    r->SetEnabled(enabled);
    for (bool checked : {false, true}) {
      r->SetCheckedProp(checked);
      KvExpectRoundButton(*KvShot(r), 0, 2, r->Color(), checked, enabled, r->Name());
    }
  }
  r->SetEnabled(true);
  for (Integer i = 0; i < g->ButtonCount(); ++i) {
    TKvRadioButton* b = g->Buttons(i);
    KvExpectRoundButton(*KvShot(b), 0, (b->Height() - 13) / 2, b->Color(), i == 0, true, "group button");
  }
  // The caption is drawn again over the platform's: the focused button frames it again.
  // (Taking the focus from the keyboard chooses a radio button: r is chosen again first.)
  other->SetFocus();
  r->SetCheckedProp(true);
  const auto plain = KvShot(r);
  r->SetFocus();
  const auto focused = KvShot(r);
  KvExpectRoundButton(*focused, 0, 2, r->Color(), true, true, "focused");
  // The focus frame lies around the caption, right of the round button.
  const KvDifference frame = KvCompare(*plain, *focused);
  EXPECT_GT(frame.Count, 20);
  EXPECT_GE(frame.Left, TKvRadioButton::CircleWidth(r->Font()->Size()) - 1);
}

TEST_F(RadioTest, TheGroupArrangesItsButtonsInColumnsAndNamesTheChosenLine) {
  auto* g = Add<TKvRadioGroup>("rg", form, 10, 10, 137, 105);
  g->OnClick = TNotifyEvent(form, &TLookupForm::OnClickHandler);
  g->Items()->Add("Levels");
  g->Items()->Add("No details");
  ASSERT_EQ(g->ButtonCount(), 2);
  // One column takes the group's width less 10: 137 - 10 = 127.
  EXPECT_EQ(g->Buttons(0)->Width(), 127);
  EXPECT_EQ(g->Buttons(0)->Left(), 8);
  EXPECT_TRUE(g->Buttons(1)->Visible());

  // Five lines in two columns: three rows, filled column by column, from the font's height.
  g->Items()->Add("c");
  g->Items()->Add("d");
  g->Items()->Add("e");
  g->SetColumns(2);
  TCanvas metrics;
  metrics.Font()->Assign(g->Font());
  const Integer t = metrics.TextHeight("0"), room = g->Height() - t - 5, bh = room / 3;
  const Integer bw = (g->Width() - 10) / 2, top = t + 1 + (room % 3) / 2;
  for (Integer i = 0; i < 5; ++i)
    EXPECT_EQ(g->Buttons(i)->BoundsRect(), Bounds((i / 3) * bw + 8, (i % 3) * bh + top, bw, bh)) << i;
  // The number of columns is kept within 1 to 16.
  g->SetColumns(0);
  EXPECT_EQ(g->Columns(), 1);
  g->SetColumns(20);
  EXPECT_EQ(g->Columns(), 16);

  form->Show();
  TakeLog();
  g->SetItemIndex(1);
  EXPECT_TRUE(g->Buttons(1)->Checked());
  EXPECT_EQ(TakeLog(), (Log{"click rg"}));
  // Choosing the line that is already chosen raises no click.
  g->SetItemIndex(1);
  EXPECT_TRUE(TakeLog().empty());
  ClickControl(g->Buttons(3));
  EXPECT_EQ(g->ItemIndex(), 3);
  EXPECT_FALSE(g->Buttons(1)->Checked());
  // Two buttons change their state, but the group reports one click.
  EXPECT_EQ(TakeLog(), (Log{"click rg"}));
  // An index past the end takes the last line, here 4 of five lines; below, any negative one
  // becomes -1 with no button checked.
  g->SetItemIndex(9);
  EXPECT_EQ(g->ItemIndex(), 4);
  // Deleting the chosen last line moves the choice to the new last line.
  g->Items()->Delete(4);
  EXPECT_EQ(g->ItemIndex(), 3);
  g->SetItemIndex(-3);
  EXPECT_EQ(g->ItemIndex(), -1);
  for (Integer i = 0; i < g->ButtonCount(); ++i) EXPECT_FALSE(g->Buttons(i)->Checked());
  g->SetEnabled(false);
  EXPECT_FALSE(g->Buttons(0)->Enabled());
}

class SpinTest : public ControlsTest {};

TEST_F(SpinTest, AMisplacedSignIsTakenOutAndEachChangeIsReportedOnce) {
  auto* sp = Add<TKvSpinEdit>("sp", form, 10, 10);
  sp->OnChange = TNotifyEvent(form, &TLookupForm::OnChangeHandler);
  form->Show();
  sp->SetFocus();
  // Changes counts the OnChange events of one typed text. "12-" gives three, one for each key: the
  // minus is reported once although it is taken out again. A sign in front stays, as in "-12",
  // while the second sign of "-+" goes.
  struct Case {
    const char* Typed;
    const char* Text;
    size_t Changes;
  } cases[] = {{"12-", "12", 3}, {"1-2", "12", 3}, {"-12", "-12", 3}, {"+5+", "+5+", 3}, {"-+", "-", 2}};
  for (const Case& c : cases) {
    sp->SetText("");
    TakeLog();
    TypeText(c.Typed);
    EXPECT_EQ(sp->Text(), c.Text) << c.Typed;
    EXPECT_EQ(TakeLog().size(), c.Changes) << c.Typed;
  }
  // The caret stays where the sign was typed, so typing goes on in place.
  sp->SetText("");
  // If taking out the minus moved the caret to the start, the 2 would land before the 1.
  TypeText("1-2");
  TypeText("3");
  EXPECT_EQ(sp->Text(), "123");
  // A blank text raises nothing.
  TakeLog();
  // The text does change here, from "123" to nothing, and is still not reported.
  sp->SetText("");
  sp->SetText("  ");
  EXPECT_TRUE(TakeLog().empty());
}

class PagesTest : public ControlsTest {};

TEST_F(PagesTest, TabsAreDrawnByTheControlCountingShownTabsOnly) {
  auto* pc = Add<TExtPageControl>("pc", form, 10, 10, 300, 200);
  std::vector<TTabSheet*> sheets;
  for (const char* caption : {"A", "B", "C"}) {
    auto* s = new TTabSheet(form);
    s->SetPageControl(pc);
    s->SetCaption(caption);
    sheets.push_back(s);
  }
  // Tabs are numbered among the shown ones, so tab 1 is now C's while sheets[1] is still B.
  sheets[1]->SetTabVisible(false);
  pc->SetActivePage(sheets[0]);
  form->Show();
  // Without this style Windows paints the tabs itself and does not ask the control to.
  EXPECT_NE(pc->WindowStyle() & TCS_OWNERDRAWFIXED, 0u);
  // Drops what was drawn while the form was shown, so the counts below cover one repaint.
  pc->Canvas()->ClearOperations();
  pc->Repaint();
  std::vector<KvCanvasOp> texts, fills;
  for (const KvCanvasOp& op : pc->Canvas()->Operations()) {
    if (op.Kind == KvCanvasOpKind::DrawText) texts.push_back(op);
    if (op.Kind == KvCanvasOpKind::FillRect) fills.push_back(op);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "A");
  EXPECT_EQ(texts[1].Text, "C");
  EXPECT_TRUE(texts[0].FontStyle.Contains(fsBold));
  EXPECT_EQ(texts[0].FontColor, clCaptionText);
  EXPECT_FALSE(texts[1].FontStyle.Contains(fsBold));
  EXPECT_EQ(texts[1].FontColor, clInactiveCaptionText);
  TRect active = pc->TabRect(0);
  // The active tab's fill keeps 2 pixels away from each edge; an inactive tab is filled to its
  // full rectangle.
  InflateRect(active, -2, -2);
  auto filled = [&](const TRect& r, TColor colour) {
    return std::any_of(fills.begin(), fills.end(),
                       [&](const KvCanvasOp& op) { return op.Rect == r && op.BrushColor == colour; });
  };
  EXPECT_TRUE(filled(active, clActiveCaption));
  EXPECT_TRUE(filled(pc->TabRect(1), clInactiveCaption));
  TRect text1 = pc->TabRect(1);
  // The inactive caption sits 2 pixels lower than its tab's top, with the other edges unchanged.
  text1.Top += 2;
  EXPECT_EQ(texts[1].Rect, text1);

  // A handler takes over all tab drawing.
  struct TDrawer : TObject {
    std::vector<Integer> Tabs;
    void Draw(TCustomTabControl*, Integer tab, const TRect&, bool) { Tabs.push_back(tab); }
  } drawer;
  pc->OnDrawTab = TDrawTabEvent(&drawer, &TDrawer::Draw);
  pc->Canvas()->ClearOperations();
  pc->Repaint();
  EXPECT_EQ(drawer.Tabs, (std::vector<Integer>{0, 1}));
  for (const KvCanvasOp& op : pc->Canvas()->Operations()) EXPECT_NE(op.Kind, KvCanvasOpKind::DrawText);

  // The user's click on the second shown tab opens page C.
  ClickControl(pc, pc->TabRect(1).Left + 3, pc->TabRect(1).Top + 3);
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
}

}  // namespace
