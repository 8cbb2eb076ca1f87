// Menus: menu items, main menus and pop-up menus, shortcuts.
//
// A menu item holds its sub-items in order; freeing an item frees its sub-items, and an
// item freed by its owner first leaves its parent's list. In a form description the items
// of a menu are nested objects of the menu (and of their parent items).
//
// There is no display: TPopupMenu::Popup raises OnPopup, records the pop-up (menu, position)
// and asks the installed pop-up responders which item the user picks; the picked item is
// clicked. A pop-up nothing answers closes without a pick. Tests install a responder with
// PushPopupResponder (or the convenience PickPopupItem) and read PopupRecord().
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/classes.h"
#include "platform/classes/compref.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"
#include "platform/ui/keys.h"

class TMenu;
class TMenuItem;
class TCustomImageList;

enum TMenuBreak : Byte { mbNone, mbBreak, mbBarBreak };
KV_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak)
enum TPopupAlignment : Byte { paLeft, paRight, paCenter };
KV_ENUM(TPopupAlignment, paLeft, paRight, paCenter)
enum TMenuAutoFlag : Byte { maAutomatic, maManual, maParent };
KV_ENUM(TMenuAutoFlag, maAutomatic, maManual, maParent)
enum TTrackButton : Byte { tbRightButton, tbLeftButton };
KV_ENUM(TTrackButton, tbRightButton, tbLeftButton)

using TImageIndex = Integer;

KV_DECLARE_EXCEPTION(EMenuError, Exception);

class KV_API TMenuItem : public TComponent {
  KV_CLASS(TMenuItem, TComponent)

 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value) { FShortCut = value; }
  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the other radio items of its group in the same parent.
  void SetChecked(bool value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool value);
  Byte GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Byte value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value) { FAutoCheck = value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool value) { FDefault = value; }
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& value) { FHint = value; }
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex value) { FImageIndex = value; }
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak value) { FBreak = value; }
  Integer HelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer value) { FHelpContext = value; }
  // The item's own picture (created on first use).
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* value);
  bool HasBitmap() const { return FBitmap && !FBitmap->Empty(); }

  // Sub-items.
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // The sub-item at index; EMenuError "Menu index out of range" outside.
  TMenuItem* Items(Integer index) const;
  TMenuItem* operator[](Integer index) const { return Items(index); }
  void Add(TMenuItem* item);
  void Add(const std::vector<TMenuItem*>& items);
  // Inserts at index (0..Count); an item that already has a parent raises EMenuError
  // "Menu inserted twice".
  void Insert(Integer index, TMenuItem* item);
  // Takes the sub-item at index out of the menu (it is not freed).
  void Delete(Integer index);
  void Remove(TMenuItem* item);
  // Frees every sub-item.
  void Clear();
  Integer IndexOf(const TMenuItem* item) const;
  // The sub-item whose caption (accelerator marks ignored) is caption, ignoring case.
  TMenuItem* Find(const AnsiString& caption) const;
  TMenuItem* Parent() const { return FParent; }
  Integer MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
  void SetMenuIndex(Integer value);
  bool IsLine() const { return FCaption == "-"; }
  // The item's command number (what a pick posts as WM_COMMAND).
  Word Command() const { return FCommand; }
  // The menu this item belongs to (through its parents), or nullptr.
  TMenu* GetParentMenu() const;

  // Runs the item as a user's pick does: nothing when disabled; AutoCheck toggles Checked;
  // then OnClick.
  virtual void Click();

  TNotifyEvent OnClick;

  // Streaming: sub-items are children of the item.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;

 private:
  friend class TMenu;
  void TurnSiblingsOff();

  AnsiString FCaption;
  TShortCut FShortCut = 0;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  bool FRadioItem = false;
  Byte FGroupIndex = 0;
  bool FAutoCheck = false;
  bool FDefault = false;
  AnsiString FHint;
  TImageIndex FImageIndex = -1;
  TMenuBreak FBreak = mbNone;
  Integer FHelpContext = 0;
  std::unique_ptr<TBitmap> FBitmap;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on a menu's root item
  Word FCommand = 0;
};

class KV_API TMenu : public TComponent {
  KV_CLASS(TMenu, TComponent)

 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  // The root item; its sub-items are the menu's items.
  TMenuItem* Items() const { return FItems.get(); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  // The items are drawn by their owner (the code converter sets it for other code pages).
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value) { FOwnerDraw = value; }

  // Clicks the enabled, visible item (at any depth) with this shortcut; true when found.
  bool IsShortCut(Word key, TShiftState shift);
  // The item with this shortcut, or nullptr.
  TMenuItem* FindShortCut(TShortCut shortCut) const;
  // The item of a path of captions ("File", "Save"), or nullptr.
  TMenuItem* FindItemByPath(const std::vector<AnsiString>& captions) const;

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;

 private:
  std::unique_ptr<TMenuItem> FItems;
  KvComponentRef<TCustomImageList> FImages{this};
  bool FOwnerDraw = false;
};

class KV_API TMainMenu : public TMenu {
  KV_CLASS(TMainMenu, TMenu)

 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
  ~TMainMenu() override;
  bool AutoMerge() const { return FAutoMerge; }
  void SetAutoMerge(bool value) { FAutoMerge = value; }

 private:
  bool FAutoMerge = false;
};

class KV_API TPopupMenu : public TMenu {
  KV_CLASS(TPopupMenu, TMenu)

 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment value) { FAlignment = value; }
  TTrackButton TrackButton() const { return FTrackButton; }
  void SetTrackButton(TTrackButton value) { FTrackButton = value; }
  // The component the menu was last shown for (a control's right click sets it).
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value);
  TPoint PopupPoint() const { return FPopupPoint; }

  // Shows the menu at a screen position: OnPopup, then the user's pick (see the top of this
  // file), which is clicked.
  virtual void Popup(Integer x, Integer y);

  TNotifyEvent OnPopup;
  TNotifyEvent OnClose;


 private:
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
  TTrackButton FTrackButton = tbRightButton;
  KvComponentRef<TComponent> FPopupComponent{this};
  TPoint FPopupPoint;
};

// A pop-up shown, as recorded.
struct KvPopupRecord {
  AnsiString MenuName;
  TPoint Position;
  std::vector<AnsiString> Captions;  // the visible items' captions, in order
  AnsiString Picked;                 // the caption of the picked item ("" when none)
};

// Answers a pop-up: the item the user picks, or nullptr to close it without a pick.
using KvPopupResponder = std::function<TMenuItem*(TPopupMenu* menu, TPoint position)>;
// Responders are asked newest first; one that answers nullptr passes to the next.
KV_API void PushPopupResponder(KvPopupResponder responder);
KV_API void ClearPopupResponders();
// A responder that picks, once, the item of the given caption path (accelerators ignored)
// in the next pop-up shown.
KV_API void PickPopupItem(std::vector<AnsiString> captionPath);
KV_API const std::vector<KvPopupRecord>& PopupRecords();
KV_API void ClearPopupRecords();

// "Ctrl+S", "Shift+Ctrl+F2", "Del" ...; an empty text for 0.
KV_API AnsiString ShortCutToText(TShortCut shortCut);
// The inverse (ignoring case and blanks); 0 for a text that is not a shortcut.
KV_API TShortCut TextToShortCut(const AnsiString& text);
