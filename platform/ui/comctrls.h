// The common controls: list view, page control and tab sheets, tree view, status bar,
// animation, tool bar and tool buttons.
//
// Standard look (painted on the control's canvas, documented so pictures can be read):
// - rows of list and tree views are the font's pixel height + 4 high; the list view's column
//   header (report style with ShowColumnHeaders) is the font's pixel height + 6 high; every
//   view style lays its items out in rows (one item a row) for painting and hit testing;
// - selected rows are clHighlight with clHighlightText (while focused, or always without
//   HideSelection), grid lines clBtnFace, check boxes 13 x 13 frame controls at the row start;
// - page control tabs run along the top, each the caption's width + 12 (or TabWidth) wide and
//   the font's pixel height + 8 (or TabHeight) high, from x = 2; the pages fill the client
//   area below the tabs less a 2-pixel frame (the display rectangle).
//
// Events follow the system's list-view notifications: a change of an item's selection, check
// mark or caption raises OnChanging (which may refuse it) and then OnChange; a change of
// selection also raises OnSelectItem. Setting the active page by code raises no OnChanging
// or OnChange; the user's tab click and Ctrl+Tab do (SelectNextPage).
//
// In-place caption editing: F2, or a click on the item that was already selected and
// focused (when no double click follows before the next message pump), asks OnEditing;
// typed characters then edit the caption (EditText), Enter or a focus change ends the
// editing with OnEdited(var S) and the caption becomes S; Esc ends it without OnEdited.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/classes.h"
#include "platform/classes/stringlist.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"

class TListView;
class TCustomListView;
class TListItems;
class TListItem;
class TPageControl;
class TTabSheet;
class TTreeView;
class TTreeNodes;
class TTreeNode;
class TToolBar;

// ---- list view -----------------------------------------------------------------------
enum TViewStyle : Byte { vsIcon, vsSmallIcon, vsList, vsReport };
KV_ENUM(TViewStyle, vsIcon, vsSmallIcon, vsList, vsReport)
enum TSortType : Byte { stNone, stData, stText, stBoth };
KV_ENUM(TSortType, stNone, stData, stText, stBoth)
enum TItemChange : Byte { ctText, ctImage, ctState };
KV_ENUM(TItemChange, ctText, ctImage, ctState)
enum TListArrangement : Byte { arAlignBottom, arAlignLeft, arAlignRight, arAlignTop, arDefault, arSnapToGrid };
KV_ENUM(TListArrangement, arAlignBottom, arAlignLeft, arAlignRight, arAlignTop, arDefault, arSnapToGrid)

// Column widths that size a column when set: to its widest text, or to its header text.
constexpr Integer ColumnTextWidth = -1;
constexpr Integer ColumnHeaderWidth = -2;

using TLVChangeEvent = KvEvent<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent = KvEvent<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVSelectItemEvent = KvEvent<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVCompareEvent = KvEvent<void(TObject* Sender, TListItem* Item1, TListItem* Item2, Integer Data, Integer& Compare)>;
using TLVColumnClickEvent = KvEvent<void(TObject* Sender, class TListColumn* Column)>;
using TLVEditingEvent = KvEvent<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVEditedEvent = KvEvent<void(TObject* Sender, TListItem* Item, AnsiString& S)>;
using TLVDeletedEvent = KvEvent<void(TObject* Sender, TListItem* Item)>;
// A sort routine for CustomSort: negative, 0 or positive.
using TLVCompare = std::function<Integer(TListItem* item1, TListItem* item2, Integer data)>;

class KV_API TListColumn : public TCollectionItem {
  KV_CLASS(TListColumn, TCollectionItem)

 public:
  explicit TListColumn(TCollection* collection);
  ~TListColumn() override;
  void Assign(TPersistent* source) override;
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& value);
  // ColumnTextWidth and ColumnHeaderWidth size the column at once (text width + 12).
  Integer Width() const { return FWidth; }
  void SetWidth(Integer value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value) { FAutoSize = value; }
  Integer MinWidth() const { return FMinWidth; }
  void SetMinWidth(Integer value) { FMinWidth = value; }
  Integer MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(Integer value) { FMaxWidth = value; }
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex value) { FImageIndex = value; }
  Integer Tag() const { return FTag; }
  void SetTag(Integer value) { FTag = value; }
  AnsiString GetDisplayName() override;
  TCustomListView* ListView() const;

 private:
  AnsiString FCaption;
  Integer FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  Integer FMinWidth = 0;
  Integer FMaxWidth = 0;
  TImageIndex FImageIndex = -1;
  Integer FTag = 0;
};

class KV_API TListColumns : public TCollection {
  KV_CLASS(TListColumns, TCollection)

 public:
  explicit TListColumns(TCustomListView* owner);
  ~TListColumns() override;
  TListColumn* Add();
  TListColumn* Items(Integer index) const;
  TListColumn* operator[](Integer index) const { return Items(index); }
  TCustomListView* Owner() const { return FOwner; }
  TPersistent* GetOwner() override;

 void Update(TCollectionItem* item) override;

 private:
  friend class TCustomListView;
  TCustomListView* FOwner;
};

class KV_API TListItem : public TPersistent {
  KV_CLASS(TListItem, TPersistent)

 public:
  explicit TListItem(TListItems* owner);
  ~TListItem() override;
  void Assign(TPersistent* source) override;

  const AnsiString& Caption() const { return FCaption; }
  // Raises OnChanging/OnChange (ctText); a list sorted by text re-sorts.
  void SetCaption(const AnsiString& value);
  TStrings* SubItems() const { return FSubItems.get(); }
  void SetSubItems(TStrings* value);
  void* Data() const { return FData; }
  void SetData(void* value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  bool Selected() const { return FSelected; }
  void SetSelected(bool value);
  bool Focused() const;
  void SetFocused(bool value);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex value);
  TImageIndex StateIndex() const { return FStateIndex; }
  void SetStateIndex(TImageIndex value) { FStateIndex = value; }
  Integer Index() const;
  TListItems* Owner() const { return FOwner; }
  TCustomListView* ListView() const;
  void Delete();
  void MakeVisible(bool partialOK) {}
  // Starts in-place editing of this item's caption (false when the list is read-only or
  // OnEditing refuses).
  bool EditCaption();
  // The item's rectangle in the list's client area.
  TRect DisplayRect() const;

 private:
  friend class TListItems;
  friend class TCustomListView;
  TListItems* FOwner;
  AnsiString FCaption;
  std::unique_ptr<TStringList> FSubItems;
  void* FData = nullptr;
  bool FChecked = false;
  bool FSelected = false;
  TImageIndex FImageIndex = -1;
  TImageIndex FStateIndex = -1;
  bool FDeleting = false;
};

class KV_API TListItems : public TPersistent {
  KV_CLASS(TListItems, TPersistent)

 public:
  explicit TListItems(TCustomListView* owner);
  ~TListItems() override;
  void Assign(TPersistent* source) override;
  TListItem* Add();
  TListItem* AddItem(TListItem* item, Integer index = -1);
  TListItem* Insert(Integer index);
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // The item at index; EListError "List index out of bounds (%d)" outside.
  TListItem* Item(Integer index) const;
  TListItem* operator[](Integer index) const { return Item(index); }
  void Delete(Integer index);
  void Clear();
  Integer IndexOf(const TListItem* item) const;
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }
  TCustomListView* Owner() const { return FOwner; }
  TPersistent* GetOwner() override;
  // The items in a form description: the binary property Data (see comctrls.cpp).
  void DefineProperties(TFiler* filer) override;

 private:
  friend class TCustomListView;
  friend class TListItem;
  std::string StoredData() const;
  void ReadData(TStream* stream);
  TCustomListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
  Integer FUpdateCount = 0;
};

class KV_API TCustomListView : public TCustomControl {
  KV_CLASS(TCustomListView, TCustomControl)

 public:
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;

  TListColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TListColumns* value);
  TListColumn* Column(Integer index) const { return FColumns->Items(index); }
  TListItems* Items() const { return FItems.get(); }
  void SetItems(TListItems* value);
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle value);
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool value) { FRowSelect = value; Invalidate(); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value) { FHideSelection = value; Invalidate(); }
  bool Checkboxes() const { return FCheckboxes; }
  void SetCheckboxes(bool value) { FCheckboxes = value; Invalidate(); }
  bool GridLines() const { return FGridLines; }
  void SetGridLines(bool value) { FGridLines = value; Invalidate(); }
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool value) { FShowColumnHeaders = value; Invalidate(); }
  bool ColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool value) { FColumnClick = value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value) { FBorderStyle = value; }
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* value);
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* value);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* value);

  // The first selected item (index order); setting selects it (nullptr clears the
  // selection); without MultiSelect the others lose their selection.
  TListItem* Selected() const;
  void SetSelected(TListItem* value);
  Integer ItemIndex() const;
  void SetItemIndex(Integer value);
  TListItem* ItemFocused() const { return FFocused; }
  void SetItemFocused(TListItem* value);
  Integer SelCount() const;
  void SelectAll();
  void ClearSelection();
  TListItem* GetNextItem(TListItem* start, bool selectedOnly) const;

  // Sorting: by OnCompare when set, else by caption (case-sensitive, locale order), stable.
  bool AlphaSort();
  bool CustomSort(const TLVCompare& compare, Integer data);

  TListItem* FindCaption(Integer startIndex, const AnsiString& value, bool partial, bool inclusive,
                         bool wrap) const;
  TListItem* FindData(Integer startIndex, void* value, bool inclusive, bool wrap) const;
  // The item at a client position (nullptr in empty space or on the header).
  TListItem* GetItemAt(Integer x, Integer y) const;
  TListItem* TopItem() const { return FItems->Count() ? FItems->Item(0) : nullptr; }
  Integer VisibleRowCount() const;
  Integer RowHeight() const;
  Integer HeaderHeight() const;
  // The column (report style) at a client x; -1 beyond the last.
  Integer ColumnAt(Integer x) const;

  // In-place editing.
  bool IsEditing() const { return FEditItem != nullptr; }
  TListItem* EditingItem() const { return FEditItem; }
  const AnsiString& EditText() const { return FEditText; }
  void SetEditText(const AnsiString& value) { FEditText = value; }
  // Ends editing: accept runs OnEdited and stores the caption; otherwise it is cancelled.
  void EndEditing(bool accept);

  TLVChangeEvent OnChange;
  TLVChangingEvent OnChanging;
  TLVSelectItemEvent OnSelectItem;
  TLVCompareEvent OnCompare;
  TLVColumnClickEvent OnColumnClick;
  TLVEditingEvent OnEditing;
  TLVEditedEvent OnEdited;
  TLVDeletedEvent OnDeletion;
  TLVDeletedEvent OnInsert;

  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void DblClick() override;
  void DoExit() override;
  LRESULT NativeDlgCode() const override;
  bool NativeFocusOnClick() const override { return true; }
  bool NativeKeyDown(Word key, TShiftState shift) override;
  void NativeChar(char key) override;
  virtual bool CanChange(TListItem* item, TItemChange change);
  virtual void Change(TListItem* item, TItemChange change);
  virtual void ColClick(TListColumn* column);
  virtual bool CanEdit(TListItem* item);
  virtual void Edit(TListItem* item, AnsiString& s);

 private:
  friend class TListItem;
  friend class TListItems;
  friend class TListColumn;
  // Changes an item's selection with the notifications; false when refused.
  bool ChangeSelection(TListItem* item, bool selected);
  // Selects only item (deselecting the others), focuses it.
  void SelectOnly(TListItem* item);
  void ItemDeleting(TListItem* item);
  void SortIfNeeded(bool text, bool data);
  Integer ColumnTextWidthOf(Integer index) const;
  // The first item from startIndex (after it unless inclusive, wrapping if asked) that matches.
  TListItem* FindItem(Integer startIndex, bool inclusive, bool wrap,
                      const std::function<bool(TListItem*)>& match) const;

  std::unique_ptr<TListColumns> FColumns;
  std::unique_ptr<TListItems> FItems;
  TViewStyle FViewStyle = vsIcon;
  TSortType FSortType = stNone;
  bool FMultiSelect = false;
  bool FRowSelect = false;
  bool FReadOnly = false;
  bool FHideSelection = true;
  bool FCheckboxes = false;
  bool FGridLines = false;
  bool FShowColumnHeaders = true;
  bool FColumnClick = true;
  TBorderStyle FBorderStyle = bsSingle;
  KvComponentRef<TCustomImageList> FLargeImages{this};
  KvComponentRef<TCustomImageList> FSmallImages{this};
  KvComponentRef<TCustomImageList> FStateImages{this};
  TListItem* FFocused = nullptr;
  TListItem* FAnchor = nullptr;
  TListItem* FEditItem = nullptr;
  AnsiString FEditText;
  bool FEditPending = false;
  bool FDownOnSelected = false;
  bool FSorting = false;
};

class KV_API TListView : public TCustomListView {
  KV_CLASS(TListView, TCustomListView)

 public:
  explicit TListView(TComponent* AOwner) : TCustomListView(AOwner) {}
  ~TListView() override;
};

// ---- page control --------------------------------------------------------------------
enum TTabPosition : Byte { tpTop, tpBottom, tpLeft, tpRight };
KV_ENUM(TTabPosition, tpTop, tpBottom, tpLeft, tpRight)
enum TTabStyle : Byte { tsTabs, tsButtons, tsFlatButtons };
KV_ENUM(TTabStyle, tsTabs, tsButtons, tsFlatButtons)

using TTabChangingEvent = KvEvent<void(TObject* Sender, bool& AllowChange)>;
using TDrawTabEvent = KvEvent<void(class TCustomTabControl* Control, Integer TabIndex, const TRect& Rect, bool Active)>;

// The tab control style bit that makes every tab owner-drawn.
constexpr DWORD TCS_OWNERDRAWFIXED = 0x2000;

class KV_API TCustomTabControl : public TCustomControl {
  KV_CLASS(TCustomTabControl, TCustomControl)

 public:
  explicit TCustomTabControl(TComponent* AOwner);
  ~TCustomTabControl() override;

  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value) { FOwnerDraw = value; Invalidate(); }
  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition value) { FTabPosition = value; Invalidate(); }
  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle value) { FStyle = value; Invalidate(); }
  Smallint TabHeight() const { return FTabHeight; }
  void SetTabHeight(Smallint value);
  Smallint TabWidth() const { return FTabWidth; }
  void SetTabWidth(Smallint value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool value) { FMultiLine = value; }
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool value) { FHotTrack = value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);

  // The shown tabs' captions, in order.
  virtual Integer TabCount() const = 0;
  virtual AnsiString TabCaption(Integer tabIndex) const = 0;
  // The index of the selected shown tab (-1 when none).
  virtual Integer TabIndex() const = 0;
  TRect TabRect(Integer tabIndex) const;
  Integer IndexOfTabAt(Integer x, Integer y) const;
  // The area the pages fill.
  TRect DisplayRect() const;
  // True when tabs are drawn by DrawTab (OwnerDraw, or the window style says so).
  bool IsOwnerDrawn();

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  TDrawTabEvent OnDrawTab;


 protected:
  void CreateParams(TCreateParams& params) override;
  // Asks OnChanging; true when the change may happen.
  virtual bool CanChange();
  virtual void Change();
  // Draws one tab: OnDrawTab when assigned, else fills the rectangle.
  virtual void DrawTab(Integer tabIndex, const TRect& rect, bool active);
  void Paint() override;
  // The user picked shown tab tabIndex (click): CanChange, switch, Change.
  virtual void UserSelect(Integer tabIndex) = 0;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

 private:
  bool FOwnerDraw = false;
  TTabPosition FTabPosition = tpTop;
  TTabStyle FStyle = tsTabs;
  Smallint FTabHeight = 0;
  Smallint FTabWidth = 0;
  bool FMultiLine = false;
  bool FHotTrack = false;
  KvComponentRef<TCustomImageList> FImages{this};
};

class KV_API TTabSheet : public TWinControl {
  KV_CLASS(TTabSheet, TWinControl)

 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* value);
  Integer PageIndex() const;
  void SetPageIndex(Integer value);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool value);
  // The index among the shown tabs; -1 when the tab is hidden.
  Integer TabIndex() const;
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex value) { FImageIndex = value; }
  bool Highlighted() const { return FHighlighted; }
  void SetHighlighted(bool value) { FHighlighted = value; }

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

  void SetParent(TWinControl* AParent) override;
  void SetText(const AnsiString& value) override;

 protected:
  virtual void DoShow();
  virtual void DoHide();

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  TImageIndex FImageIndex = 0;
  bool FHighlighted = false;
};

class KV_API TPageControl : public TCustomTabControl {
  KV_CLASS(TPageControl, TCustomTabControl)

 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  Integer PageCount() const { return static_cast<Integer>(FPages.size()); }
  TTabSheet* Pages(Integer index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  // Shows the page (no OnChanging/OnChange); a page of another control is ignored.
  void SetActivePage(TTabSheet* page);
  Integer ActivePageIndex() const;
  void SetActivePageIndex(Integer value);
  Integer TabCount() const override;
  AnsiString TabCaption(Integer tabIndex) const override;
  Integer TabIndex() const override;
  void SetTabIndex(Integer value);
  // The shown page of tab tabIndex (nullptr when none).
  TTabSheet* PageOfTab(Integer tabIndex) const;
  // The next (or previous) page after current, wrapping; only shown tabs when checkTabVisible.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
  // Moves to the next page as the user's Ctrl+Tab does: CanChange, switch, Change.
  void SelectNextPage(bool goForward, bool checkTabVisible = true);

  void Dispatch(TMessage& message) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;
  void Loaded() override;

 protected:
  void UserSelect(Integer tabIndex) override;
  void Change() override;
  void ShowControl(TControl* control);

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void ChangeActivePage(TTabSheet* page);
  void TabVisibilityChanged(TTabSheet* page);
  void PlacePages();

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

// ---- tree view -----------------------------------------------------------------------
using TTVChangedEvent = KvEvent<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = KvEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
// The same signatures as the change events.
using TTVExpandingEvent = TTVChangingEvent;
using TTVCollapsingEvent = TTVChangingEvent;
using TTVExpandedEvent = TTVChangedEvent;

class KV_API TTreeNode : public TPersistent {
  KV_CLASS(TTreeNode, TPersistent)

 public:
  explicit TTreeNode(TTreeNodes* owner);
  ~TTreeNode() override;
  void Assign(TPersistent* source) override;

  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& value);
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }
  TTreeNode* Parent() const { return FParent; }
  Integer Count() const { return static_cast<Integer>(FChildren.size()); }
  TTreeNode* Item(Integer index) const;
  TTreeNode* operator[](Integer index) const { return Item(index); }
  bool HasChildren() const { return !FChildren.empty(); }
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
  TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node in depth-first order (children first), nullptr after the last.
  TTreeNode* GetNext() const;
  // The next node shown (skipping children of collapsed nodes).
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  Integer Index() const;
  Integer AbsoluteIndex() const;
  Integer Level() const;
  bool IsVisible() const;
  bool Expanded() const { return FExpanded; }
  // Raises OnExpanding/OnCollapsing (which may refuse) and OnExpanded/OnCollapsed.
  void SetExpanded(bool value);
  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool Selected() const;
  void SetSelected(bool value);
  bool Focused() const { return Selected(); }
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex value) { FImageIndex = value; }
  TImageIndex SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(TImageIndex value) { FSelectedIndex = value; }
  TTreeNodes* Owner() const { return FOwner; }
  TTreeView* TreeView() const;
  void Delete();
  void DeleteChildren();
  void MakeVisible();
  bool IsFirstNode() const;

 private:
  friend class TTreeNodes;
  friend class TTreeView;
  TTreeNodes* FOwner;
  AnsiString FText;
  void* FData = nullptr;
  TTreeNode* FParent = nullptr;
  std::vector<TTreeNode*> FChildren;  // owned
  bool FExpanded = false;
  TImageIndex FImageIndex = -1;
  TImageIndex FSelectedIndex = -1;
};

class KV_API TTreeNodes : public TPersistent {
  KV_CLASS(TTreeNodes, TPersistent)

 public:
  explicit TTreeNodes(TTreeView* owner);
  ~TTreeNodes() override;
  void Assign(TPersistent* source) override;
  // A node after the last sibling of sibling (a root node when sibling is nullptr).
  TTreeNode* Add(TTreeNode* sibling, const AnsiString& text);
  TTreeNode* AddObject(TTreeNode* sibling, const AnsiString& text, void* data);
  TTreeNode* AddFirst(TTreeNode* sibling, const AnsiString& text);
  TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& text, void* data);
  TTreeNode* AddChildFirst(TTreeNode* parent, const AnsiString& text);
  // A node before sibling, at its level.
  TTreeNode* Insert(TTreeNode* sibling, const AnsiString& text);
  void Delete(TTreeNode* node);
  void Clear();
  // All nodes, depth first.
  Integer Count() const;
  // The node at an absolute (depth-first) index; EListError outside.
  TTreeNode* Item(Integer index) const;
  TTreeNode* operator[](Integer index) const { return Item(index); }
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  TTreeView* Owner() const { return FOwner; }
  TPersistent* GetOwner() override;
  const std::vector<TTreeNode*>& Roots() const { return FRoots; }

 private:
  friend class TTreeNode;
  friend class TTreeView;
  TTreeNode* InternalAdd(TTreeNode* parent, Integer position, const AnsiString& text, void* data);
  std::vector<TTreeNode*>& SiblingsOf(TTreeNode* node);
  TTreeView* FOwner;
  std::vector<TTreeNode*> FRoots;  // owned
  Integer FUpdateCount = 0;
};

class KV_API TTreeView : public TCustomControl {
  KV_CLASS(TTreeView, TCustomControl)

 public:
  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;

  TTreeNodes* Items() const { return FItems.get(); }
  void SetItems(TTreeNodes* value);
  TTreeNode* Selected() const { return FSelected; }
  // Selects a node with OnChanging (which may refuse) and OnChange; nullptr clears.
  void SetSelected(TTreeNode* node);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value) { FHideSelection = value; }
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool value) { FShowLines = value; }
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool value) { FShowRoot = value; }
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool value) { FShowButtons = value; }
  Integer Indent() const { return FIndent; }
  void SetIndent(Integer value) { FIndent = value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value) { FBorderStyle = value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  void FullExpand();
  void FullCollapse();
  // The node at a client position (rows of shown nodes), nullptr below the last.
  TTreeNode* GetNodeAt(Integer x, Integer y) const;
  Integer RowHeight() const;

  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVExpandingEvent OnExpanding;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnExpanded;
  TTVExpandedEvent OnCollapsed;
  TTVExpandedEvent OnDeletion;


 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  LRESULT NativeDlgCode() const override;
  bool NativeFocusOnClick() const override { return true; }
  bool NativeKeyDown(Word key, TShiftState shift) override;
  virtual bool CanChange(TTreeNode* node);
  virtual void Change(TTreeNode* node);

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  void NodeDeleting(TTreeNode* node);
  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
  bool FReadOnly = false;
  bool FHideSelection = true;
  bool FShowLines = true;
  bool FShowRoot = true;
  bool FShowButtons = true;
  Integer FIndent = 19;
  TBorderStyle FBorderStyle = bsSingle;
  KvComponentRef<TCustomImageList> FImages{this};
};

// ---- status bar ----------------------------------------------------------------------
enum TStatusPanelStyle : Byte { psText, psOwnerDraw };
KV_ENUM(TStatusPanelStyle, psText, psOwnerDraw)
enum TStatusPanelBevel : Byte { pbNone, pbLowered, pbRaised };
KV_ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised)

class KV_API TStatusPanel : public TCollectionItem {
  KV_CLASS(TStatusPanel, TCollectionItem)

 public:
  explicit TStatusPanel(TCollection* collection);
  ~TStatusPanel() override;
  void Assign(TPersistent* source) override;
  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& value);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel value);
  TStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TStatusPanelStyle value);

 private:
  AnsiString FText;
  Integer FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  TStatusPanelBevel FBevel = pbLowered;
  TStatusPanelStyle FStyle = psText;
};

class TStatusBar;

class KV_API TStatusPanels : public TCollection {
  KV_CLASS(TStatusPanels, TCollection)

 public:
  explicit TStatusPanels(TStatusBar* owner);
  ~TStatusPanels() override;
  TStatusPanel* Add();
  TStatusPanel* Items(Integer index) const;
  TStatusPanel* operator[](Integer index) const { return Items(index); }
  TPersistent* GetOwner() override;

  void Update(TCollectionItem* item) override;

 private:
  friend class TStatusBar;
  TStatusBar* FOwner;
};

using TDrawPanelEvent = KvEvent<void(class TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class KV_API TStatusBar : public TCustomControl {
  KV_CLASS(TStatusBar, TCustomControl)

 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  TStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TStatusPanels* value);
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool value);
  const AnsiString& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const AnsiString& value);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool value) { FSizeGrip = value; Invalidate(); }
  bool AutoHint() const { return FAutoHint; }
  void SetAutoHint(bool value) { FAutoHint = value; }
  // The rectangle of a panel (the last panel runs to the right edge).
  TRect PanelRect(Integer index) const;

  TDrawPanelEvent OnDrawPanel;

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TStatusPanels> FPanels;
  bool FSimplePanel = false;
  AnsiString FSimpleText;
  bool FSizeGrip = true;
  bool FAutoHint = false;
};

// ---- animation -----------------------------------------------------------------------
enum TCommonAVI : Byte {
  aviNone, aviFindFolder, aviFindFile, aviFindComputer, aviCopyFiles, aviCopyFile,
  aviRecycleFile, aviEmptyRecycle, aviDeleteFile
};
KV_ENUM(TCommonAVI, aviNone, aviFindFolder, aviFindFile, aviFindComputer, aviCopyFiles,
        aviCopyFile, aviRecycleFile, aviEmptyRecycle, aviDeleteFile)

// An animation: nothing is shown; what it is asked to play is recorded (Active, the frames,
// the number of plays started and stopped).
class KV_API TAnimate : public TWinControl {
  KV_CLASS(TAnimate, TWinControl)

 public:
  explicit TAnimate(TComponent* AOwner);
  ~TAnimate() override;
  TCommonAVI CommonAVI() const { return FCommonAVI; }
  void SetCommonAVI(TCommonAVI value);
  const AnsiString& FileName() const { return FFileName; }
  void SetFileName(const AnsiString& value);
  bool Active() const { return FActive; }
  // Starting needs a clip (CommonAVI or FileName); without one EInvalidOperation.
  void SetActive(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value) { FCenter = value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value) { FTransparent = value; }
  Integer Repetitions() const { return FRepetitions; }
  void SetRepetitions(Integer value) { FRepetitions = value; }
  Smallint StartFrame() const { return FStartFrame; }
  void SetStartFrame(Smallint value) { FStartFrame = value; }
  Smallint StopFrame() const { return FStopFrame; }
  void SetStopFrame(Smallint value) { FStopFrame = value; }
  void Play(Word fromFrame, Word toFrame, Integer count);
  void Stop();
  void Seek(Smallint frame) { FCurrentFrame = frame; }
  Integer PlayCount() const { return FPlayCount; }
  Integer StopCount() const { return FStopCount; }
  Smallint CurrentFrame() const { return FCurrentFrame; }

  TNotifyEvent OnOpen;
  TNotifyEvent OnClose;
  TNotifyEvent OnStart;
  TNotifyEvent OnStop;

  void Loaded() override;

 private:
  TCommonAVI FCommonAVI = aviNone;
  AnsiString FFileName;
  bool FActive = false;
  bool FStreamedActive = false;
  bool FCenter = true;
  bool FTransparent = true;
  Integer FRepetitions = 0;
  Smallint FStartFrame = 1;
  Smallint FStopFrame = 0;
  Smallint FCurrentFrame = 0;
  Integer FPlayCount = 0;
  Integer FStopCount = 0;
};

// ---- tool bar ------------------------------------------------------------------------
enum TToolButtonStyle : Byte { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
KV_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider)

// The width of a drop-down button's arrow part.
constexpr Integer ToolButtonArrowWidth = 14;

class KV_API TToolButton : public TGraphicControl {
  KV_CLASS(TToolButton, TGraphicControl)

 public:
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;

  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle value);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex value) { FImageIndex = value; Invalidate(); }
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* value);
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* value);
  bool Down() const { return FDown; }
  // Pressing a grouped check button releases the other buttons of its group.
  void SetDown(bool value);
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool value) { FGrouped = value; }
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool value) { FAllowAllUp = value; }
  bool Indeterminate() const { return FIndeterminate; }
  void SetIndeterminate(bool value) { FIndeterminate = value; Invalidate(); }
  bool Marked() const { return FMarked; }
  void SetMarked(bool value) { FMarked = value; Invalidate(); }
  bool Wrap() const { return FWrap; }
  void SetWrap(bool value) { FWrap = value; }
  TToolBar* ToolBar() const;
  // Shows the drop-down menu below the button; true when there was one.
  bool CheckMenuDropdown();
  // The button's index among its tool bar's buttons.
  Integer Index() const;

  void Click() override;
  void SetParent(TWinControl* AParent) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

 private:
  friend class TToolBar;
  // The grouped check buttons next to this one (itself included).
  std::vector<TToolButton*> Group() const;

  TToolButtonStyle FStyle = tbsButton;
  TImageIndex FImageIndex = -1;
  KvComponentRef<TPopupMenu> FDropdownMenu{this};
  KvComponentRef<TMenuItem> FMenuItem{this};
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
  bool FIndeterminate = false;
  bool FMarked = false;
  bool FWrap = false;
  bool FArrowPressed = false;
  bool FToolBarGone = false;
};

class KV_API TToolBar : public TWinControl {
  KV_CLASS(TToolBar, TWinControl)

 public:
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;

  Integer ButtonCount() const;
  // The tool buttons in their order along the bar.
  TToolButton* Buttons(Integer index) const;
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* value);
  TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* value);
  Integer ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer value);
  Integer ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(Integer value);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool value) { FFlat = value; Invalidate(); }
  bool List() const { return FList; }
  void SetList(bool value) { FList = value; }
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool value) { FWrapable = value; }
  Integer Indent() const { return FIndent; }
  void SetIndent(Integer value);
  // Lays the buttons out from the left: separators 8 wide, drop-down buttons their width
  // plus the arrow part.
  void ArrangeButtons();

  void Loaded() override;

 protected:
  void PaintWindow(TCanvas* canvas) override;

 private:
  friend class TToolButton;
  std::vector<TToolButton*> OrderedButtons() const;
  void RemoveButton(TToolButton* button);
  std::vector<TToolButton*> FButtons;  // in their order along the bar

  KvComponentRef<TCustomImageList> FImages{this};
  KvComponentRef<TCustomImageList> FDisabledImages{this};
  KvComponentRef<TCustomImageList> FHotImages{this};
  Integer FButtonWidth = 23;
  Integer FButtonHeight = 22;
  bool FShowCaptions = false;
  bool FFlat = false;
  bool FList = false;
  bool FWrapable = true;
  Integer FIndent = 0;
  bool FArranging = false;
};
