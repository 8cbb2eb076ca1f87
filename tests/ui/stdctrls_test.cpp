// The standard controls' event behaviour the module relies on.
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/mask.h"
#include "platform/ui/spin.h"
#include "uifixture.h"

namespace {

using Log = std::vector<std::string>;

// The base SetUp has to run first, as it provides the form that is shown here. The handlers log an
// event word and the sender's name, and TakeLog returns the entries and empties the log, so each
// check sees what happened since the last one.
class ControlsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form->Show();
  }
  TNotifyEvent Click() { return TNotifyEvent(form, &TLogForm::OnClickHandler); }
  TNotifyEvent Change() { return TNotifyEvent(form, &TLogForm::OnChangeHandler); }
};

TEST_F(ControlsTest, CheckingARadioButtonByCodeRunsItsClickAndUnchecksItsSiblings) {
  auto* r1 = Add<TRadioButton>("R1", form, 8, 8);
  auto* r2 = Add<TRadioButton>("R2", form, 8, 30);
  auto* other = Add<TGroupBox>("Other", form, 200, 8);
  // Its parent is the group box, which puts it outside the group that R1 and R2 form on the form.
  auto* r3 = Add<TRadioButton>("R3", other, 8, 20);
  for (auto* r : {r1, r2, r3}) r->OnClick = Click();
  r3->SetCheckedProp(true);
  r1->SetCheckedProp(true);
  // This also unchecks R1, but R1 logs nothing for it.
  r2->SetCheckedProp(true);
  EXPECT_EQ(TakeLog(), (Log{"click R3", "click R1", "click R2"}));
  EXPECT_FALSE(r1->Checked());
  EXPECT_TRUE(r3->Checked());  // another parent
  r2->SetCheckedProp(false);   // unchecking runs nothing
  r2->SetCheckedProp(true);
  r2->SetCheckedProp(true);  // already checked: nothing
  EXPECT_EQ(TakeLog(), (Log{"click R2"}));
  // The user's click checks it the same way.
  ClickControl(r1);
  EXPECT_TRUE(r1->Checked());
  EXPECT_FALSE(r2->Checked());
  EXPECT_EQ(TakeLog(), (Log{"click R1"}));
}

TEST_F(ControlsTest, CheckBoxToggledByUserOrCodeRunsOnClick) {
  auto* c = Add<TCheckBox>("C1", form, 8, 8);
  c->OnClick = Click();
  ClickControl(c);
  EXPECT_TRUE(c->Checked());
  // The first click checked the box, this unchecks it and the space bar checks it again: three
  // changes, three events.
  c->SetCheckedProp(false);
  c->SetFocus();
  PressKey(VK_SPACE);
  EXPECT_TRUE(c->Checked());
  EXPECT_EQ(TakeLog(), (Log{"click C1", "click C1", "click C1"}));
  c->SetAllowGrayed(true);
  // Start of the three-state cycle: a click leads from unchecked to grayed, the next one to
  // checked.
  c->SetState(cbUnchecked);
  TakeLog();
  ClickControl(c);
  EXPECT_EQ(c->State(), cbGrayed);
  ClickControl(c);
  EXPECT_EQ(c->State(), cbChecked);
}

TEST_F(ControlsTest, ComboItemIndexByCodeRaisesNothingWhileTheUsersChoiceDoes) {
  auto* cb = Add<TComboBox>("Combo", form, 8, 8);
  cb->SetStyle(csDropDownList);
  for (const char* s : {"Apple", "Banana", "Cherry"}) cb->Items()->Add(s);
  cb->OnChange = Change();
  cb->OnClick = Click();
  cb->SetItemIndex(1);
  EXPECT_EQ(cb->Text(), "Banana");
  EXPECT_TRUE(TakeLog().empty());
  cb->SetFocus();
  // Moves from index 1 to 2. OnClick comes before OnChange.
  PressKey(VK_DOWN);
  EXPECT_EQ(cb->ItemIndex(), 2);
  EXPECT_EQ(cb->Text(), "Cherry");
  EXPECT_EQ(TakeLog(), (Log{"click Combo", "change Combo"}));
  // With OnSelect assigned the choice raises OnSelect in place of OnChange.
  cb->OnSelect = TNotifyEvent(form, &TLogForm::OnSelectHandler);
  // In a drop-down list a typed letter picks the item that starts with it, here "Apple", whatever
  // its case.
  TypeText("a");
  EXPECT_EQ(cb->ItemIndex(), 0);
  EXPECT_EQ(TakeLog(), (Log{"click Combo", "select Combo"}));
  // From index 0 two presses reach the last item, 2, and the third already has no effect. The log
  // is then emptied, so the last press is judged alone.
  PressKey(VK_DOWN);  // at the last item nothing changes
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  TakeLog();
  PressKey(VK_DOWN);
  EXPECT_TRUE(TakeLog().empty());
}

class TDropLog : public TObject {
 public:
  // Within this class Log means this member and not the alias above, which is why its type is
  // spelled out.
  std::vector<std::string> Log;
  void Drop(TObject*) { Log.push_back("dropdown"); }
  void Close(TObject*) { Log.push_back("closeup"); }
  void Click(TObject*) { Log.push_back("click"); }
};

TEST_F(ControlsTest, ComboDropsDownByF4OrAltDownAndKeepsEnterWhileDropped) {
  TDropLog dl;
  auto* cb = Add<TComboBox>("Combo", form, 8, 8);
  auto* ok = Add<TButton>("Ok", form, 8, 60);
  // Enter goes to this button when the combo does not keep it, so a "click" in the log shows where
  // the key went.
  ok->SetDefault(true);
  ok->OnClick = TNotifyEvent(&dl, &TDropLog::Click);
  for (const char* s : {"One", "Two"}) cb->Items()->Add(s);
  cb->OnDropDown = TNotifyEvent(&dl, &TDropLog::Drop);
  cb->OnCloseUp = TNotifyEvent(&dl, &TDropLog::Close);
  cb->SetFocus();
  PressKey(VK_F4);
  EXPECT_TRUE(cb->DroppedDown());
  PressKey(VK_RETURN);  // closes the list, does not reach the default button
  EXPECT_FALSE(cb->DroppedDown());
  PressKey(VK_DOWN, {ssAlt});
  EXPECT_TRUE(cb->DroppedDown());
  // Moves the choice in the open list, so that Escape has something to undo.
  PressKey(VK_DOWN);
  PressKey(VK_ESCAPE);  // closes, restoring the choice before dropping (none)
  EXPECT_EQ(cb->ItemIndex(), -1);
  PressKey(VK_RETURN);  // now the default button
  // In order: F4, Enter, Alt+Down, Escape, and the Enter that reached the button.
  EXPECT_EQ(dl.Log, (std::vector<std::string>{"dropdown", "closeup", "dropdown", "closeup", "click"}));
  // Typing in the edit part changes the text and raises OnChange.
  cb->OnChange = Change();
  // With the whole text selected the first letter replaces it. Each of the two letters raises one
  // OnChange.
  cb->SelectAll();
  TypeText("Xy");
  EXPECT_EQ(cb->Text(), "Xy");
  EXPECT_EQ(TakeLog(), (Log{"change Combo", "change Combo"}));
}

TEST_F(ControlsTest, ListBoxSelectsByClickAndKeysAndAnswersListMessages) {
  auto* lb = Add<TListBox>("List", form, 8, 8, 120, 100);
  lb->OnClick = Click();
  for (const char* s : {"alpha", "Beta", "gamma"}) lb->Items()->Add(s);
  HWND h = lb->Handle();
  EXPECT_EQ(SendMessage(h, LB_GETCOUNT, 0, 0), 3);
  // A start of -1 searches from the top. "be" matches the beginning of "Beta" without regard to
  // case, and the answer is its index.
  EXPECT_EQ(SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("be")), 1);
  EXPECT_EQ(lb->ItemIndex(), 1);
  EXPECT_TRUE(TakeLog().empty());  // selection by message or code: no event
  // The exact search ignores case too, but needs the whole text.
  EXPECT_EQ(SendMessage(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("GAMMA")), 2);
  EXPECT_EQ(SendMessage(h, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("zz")), LB_ERR);
  Integer itemH = lb->ItemHeight();
  // Two item heights skip the first two rows, and the small additions land just inside the third.
  ClickControl(lb, 10, 2 + itemH * 2 + 1);
  EXPECT_EQ(lb->ItemIndex(), 2);
  PressKey(VK_HOME);
  EXPECT_EQ(lb->ItemIndex(), 0);
  EXPECT_EQ(TakeLog(), (Log{"click List", "click List"}));
  // The deleted item was the selected one, and the selection does not pass to its neighbour.
  lb->Items()->Delete(0);
  EXPECT_EQ(lb->ItemIndex(), -1);
  lb->SetSorted(true);
  // In a sorted list Add chooses the place itself: ahead of "Beta" and "gamma", not at the end.
  lb->Items()->Add("Aardvark");
  EXPECT_EQ(lb->Items()->Get(0), "Aardvark");
}

TEST_F(ControlsTest, RadioGroupClicksOncePerIndexChange) {
  auto* g = Add<TRadioGroup>("Group", form, 8, 8, 200, 120);
  for (const char* s : {"A", "B", "C"}) g->Items()->Add(s);
  g->OnClick = Click();
  // Stops the test here if buttons are missing, before they are used by index.
  ASSERT_EQ(g->ButtonCount(), 3);
  g->SetItemIndex(1);
  // The index is already 1, so this logs nothing.
  g->SetItemIndex(1);
  EXPECT_EQ(TakeLog(), (Log{"click Group"}));
  EXPECT_TRUE(g->Buttons(1)->Checked());
  ClickControl(g->Buttons(2));
  EXPECT_EQ(g->ItemIndex(), 2);
  EXPECT_FALSE(g->Buttons(1)->Checked());
  EXPECT_EQ(TakeLog(), (Log{"click Group"}));
  // Three buttons in three columns make a single row: same top, growing left.
  g->SetColumns(3);
  EXPECT_GT(g->Buttons(1)->Left(), g->Buttons(0)->Left());
  EXPECT_EQ(g->Buttons(1)->Top(), g->Buttons(0)->Top());
  g->SetItemIndex(9);  // limited to the last
  EXPECT_EQ(g->ItemIndex(), 2);
}

TEST_F(ControlsTest, MaskedEditShowsLiteralsAcceptsByPositionAndKeepsTextWhenRemasked) {
  auto* m = Add<TMaskEdit>("Date", form, 8, 8);
  m->OnChange = Change();
  // The parts after the mask say whether Text keeps the literals (1) or not (0), and which
  // character shows an empty position.
  m->SetEditMask("9999/99/99;1; ");
  EXPECT_EQ(m->EditText(), "    /  /  ");
  EXPECT_EQ(m->Text(), "    /  /  ");
  m->SetText("");  // clearing gives the blank text with its literals
  EXPECT_EQ(m->Text(), "    /  /  ");
  TakeLog();
  m->SetFocus();
  m->SetSelStart(0);
  Desktop().ClearBeeps();
  // The four digits fill the year, x beeps and changes nothing, and 0 lands behind the slash. Five
  // accepted characters give five OnChange events.
  TypeText("2024x0");  // x is refused where a digit belongs; "/" is stepped over
  EXPECT_EQ(m->EditText(), "2024/0 /  ");
  EXPECT_EQ(Desktop().Beeps().size(), 1u);
  EXPECT_EQ(TakeLog().size(), 5u);
  m->SetText("2023/12/31");
  EXPECT_EQ(m->Text(), "2023/12/31");
  EXPECT_EQ(TakeLog(), (Log{"change Date"}));
  // Without saved literals Text holds the characters only; EditText keeps showing them.
  m->SetEditMask("9999/99/99;0;_");
  EXPECT_EQ(m->EditText(), "2023/12/31");
  EXPECT_EQ(m->Text(), "20231231");
  // The characters are spread over the positions without their slashes: 2024, then 01. The two
  // left over show the blank character.
  m->SetText("202401");
  EXPECT_EQ(m->EditText(), "2024/01/__");
  // Unmasked again: the text stays.
  m->SetEditMask("");
  // The two empty day positions come out as spaces, not as "_".
  EXPECT_EQ(m->Text(), "202401  ");
  // ">" turns letters into capitals, L takes a letter and 0 a digit. With 0 in the second part the
  // input comes without the hyphen, with 1 it includes it; the missing third digit then shows as
  // "_".
  EXPECT_EQ(FormatMaskText("!>LL-000;0;_", "ab123"), "AB-123");
  EXPECT_EQ(FormatMaskText("!>LL-000;1;_", "ab-12"), "AB-12_");
}

TEST_F(ControlsTest, AMaskGivenToAnEditKeepsATextThatFitsIt) {
  auto* m = Add<TMaskEdit>("Day", form, 8, 8);
  const struct {
    const char* Text;
    const char* Mask;
    const char* Shown;
  } cases[] = {
      {"2024/02/06", "9999/99/99;1;_", "2024/02/06"},  // fits: kept as it stands
      {"20240206", "9999/99/99;1;_", "2024/02/06"},    // the characters fill the input positions
      {"2024/02", "9999/99/99;1;_", "2024/02/__"},
      {"2024x02", "9999/99/99;1;_", "2024/_0/2_"},     // a refused character leaves its position blank
      {"ab-123", "!>LL-000;0;_", "AB-123"},
      {"12:30", "99:99;1; ", "12:30"},
  };
  for (const auto& c : cases) {
    m->SetEditMask("");
    m->SetText(c.Text);
    m->SetEditMask(c.Mask);
    EXPECT_EQ(m->EditText(), c.Shown) << c.Text << " under " << c.Mask;
  }
}

TEST_F(ControlsTest, RequiredMaskPositionsAreCheckedWhenLeaving) {
  auto* m = Add<TMaskEdit>("Code", form, 8, 8);
  auto* e = Add<TEdit>("Other", form, 8, 40);
  // Both digits are required, so a single one is not enough to leave the control.
  m->SetEditMask("00;1;_");
  m->SetFocus();
  TypeText("1");
  EXPECT_THROW(e->SetFocus(), EDBEditError);
  EXPECT_TRUE(m->Focused());
  // Without this the typed 2 would replace the selected 1 instead of filling the second position.
  m->SetSelStart(1);  // the focus came back with the text selected
  TypeText("2");
  e->SetFocus();
  EXPECT_TRUE(e->Focused());
}

TEST_F(ControlsTest, AMemosLinesAreAStringListEvenWhereALineIsEmpty) {
  auto* m = Add<TMemo>("Note", form, 8, 8);
  TStrings* lines = m->Lines();
  lines->Add("a");
  lines->Add("");
  ASSERT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->Get(1), "");
  lines->Add("");
  EXPECT_EQ(lines->Count(), 3);
  lines->Put(2, "c");
  EXPECT_EQ(lines->Text(), "a\r\n\r\nc\r\n");
  lines->Delete(2);
  EXPECT_EQ(lines->Count(), 2);
  lines->SetText("x\r\n\r\n");
  EXPECT_EQ(lines->Count(), 2);
  lines->Clear();
  lines->Add("");
  EXPECT_EQ(lines->Count(), 1);
}

TEST_F(ControlsTest, SpinEditStepsClampsAndRefusesLetters) {
  auto* s = Add<TSpinEdit>("Spin", form, 8, 8);
  s->SetMinValue(1);
  s->SetMaxValue(5);
  s->SetValue(4);
  s->SetFocus();
  PressKey(VK_UP);
  // The first press went from 4 to 5, so this one is stopped by the maximum.
  PressKey(VK_UP);
  EXPECT_EQ(s->Value(), 5);
  PressKey(VK_DOWN);
  EXPECT_EQ(s->Text(), "4");
  s->SelectAll();
  // x is refused but 9 is taken, although it is above the maximum. Typing does not limit the text,
  // reading Value does.
  TypeText("x9");
  EXPECT_EQ(s->Text(), "9");
  EXPECT_EQ(s->Value(), 5);  // read limited
  // The step starts from the limited value 5 and cannot go higher, so 5 is written back over the
  // typed 9.
  ClickControl(s->Button(), 5, 2);  // the upper half
  EXPECT_EQ(s->Text(), "5");
}

TEST_F(ControlsTest, SpeedButtonsOfAGroupStayDownExclusivelyAndDownByCodeRunsNoClick) {
  auto* a = new TSpeedButton(form);
  a->SetName("A");
  a->SetParent(form);
  auto* b = new TSpeedButton(form);
  b->SetName("B");
  b->SetParent(form);
  b->SetLeft(30);
  for (auto* s : {a, b}) {
    s->SetGroupIndex(1);
    s->OnClick = Click();
  }
  // A press set by code changes the state without an event, unlike the radio button's check.
  a->SetDown(true);
  EXPECT_TRUE(TakeLog().empty());
  ClickControl(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(TakeLog(), (Log{"click B"}));
  ClickControl(b);  // without AllowAllUp it stays down
  EXPECT_TRUE(b->Down());
  // Set on A, yet it lets B go up: the setting holds for the whole group.
  a->SetAllowAllUp(true);
  ClickControl(b);
  EXPECT_FALSE(b->Down());
  // A plain speed button clicks and never stays down.
  auto* plain = new TSpeedButton(form);
  plain->SetParent(form);
  plain->SetLeft(60);
  // Without a group index the button cannot be held down, so this has no effect.
  plain->SetDown(true);
  EXPECT_FALSE(plain->Down());
}

TEST_F(ControlsTest, BitButtonKindsSetResultsAndCloseTheForm) {
  auto* b = new TBitBtn(form);
  b->SetParent(form);
  // The kind sets the modal result, the Cancel flag and the caption together.
  b->SetKind(bkCancel);
  EXPECT_EQ(b->ModalResult(), mrCancel);
  EXPECT_TRUE(b->Cancel());
  EXPECT_EQ(b->Caption(), "Cancel");
  b->SetKind(bkClose);
  // The form was shown with Show, not modally, so the button has to close it itself.
  ClickControl(b);
  EXPECT_FALSE(form->Visible());
}

TEST_F(ControlsTest, ParentFontAndColorFollowTheParentUntilSetOwn) {
  auto* p = Add<TPanel>("Panel", form, 8, 8, 200, 100);
  auto* l = new TLabel(form);
  l->SetParent(p);
  p->Font()->SetHeight(-20);
  EXPECT_EQ(l->Font()->Height(), -20);
  EXPECT_TRUE(l->ParentFont());
  // Changing one property makes the font the label's own. It keeps the height of -20 it had from
  // the panel, and the later -30 no longer reaches it.
  l->Font()->SetStyle({fsBold});
  EXPECT_FALSE(l->ParentFont());
  p->Font()->SetHeight(-30);
  EXPECT_EQ(l->Font()->Height(), -20);
  p->SetColor(clRed);
  // The colour is followed separately from the font, so it still comes from the panel.
  EXPECT_EQ(l->Color(), clRed);
  // Enabled is each control's own.
  p->SetEnabled(false);
  EXPECT_TRUE(l->Enabled());
}

TEST_F(ControlsTest, AlignmentPlacesControlsAndFollowsResizes) {
  auto* top = Add<TPanel>("Top", form, 0, 0, 50, 30);
  top->SetAlign(alTop);
  auto* left = Add<TPanel>("Left", form, 0, 0, 60, 30);
  left->SetAlign(alLeft);
  auto* client = Add<TPanel>("Client", form, 0, 0, 10, 10);
  client->SetAlign(alClient);
  // Taken before the form is widened, as the later width check adds the 40 to these old measures.
  const TRect cr = form->ClientRect();
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, cr.Right, 30));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 60, cr.Bottom));
  // The space is shared out in turn: Top takes the full width, Left what is below it, Client the
  // rest.
  EXPECT_EQ(client->BoundsRect(), Rect(60, 30, cr.Right, cr.Bottom));
  form->SetWidth(form->Width() + 40);
  EXPECT_EQ(client->Width(), cr.Right - 60 + 40);
  // A hidden control gives up its strip, so Left moves up to 0.
  top->SetVisible(false);
  EXPECT_EQ(left->Top(), 0);
  // A splitter resizes its neighbour.
  auto* split = new TSplitter(form);
  split->SetParent(form);
  // Puts the splitter at the right edge of Left, which makes that panel the neighbour it resizes.
  split->SetLeft(left->Width());
  ASSERT_EQ(split->FindControl(), left);
  MouseDownOn(split, 1, 50);
  // The drag from 1 to 21 is 20 pixels, so Left grows from 60 to 80.
  MouseMoveOn(split, 21, 50);
  MouseUpOn(split, 21, 50);
  EXPECT_EQ(left->Width(), 80);
}

TEST_F(ControlsTest, RepaintAccountingCountsInvalidationsAndPaints) {
  auto* p = Add<TPanel>("Panel", form, 8, 8, 100, 40);
  Integer before = p->InvalidateCount();
  p->SetCaption("x");
  p->SetBevelOuter(bvLowered);
  // A lower bound, since one property change may invalidate more than once.
  EXPECT_GE(p->InvalidateCount(), before + 2);
  EXPECT_TRUE(p->NeedsPaint());
  Integer paints = p->PaintCount();
  // Paints at once because an invalidation is pending, and clears it, so a second call finds
  // nothing to do.
  p->Update();
  EXPECT_EQ(p->PaintCount(), paints + 1);
  EXPECT_FALSE(p->NeedsPaint());
  p->Update();  // nothing to paint
  EXPECT_EQ(p->PaintCount(), paints + 1);
  EXPECT_FALSE(p->Canvas()->Operations().empty());
}

}  // namespace
