// The condition panel's structure: styles, the size exchange, visibility and the layout of
// its children, with the expected positions worked out from the platform's text metrics.
#include "controls/SelectPnl.h"
#include "controls/controlsfixture.h"
#include "platform/rtl/codepage.h"

namespace {

using Log = std::vector<std::string>;

// The layout the panel must have, worked out from the text metrics of its fonts and the
// sizes of its edits and buttons.
struct TExpectedLayout {
  // ChoiceBox and Inner are measured on the panel itself. The other rectangles are measured inside
  // Inner, the place shared by RangePanel and DiscretePanel, so their origin is that inner panel's
  // corner.
  TRect Inner, BeginLabel, BeginEdit, BeginButton, FinalLabel, FinalEdit, FinalButton;
  TRect List, ListButton, DeleteButton, ClearButton, ChoiceBox;
};

// Measures on a canvas of its own, so no window is needed and the panel's own arithmetic is not
// used to check itself. The cast is there for Assign's parameter.
Integer TextWidth(const TFont* f, const AnsiString& s) {
  TCanvas c;
  c.Font()->Assign(const_cast<TFont*>(f));
  return c.TextWidth(s);
}
Integer TextHeight(const TFont* f, const AnsiString& s) {
  TCanvas c;
  c.Font()->Assign(const_cast<TFont*>(f));
  return c.TextHeight(s);
}

// Fills in the range and the list rectangles for every style; the caller compares those that
// apply. b0 and f0 are the words for the one-row range, b1 and f1 those for the stacked one.
// Style, fonts, size and edit height are read from p, so p must be fully set up before the call.
TExpectedLayout Expect(TSelectPanel* p, const AnsiString& b0, const AnsiString& b1, const AnsiString& f0,
                       const AnsiString& f1) {
  TExpectedLayout e;
  const Integer w = p->Width(), h = p->Height();
  const Integer capH = TextHeight(p->Font(), p->Caption());
  const Integer eh = p->BeginMaskEdit->Height(), bw = 23, bh = 23;
  const bool open = p->CanOpenWin();
  const AnsiString hint = p->HintWord();
  const Integer boxTop = capH + 1;
  e.ChoiceBox = Bounds(16, boxTop, TextWidth(p->ChoiceBox->Font(), hint) + 24, TextHeight(p->ChoiceBox->Font(), hint) + 2);
  if (p->Style() == sp_UserChoice) {
    // The inner panel starts where the choice box ends. With 12 pixel texts the box runs from 13
    // to 27, so top is 12 + 13 + 2 = 27, and a panel 130 high leaves 130 - 27 - 2 = 101.
    const Integer top = TextHeight(p->ChoiceBox->Font(), hint) + boxTop + 2;
    e.Inner = Bounds(2, top, w - 4, h - top - 2);
  } else {
    // Without the box the inner panel starts 3 below the caption. For 420 by 130 and a 12 pixel
    // caption it is 415 wide and 112 high.
    e.Inner = Bounds(2, capH + 3, w - 2 - 1 - 2, h - (capH + 3) - 1 - 2);
  }
  const Integer iw = e.Inner.Width(), ih = e.Inner.Height();
  const TFont* lf = p->BeginLabel->Font();
  const Integer lh = TextHeight(lf, b0);
  // Only the range style without UseVertical puts both edits in one row. The user-choice style
  // uses the stacked layout below, whatever UseVertical says.
  if (p->Style() == sp_Range && !p->UseVertical()) {
    const Integer lw = TextWidth(lf, b0), fw = TextWidth(lf, f0);
    const Integer top = (ih - eh) / 2;
    // The two edits share what the labels, buttons and gaps leave. With iw 415, lw 24 and fw 12
    // the open case gives (415 - 2 - 24 - 23 - 12 - 23 - 8) / 2 - 1 = 160, and the last button
    // ends at 413. Without buttons it is 185, and the final edit ends at 415.
    const Integer ew = open ? (iw - 2 - lw - bw - fw - bw - 8) / 2 - 1 : (iw - 2 - lw - fw - 4) / 2 - 1;
    e.BeginLabel = Bounds(2, top, lw, lh);
    e.BeginEdit = Bounds(2 + lw + 1, top, ew, eh);
    e.BeginButton = Bounds(e.BeginEdit.Right + 2, top, bw, bh);
    const Integer fl = open ? e.BeginButton.Right + 2 : e.BeginEdit.Right + 4;
    e.FinalLabel = Bounds(fl, top, fw, lh);
    e.FinalEdit = Bounds(fl + fw + 2, top, ew, eh);
    e.FinalButton = Bounds(e.FinalEdit.Right + 2, top, bw, bh);
  } else {
    const Integer lw = TextWidth(lf, b1), fw = TextWidth(lf, f1);
    // The height left by two edits is split into three equal gaps: above, between and below. With
    // ih 112 and eh 20 a gap is 24, so the rows start at 24 and 68.
    const Integer a = (ih - eh - eh) / 3;
    const Integer ew = open ? iw - 2 - lw - bw - 4 : iw - 2 - lw - 2;
    e.BeginLabel = Bounds(2, a, lw, lh);
    e.BeginEdit = Bounds(2 + lw + 2, a, ew, eh);
    e.BeginButton = Bounds(e.BeginEdit.Right + 1, a, bw, bh);
    e.FinalLabel = Bounds(2, a + a + eh, fw, lh);
    // The final edit takes its left edge from the first one, so the edits line up even when the
    // two words differ in width.
    e.FinalEdit = Bounds(e.BeginEdit.Left, a + a + eh, ew, eh);
    e.FinalButton = Bounds(e.BeginButton.Left, a + a + eh, bw, bh);
  }
  // The width less bw and 3 is used whether or not the lookup button is shown: 415 gives a list of
  // 389 and a button column from 391 to 414. The three buttons stand under each other without
  // gaps, at 0, 23 and 46.
  e.List = Bounds(0, 0, iw - bw - 3, ih);
  e.ListButton = Bounds(e.List.Width() + 2, 0, bw, bh);
  e.DeleteButton = Bounds(e.ListButton.Left, bh, bw, bh);
  e.ClearButton = Bounds(e.ListButton.Left, 2 * bh, bw, bh);
  return e;
}

// Gives the tests a panel with known words. "From" and "Begin date" differ in width, so a layout
// that measures the wrong word of the pair shows up in the label and edit rectangles.
class SelectPanelLayoutTest : public ControlsTest {
 protected:
  TSelectPanel* NewPanel() {
    auto* p = Add<TSelectPanel>("sp", form, 10, 10);
    p->SetCaption(DesignText("选择部门级次"));
    TStringList b, f;
    b.Add("From");
    b.Add("Begin date");
    f.Add("To");
    f.Add(DesignText("截止"));
    p->SetBeginWords(&b);
    p->SetFinalWords(&f);
    return p;
  }
};

TEST_F(SelectPanelLayoutTest, EachStyleLaysItsChildrenOutByTheTextMetrics) {
  struct Case {
    TSelectStyle Style;
    bool Vertical;
    bool CanOpenWin;
    bool UserChoice;
    Integer Points;
  } cases[] = {
      {sp_Range, false, true, true, 9},      {sp_Range, false, false, true, 9},
      {sp_Range, true, true, true, 9},       {sp_Range, true, false, true, 12},
      {sp_Discrete, false, true, true, 9},   {sp_Discrete, false, false, true, 9},
      {sp_UserChoice, false, true, true, 9}, {sp_UserChoice, false, true, false, 9},
      {sp_UserChoice, false, false, true, 14},
  };
  for (const Case& c : cases) {
    // The checks below run for each case; the trace names the one that failed.
    SCOPED_TRACE(testing::Message() << "style " << int(c.Style) << " vertical " << c.Vertical << " open "
                                    << c.CanOpenWin << " choice " << c.UserChoice << " pt " << c.Points);
    TSelectPanel* p = NewPanel();
    p->Font()->SetSize(c.Points);
    p->SetCanOpenWin(c.CanOpenWin);
    // Must come before SetStyle: UseVertical is stored only in the range style, which a new panel
    // has.
    p->SetUseVertical(c.Vertical);
    p->SetStyle(c.Style);
    // Must come after SetStyle: UserChoice is ignored outside the user-choice style.
    p->SetUserChoice(c.UserChoice);
    // The size comes last, because a change between the range and a list style swaps the panel's
    // size.
    p->SetBounds(10, 10, 420, 130);
    const TExpectedLayout e = Expect(p, "From", "Begin date", "To", DesignText("截止"));
    // A user-choice panel shows the range or the list, depending on UserChoice; exactly one of the
    // two inner panels is visible.
    const bool range = c.Style == sp_Range || (c.Style == sp_UserChoice && c.UserChoice);
    EXPECT_EQ(p->ChoiceBox->Visible(), c.Style == sp_UserChoice);
    EXPECT_EQ(p->RangePanel->Visible(), range);
    EXPECT_EQ(p->DiscretePanel->Visible(), !range);
    EXPECT_EQ(p->IsRangeMode(), range);
    if (c.Style == sp_UserChoice) {
      EXPECT_EQ(p->ChoiceBox->BoundsRect(), e.ChoiceBox);
    }
    // Both inner panels get the same place, the hidden one too, so switching between them needs no
    // new layout.
    EXPECT_EQ(p->RangePanel->BoundsRect(), e.Inner);
    EXPECT_EQ(p->DiscretePanel->BoundsRect(), e.Inner);
    if (c.Style != sp_Discrete) {
      EXPECT_EQ(p->BeginLabel->BoundsRect(), e.BeginLabel);
      EXPECT_EQ(p->BeginMaskEdit->BoundsRect(), e.BeginEdit);
      EXPECT_EQ(p->FinalLabel->BoundsRect(), e.FinalLabel);
      EXPECT_EQ(p->FinalMaskEdit->BoundsRect(), e.FinalEdit);
      EXPECT_EQ(p->BeginF2Button->Visible(), c.CanOpenWin);
      if (c.CanOpenWin) {
        EXPECT_EQ(p->BeginF2Button->BoundsRect(), e.BeginButton);
        EXPECT_EQ(p->FinalF2Button->BoundsRect(), e.FinalButton);
      }
    }
    if (c.Style != sp_Range) {
      // The list keeps the room of its lookup button when the button is hidden.
      EXPECT_EQ(p->ListView->BoundsRect(), e.List);
      EXPECT_EQ(p->ListF2Button->BoundsRect(), e.ListButton);
      EXPECT_EQ(p->ListF2Button->Visible(), c.CanOpenWin);
      EXPECT_EQ(p->DeleteButton->BoundsRect(), e.DeleteButton);
      EXPECT_EQ(p->ClearButton->BoundsRect(), e.ClearButton);
    }
    // Takes the panel off the form before the next case adds another one of the same name.
    delete p;
  }
}

TEST_F(SelectPanelLayoutTest, ANewPanelHasItsDefaultsAndItsChildren) {
  auto* p = Add<TSelectPanel>("sp", form, 10, 10);
  EXPECT_EQ(p->Width(), 353);
  EXPECT_EQ(p->Height(), 45);
  EXPECT_EQ(p->Style(), sp_Range);
  EXPECT_EQ(p->GlyphIndex(), 8);
  EXPECT_EQ(p->HintWord(), DesignText("区间选择"));
  EXPECT_EQ(p->BeginWords()->Count(), 2);
  EXPECT_EQ(p->BeginWords()->Get(0), DesignText("起"));
  EXPECT_EQ(p->FinalWords()->Get(1), DesignText("止"));
  EXPECT_EQ(p->DateSign(), "/");
  EXPECT_TRUE(p->UserChoice());
  EXPECT_FALSE(p->ChoiceBox->Checked());
  // The size held in reserve for the list styles; the first change away from the range swaps it
  // with 353 by 45.
  EXPECT_EQ(p->OtherWidth(), 200);
  EXPECT_EQ(p->OtherHeight(), 105);
  for (TF2Button* b : {p->BeginF2Button, p->FinalF2Button, p->ListF2Button}) {
    EXPECT_EQ(b->GlyphIndex(), 8);
    EXPECT_TRUE(b->Flat());
    EXPECT_EQ(b->F2Control(), nullptr);
    EXPECT_EQ(b->Width(), 23);
  }
  EXPECT_EQ(p->DeleteButton->GlyphIndex(), 47);
  EXPECT_EQ(p->ClearButton->GlyphIndex(), 4);
  EXPECT_EQ(p->ListView->ViewStyle(), vsReport);
  EXPECT_TRUE(p->ListView->MultiSelect());
  EXPECT_TRUE(p->ListView->RowSelect());
  EXPECT_TRUE(p->ListView->ReadOnly());
  EXPECT_FALSE(p->ListView->ShowColumnHeaders());
  EXPECT_EQ(p->ListView->Cursor(), crHandPoint);
  EXPECT_EQ(p->BeginMaskEdit->Owner(), p);
  // The child hints reach the children once the list is next assigned.
  EXPECT_EQ(p->ListView->Hint(), "");
  TStringList hints;
  // The panel's own hints are copied and handed back unchanged: it is the assignment, not a new
  // text, that passes them on to the children.
  hints.Assign(p->ChildHints());
  p->SetChildHints(&hints);
  EXPECT_EQ(p->ListView->Hint(), DesignText("多选-己选择的信息"));
  EXPECT_EQ(p->ClearButton->Hint(), DesignText("多选-删除己选信息"));
}

TEST_F(SelectPanelLayoutTest, StyleChangesExchangeTheSizeAndCanBeRefusedOrRedirected) {
  auto* p = Add<TSelectPanel>("sp", form, 10, 10);
  struct TWatch : TObject {
    std::vector<std::string> Log;
    bool Refuse = false;
    bool Redirect = false;
    // next and accept are references that the panel reads after the call, so a handler can turn a
    // change down or pick another style.
    void Changing(TObject*, TSelectStyle now, TSelectStyle& next, bool& accept) {
      // Styles are logged as numbers: 0 is the range, 1 the discrete and 2 the user-choice style.
      // The line is written before a redirect, so it shows the style that was asked for.
      Log.push_back("changing " + std::to_string(now) + ">" + std::to_string(next));
      if (Refuse) accept = false;
      if (Redirect) next = sp_UserChoice;
    }
    void Change(TObject*, TSelectStyle old, TSelectStyle next) {
      Log.push_back("change " + std::to_string(old) + ">" + std::to_string(next));
    }
    void Type(TObject*) { Log.push_back("type"); }
  } w;
  p->OnStyleChanging = TStyleChangingEvent(&w, &TWatch::Changing);
  p->OnStyleChange = TStyleChangeEvent(&w, &TWatch::Change);
  p->OnTypeClick = TNotifyEvent(&w, &TWatch::Type);
  p->SetStyle(sp_Discrete);
  EXPECT_EQ(p->BoundsRect().Width(), 200);
  EXPECT_EQ(p->Height(), 105);
  EXPECT_EQ(p->OtherWidth(), 353);
  EXPECT_EQ(p->OtherHeight(), 45);
  p->SetStyle(sp_UserChoice);  // between the list styles the size stays
  EXPECT_EQ(p->Width(), 200);
  // Leaving the list styles swaps the sizes again and brings back 353 by 45.
  p->SetStyle(sp_Range);
  EXPECT_EQ(p->Width(), 353);
  EXPECT_EQ(p->Height(), 45);
  EXPECT_EQ(w.Log, (Log{"changing 0>1", "change 0>1", "changing 1>2", "change 1>2", "changing 2>0", "change 2>0"}));
  w.Log.clear();

  // Refused: nothing changes.
  w.Refuse = true;
  const TRect before = p->BoundsRect();
  p->SetStyle(sp_Discrete);
  EXPECT_EQ(p->Style(), sp_Range);
  EXPECT_EQ(p->BoundsRect(), before);
  EXPECT_TRUE(p->RangePanel->Visible());
  // Redirected: the handler's style is taken and reported.
  w.Refuse = false;
  w.Redirect = true;
  p->SetStyle(sp_Discrete);
  EXPECT_EQ(p->Style(), sp_UserChoice);
  EXPECT_EQ(w.Log.back(), "change 0>2");
  w.Redirect = false;

  // UserChoice: ignored outside the user-choice style; there it moves the box and the panels.
  w.Log.clear();
  p->SetUserChoice(false);
  EXPECT_FALSE(p->ChoiceBox->Checked());
  EXPECT_TRUE(p->DiscretePanel->Visible());
  // Writing the property raises OnTypeClick once, without a click by the user.
  EXPECT_EQ(w.Log, (Log{"type"}));
  form->Show();
  // The click goes the other way: the box sets UserChoice, and the range panel comes up.
  ClickControl(p->ChoiceBox);
  EXPECT_TRUE(p->UserChoice());
  EXPECT_TRUE(p->RangePanel->Visible());
  EXPECT_TRUE(p->IsRangeMode());
  p->SetStyle(sp_Range);
  p->SetUserChoice(false);
  EXPECT_TRUE(p->UserChoice());

  // A vertical range keeps its size through style changes; UseVertical outside the range
  // style is not even stored.
  p->SetUseVertical(true);
  const TRect vertical = p->BoundsRect();
  p->SetStyle(sp_Discrete);
  EXPECT_EQ(p->BoundsRect(), vertical);
  // The style is discrete at this point, so the write is dropped and UseVertical stays true.
  p->SetUseVertical(false);
  EXPECT_TRUE(p->UseVertical());
}

TEST_F(SelectPanelLayoutTest, WordsMasksGlyphsAndEnabledReachTheChildren) {
  auto* p = Add<TSelectPanel>("sp", form, 10, 10);
  TStringList three;
  three.Add("a");
  three.Add("b");
  three.Add("c");
  p->SetBeginWords(&three);
  // Only the first two words are kept; the third is dropped.
  EXPECT_EQ(p->BeginWords()->Count(), 2);
  EXPECT_EQ(p->BeginLabel->Caption(), "a");
  TStringList none;
  p->SetFinalWords(&none);
  // An empty list is taken as it is, yet the label still has a caption.
  EXPECT_EQ(p->FinalWords()->Count(), 0);
  EXPECT_EQ(p->FinalLabel->Caption(), DesignText("止"));

  // Set before the mask, to show that a text which fits it survives the mask's arrival.
  p->BeginMaskEdit->SetText("2024/01/05");
  p->SetEditMask("9999/99/99;1; ");
  // The last part of the mask is the blank character, here a space, so the empty text is four, two
  // and two spaces with the slashes between them.
  EXPECT_EQ(p->BlankMaskText(), "    /  /  ");
  EXPECT_EQ(p->BeginMaskEdit->Text(), "2024/01/05");
  EXPECT_EQ(p->FinalMaskEdit->EditMask(), "9999/99/99;1; ");

  p->SetGlyphIndex(9);
  for (TF2Button* b : {p->BeginF2Button, p->FinalF2Button, p->ListF2Button}) EXPECT_EQ(b->GlyphIndex(), 9);

  p->SetEnabled(false);
  // The list reaches into both inner panels, because a child's own Enabled does not turn false
  // just because its parent is disabled.
  for (TControl* c : std::vector<TControl*>{p->ChoiceBox, p->RangePanel, p->BeginLabel, p->BeginMaskEdit,
                                            p->BeginF2Button, p->ListView, p->DeleteButton, p->ClearButton})
    EXPECT_FALSE(c->Enabled());
  EXPECT_FALSE(p->ChildEnabled());
  p->SetEnabled(true);
  EXPECT_TRUE(p->ClearButton->Enabled());
}

}  // namespace
