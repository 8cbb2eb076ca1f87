// Menus: items and their tree, radio groups, shortcuts, pop-ups answered by responders.
#include "platform/ui/menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/comctrls.h"
#include "platform/ui/messages.h"

namespace {

// Records the captions of clicked items.
struct Clicks : TObject {
  // Clicks and pop-ups go into this one list, so a single comparison also checks their order.
  std::vector<AnsiString> Names;
  void Click(TObject* sender) { Names.push_back(static_cast<TMenuItem*>(sender)->Caption()); }
  void Popup(TObject*) { Names.push_back("<popup>"); }
};

// PeekMessage does not wait, so the loop ends once the queue is empty. Messages posted while one
// is being dispatched are handled in the same call.
void Pump() {
  TMsg msg;
  while (PeekMessage(msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(msg);
}

// The owner frees the item, while the parent just places it in the tree. The event keeps the bare
// pointer c, so tests declare their Clicks before the menu and it outlives the items.
TMenuItem* NewItem(TComponent* owner, TMenuItem* parent, const AnsiString& caption, Clicks* c = nullptr) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  if (c) item->OnClick = TNotifyEvent(c, &Clicks::Click);
  parent->Add(item);
  return item;
}

struct MenusTest : ::testing::Test {
  void SetUp() override {
    // Responders and records outlive a menu, so leftovers of an earlier test would answer this
    // one's pop-ups or shift the indexes into PopupRecords().
    ClearPopupResponders();
    ClearPopupRecords();
  }
  void TearDown() override {
    ClearPopupResponders();
    // Handles what the test left queued, so that it cannot reach the next test.
    Pump();
  }
};

}  // namespace

TEST_F(MenusTest, ItemsFormATreeAndFreeTheirSubItems) {
  TComponent owner(nullptr);
  // Declared after its owner, so it is destroyed first and has left the owner's list before the
  // owner frees its components.
  TPopupMenu menu(&owner);
  TMenuItem* file = NewItem(&owner, menu.Items(), "&File");
  TMenuItem* open = NewItem(&owner, file, "&Open");
  NewItem(&owner, file, "-");
  EXPECT_EQ(file->Count(), 2);
  EXPECT_EQ(open->Parent(), file);
  EXPECT_EQ(open->GetParentMenu(), &menu);
  // The lookup ignores case and the "&" of the captions: "OPEN" finds "&Open".
  EXPECT_EQ(menu.FindItemByPath({"file", "OPEN"}), open);
  EXPECT_EQ(menu.FindItemByPath({"File", "Close"}), nullptr);
  // The caption "-" makes a separator. It counts as an item, so the valid indexes here are 0 and
  // 1.
  EXPECT_TRUE(file->Items(1)->IsLine());
  EXPECT_THROW(file->Items(2), EMenuError);
  EXPECT_THROW(menu.Items()->Add(open), EMenuError);  // already in a menu
  EXPECT_THROW(open->Add(file), EMenuError);          // its own ancestor

  // Moves the item from index 0 to 1, behind the line. The refused Add calls above have left the
  // tree as it was.
  open->SetMenuIndex(1);
  EXPECT_EQ(file->IndexOf(open), 1);
  // Remove just unlinks the item; it still has to be freed.
  file->Remove(open);
  EXPECT_EQ(open->Parent(), nullptr);
  delete open;
  // Counted after open is gone, so the difference of two is file and its line.
  const int before = owner.ComponentCount();
  delete file;  // frees the line too
  EXPECT_EQ(owner.ComponentCount(), before - 2);
  EXPECT_EQ(menu.Items()->Count(), 0);
}

TEST_F(MenusTest, RadioItemsOfOneGroupExcludeEachOther) {
  TPopupMenu menu(nullptr);
  TMenuItem* items[4];
  for (int i = 0; i < 4; ++i) {
    items[i] = NewItem(&menu, menu.Items(), "N" + std::to_string(i));
    items[i]->SetRadioItem(true);
    // Items 0 to 2 share group 1, item 3 is alone in group 2.
    items[i]->SetGroupIndex(i < 3 ? 1 : 2);
  }
  items[0]->SetChecked(true);
  items[3]->SetChecked(true);
  // Takes the check from item 0, of the same group, but not from item 3.
  items[1]->SetChecked(true);
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_TRUE(items[1]->Checked());
  EXPECT_TRUE(items[3]->Checked());  // another group
  // Plain check items do not exclude.
  items[2]->SetRadioItem(false);
  // Item 2 still has group index 1, yet item 1 keeps its check because item 2 is no longer a radio
  // item.
  items[2]->SetChecked(true);
  EXPECT_TRUE(items[1]->Checked());
}

TEST_F(MenusTest, ClickRunsOnlyEnabledItemsAndAutoCheckToggles) {
  Clicks c;
  TPopupMenu menu(nullptr);
  TMenuItem* a = NewItem(&menu, menu.Items(), "A", &c);
  a->SetAutoCheck(true);
  a->Click();
  EXPECT_TRUE(a->Checked());
  a->SetEnabled(false);
  // Had this click toggled the item, Checked would now be false. The handler is not run either, so
  // "A" is logged once.
  a->Click();
  EXPECT_TRUE(a->Checked());
  EXPECT_EQ(c.Names, std::vector<AnsiString>{"A"});
}

TEST_F(MenusTest, ShortCutsRunTheirItem) {
  Clicks c;
  TMainMenu menu(nullptr);
  TMenuItem* file = NewItem(&menu, menu.Items(), "File");
  TMenuItem* save = NewItem(&menu, file, "Save", &c);
  save->SetShortCut(TextToShortCut("Ctrl+S"));
  // IsShortCut is more than a question: on a match it also clicks the item. This is the one
  // matching call of the three, hence the single click counted at the end.
  EXPECT_TRUE(menu.IsShortCut('S', {ssCtrl}));
  EXPECT_FALSE(menu.IsShortCut('S', {}));
  file->SetEnabled(false);  // a disabled parent blocks the shortcut
  EXPECT_FALSE(menu.IsShortCut('S', {ssCtrl}));
  EXPECT_EQ(c.Names.size(), 1u);
}

TEST(ShortCutText, TextsAndBackAgain) {
  struct Case {
    TShortCut Cut;
    const char* Text;
  } cases[] = {
      {static_cast<TShortCut>('S' | scCtrl), "Ctrl+S"},
      {VK_F2, "F2"},
      {static_cast<TShortCut>(VK_DELETE | scShift | scCtrl), "Shift+Ctrl+Del"},
      {static_cast<TShortCut>(VK_RETURN | scAlt), "Alt+Enter"},
      {static_cast<TShortCut>('5'), "5"},
      {VK_F12, "F12"},
  };
  for (const Case& k : cases) {
    // Each row is checked in both directions, so its text must be the exact form that
    // ShortCutToText writes, with Shift ahead of Ctrl.
    EXPECT_EQ(ShortCutToText(k.Cut), k.Text);
    EXPECT_EQ(TextToShortCut(k.Text), k.Cut) << k.Text;
  }
  // Parsing is more lenient than writing: case and the blank after "+" do not matter. A missing or
  // unknown key gives 0, which in turn is written as an empty text.
  EXPECT_EQ(TextToShortCut("ctrl+ s"), static_cast<TShortCut>('S' | scCtrl));
  EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
  EXPECT_EQ(TextToShortCut("Banana"), 0);
  EXPECT_EQ(ShortCutToText(0), "");
}

TEST_F(MenusTest, PopupAsksTheResponderAndClicksThePickAfterClosing) {
  Clicks c;
  TPopupMenu menu(nullptr);
  menu.SetName("pmOKExit");
  menu.OnPopup = TNotifyEvent(&c, &Clicks::Popup);
  NewItem(&menu, menu.Items(), "&OK", &c);
  TMenuItem* exitItem = NewItem(&menu, menu.Items(), "E&xit", &c);
  TMenuItem* hidden = NewItem(&menu, menu.Items(), "Hidden", &c);
  hidden->SetVisible(false);

  // The pick must be set up before Popup, which looks for its answer while it runs. One pick
  // serves one pop-up.
  PickPopupItem({"Exit"});
  menu.Popup(30, 40);
  // OnPopup runs inside Popup, whereas the click of the picked item waits in the queue.
  EXPECT_EQ(c.Names, std::vector<AnsiString>{"<popup>"});  // the click comes with the pump
  Pump();
  EXPECT_EQ(c.Names, (std::vector<AnsiString>{"<popup>", "E&xit"}));
  ASSERT_EQ(PopupRecords().size(), 1u);
  EXPECT_EQ(PopupRecords()[0].MenuName, "pmOKExit");
  EXPECT_EQ(PopupRecords()[0].Position, (TPoint{30, 40}));
  // The hidden item is left out of the recorded captions.
  EXPECT_EQ(PopupRecords()[0].Captions, (std::vector<AnsiString>{"&OK", "E&xit"}));
  EXPECT_EQ(PopupRecords()[0].Picked, "E&xit");
  EXPECT_EQ(menu.PopupPoint(), (TPoint{30, 40}));

  // Nothing answers: the menu closes without a pick. Disabled and hidden items cannot be
  // picked either.
  menu.Popup(0, 0);
  exitItem->SetEnabled(false);
  PickPopupItem({"Exit"});
  menu.Popup(0, 0);
  PickPopupItem({"Hidden"});
  menu.Popup(0, 0);
  Pump();
  // Two entries from before plus one "<popup>" for each of the three calls.
  EXPECT_EQ(c.Names.size(), 5u);  // three more pop-ups, no more clicks
  EXPECT_EQ(PopupRecords().back().Picked, "");

  // An item freed before the pick is delivered is not clicked.
  exitItem->SetEnabled(true);
  PickPopupItem({"Exit"});
  menu.Popup(0, 0);
  // The click is already queued here, so its delivery has to notice that the item is gone. The
  // sixth entry is this pop-up's own "<popup>".
  delete exitItem;
  Pump();
  EXPECT_EQ(c.Names.size(), 6u);
}

TEST_F(MenusTest, ReferencesToFreedComponentsAreClearedEvenWhenTheAddressIsReused) {
  // Holders and targets under different owners: only the references tell the holders.
  TComponent holders(nullptr), targets(nullptr);
  auto* popup = new TPopupMenu(&holders);
  auto* button = new TToolButton(&holders);
  // The functions let three differently typed properties go through the same steps. Each set casts
  // to the type that make in the same row creates, so the two must be changed together.
  struct Case {
    const char* name;
    std::function<TComponent*()> make;
    std::function<void(TComponent*)> set;
    std::function<TComponent*()> get;
  };
  const Case cases[] = {
      {"menu images", [&] { return new TImageList(&targets); },
       [&](TComponent* c) { popup->SetImages(static_cast<TCustomImageList*>(c)); },
       [&]() -> TComponent* { return popup->Images(); }},
      {"pop-up component", [&] { return new TComponent(&targets); },
       [&](TComponent* c) { popup->SetPopupComponent(c); }, [&] { return popup->PopupComponent(); }},
      {"drop-down menu", [&] { return new TPopupMenu(&targets); },
       [&](TComponent* c) { button->SetDropdownMenu(static_cast<TPopupMenu*>(c)); },
       [&]() -> TComponent* { return button->DropdownMenu(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComponent* target = c.make();
    c.set(target);
    EXPECT_EQ(c.get(), target);
    delete target;
    EXPECT_EQ(c.get(), nullptr);
    // The allocator usually hands the freed block to the next object of the same size.
    std::unique_ptr<TComponent> next(c.make());
    // A holder that had kept the old address would now seem to refer to the new object, which was
    // never assigned to it.
    EXPECT_EQ(c.get(), nullptr);
  }
}
