// Modal forms, message dialogs, message boxes, the desktop's responders and records, and
// the close sequence.
#include "uifixture.h"

namespace {

class ModalTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form->Show();
  }
};

// A small dialog: an edit and OK / Cancel buttons that close it with their results.
TForm* MakeDialog(const char* caption) {
  auto* d = NewForm<TForm>(nullptr, KvCreateNew);
  d->SetName("dlgAsk");
  d->SetCaption(caption);
  auto* e = new TEdit(d);
  e->SetName("edName");
  e->SetParent(d);
  auto* ok = new TButton(d);
  ok->SetName("btnOk");
  ok->SetParent(d);
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  ok->SetTop(40);
  auto* cancel = new TButton(d);
  cancel->SetName("btnCancel");
  cancel->SetParent(d);
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  cancel->SetTop(80);
  return d;
}

TEST_F(ModalTest, AResponderSetsValuesAndPressesAButton) {
  std::unique_ptr<TForm> d(MakeDialog("Ask"));
  Desktop().AddResponder({"ModalForm", "", "Ask", ""}, [](TCustomForm& f, KvDesktopRecord&) {
    SetControlValue(f, "edName.Text", Variant("Zhang"));
    PressButton(f, "btnOk");
  });
  EXPECT_EQ(d->ShowModal(), mrOk);
  EXPECT_EQ(static_cast<TEdit*>(d->FindComponent("edName"))->Text(), "Zhang");
  EXPECT_FALSE(d->Visible());
  const auto& rec = Desktop().LastRecord();
  EXPECT_EQ(rec.Kind, "ModalForm");
  EXPECT_EQ(rec.Caption, "Ask");
  EXPECT_EQ(rec.Pressed, "btnOk");
  EXPECT_EQ(rec.Result, mrOk);
  EXPECT_TRUE(rec.Responded);
  // The form that was active before is active again, and enabled.
  EXPECT_EQ(Screen->ActiveForm(), form);
  EXPECT_TRUE(form->Enabled());
}

TEST_F(ModalTest, AResponderCanAnswerWithKeysAsAUserWould) {
  std::unique_ptr<TForm> d(MakeDialog("Keys"));
  Desktop().AddResponder({"", "", "Keys", ""}, [](TCustomForm&, KvDesktopRecord&) {
    TypeText("abc");
    PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(d->ShowModal(), mrCancel);
  EXPECT_EQ(static_cast<TEdit*>(d->FindComponent("edName"))->Text(), "abc");
}

TEST_F(ModalTest, AModalFormNothingAnswersRaisesInsteadOfHanging) {
  std::unique_ptr<TForm> d(MakeDialog("Nobody"));
  try {
    d->ShowModal();
    FAIL() << "no exception";
  } catch (EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "modal form not answered: TForm");
  }
  EXPECT_FALSE(d->Visible());
  EXPECT_FALSE(d->FormState().Contains(fsModal));
  EXPECT_TRUE(form->Enabled());
  EXPECT_TRUE(Desktop().LastRecord().Failed);
  // The form can be shown modally again.
  Desktop().Answer({}, mrYes);
  EXPECT_EQ(d->ShowModal(), mrYes);
}

class TCloseRules : public TObject {
 public:
  bool Allow = true;
  TCloseAction Action = caHide;
  int Queries = 0;
  void Query(TObject*, bool& canClose) {
    ++Queries;
    canClose = Allow;
  }
  void Close(TObject*, TCloseAction& a) { a = Action; }
};

TEST_F(ModalTest, CloseQueryCanKeepAModalFormOpen) {
  std::unique_ptr<TForm> d(MakeDialog("Guarded"));
  TCloseRules rules;
  rules.Allow = false;
  d->OnCloseQuery = TCloseQueryEvent(&rules, &TCloseRules::Query);
  Desktop().Press({"", "", "Guarded", ""}, "btnOk", -1);
  // The press is refused: the result is taken back and nothing else answers the form.
  EXPECT_THROW(d->ShowModal(), EModalNotAnswered);
  EXPECT_EQ(rules.Queries, 1);
  rules.Allow = true;
  EXPECT_EQ(d->ShowModal(), mrOk);
  EXPECT_EQ(rules.Queries, 2);
}

TEST_F(ModalTest, MessageDialogsHaveNamedButtonsAndTakeTheDefaultWhenUnanswered) {
  EXPECT_EQ(MessageDlg("Save changes?", mtConfirmation, mbYesNoCancel, 0), mrYes);
  auto rec = Desktop().LastRecord();
  EXPECT_EQ(rec.Kind, "MessageDlg");
  EXPECT_EQ(rec.Caption, "Confirm");
  EXPECT_EQ(rec.Text, "Save changes?");
  EXPECT_EQ(rec.Buttons, (std::vector<AnsiString>{"Yes", "No", "Cancel"}));
  EXPECT_EQ(rec.DefaultButton, "Yes");
  EXPECT_TRUE(rec.ByDefault);
  // Answered by text.
  Desktop().Press({"", "", "", "changes"}, "No");
  EXPECT_EQ(MessageDlg("Save changes?", mtWarning, mbYesNoCancel, 0), mrNo);
  EXPECT_EQ(Desktop().LastRecord().Pressed, "No");
  EXPECT_FALSE(Desktop().LastRecord().ByDefault);
  // The responder was used up: the next box takes its default again.
  EXPECT_EQ(MessageDlg("Again?", mtError, mbOKCancel, 0), mrOk);
  EXPECT_EQ(Desktop().LastRecord().Caption, "Error");
}

TEST_F(ModalTest, CallersCanRenameButtonsOfACreatedDialog) {
  std::unique_ptr<TMessageForm> d(CreateMessageDialog("Delete?", mtWarning, {mbYes, mbNo}));
  auto* yes = dynamic_cast<TButton*>(d->FindComponent("Yes"));
  ASSERT_NE(yes, nullptr);
  yes->SetCaption("Delete");
  d->SetCaption("Report");
  ASSERT_NE(d->FindComponent("Message"), nullptr);
  EXPECT_EQ(static_cast<TLabel*>(d->FindComponent("Message"))->Caption(), "Delete?");
  Desktop().Press({"MessageDlg", "", "Report", ""}, "No");
  EXPECT_EQ(d->ShowModal(), mrNo);
  EXPECT_EQ(Desktop().LastRecord().Caption, "Report");
}

TEST_F(ModalTest, MessageBoxesAnswerIdResultsWithTheirDefaultButton) {
  struct Case {
    Integer Flags;
    Integer Expected;
    std::vector<AnsiString> Buttons;
  };
  const Case cases[] = {
      {MB_OK, IDOK, {"OK"}},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, {"OK", "Cancel"}},
      {MB_YESNO | MB_ICONQUESTION, IDYES, {"Yes", "No"}},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, {"Yes", "No", "Cancel"}},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY, {"Abort", "Retry", "Ignore"}},
      {MB_RETRYCANCEL | MB_DEFBUTTON4, IDRETRY, {"Retry", "Cancel"}},  // no 4th: the first
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Application->MessageBox("text", "Title", c.Flags), c.Expected) << c.Flags;
    EXPECT_EQ(Desktop().LastRecord().Buttons, c.Buttons) << c.Flags;
    EXPECT_EQ(Desktop().LastRecord().Kind, "MessageBox");
  }
  Desktop().Press({.Kind = "MessageBox", .FormClass = {}, .Caption = {}, .Text = {}}, "No");
  EXPECT_EQ(Application->MessageBox("Sure?", "", MB_YESNO), IDNO);
  EXPECT_EQ(Desktop().LastRecord().Caption, "Error");  // an empty caption shows "Error"
}

TEST_F(ModalTest, ShowMessageAndExceptionsAreRecordedBoxes) {
  Application->SetTitle("Report");
  ShowMessage("Done");
  EXPECT_EQ(Desktop().LastRecord().Kind, "ShowMessage");
  EXPECT_EQ(Desktop().LastRecord().Caption, "Report");
  // An exception escaping a handler run by the message loop is shown, with a full stop.
  struct TThrower : TObject {
    void Click(TObject*) { throw EConvertError("bad value"); }
  } t;
  auto* b = Add<TButton>("btnBad", form, 8, 8);
  b->OnClick = TNotifyEvent(&t, &TThrower::Click);
  ClickControl(b);
  EXPECT_EQ(Desktop().LastRecord().Kind, "Exception");
  EXPECT_EQ(Desktop().LastRecord().Text, "bad value.");
  EXPECT_EQ(Desktop().LastRecord().Caption, "Report");
  // EAbort is silent.
  struct TAborter : TObject {
    void Click(TObject*) { Abort(); }
  } a;
  b->OnClick = TNotifyEvent(&a, &TAborter::Click);
  std::size_t before = Desktop().Records().size();
  ClickControl(b);
  EXPECT_EQ(Desktop().Records().size(), before);
  Application->SetTitle("");
}

TEST_F(ModalTest, NestedModalDialogsAreAnsweredInsideEachOther) {
  std::unique_ptr<TForm> d(MakeDialog("Outer"));
  Desktop().AddResponder({"", "", "Outer", ""}, [](TCustomForm& f, KvDesktopRecord&) {
    if (MessageDlg("Really?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes) PressButton(f, "btnOk");
  });
  EXPECT_EQ(d->ShowModal(), mrOk);
  ASSERT_EQ(Desktop().Records().size(), 2u);
  EXPECT_EQ(Desktop().Records()[0].Caption, "Outer");
  EXPECT_EQ(Desktop().Records()[1].Text, "Really?");
}

TEST_F(ModalTest, CloseHidesFreesOrKeepsAFormByItsCloseAction) {
  TCloseRules rules;
  auto* f = NewForm<TForm>(nullptr, KvCreateNew);
  f->OnClose = TCloseEvent(&rules, &TCloseRules::Close);
  f->OnCloseQuery = TCloseQueryEvent(&rules, &TCloseRules::Query);
  f->Show();
  rules.Action = caNone;
  f->Close();
  EXPECT_TRUE(f->Visible());
  rules.Allow = false;
  rules.Action = caHide;
  PostMessage(f->Handle(), WM_CLOSE, 0, 0);
  Application->ProcessMessages();
  EXPECT_TRUE(f->Visible());
  rules.Allow = true;
  PostMessage(f->Handle(), WM_CLOSE, 0, 0);
  Application->ProcessMessages();
  EXPECT_FALSE(f->Visible());
  // caFree: the form is freed once the queued messages are handled, not inside Close.
  f->Show();
  rules.Action = caFree;
  int before = Screen->FormCount();
  f->Close();
  EXPECT_EQ(Screen->FormCount(), before);
  Application->ProcessMessages();
  EXPECT_EQ(Screen->FormCount(), before - 1);
}

}  // namespace

namespace {

// Bringing a shown form to the foreground makes it the active form with the focus in it, as
// the window system does; a form that is not shown cannot come to the foreground.
TEST_F(ModalTest, SetForegroundWindowActivatesAShownForm) {
  std::unique_ptr<TForm> other(MakeDialog("Other"));
  other->Show();
  ASSERT_EQ(Screen->ActiveForm(), other.get());
  form->SetVisible(true);  // showing a visible form again changes nothing by itself
  EXPECT_EQ(Screen->ActiveForm(), other.get());
  EXPECT_TRUE(SetForegroundWindow(form->Handle()));
  EXPECT_EQ(Screen->ActiveForm(), form);
  EXPECT_TRUE(form->Active());
  EXPECT_FALSE(other->Active());
  EXPECT_EQ(GetParentForm(FindControl(GetFocus())), form);
  // A control's handle names its form.
  auto* edit = static_cast<TEdit*>(other->FindComponent("edName"));
  EXPECT_TRUE(SetForegroundWindow(edit->Handle()));
  EXPECT_EQ(Screen->ActiveForm(), other.get());
  other->Hide();
  EXPECT_FALSE(SetForegroundWindow(other->Handle()));
  EXPECT_FALSE(SetForegroundWindow(0));
}

}  // namespace
