// Menus.
#include "platform/ui/menus.h"

#include <algorithm>
#include <map>

#include "platform/graphics/imglist.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/messages.h"

// Keeps menus as trees of items under a hidden root item, and turns shortcuts and simulated pop-up
// picks into clicks. Every item takes a number from one shared command map when built and gives it
// back when destroyed. A shortcut clicks its item directly, whereas a pop-up asks the responders,
// records the outcome and posts the item's number to a hidden window, which looks it up in the map
// and clicks. Parent links and item lists are changed together, and destructors rely on that to
// free whole sub-trees. The last part converts shortcuts to text and back through one key-name
// function.
KV_DEFINE_EXCEPTION(EMenuError)

namespace {

constexpr UINT kWmCommand = 0x0111;

// Menu items by command number: a picked pop-up item reaches its item through the posted
// WM_COMMAND, as a menu pick does.
std::map<Word, TMenuItem*>& Commands() {
  static std::map<Word, TMenuItem*> map;
  return map;
}
Word gNextCommand = 1;

// Hands out the next unused number from 1 to 65535. After 65535 the Word counter wraps to 0 and is
// moved on to 1, because 0 means "no number". Numbers still held by live items are skipped, and 0
// is returned when a whole round finds none free.
Word Register(TMenuItem* item) {
  for (int guard = 0; guard < 0x10000; ++guard) {
    Word id = gNextCommand++;
    if (gNextCommand == 0) gNextCommand = 1;
    if (id != 0 && !Commands().count(id)) {
      Commands()[id] = item;
      return id;
    }
  }
  return 0;
}

// The window that receives the commands of pop-up menus.
HWND PopupWindow() {
  static HWND wnd = AllocateWindowHandle([](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
    if (msg != kWmCommand) return 0;
    // The item is looked up on delivery rather than carried in the message as a pointer, so a
    // number erased by the item's destructor after the post finds nothing.
    auto it = Commands().find(static_cast<Word>(wParam & 0xFFFF));
    if (it != Commands().end()) it->second->Click();
    return 0;
  });
  return wnd;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TMenuItem
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TMenuItem) {
  // The defaults given here equal the initial values of the fields in the class, so change both
  // together.
  r.Prop("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false);
  r.Prop("Bitmap", &TMenuItem::Bitmap, &TMenuItem::SetBitmap).Stored(&TMenuItem::HasBitmap);
  r.Prop("Break", &TMenuItem::Break, &TMenuItem::SetBreak).Default(mbNone);
  r.Prop("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption).TypeName("TCaption");
  r.Prop("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
  r.Prop("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
  r.Prop("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
  r.Prop("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
  r.Prop("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext).TypeName("THelpContext").Default(0);
  r.Prop("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  r.Prop("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).TypeName("TImageIndex").Default(-1);
  r.Prop("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
  r.Prop("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).TypeName("TShortCut").Default(0);
  r.Prop("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
  r.Prop("OnClick", &TMenuItem::OnClick);
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(Register(this)) {}

// Leaves the parent's list first, so the parent never keeps a pointer to a freed item. The
// sub-items go next, and the command number last.
TMenuItem::~TMenuItem() {
  if (FParent) FParent->Remove(this);
  while (!FItems.empty()) {
    TMenuItem* last = FItems.back();
    delete last;  // its destructor takes it out of FItems
  }
  if (FCommand) Commands().erase(FCommand);
}

void TMenuItem::SetCaption(const AnsiString& value) { FCaption = value; }

void TMenuItem::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  if (value && FRadioItem) TurnSiblingsOff();
}

// An item may be checked before it becomes a radio item, so the group is settled here as well as
// in SetChecked. SetGroupIndex does the same for a move to another group.
void TMenuItem::SetRadioItem(bool value) {
  if (value == FRadioItem) return;
  FRadioItem = value;
  if (FChecked && FRadioItem) TurnSiblingsOff();
}

void TMenuItem::SetGroupIndex(Byte value) {
  if (value == FGroupIndex) return;
  FGroupIndex = value;
  if (FChecked && FRadioItem) TurnSiblingsOff();
}

// A group is the radio items with one GroupIndex under one parent. With A and B in group 1 and C
// in group 2, checking B clears A and leaves C. The field is written directly, so clearing a
// sibling sets off no further updates.
void TMenuItem::TurnSiblingsOff() {
  if (!FParent) return;
  for (TMenuItem* sibling : FParent->FItems)
    if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
      sibling->FChecked = false;
}

// Even reading the picture creates an empty one, which is why HasBitmap looks at the field instead
// of calling this.
TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

void TMenuItem::SetBitmap(TBitmap* value) { Bitmap()->Assign(value); }

TMenuItem* TMenuItem::Items(Integer index) const {
  if (index < 0 || index >= Count()) throw EMenuError("Menu index out of range");
  return FItems[static_cast<std::size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// Items are added one by one, so if one raises, those before it stay in the menu.
void TMenuItem::Add(const std::vector<TMenuItem*>& items) {
  for (TMenuItem* item : items) Add(item);
}

void TMenuItem::Insert(Integer index, TMenuItem* item) {
  if (!item) return;
  if (item->FParent) throw EMenuError("Menu inserted twice");
  if (index < 0 || index > Count()) throw EMenuError("Menu index out of range");
  // An item without a parent may still be this item or the root above it. Inserting it would close
  // a loop, and walks up the parents, such as GetParentMenu, would not end.
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == item) throw EMenuError("Menu inserted twice");
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  // A checked radio item that arrives wins over the one already checked in its group.
  if (item->FChecked && item->FRadioItem) item->TurnSiblingsOff();
}

// Items does the range check before anything changes. Clearing FParent lets the item be inserted
// elsewhere or freed on its own.
void TMenuItem::Delete(Integer index) {
  TMenuItem* item = Items(index);
  FItems.erase(FItems.begin() + index);
  item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* item) {
  const Integer i = IndexOf(item);
  if (i < 0) throw EMenuError("Sub-menu is not in menu");
  Delete(i);
}

void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

Integer TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// Searches the direct sub-items only, and the first match wins; FindItemByPath goes deeper by
// calling this once for each level.
TMenuItem* TMenuItem::Find(const AnsiString& caption) const {
  const AnsiString wanted = StripHotkey(caption);
  for (TMenuItem* item : FItems)
    if (AnsiCompareText(StripHotkey(item->FCaption), wanted) == 0) return item;
  return nullptr;
}

void TMenuItem::SetMenuIndex(Integer value) {
  if (!FParent) return;
  TMenuItem* parent = FParent;
  const Integer count = parent->Count();
  // After the removal the parent holds count - 1 items, so count - 1 is the highest valid insert
  // position. For A, B, C, moving A to 5 clamps to 2, leaves B, C and gives B, C, A.
  value = std::clamp(value, 0, count - 1);
  parent->Remove(this);
  parent->Insert(value, this);
}

// Only a root item has FMenu set, so a tree not attached to a menu yields nullptr.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* p = this;
  while (p->FParent) p = p->FParent;
  return p->FMenu;
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  // Toggled before OnClick, so the handler sees the new state.
  if (FAutoCheck) SetChecked(!FChecked);
  if (OnClick) OnClick(this);
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TMenuItem* item : FItems)
    if (item->Owner() == root) proc(item);
}

void TMenuItem::SetChildOrder(TComponent* child, int order) {
  if (auto* item = dynamic_cast<TMenuItem*>(child); item && item->FParent == this)
    item->SetMenuIndex(order);
}

// A top-level item names the menu as its parent, not the hidden root item; SetParentComponent
// accepts the menu in the same way.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* value) {
  // Insert refuses an item that still has a parent, so it is detached first. A value that is
  // neither a menu nor an item leaves it detached.
  if (FParent) FParent->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(value)) menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(value)) item->Add(this);
}

// ---------------------------------------------------------------------------------------
// TMenu
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TMenu) { r.Prop("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).Default(false); }

// The root has no owner, so the unique_ptr alone frees it, and its destructor frees the items
// below.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  FItems->FMenu = this;
}

TMenu::~TMenu() = default;

void TMenu::SetImages(TCustomImageList* value) {
  FImages = value;
}


namespace {
// Depth first: an item is tested before its sub-items, and those before its next sibling. Shortcut
// 0 means none and matches nothing.
TMenuItem* FindByShortCut(TMenuItem* item, TShortCut shortCut) {
  for (Integer i = 0; i < item->Count(); ++i) {
    TMenuItem* sub = item->Items(i);
    if (sub->ShortCut() == shortCut && shortCut != 0) return sub;
    if (TMenuItem* found = FindByShortCut(sub, shortCut)) return found;
  }
  return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindShortCut(TShortCut shortCut) const { return FindByShortCut(FItems.get(), shortCut); }

bool TMenu::IsShortCut(Word key, TShiftState shift) {
  TMenuItem* item = FindShortCut(::ShortCut(key, shift));
  if (!item) return false;
  // Every item on the way must be enabled and visible for the shortcut to work.
  for (TMenuItem* p = item; p && p != FItems.get(); p = p->Parent())
    if (!p->Enabled() || !p->Visible()) return false;
  item->Click();
  return true;
}

TMenuItem* TMenu::FindItemByPath(const std::vector<AnsiString>& captions) const {
  TMenuItem* item = FItems.get();
  for (const AnsiString& c : captions) {
    item = item->Find(c);
    if (!item) return nullptr;
  }
  // An empty path never leaves the root, which is not a menu item to the caller, so it counts as
  // not found.
  return item == FItems.get() ? nullptr : item;
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) { FItems->GetChildren(proc, root); }

void TMenu::SetChildOrder(TComponent* child, int order) { FItems->SetChildOrder(child, order); }

KV_IMPLEMENT_CLASS(TMainMenu) {
  r.Prop("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge).Default(false);
  r.Prop("Images", &TMainMenu::Images, &TMainMenu::SetImages);
}

TMainMenu::~TMainMenu() = default;

// ---------------------------------------------------------------------------------------
// TPopupMenu and the pop-up responders
// ---------------------------------------------------------------------------------------
namespace {
std::vector<KvPopupResponder>& Responders() {
  static std::vector<KvPopupResponder> list;
  return list;
}
std::vector<KvPopupRecord>& Records() {
  static std::vector<KvPopupRecord> list;
  return list;
}
}  // namespace

void PushPopupResponder(KvPopupResponder responder) { Responders().push_back(std::move(responder)); }
void ClearPopupResponders() { Responders().clear(); }
const std::vector<KvPopupRecord>& PopupRecords() { return Records(); }
void ClearPopupRecords() { Records().clear(); }

void PickPopupItem(std::vector<AnsiString> captionPath) {
  // Popup runs copies of the responders, so the flag is shared between copies; a plain captured
  // bool would be set in the copy and lost. The responder is spent by the first pop-up that asks
  // it, even if the path is not found there.
  auto used = std::make_shared<bool>(false);
  PushPopupResponder([path = std::move(captionPath), used](TPopupMenu* menu, TPoint) -> TMenuItem* {
    if (*used) return nullptr;
    *used = true;
    return menu->FindItemByPath(path);
  });
}

KV_IMPLEMENT_CLASS(TPopupMenu) {
  r.Prop("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft);
  r.Prop("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
  r.Prop("Images", &TPopupMenu::Images, &TPopupMenu::SetImages);
  r.Prop("TrackButton", &TPopupMenu::TrackButton, &TPopupMenu::SetTrackButton).Default(tbRightButton);
  r.Prop("OnPopup", &TPopupMenu::OnPopup);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::SetPopupComponent(TComponent* value) {
  FPopupComponent = value;
}


void TPopupMenu::Popup(Integer x, Integer y) {
  FPopupPoint = {x, y};
  // The position is stored before OnPopup so the handler can read it, and the captions are
  // gathered afterwards so the record shows the items as the handler left them.
  if (OnPopup) OnPopup(this);
  KvPopupRecord rec;
  rec.MenuName = Name();
  rec.Position = FPopupPoint;
  for (Integer i = 0; i < Items()->Count(); ++i)
    if (Items()->Items(i)->Visible()) rec.Captions.push_back(Items()->Items(i)->Caption());
  TMenuItem* picked = nullptr;
  // Newest responder first; a responder may install others, so walk a copy.
  std::vector<KvPopupResponder> responders = Responders();
  for (auto it = responders.rbegin(); it != responders.rend() && !picked; ++it) {
    TMenuItem* answer = (*it)(this, FPopupPoint);
    // Only an enabled, visible item of this menu that opens no sub-menu can be picked.
    if (answer && answer->GetParentMenu() == this && answer->Count() == 0) {
      bool reachable = true;
      // Checks the parents up to the root too, so an item under a hidden or disabled sub-menu is
      // refused. After a refusal the next older responder is asked.
      for (TMenuItem* p = answer; p && p != Items(); p = p->Parent())
        reachable = reachable && p->Enabled() && p->Visible() && !p->IsLine();
      if (reachable) picked = answer;
    }
  }
  if (picked) rec.Picked = picked->Caption();
  // Recorded before OnClose, so its handler already finds this pop-up in PopupRecords.
  Records().push_back(rec);
  if (OnClose) OnClose(this);
  // The pick arrives as the menu's command once the menu has closed.
  if (picked) PostMessage(PopupWindow(), kWmCommand, picked->Command(), 0);
}

// ---------------------------------------------------------------------------------------
// Shortcut texts
// ---------------------------------------------------------------------------------------
namespace {
struct KeyName {
  Word Key;
  const char* Name;
};
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"},  {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},  {VK_END, "End"},
    {VK_HOME, "Home"},  {VK_LEFT, "Left"},  {VK_UP, "Up"},      {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},  {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

// Digit and letter key codes equal their ASCII characters, and function keys count from VK_F1, so
// VK_F5 gives 4 + 1, "F5". A key with no name gives an empty text, which both conversions below
// treat as no shortcut.
AnsiString KeyText(Word key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return AnsiString(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F12) return "F" + IntToStr(key - VK_F1 + 1);
  for (const KeyName& k : kKeyNames)
    if (k.Key == key) return k.Name;
  return {};
}
}  // namespace

AnsiString ShortCutToText(TShortCut shortCut) {
  // The low byte is the key; the modifiers are separate bits tested below.
  const AnsiString name = KeyText(shortCut & 0xFF);
  if (name.empty()) return {};
  AnsiString out;
  if (shortCut & scShift) out += "Shift+";
  if (shortCut & scCtrl) out += "Ctrl+";
  if (shortCut & scAlt) out += "Alt+";
  return out + name;
}

TShortCut TextToShortCut(const AnsiString& text) {
  AnsiString rest = UpperCase(Trim(text));
  TShortCut mods = 0;
  // Passes repeat until no prefix is stripped, so modifiers may come in any order. "Ctrl+
  // Shift+F2" loses CTRL+ in the first pass and SHIFT+ in the second, leaving "F2".
  for (bool again = true; again;) {
    again = false;
    for (auto [prefix, bit] : {std::pair<const char*, TShortCut>{"SHIFT+", scShift}, {"CTRL+", scCtrl}, {"ALT+", scAlt}}) {
      const std::size_t n = std::char_traits<char>::length(prefix);
      // A prefix needs something after it: "Ctrl+" alone is left whole, matches no key name and
      // gives 0.
      if (rest.compare(0, n, prefix) == 0 && rest.size() > n) {
        mods |= bit;
        rest = Trim(rest.substr(n));
        again = true;
      }
    }
  }
  // Searches through KeyText rather than a second table, so a key name added there is understood
  // in both directions.
  for (Word key = 1; key < 0x100; ++key) {
    const AnsiString name = KeyText(key);
    if (!name.empty() && UpperCase(name) == rest) return static_cast<TShortCut>(key | mods);
  }
  return 0;
}
