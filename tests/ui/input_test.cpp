// Keys and mouse as the platform delivers them: character ordering, preview, dialog keys,
// accelerators, clicks, capture, double clicks and graphic controls.
#include "platform/rtl/codepage.h"
#include "uifixture.h"

namespace {

using Log = std::vector<std::string>;

// Nearly every test starts from the same form: an edit that has the focus, a default button and a
// cancel button. Both buttons log their clicks through the form, and TakeLog hands over the
// entries and empties the log.
class KeysTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    edit = Add<TEdit>("Edit1", form, 8, 8);
    ok = Add<TButton>("btnOk", form, 8, 100);
    ok->SetDefault(true);
    cancel = Add<TButton>("btnCancel", form, 100, 100);
    cancel->SetCancel(true);
    ok->OnClick = TNotifyEvent(form, &TLogForm::OnClickHandler);
    cancel->OnClick = TNotifyEvent(form, &TLogForm::OnClickHandler);
    form->Show();
    // Discards what building and showing the form may have logged, so a test sees its own entries
    // alone.
    TakeLog();
  }
  TEdit* edit;
  TButton *ok, *cancel;
};

class TQueueWatcher : public TObject {
 public:
  bool CharWaiting = false;
  void KeyDown(TObject*, Word&, TShiftState) {
    TMsg m;
    // PM_NOREMOVE leaves the character in the queue. Taking it out here would keep it from the
    // edit, and the text checked by the test would stay empty.
    CharWaiting = PeekMessage(m, 0, WM_CHAR, WM_CHAR, PM_NOREMOVE);
  }
};

TEST_F(KeysTest, TheCharacterIsQueuedBeforeTheKeyDownIsHandledAndTheFormPreviewsFirst) {
  TQueueWatcher w;
  // The edit's key-down goes to the watcher and not to the log, which is why the expected list has
  // no "keydown Edit1".
  edit->OnKeyDown = TKeyEvent(&w, &TQueueWatcher::KeyDown);
  form->SetKeyPreview(true);
  form->OnKeyDown = TKeyEvent(form, &TLogForm::OnKeyDownHandler);
  form->OnKeyPress = TKeyPressEvent(form, &TLogForm::OnKeyPressHandler);
  form->OnKeyUp = TKeyEvent(form, &TLogForm::OnKeyUpHandler);
  edit->OnKeyPress = TKeyPressEvent(form, &TLogForm::OnKeyPressHandler);
  edit->OnKeyUp = TKeyEvent(form, &TLogForm::OnKeyUpHandler);
  // With Shift the character is 'A', whose code 65 equals the key code, so key and character
  // entries show the same number. Without Shift the character would be 97.
  PressKey('A', {ssShift});
  EXPECT_TRUE(w.CharWaiting);
  EXPECT_EQ(TakeLog(), (Log{"keydown Form1 65", "keypress Form1 65", "keypress Edit1 65", "keyup Form1 65",
                            "keyup Edit1 65"}));
  EXPECT_EQ(edit->Text(), "A");
}

// Key and character arrive by reference, and setting them to 0 marks them as consumed. A field
// left at 0 consumes nothing, since it matches only an event that is already empty.
class TConsumer : public TObject {
 public:
  Word ConsumeKey = 0;
  char ConsumeChar = 0;
  void KeyDown(TObject*, Word& key, TShiftState) {
    if (key == ConsumeKey) key = 0;
  }
  void KeyPress(TObject*, char& key) {
    if (key == ConsumeChar) key = 0;
  }
};

TEST_F(KeysTest, KeysConsumedByTheFormNeverReachTheControl) {
  TConsumer c;
  c.ConsumeChar = 'x';
  c.ConsumeKey = VK_LEFT;
  form->SetKeyPreview(true);
  form->OnKeyPress = TKeyPressEvent(&c, &TConsumer::KeyPress);
  form->OnKeyDown = TKeyEvent(&c, &TConsumer::KeyDown);
  // The form sees each character before the edit and zeroes the 'x', so "axb" arrives as "ab" with
  // the caret at 2.
  TypeText("axb");
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_EQ(edit->SelStart(), 2);
  PressKey(VK_LEFT);  // consumed: the caret stays
  EXPECT_EQ(edit->SelStart(), 2);
  PressKey(VK_HOME);
  EXPECT_EQ(edit->SelStart(), 0);
  // A key-down consumed does not take back the character already queued.
  c.ConsumeKey = 'Q';
  PressKey('Q');
  // The character is a lowercase 'q' because Shift is not held, and it lands in front because Home
  // left the caret at 0. ConsumeChar is still 'x', so the form's key-press handler lets it
  // through.
  EXPECT_EQ(edit->Text(), "qab");
}

TEST_F(KeysTest, EnterReachesTheDefaultButtonAndEscTheCancelButton) {
  PressKey(VK_RETURN);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(TakeLog(), (Log{"click btnOk", "click btnCancel"}));
  // Neither button was given a modal result, so the clicks must not set one on the form.
  EXPECT_EQ(form->ModalResult(), mrNone);
  // A focused button takes Enter itself; the default one does not.
  cancel->SetFocus();
  PressKey(VK_RETURN);
  EXPECT_EQ(TakeLog(), (Log{"click btnCancel"}));
  // A disabled default button takes nothing; Enter with Ctrl is no dialog key.
  edit->SetFocus();
  // The default button is still enabled at this point, so the empty log below also shows that Ctrl
  // alone kept Enter from clicking it.
  PressKey(VK_RETURN, {ssCtrl});
  ok->SetEnabled(false);
  PressKey(VK_RETURN);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(KeysTest, AMemoThatWantsReturnsKeepsEnterAndOneThatWantsTabsKeepsTab) {
  auto* memo = Add<TMemo>("Memo1", form, 8, 140);
  memo->SetFocus();
  TypeText("ab");
  PressKey(VK_RETURN);
  TypeText("c");
  EXPECT_EQ(memo->Text(), "ab\r\nc");
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(SendMessage(memo->Handle(), EM_LINEFROMCHAR, 4, 0), 1);
  EXPECT_EQ(SendMessage(memo->Handle(), EM_LINEFROMCHAR, 1, 0), 0);
  EXPECT_TRUE(TakeLog().empty());
  // WantTabs has not been set yet, so Tab moves the focus on and adds nothing to the text.
  PressKey(VK_TAB);
  EXPECT_FALSE(memo->Focused());
  memo->SetFocus();
  memo->SetWantTabs(true);
  memo->SetWantReturns(false);
  PressKey(VK_TAB);
  EXPECT_TRUE(memo->Focused());
  PressKey(VK_RETURN);
  EXPECT_EQ(TakeLog(), (Log{"click btnOk"}));
  // Tab added its character at the end, while Enter, no longer wanted by the memo, went to the
  // default button and left the text as it was.
  EXPECT_EQ(memo->Text(), "ab\r\nc\t");
}

TEST_F(KeysTest, AcceleratorsClickButtonsAndLabelsFocusTheirControl) {
  ok->SetCaption("&Save");
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetCaption("&Name");
  label->SetFocusControl(edit);
  // The focus starts away from both targets, so the accelerators have to find the button and the
  // label's edit through the form.
  cancel->SetFocus();
  PressKey('S', {ssAlt});
  EXPECT_EQ(TakeLog(), (Log{"click btnOk"}));
  PressKey('N', {ssAlt});
  EXPECT_TRUE(edit->Focused());
  // A plain letter goes to an edit that wants characters, not to accelerators.
  TypeText("s");
  // 's' is the accelerator of "&Save", so an entry here would mean the letter had been taken for a
  // shortcut although Alt was not held.
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(edit->Text(), "s");
}

TEST_F(KeysTest, ButtonsClickOnSpaceRelease) {
  ok->SetFocus();
  PressKey(VK_SPACE);
  // PressKey covers both the press and the release, and the pair must give one click, not one for
  // each half.
  EXPECT_EQ(TakeLog(), (Log{"click btnOk"}));
}

// ---- typing into edits -----------------------------------------------------------------

TEST_F(KeysTest, TypingReplacesTheSelectionAndRaisesChangeOnEveryChange) {
  edit->OnChange = TNotifyEvent(form, &TLogForm::OnChangeHandler);
  edit->SetText("hello");  // by code: a change too
  EXPECT_EQ(TakeLog(), (Log{"change Edit1"}));
  edit->SetText("hello");  // the same text: nothing
  EXPECT_TRUE(TakeLog().empty());
  edit->SetSelStart(1);
  edit->SetSelLength(3);
  EXPECT_EQ(edit->SelText(), "ell");
  // E replaces the selected "ell", leaving "hEo", and Y goes in after it: "hEYo" with the caret at
  // 3. Replacing a selection counts as one change, so two characters give two log entries.
  TypeText("EY");
  EXPECT_EQ(edit->Text(), "hEYo");
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(TakeLog().size(), 2u);
  PressKey(VK_BACK);
  PressKey(VK_DELETE);
  // Backspace removes the Y before the caret and Delete the o after it. SetSelText then inserts at
  // the caret with nothing selected; together these are the three changes counted below.
  EXPECT_EQ(edit->Text(), "hE");
  edit->SetSelText("xyz");
  EXPECT_EQ(edit->Text(), "hExyz");
  EXPECT_EQ(TakeLog().size(), 3u);
  // Nothing to delete: no change.
  edit->SetSelStart(0);
  PressKey(VK_BACK);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(KeysTest, MaxLengthCountsBytesAndKeepsDoubleByteCharactersWhole) {
  const AnsiString zhong = DesignText("中");
  // The limits below are worked out in bytes, so the test stops here if the character does not
  // take exactly two in the design code page.
  ASSERT_EQ(zhong.size(), 2u);
  edit->SetMaxLength(5);
  TypeText("ab" + zhong);
  EXPECT_EQ(edit->Text(), "ab" + zhong);
  // Empties the list first, so a beep found afterwards comes from the refused character and not
  // from earlier typing.
  Desktop().ClearBeeps();
  TypeText(zhong);  // two more bytes would make 6
  EXPECT_EQ(edit->Text(), "ab" + zhong);
  EXPECT_FALSE(Desktop().Beeps().empty());
  // Four of the five bytes are in use. The double-byte character did not fit and was refused
  // whole, but a single-byte one still does.
  TypeText("c");
  EXPECT_EQ(edit->Text(), "ab" + zhong + "c");
  // Backspace and arrows treat the double-byte character as one.
  PressKey(VK_LEFT);
  PressKey(VK_LEFT);
  // The caret goes from 5 to 4 over the c, then from 4 to 2 over both bytes of the double-byte
  // character. It must never stop at 3, inside it.
  EXPECT_EQ(edit->SelStart(), 2);
  PressKey(VK_DELETE);
  EXPECT_EQ(edit->Text(), "abc");
  // Text set by code is not cut to MaxLength (as the native edit does).
  edit->SetText("abcdefgh");
  EXPECT_EQ(edit->Text(), "abcdefgh");
}

TEST_F(KeysTest, ReadOnlyCharCaseAndPasswordChar) {
  edit->SetCharCase(ecUpperCase);
  TypeText("ab");
  EXPECT_EQ(edit->Text(), "AB");
  edit->SetText("xy");
  // The case rule holds for text set by code as well as for typed characters.
  EXPECT_EQ(edit->Text(), "XY");
  edit->SetReadOnly(true);
  TypeText("z");
  PressKey(VK_BACK);
  EXPECT_EQ(edit->Text(), "XY");
  edit->SetPasswordChar('*');
  EXPECT_EQ(edit->DisplayText(), "**");
}

// ---- mouse -------------------------------------------------------------------------------

TEST_F(KeysTest, AClickFocusesAButtonBeforeItsClickAndUpOutsideDoesNotClick) {
  Track(edit);
  Track(ok);
  ClickControl(ok);
  // The form's active control is already btnOk when the edit's exit runs, so an exit handler can
  // see where the focus is going. The click comes last, after the focus has moved.
  EXPECT_EQ(TakeLog(), (Log{"exit Edit1 active=btnOk", "enter btnOk active=btnOk", "click btnOk"}));
  MouseDownOn(cancel);
  EXPECT_TRUE(cancel->Pressed());
  EXPECT_EQ(GetCapture(), cancel->Handle());
  // Released outside: the capture still routes the release to the button, which does not click.
  MouseUpOn(edit, 5, 5);
  EXPECT_FALSE(cancel->Pressed());
  EXPECT_EQ(GetCapture(), 0);
  auto log = TakeLog();
  // The press also moves the focus and may log enter and exit entries, so the clicks are counted
  // and the log is not compared as a whole.
  EXPECT_EQ(std::count(log.begin(), log.end(), "click btnCancel"), 0);
}

class TMouseLog : public TObject {
 public:
  std::vector<std::string> Log;
  // The coordinates are relative to the control that was hit, not to the form, and a press that is
  // part of a double click is marked by ssDouble in the shift state.
  void Down(TObject* s, TMouseButton, TShiftState shift, int x, int y) {
    Log.push_back("down " + static_cast<TComponent*>(s)->Name() + (shift.Contains(ssDouble) ? " double" : "") + " " +
                  std::to_string(x) + "," + std::to_string(y));
  }
  void Click(TObject* s) { Log.push_back("click " + static_cast<TComponent*>(s)->Name()); }
  void Dbl(TObject* s) { Log.push_back("dblclick " + static_cast<TComponent*>(s)->Name()); }
};

TEST_F(KeysTest, GraphicControlsAreHitThroughTheirParentAndNeverTakeTheFocus) {
  TMouseLog ml;
  auto* front = new TLabel(form);
  front->SetName("Front");
  front->SetParent(form);
  // With AutoSize on, a label would fit itself to its caption and lose the width on which the
  // overlap depends.
  front->SetAutoSize(false);
  front->SetBounds(200, 150, 50, 20);
  auto* back = new TLabel(form);
  back->SetName("Back");
  back->SetParent(form);
  back->SetAutoSize(false);
  back->SetBounds(200, 150, 80, 20);
  // Back was created last and would lie on top, so it is sent behind. Both labels start at x 200;
  // front is 50 wide and back 80, which leaves 30 pixels of back uncovered.
  back->SendToBack();
  for (TLabel* l : {front, back}) {
    l->OnClick = TNotifyEvent(&ml, &TMouseLog::Click);
    l->OnMouseDown = TMouseEvent(&ml, &TMouseLog::Down);
  }
  edit->SetFocus();
  ClickControl(front, 10, 5);
  ClickControl(back, 70, 5);  // beyond the front label
  EXPECT_EQ(ml.Log, (std::vector<std::string>{"down Front 10,5", "click Front", "down Back 70,5", "click Back"}));
  EXPECT_TRUE(edit->Focused());
  // A hidden control is passed over in the hit test, so the same spot at offset 10 now belongs to
  // back.
  front->SetVisible(false);
  ml.Log.clear();
  ClickControl(back, 10, 5);
  EXPECT_EQ(ml.Log, (std::vector<std::string>{"down Back 10,5", "click Back"}));
  back->SetEnabled(false);  // disabled: the parent form gets the click
  ml.Log.clear();
  ClickControl(back, 10, 5);
  EXPECT_TRUE(ml.Log.empty());
}

TEST_F(KeysTest, DoubleClicksFollowTheControlStyle) {
  TMouseLog ml;
  auto* with = new TLabel(form);
  with->SetName("With");
  with->SetParent(form);
  with->SetBounds(10, 200, 60, 20);
  with->OnClick = TNotifyEvent(&ml, &TMouseLog::Click);
  with->OnDblClick = TNotifyEvent(&ml, &TMouseLog::Dbl);
  DoubleClickControl(with, 5, 5);
  // The first press and release give the click and the second press the double click; its release
  // adds no further click.
  EXPECT_EQ(ml.Log, (std::vector<std::string>{"click With", "dblclick With"}));
  // Without csDoubleClicks the second press is a press: two clicks.
  with->SetControlStyle(with->ControlStyle() - TControlStyle{csDoubleClicks});
  ml.Log.clear();
  DoubleClickControl(with, 5, 5);
  EXPECT_EQ(ml.Log, (std::vector<std::string>{"click With", "click With"}));
}

TEST_F(KeysTest, PressingAnotherControlCancelsTheModeOfTheActiveOne) {
  struct TCancelSpy : TEdit {
    using TEdit::TEdit;
    TControl* Sender = nullptr;
    int Count = 0;
    void Dispatch(TMessage& m) override {
      if (m.Msg == CM_CANCELMODE) {
        ++Count;
        // The message carries the control that was pressed, which lets the active control tell a
        // press on a part of its own from one elsewhere.
        Sender = reinterpret_cast<TControl*>(m.LParam);
      }
      TEdit::Dispatch(m);
    }
  };
  auto* spy = new TCancelSpy(form);
  spy->SetParent(form);
  spy->SetBounds(8, 40, 100, 21);
  // The message goes to the active control, so the spy needs the focus before the button is
  // pressed.
  spy->SetFocus();
  ClickControl(ok);
  EXPECT_EQ(spy->Count, 1);
  EXPECT_EQ(spy->Sender, ok);
}

// A control that notes the mouse entering and leaving it, in a log that outlives it.
struct TTrackSpy : TEdit {
  TTrackSpy(TComponent* owner, std::vector<std::string>& log) : TEdit(owner), Log(log) {}
  // Held by reference, so the log must live at least as long as the spy can still receive
  // messages.
  std::vector<std::string>& Log;
  void Dispatch(TMessage& m) override {
    if (m.Msg == CM_MOUSEENTER && m.LParam == 0) Log.push_back("enter " + Name());
    if (m.Msg == CM_MOUSELEAVE && m.LParam == 0) Log.push_back("leave " + Name());
    TEdit::Dispatch(m);
  }
};

TEST_F(KeysTest, AFreedMouseTargetIsForgottenWhetherItOrItsFormGoes) {
  for (bool freeTheForm : {false, true}) {
    SCOPED_TRACE(freeTheForm ? "its form freed" : "the control freed");
    std::vector<std::string> log;
    TForm* other = nullptr;
    // The target sits either on the fixture's form or on a second form, so that it can go by
    // itself or along with the form that owns it.
    TWinControl* host = form;
    if (freeTheForm) {
      other = NewForm<TForm>(nullptr, KvCreateNew);
      other->SetBounds(500, 100, 200, 200);
      other->Show();
      host = other;
    }
    auto* gone = new TTrackSpy(host, log);
    gone->SetName("Gone");
    gone->SetParent(host);
    gone->SetBounds(8, 40, 100, 21);
    auto* stays = new TTrackSpy(form, log);
    stays->SetName("Stays");
    stays->SetParent(form);
    stays->SetBounds(200, 40, 100, 21);
    ClickControl(gone);
    // Makes sure the control really is the current mouse target; otherwise freeing it would prove
    // nothing.
    ASSERT_EQ(Desktop().MouseControl(), gone);
    if (freeTheForm)
      delete other;
    else
      delete gone;
    EXPECT_EQ(Desktop().MouseControl(), nullptr);
    // The next click neither tells nor walks the freed control.
    ClickControl(stays);
    // There is no "leave Gone", because the control was freed before the mouse moved on and
    // nothing may be sent to it.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Gone", "enter Stays"}));
    EXPECT_EQ(Desktop().MouseControl(), stays);
    // The fixture's form lives on into the next pass while the log ends with this one, so the spy
    // is removed before its reference goes stale.
    delete stays;
  }
}

TEST_F(KeysTest, AControlAtTheAddressOfAFreedMouseTargetIsEnteredAsANewControl) {
  std::vector<std::string> log;
  auto* first = new TTrackSpy(form, log);
  first->SetName("First");
  first->SetParent(form);
  first->SetBounds(8, 40, 100, 21);
  MouseMoveOn(first);
  delete first;
  // The allocator usually hands the freed block to the next object of the same size.
  auto* second = new TTrackSpy(form, log);
  second->SetName("Second");
  second->SetParent(form);
  second->SetBounds(200, 40, 100, 21);
  // If the old address were still remembered as the mouse target, a new control at that address
  // would pass for the same one and "enter Second" would be missing. The expected log is the same
  // when the allocator picks another address.
  MouseMoveOn(second);
  EXPECT_EQ(log, (std::vector<std::string>{"enter First", "enter Second"}));
  EXPECT_EQ(Desktop().MouseControl(), second);
}

}  // namespace
