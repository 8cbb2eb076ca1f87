// The portal-user picker and the dialog base it stands on: what the picker hands back, and
// the dialog's keys and lookup messages.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/desktop.h"
#include "platform/ui/messages.h"
#include "controls/Aligrid.h"
#include "controls/F2Button.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"
#include "reportbase/PortalUser.h"

namespace {

// Each entry is an id followed by a name. The grid's row 0 holds the headings, so the first entry
// is shown in row 1 and the second in row 2.
const std::vector<KvPortalUser> kUsers = {{"P1", "Ann"}, {"P2", "Bob"}};

// Fixture with a clean desktop and one owner form for the dialogs. The form is deleted before the
// desktop is reset again, so no test leaves windows behind for the next one.
class PortalUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Desktop().Reset();
    // The form is built without an owner, so TearDown has to delete it.
    owner = NewForm<TForm>(nullptr, KvCreateNew);
    owner->SetCaption("Report GLDP41");
  }
  void TearDown() override {
    delete owner;
    Desktop().Reset();
  }
  TForm* owner = nullptr;
};

TEST_F(PortalUserTest, OkHandsBackTheCurrentRowAndCancelAnEmptyText) {
  const struct {
    const char* Button;
    Integer Row;
    bool Result;
    AnsiString Id, Name;
  } cases[] = {{"BitBtn1", 2, true, "P2", "Bob"}, {"BitBtn1", 1, true, "P1", "Ann"}, {"BitBtn2", 2, false, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Button + std::string(" row ") + std::to_string(c.Row));
    AnsiString caption;
    // The responder has to be in place before SelectPortalUser is called, because that call shows
    // the dialog modally and returns only once a button has closed it. The lambda runs inside that
    // call, so capturing the locals by reference works.
    Desktop().AddResponder({"ModalForm", "TfrmPortalUser", "", ""}, [&](TCustomForm& f, KvDesktopRecord&) {
      auto& p = dynamic_cast<TfrmPortalUser&>(f);
      caption = p.Caption();
      // The row is chosen before the button is pressed, since OK takes whichever row is current at
      // that moment: row 2 gives P2, the second user.
      p.grUser->SetRow(c.Row);
      PressButton(f, c.Button);
    });
    Variant selected;
    EXPECT_EQ(SelectPortalUser(owner, kUsers, selected), c.Result);
    EXPECT_EQ(caption, "Report GLDP41");
    if (c.Result) {
      ASSERT_TRUE(VarIsArray(selected));
      // An upper bound of 2 means three elements, 0 to 2. Only the id and the name are filled in;
      // the third stays empty.
      EXPECT_EQ(VarArrayHighBound(selected, 1), 2);
      EXPECT_EQ(VarToStr(selected.GetElement({0})), c.Id);
      EXPECT_EQ(VarToStr(selected.GetElement({1})), c.Name);
      EXPECT_TRUE(VarIsEmpty(selected.GetElement({2})));
    } else {
      // Cancel is told apart by the type: the result is no array, so a caller has to check that
      // before indexing it.
      EXPECT_FALSE(VarIsArray(selected));
      EXPECT_EQ(VarToStr(selected), "");
    }
  }
  // The dialogs are freed by the call that showed them.
  EXPECT_EQ(owner->ComponentCount(), 0);
}

TEST_F(PortalUserTest, ThePickerIsLaidOutAsStoredAndKeepsADataRowWithNobodyToShow) {
  std::unique_ptr<TfrmPortalUser> p(NewForm<TfrmPortalUser>(owner));
  EXPECT_EQ(p->ClientWidth(), 359);
  EXPECT_EQ(p->ClientHeight(), 426);
  EXPECT_EQ(p->BorderStyle(), bsDialog);
  EXPECT_TRUE(p->KeyPreview());
  EXPECT_EQ(p->grUser->ColCount(), 2);
  EXPECT_EQ(p->grUser->ColWidths(0), 154);
  EXPECT_EQ(p->grUser->ColWidths(1), 143);
  EXPECT_TRUE(p->grUser->Options().Contains(goRowSelect));
  EXPECT_FALSE(p->grUser->Options().Contains(goEditing));
  EXPECT_EQ(p->grUser->Cells(0, 0), DesignText("用户编号"));
  // An empty list still leaves two rows, the headings and one blank data row. Two users give 1 + 2
  // = 3 rows.
  p->SetUsers({});
  EXPECT_EQ(p->grUser->RowCount(), 2);
  p->SetUsers(kUsers);
  EXPECT_EQ(p->grUser->RowCount(), 3);
}

// A dialog with an edit, a memo and a second edit, shown, to press keys in.
class DialogKeysTest : public PortalUserTest {
 protected:
  void SetUp() override {
    PortalUserTest::SetUp();
    dialog = NewForm<TfrmPortalUser>(owner);
    // The loop fills the two members through their addresses. The dialog owns the edits, so
    // deleting it frees them too.
    for (auto [edit, name, top] : {std::tuple{&first, "edFirst", 8}, {&second, "edSecond", 40}}) {
      *edit = new TEdit(dialog);
      (*edit)->SetName(name);
      (*edit)->SetParent(dialog);
      (*edit)->SetTop(top);
    }
    memo = new TMemo(dialog);
    memo->SetName("meText");
    memo->SetParent(dialog);
    // The memo is created last but placed between the edits, so Enter in the first edit leads to
    // the memo and not to the second edit.
    first->SetTabOrder(0);
    memo->SetTabOrder(1);
    second->SetTabOrder(2);
    // Enter is the default button's key first; without one it is the dialog's.
    dialog->BitBtn1->SetDefault(false);
    // The dialog must be on screen before the tests set the focus or send keys, and the pending
    // messages are worked off first.
    dialog->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    // The dialog goes before its owner. In the other order the owner would free it and this delete
    // would free it a second time.
    delete dialog;
    PortalUserTest::TearDown();
  }
  TfrmPortalUser* dialog = nullptr;
  TEdit* first = nullptr;
  TEdit* second = nullptr;
  TMemo* memo = nullptr;
};

TEST_F(DialogKeysTest, EnterWalksToTheNextControlButNotOutOfAMemoOrAGrid) {
  first->SetFocus();
  PressKey(VK_RETURN);
  EXPECT_EQ(dialog->ActiveControl(), memo);
  // In a memo Enter belongs to the text, so the second press leaves the focus where it is.
  PressKey(VK_RETURN);
  EXPECT_EQ(dialog->ActiveControl(), memo);
  dialog->grUser->SetFocus();
  PressKey(VK_RETURN);
  EXPECT_EQ(dialog->ActiveControl(), dialog->grUser);
}

TEST_F(DialogKeysTest, TheLookupMessagesGiveTheirControlTheFocus) {
  for (UINT msg : {WM_F2LOOKUP, WM_F3LOOKUP, WM_F4LOOKUP}) {
    first->SetFocus();
    // No control, or one that cannot take the focus: the focus stays.
    second->SetEnabled(false);
    // The control travels in the LPARAM as a TControl address, hence the cast to the base class
    // before the pointer is turned into a number.
    SendMessage(dialog->Handle(), msg, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(second)));
    SendMessage(dialog->Handle(), msg, 0, 0);
    EXPECT_EQ(dialog->ActiveControl(), first) << msg;
    second->SetEnabled(true);
    SendMessage(dialog->Handle(), msg, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(second)));
    EXPECT_EQ(dialog->ActiveControl(), second) << msg;
  }
}

}  // namespace
