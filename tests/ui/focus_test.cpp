// Focus: the exit and enter chain, its order, moves made inside exit handlers, tab order.
#include "uifixture.h"

namespace {

using Log = std::vector<std::string>;

// Fixture with two containers on one form: E1 and E2 sit in G1, E3 sits in G2. A focus move can
// therefore stay inside one group box or cross between two, and the log shows which exit and enter
// events ran and what the active control was at each. Tests start with E1 focused.
class FocusTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g1 = Add<TGroupBox>("G1", form, 8, 8, 180, 120);
    e1 = Add<TEdit>("E1", g1, 8, 20);
    e2 = Add<TEdit>("E2", g1, 8, 60);
    g2 = Add<TGroupBox>("G2", form, 200, 8, 180, 120);
    e3 = Add<TEdit>("E3", g2, 8, 20);
    for (TWinControl* c : std::initializer_list<TWinControl*>{g1, e1, e2, g2, e3}) Track(c);
    form->Show();
    // Showing the form already focuses E1 and logs events for it; emptying the log here leaves
    // each test only the events of its own moves.
    TakeLog();
  }
  TGroupBox *g1, *g2;
  TEdit *e1, *e2, *e3;
};

TEST_F(FocusTest, ShowingFocusesTheFirstControlInTabOrderThroughItsContainers) {
  EXPECT_EQ(form->ActiveControl(), e1);
  EXPECT_TRUE(e1->Focused());
  EXPECT_EQ(Screen->ActiveForm(), form);
}

TEST_F(FocusTest, ExitRunsBeforeEnterWithTheNewActiveControlAlreadySet) {
  e3->SetFocus();
  // Exits run from the inner control outwards and enters from the container inwards. All four
  // lines name E3 because the active control changes before the first exit handler runs.
  EXPECT_EQ(TakeLog(), (Log{"exit E1 active=E3", "exit G1 active=E3", "enter G2 active=E3", "enter E3 active=E3"}));
  // Inside one container only the controls themselves change.
  e3->SetFocus();
  EXPECT_TRUE(TakeLog().empty());
  e1->SetFocus();
  e2->SetFocus();
  auto log = TakeLog();
  ASSERT_GE(log.size(), 2u);
  // The log also holds the move from E3 back to E1, so only the last two lines belong to E1 -> E2.
  // G1 appears in neither, since the focus never left it.
  EXPECT_EQ((Log{log.end() - 2, log.end()}), (Log{"exit E1 active=E2", "enter E2 active=E2"}));
  EXPECT_TRUE(e2->Focused());
  EXPECT_EQ(Screen->ActiveControl(), e2);
}

// Exit handler that moves the focus itself. Target is cleared before the nested SetFocus, so an
// exit event raised by that inner move finds null and does not redirect again.
class TRedirector : public TObject {
 public:
  TWinControl* Target = nullptr;
  void Exit(TObject*) {
    if (Target) {
      TWinControl* t = Target;
      Target = nullptr;  // once
      t->SetFocus();
    }
  }
};

TEST_F(FocusTest, AFocusMoveInsideAnExitHandlerWinsAndEndsTheOuterMove) {
  TRedirector r;
  r.Target = e2;
  e1->OnExit = TNotifyEvent(&r, &TRedirector::Exit);
  e3->SetFocus();
  // E1 leaves towards E3, its handler sends the focus to E2: E2 is entered, G2 and E3 never.
  EXPECT_TRUE(e2->Focused());
  EXPECT_EQ(form->ActiveControl(), e2);
  Log log = TakeLog();
  // Searching for the bare name also catches "active=E3", so no logged event may have run while E3
  // was the active control.
  for (const auto& line : log) EXPECT_EQ(line.find("E3"), std::string::npos) << line;
  EXPECT_NE(std::find(log.begin(), log.end(), "enter E2 active=E2"), log.end());
  EXPECT_EQ(std::count(log.begin(), log.end(), "exit G1 active=E2"), 0);
}

TEST_F(FocusTest, SetFocusOnAControlThatCannotTakeItRaises) {
  e2->SetEnabled(false);
  try {
    e2->SetFocus();
    FAIL() << "no exception";
  } catch (EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot focus a disabled or invisible window");
  }
  e2->SetEnabled(true);
  g2->SetVisible(false);  // hides E3 with its container
  EXPECT_FALSE(e3->CanFocus());
  EXPECT_THROW(e3->SetFocus(), EInvalidOperation);
  EXPECT_TRUE(e1->Focused());  // nothing moved
  // A control without a parent cannot take the focus either. It has no owner, so the test deletes
  // it itself.
  auto* orphan = new TEdit(nullptr);
  EXPECT_THROW(orphan->SetFocus(), EInvalidOperation);
  delete orphan;
}

TEST_F(FocusTest, HidingOrFreeingTheFocusedControlLeavesNoDanglingActiveControl) {
  e2->SetFocus();
  e2->SetVisible(false);
  // Hiding the focused control clears the active control; the focus does not pass on to E1 or E3.
  EXPECT_EQ(form->ActiveControl(), nullptr);
  e1->SetFocus();
  delete e1;
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(Screen->ActiveControl(), nullptr);
  e3->SetFocus();  // still works
  EXPECT_TRUE(e3->Focused());
}

TEST_F(FocusTest, TabFollowsTabOrderSkipsWhatCannotTakeTheFocusAndWraps) {
  e2->SetTabOrder(0);  // inside G1: E2 before E1
  PressKey(VK_TAB);
  EXPECT_TRUE(e3->Focused());  // E1 -> (G1 done) -> G2's E3
  PressKey(VK_TAB);
  EXPECT_TRUE(e2->Focused());  // wraps to the first, E2
  PressKey(VK_TAB, {ssShift});
  EXPECT_TRUE(e3->Focused());
  // With E2 out of the cycle, Tab from E3 wraps to E1 instead.
  e2->SetEnabled(false);
  PressKey(VK_TAB);
  EXPECT_TRUE(e1->Focused());
  e3->SetTabStop(false);
  PressKey(VK_TAB);
  EXPECT_TRUE(e1->Focused());  // nothing else can take it
}

TEST_F(FocusTest, NextDialogControlMessageMovesToTheNextControl) {
  // With lParam 0, wParam picks the direction: 0 goes forward (E1 to E2), nonzero goes back (E2 to
  // E1). With lParam nonzero, wParam is the handle of the control to focus.
  SendMessage(form->Handle(), WM_NEXTDLGCTL, 0, 0);
  EXPECT_TRUE(e2->Focused());
  SendMessage(form->Handle(), WM_NEXTDLGCTL, 1, 0);
  EXPECT_TRUE(e1->Focused());
  SendMessage(form->Handle(), WM_NEXTDLGCTL, static_cast<WPARAM>(e3->Handle()), 1);
  EXPECT_TRUE(e3->Focused());
}

TEST_F(FocusTest, FocusChangedReachesTheFormAfterEveryMove) {
  // The form's CM_FOCUSCHANGED carries the new control; buttons use it to track the default.
  auto* b = Add<TButton>("B1", form, 8, 200);
  auto* d = Add<TButton>("B2", form, 100, 200);
  d->SetDefault(true);
  e1->SetFocus();
  EXPECT_TRUE(d->IsActive());
  // A focused button takes over the active state from the default one, which gets it back once the
  // focus moves to an edit.
  b->SetFocus();
  EXPECT_FALSE(d->IsActive());
  EXPECT_TRUE(b->IsActive());
  e2->SetFocus();
  EXPECT_TRUE(d->IsActive());
  EXPECT_FALSE(b->IsActive());
}

TEST_F(FocusTest, ActivatingAnotherFormRaisesDeactivateAndActivate) {
  // Both forms report into one list, so the order of events across them can be compared.
  struct TEvents : TObject {
    std::vector<std::string> Log;
    void Act(TObject* s) { Log.push_back("activate " + static_cast<TComponent*>(s)->Name()); }
    void Deact(TObject* s) { Log.push_back("deactivate " + static_cast<TComponent*>(s)->Name()); }
  } ev;
  auto* other = NewForm<TForm>(nullptr, KvCreateNew);
  other->SetName("Other");
  auto* oe = new TEdit(other);
  oe->SetParent(other);
  form->OnDeactivate = TNotifyEvent(&ev, &TEvents::Deact);
  other->OnActivate = TNotifyEvent(&ev, &TEvents::Act);
  other->Show();
  EXPECT_EQ(Screen->ActiveForm(), other);
  EXPECT_TRUE(oe->Focused());
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"deactivate Form1", "activate Other"}));
  delete other;
  // The first form takes over again, with its own active control.
  EXPECT_EQ(Screen->ActiveForm(), form);
  EXPECT_TRUE(e1->Focused());
  // ev dies with this test body while the form lives on until teardown, so a later deactivation
  // must not call into it.
  form->OnDeactivate = nullptr;
}

}  // namespace
