// The common controls: list view.
#include "platform/ui/comctrls.h"

#include <algorithm>

#include "platform/classes/filer.h"
#include "platform/classes/streams.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "platform/ui/publish.h"

namespace {

// The list view's own message: start the in-place editing a click asked for, unless a
// double click came first.
constexpr UINT CM_KVLVSTARTEDIT = 0xBF10;

}  // namespace

// ---------------------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TListColumn) {
  r.Prop("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment).Default(taLeftJustify);
  r.Prop("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize).Default(false);
  r.Prop("Caption", &TListColumn::Caption, &TListColumn::SetCaption).TypeName("TCaption");
  r.Prop("ImageIndex", &TListColumn::ImageIndex, &TListColumn::SetImageIndex).TypeName("TImageIndex").Default(-1);
  r.Prop("MaxWidth", &TListColumn::MaxWidth, &TListColumn::SetMaxWidth).TypeName("TWidth").Default(0);
  r.Prop("MinWidth", &TListColumn::MinWidth, &TListColumn::SetMinWidth).TypeName("TWidth").Default(0);
  r.Prop("Tag", &TListColumn::Tag, &TListColumn::SetTag).Default(0);
  r.Prop("Width", &TListColumn::Width, &TListColumn::SetWidth).TypeName("TWidth").Default(50);
}

TListColumn::TListColumn(TCollection* collection) : TCollectionItem(collection) {}
TListColumn::~TListColumn() = default;

// The fields are copied directly instead of through the setters, so the source's width is taken as
// it stands without being measured or limited again, and the list is told once at the end instead
// of once per field.
void TListColumn::Assign(TPersistent* source) {
  if (auto* c = dynamic_cast<TListColumn*>(source)) {
    FCaption = c->FCaption;
    FWidth = c->FWidth;
    FAlignment = c->FAlignment;
    FAutoSize = c->FAutoSize;
    FMinWidth = c->FMinWidth;
    FMaxWidth = c->FMaxWidth;
    FImageIndex = c->FImageIndex;
    FTag = c->FTag;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

// The result is null when the column sits in some other kind of collection, and also once the list
// view's destructor has cleared the owner of its columns. Callers have to allow for both.
TCustomListView* TListColumn::ListView() const {
  auto* cols = dynamic_cast<TListColumns*>(Collection());
  return cols ? cols->Owner() : nullptr;
}

AnsiString TListColumn::GetDisplayName() { return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption; }

void TListColumn::SetCaption(const AnsiString& value) {
  FCaption = value;
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment value) {
  FAlignment = value;
  Changed(false);
}

// ColumnTextWidth and ColumnHeaderWidth are requests to measure, not widths: they are replaced
// here by a number, and the column does not follow later changes of its texts. A caption 40 pixels
// wide gives 40 + 12 = 52. Without a list view the caption is measured in a default font, and
// ColumnTextWidth falls back to the caption too.
void TListColumn::SetWidth(Integer value) {
  if (value == ColumnTextWidth || value == ColumnHeaderWidth) {
    TCustomListView* lv = ListView();
    const TFont* font = lv ? lv->Font() : nullptr;
    TFont fallback;
    if (!font) font = &fallback;
    Integer w = TextWidthOf(*font, FCaption);
    if (value == ColumnTextWidth && lv) w = lv->ColumnTextWidthOf(Index());
    value = w + 12;
  }
  // A limit of 0 means no limit. The maximum is applied last and so wins over a larger minimum:
  // with a minimum of 80 and a maximum of 60, a requested 50 becomes 80 and then 60. A negative
  // result is stored as 0.
  if (FMinWidth > 0) value = std::max(value, FMinWidth);
  if (FMaxWidth > 0) value = std::min(value, FMaxWidth);
  FWidth = std::max(value, 0);
  Changed(false);
}

KV_IMPLEMENT_CLASS(TListColumns) {}

// The base collection is told to create TListColumn objects, which is what allows Add and Items to
// use static_cast without a check.
TListColumns::TListColumns(TCustomListView* owner) : TCollection(TListColumn::StaticClass()), FOwner(owner) {}
TListColumns::~TListColumns() = default;

TListColumn* TListColumns::Add() { return static_cast<TListColumn*>(TCollection::Add()); }
TListColumn* TListColumns::Items(Integer index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
TPersistent* TListColumns::GetOwner() { return FOwner; }

// Whichever column changed, the whole list is repainted, because a new width also moves the
// columns to its right. The owner is null while the list view is being destroyed.
void TListColumns::Update(TCollectionItem*) {
  if (FOwner) FOwner->Invalidate();
}

// ---------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TListItem) {}

TListItem::TListItem(TListItems* owner) : FOwner(owner), FSubItems(std::make_unique<TStringList>()) {}

TListItem::~TListItem() = default;

TCustomListView* TListItem::ListView() const { return FOwner ? FOwner->Owner() : nullptr; }

// The caption and the check mark go through their setters, so a handler can refuse them and a new
// caption can re-sort the list; the remaining fields are copied silently even after such a
// refusal. Selection and focus belong to the list the item lives in and are not copied.
void TListItem::Assign(TPersistent* source) {
  if (auto* item = dynamic_cast<TListItem*>(source)) {
    SetCaption(item->FCaption);
    FSubItems->Assign(item->FSubItems.get());
    FData = item->FData;
    FImageIndex = item->FImageIndex;
    FStateIndex = item->FStateIndex;
    SetChecked(item->FChecked);
    return;
  }
  TPersistent::Assign(source);
}

// An unchanged caption raises no event and causes no sort. Otherwise OnChanging is asked first,
// then the text is stored and OnChange reported, and the sort comes last, so the item's index may
// differ when this returns.
void TListItem::SetCaption(const AnsiString& value) {
  if (value == FCaption) return;
  TCustomListView* lv = ListView();
  if (lv && !lv->CanChange(this, ctText)) return;
  FCaption = value;
  if (lv) {
    lv->Change(this, ctText);
    lv->SortIfNeeded(true, false);
  }
}

void TListItem::SetSubItems(TStrings* value) {
  if (value) FSubItems->Assign(value);
}

// The pointer is only kept, not owned: nothing here frees it. Unlike a caption, it is stored
// without asking OnChanging, and assigning the same pointer again still re-sorts a list ordered by
// data.
void TListItem::SetData(void* value) {
  FData = value;
  if (TCustomListView* lv = ListView()) lv->SortIfNeeded(false, true);
}

void TListItem::SetChecked(bool value) {
  if (value == FChecked) return;
  TCustomListView* lv = ListView();
  if (lv && !lv->CanChange(this, ctState)) return;
  FChecked = value;
  if (lv) lv->Change(this, ctState);
}

// ChangeSelection does not itself enforce single selection, so that rule is kept here. If a
// handler refuses to let the old item go, this one is not selected. An item without a list view
// has no events to raise and just takes the flag.
void TListItem::SetSelected(bool value) {
  if (TCustomListView* lv = ListView()) {
    if (value && !lv->MultiSelect()) {
      // A single-selection list lets the other item go first.
      for (const auto& other : FOwner->FItems)
        if (other.get() != this && other->FSelected && !lv->ChangeSelection(other.get(), false)) return;
    }
    lv->ChangeSelection(this, value);
  } else {
    FSelected = value;
  }
}

bool TListItem::Focused() const {
  TCustomListView* lv = ListView();
  return lv && lv->ItemFocused() == this;
}

void TListItem::SetFocused(bool value) {
  TCustomListView* lv = ListView();
  if (!lv) return;
  if (value) lv->SetItemFocused(this);
  else if (lv->ItemFocused() == this) lv->SetItemFocused(nullptr);
}

void TListItem::SetImageIndex(TImageIndex value) {
  if (value == FImageIndex) return;
  TCustomListView* lv = ListView();
  if (lv && !lv->CanChange(this, ctImage)) return;
  FImageIndex = value;
  if (lv) lv->Change(this, ctImage);
}

// The position is not stored but searched for, so it stays right after sorting, inserting and
// deleting. The price is a walk through the list on each call; an item without an owner reports
// -1.
Integer TListItem::Index() const { return FOwner ? FOwner->IndexOf(this) : -1; }

// The owning list destroys the item, so the caller must not use it afterwards. Called again from
// the item's own OnDeletion handler, it does nothing.
void TListItem::Delete() {
  if (FOwner) FOwner->Delete(Index());
}

// Permission is asked before an edit in progress is disturbed. That earlier edit is then accepted,
// and this must happen before the new state is set, because EndEditing clears both FEditItem and
// FEditText. The typed text lives in FEditText until EndEditing hands it to the caption.
bool TListItem::EditCaption() {
  TCustomListView* lv = ListView();
  if (!lv || !lv->CanEdit(this)) return false;
  if (lv->FEditItem) lv->EndEditing(true);
  lv->FEditItem = this;
  lv->FEditText = FCaption;
  lv->Invalidate();
  return true;
}

// Rows are stacked from the top below the header in each view style. With a header of 22 and rows
// of 20, item 3 covers 22 + 3 * 20 = 82 up to 102. GetItemAt and Paint use the same arithmetic and
// must change together with this.
TRect TListItem::DisplayRect() const {
  TCustomListView* lv = ListView();
  if (!lv) return {};
  const Integer top = lv->HeaderHeight() + Index() * lv->RowHeight();
  return {0, top, lv->ClientWidth(), top + lv->RowHeight()};
}

KV_IMPLEMENT_CLASS(TListItems) {}

TListItems::TListItems(TCustomListView* owner) : FOwner(owner) {}
TListItems::~TListItems() = default;

TPersistent* TListItems::GetOwner() { return FOwner; }

TListItem* TListItems::Add() { return AddItem(nullptr, -1); }

TListItem* TListItems::Insert(Integer index) { return AddItem(nullptr, index); }

// An index outside 0..Count() means append. The item passed in is only a source to copy from; the
// list creates and owns a new one.
TListItem* TListItems::AddItem(TListItem* item, Integer index) {
  if (index < 0 || index > Count()) index = Count();
  auto fresh = std::make_unique<TListItem>(this);
  TListItem* raw = fresh.get();
  // The new item has to be in the list before Assign, since setting its caption can sort the list.
  // It may therefore end up at another index than the one asked for. The returned pointer stays
  // good, because sorting moves the owning pointers and not the items.
  FItems.insert(FItems.begin() + index, std::move(fresh));
  if (item) raw->Assign(item);
  if (FOwner && FOwner->OnInsert) FOwner->OnInsert(FOwner, raw);
  if (FOwner) FOwner->Invalidate();
  return raw;
}

TListItem* TListItems::Item(Integer index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FItems[static_cast<std::size_t>(index)].get();
}

// Only addresses are compared and nothing is read through the argument, which is why EndEditing
// can ask about an item that a handler may have destroyed meanwhile.
Integer TListItems::IndexOf(const TListItem* item) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<Integer>(i);
  return -1;
}

// An index out of range raises EListError from Item. The FDeleting mark makes a second Delete of
// the same item, issued from within OnDeletion, return at once, so the event is raised once and
// the item is erased once.
void TListItems::Delete(Integer index) {
  TListItem* item = Item(index);
  if (item->FDeleting) return;
  item->FDeleting = true;
  // The list view drops its own pointers to the item and raises OnDeletion while the item is still
  // whole and in the list; erasing it below destroys it.
  if (FOwner) FOwner->ItemDeleting(item);
  // The deletion event may have deleted other items: find the item again.
  const Integer at = IndexOf(item);
  if (at >= 0) FItems.erase(FItems.begin() + at);
  if (FOwner) FOwner->Invalidate();
}

// Items go one by one through Delete, so OnDeletion is raised for each of them. Starting at the
// end means that no remaining item has to move up.
void TListItems::Clear() {
  BeginUpdate();
  while (!FItems.empty()) Delete(Count() - 1);
  EndUpdate();
}

// Calls nest: only the EndUpdate that brings the count back to zero asks for a repaint, and one
// without a matching BeginUpdate is ignored.
void TListItems::BeginUpdate() { ++FUpdateCount; }

void TListItems::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FOwner) FOwner->Invalidate();
}

// The source's items are copied one at a time through AddItem, so OnInsert is raised for each, and
// a list sorted by text puts them in its own order instead of the source's.
void TListItems::Assign(TPersistent* source) {
  if (auto* items = dynamic_cast<TListItems*>(source)) {
    BeginUpdate();
    Clear();
    for (const auto& item : items->FItems) AddItem(item.get(), -1);
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

// ---- the items in a form description ----
//
// The class library's layout of the binary property Data: the size of the whole data and
// the count of items (32-bit little-endian each), then per item its image, state and overlay
// indexes, the count of its sub-items and a data word (0: a pointer is not stored), each
// 32-bit little-endian, followed by its caption and its sub-items as short strings (a length
// byte and the bytes). A text of more than 255 bytes has no place in that layout: writing it
// is refused rather than cut.

namespace {
constexpr std::size_t kMaxStoredItemText = 255;

// The value is made unsigned first so that the shifts are well defined for negative numbers: -1
// gives the bytes FF FF FF FF, and 300 gives 2C 01 00 00.
void PutInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((u >> shift) & 0xFF);
}

void PutShortString(std::string& out, const AnsiString& text) {
  if (text.size() > kMaxStoredItemText)
    throw EWriteError("A list item's text of " + IntToStr(static_cast<Integer>(text.size())) +
                      " bytes cannot be stored (at most " + IntToStr(static_cast<Integer>(kMaxStoredItemText)) + ")");
  out += static_cast<char>(text.size());
  out += text;
}

// The number is put together byte by byte, so the result does not depend on the machine's byte
// order. The top byte is widened to unsigned before the shift, because shifting it into the sign
// bit of an int would not be portable.
std::int32_t GetInt32(TStream* stream) {
  Byte b[4];
  stream->ReadBuffer(b, 4);
  return static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

AnsiString GetShortString(TStream* stream) {
  Byte n = 0;
  stream->ReadBuffer(&n, 1);
  AnsiString text(n, '\0');
  if (n) stream->ReadBuffer(text.data(), n);
  return text;
}
}  // namespace

// One item with the caption \"AB\" and no sub-items takes five numbers (20 bytes), a length byte
// and 2 characters, 23 bytes in all; with the two leading numbers the stored size is 31. Check
// marks, selection and the Data pointer are not part of the result.
std::string TListItems::StoredData() const {
  std::string items;
  for (const auto& item : FItems) {
    PutInt32(items, item->FImageIndex);
    PutInt32(items, item->FStateIndex);
    PutInt32(items, -1);  // the overlay index
    PutInt32(items, item->FSubItems->Count());
    PutInt32(items, 0);  // the data word
    PutShortString(items, item->FCaption);
    for (int k = 0; k < item->FSubItems->Count(); ++k) PutShortString(items, item->FSubItems->Get(k));
  }
  std::string out;
  // The size counts itself and the item count, hence the 8. ReadData subtracts the same 8 when it
  // compares the size with what is left in the stream.
  PutInt32(out, static_cast<std::int32_t>(8 + items.size()));
  PutInt32(out, Count());
  return out + items;
}

void TListItems::ReadData(TStream* stream) {
  const std::int32_t size = GetInt32(stream);
  const std::int32_t count = GetInt32(stream);
  // The leading numbers are checked before anything is cleared, so a bad header leaves the present
  // items alone. For a size of 31, at least 23 bytes must remain. The size serves for this check
  // only; the loop below is driven by the count.
  if (size < 8 || count < 0 || size - 8 > stream->Size() - stream->Position())
    throw EReadError("Invalid list item data");
  BeginUpdate();
  try {
    Clear();
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t image = GetInt32(stream), state = GetInt32(stream);
      GetInt32(stream);  // the overlay index
      const std::int32_t subItems = GetInt32(stream);
      GetInt32(stream);  // the data word
      // A negative count is rejected before Add, so no blank item is left behind for it. The items
      // already read stay in the list when reading fails.
      if (subItems < 0) throw EReadError("Invalid list item data");
      TListItem* item = Add();
      // The fields are filled directly instead of through the setters: loading raises no
      // OnChanging or OnChange and does not sort, so the stored order is kept. OnInsert has
      // already been raised by Add, at a time when the item was still blank.
      item->FCaption = GetShortString(stream);
      item->FImageIndex = image;
      item->FStateIndex = state;
      for (std::int32_t k = 0; k < subItems; ++k) item->FSubItems->Add(GetShortString(stream));
    }
  } catch (...) {
    // The update count has to be balanced on failure as well, otherwise later calls of EndUpdate
    // would not bring it back to zero.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TListItems::DefineProperties(TFiler* filer) {
  TPersistent::DefineProperties(filer);
  // Without an ancestor, data is written when there are items. With one, the two stored forms are
  // compared, so a list that was emptied while its ancestor has items is still written, as size 8
  // and count 0, and does not silently get the inherited items back.
  bool hasData = Count() > 0;
  if (const auto* ancestor = dynamic_cast<const TListItems*>(filer->Ancestor()))
    hasData = StoredData() != ancestor->StoredData();
  filer->DefineBinaryProperty(
      "Data", [this](TStream* s) { ReadData(s); },
      [this](TStream* s) {
        const std::string data = StoredData();
        s->WriteBuffer(data.data(), static_cast<Longint>(data.size()));
      },
      hasData);
}

// ---------------------------------------------------------------------------------------
// The list view
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TCustomListView) {}

KV_IMPLEMENT_CLASS(TListView) {
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("BorderStyle", &TListView::BorderStyle, &TListView::SetBorderStyle).Default(bsSingle);
  r.Prop("Checkboxes", &TListView::Checkboxes, &TListView::SetCheckboxes).Default(false);
  PublishStd(r, KvStd::Color);
  r.Prop("Columns", &TListView::Columns, &TListView::SetColumns);
  r.Prop("ColumnClick", &TListView::ColumnClick, &TListView::SetColumnClick).Default(true);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("GridLines", &TListView::GridLines, &TListView::SetGridLines).Default(false);
  r.Prop("HideSelection", &TListView::HideSelection, &TListView::SetHideSelection).Default(true);
  // The items are not stored as an ordinary property; TListItems::DefineProperties writes them as
  // the binary property Data.
  r.Prop("Items", &TListView::Items, &TListView::SetItems).Stored(false);
  r.Prop("LargeImages", &TListView::LargeImages, &TListView::SetLargeImages);
  r.Prop("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect).Default(false);
  r.Prop("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly).Default(false);
  r.Prop("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect).Default(false);
  PublishStd(r, KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu);
  r.Prop("ShowColumnHeaders", &TListView::ShowColumnHeaders, &TListView::SetShowColumnHeaders).Default(true);
  PublishStd(r, KvStd::ShowHint);
  r.Prop("SmallImages", &TListView::SmallImages, &TListView::SetSmallImages);
  r.Prop("SortType", &TListView::SortType, &TListView::SetSortType).Default(stNone);
  r.Prop("StateImages", &TListView::StateImages, &TListView::SetStateImages);
  PublishStd(r, KvStd::TabOrder, KvStd::TabStop);
  r.Prop("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle).Default(vsIcon);
  PublishStd(r, KvStd::Visible);
  r.Prop("OnChange", &TListView::OnChange);
  r.Prop("OnChanging", &TListView::OnChanging);
  PublishStd(r, KvStd::OnClick);
  r.Prop("OnColumnClick", &TListView::OnColumnClick);
  r.Prop("OnCompare", &TListView::OnCompare);
  PublishStd(r, KvStd::OnContextPopup, KvStd::OnDblClick);
  r.Prop("OnDeletion", &TListView::OnDeletion);
  PublishStd(r, KvStd::OnDragDrop, KvStd::OnDragOver);
  r.Prop("OnEdited", &TListView::OnEdited);
  r.Prop("OnEditing", &TListView::OnEditing);
  PublishStd(r, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit);
  r.Prop("OnInsert", &TListView::OnInsert);
  PublishStd(r, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnResize);
  r.Prop("OnSelectItem", &TListView::OnSelectItem);
  PublishStd(r, KvStd::OnStartDrag);
}

TListView::~TListView() = default;

TCustomListView::TCustomListView(TComponent* AOwner)
    : TCustomControl(AOwner),
      FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)) {
  // Double clicks have to be reported as such, because DblClick and the ssDouble state are what
  // this class uses to tell them from a slow second click that starts editing.
  SetControlStyle(ControlStyle() + TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks});
  SetBounds(Left(), Top(), 250, 150);
  SetColor(clWindow);
  SetTabStop(true);
}

// With the owners cleared, ListView() returns null for items and columns that outlive this body.
// The remaining items are then destroyed along with their vector and not through Delete, so this
// step raises no OnDeletion.
TCustomListView::~TCustomListView() {
  FEditItem = nullptr;
  FFocused = nullptr;
  // Items and columns are freed after this body: they must not call back.
  FItems->FOwner = nullptr;
  FColumns->FOwner = nullptr;
}

void TCustomListView::SetColumns(TListColumns* value) {
  if (value) FColumns->Assign(value);
}

void TCustomListView::SetItems(TListItems* value) {
  if (value) FItems->Assign(value);
}

void TCustomListView::SetViewStyle(TViewStyle value) {
  if (KvChange(FViewStyle, value)) Invalidate();
}

// Choosing an order sorts at once; going back to stNone leaves the items where they are. The later
// sorts come from SortIfNeeded.
void TCustomListView::SetSortType(TSortType value) {
  if (value == FSortType) return;
  FSortType = value;
  if (value != stNone) AlphaSort();
}

void TCustomListView::SetMultiSelect(bool value) {
  if (value == FMultiSelect) return;
  FMultiSelect = value;
  if (!value) {
    // Only the first selected item stays selected.
    bool first = true;
    // The flags are cleared directly, without events, so that no handler can refuse and leave a
    // single-selection list with several selected items. The one with the lowest index survives.
    for (const auto& item : FItems->FItems)
      if (item->FSelected) {
        if (!first) item->FSelected = false;
        first = false;
      }
  }
}

void TCustomListView::SetLargeImages(TCustomImageList* value) {
  FLargeImages = value;
}

void TCustomListView::SetSmallImages(TCustomImageList* value) {
  FSmallImages = value;
}

void TCustomListView::SetStateImages(TCustomImageList* value) {
  FStateImages = value;
}


// The answer starts as true, so a change goes ahead unless a handler sets it to false. While the
// control is being destroyed handlers are not called, as the objects they use may be going away
// too.
bool TCustomListView::CanChange(TListItem* item, TItemChange change) {
  bool allow = true;
  if (OnChanging && !ComponentState().Contains(csDestroying)) OnChanging(this, item, change, allow);
  return allow;
}

void TCustomListView::Change(TListItem* item, TItemChange change) {
  if (OnChange && !ComponentState().Contains(csDestroying)) OnChange(this, item, change);
  Invalidate();
}

// True means that the item is in the wanted state, including a null item or one that already was;
// false means that OnChanging refused. The flag is set between OnChanging and OnChange, and
// OnSelectItem comes last. The first item selected also takes the focus when no item has it.
// Keeping to a single selection is up to the caller.
bool TCustomListView::ChangeSelection(TListItem* item, bool selected) {
  if (!item || item->FSelected == selected) return true;
  if (!CanChange(item, ctState)) return false;
  item->FSelected = selected;
  if (selected && !FFocused) FFocused = item;
  Change(item, ctState);
  if (OnSelectItem && !ComponentState().Contains(csDestroying)) OnSelectItem(this, item, selected);
  return true;
}

// The others are released before the item is selected, so a single-selection list does not show
// two at once. A refusal stops the work midway: items already released stay so, and focus and
// anchor are not moved to the item. A null item just releases the selection.
void TCustomListView::SelectOnly(TListItem* item) {
  // A handler may change the list: walk a copy.
  std::vector<TListItem*> all;
  for (const auto& i : FItems->FItems) all.push_back(i.get());
  for (TListItem* other : all)
    if (other != item && other->FSelected && !ChangeSelection(other, false)) return;
  if (item) {
    if (!ChangeSelection(item, true)) return;
    FFocused = item;
    // The anchor is the fixed end of a range that Shift with a key or a click extends later.
    FAnchor = item;
  }
}

TListItem* TCustomListView::Selected() const { return GetNextItem(nullptr, true); }

// With multiple selection the item is added to those already selected; only a single-selection
// list releases the others. Null clears the selection.
void TCustomListView::SetSelected(TListItem* value) {
  if (value) {
    value->SetSelected(true);
  } else {
    ClearSelection();
  }
}

Integer TCustomListView::ItemIndex() const {
  TListItem* s = Selected();
  return s ? s->Index() : -1;
}

void TCustomListView::SetItemIndex(Integer value) {
  if (value < 0 || value >= FItems->Count()) ClearSelection();
  else FItems->Item(value)->SetSelected(true);
}

void TCustomListView::SetItemFocused(TListItem* value) {
  FFocused = value;
  Invalidate();
}

Integer TCustomListView::SelCount() const {
  return static_cast<Integer>(std::count_if(FItems->FItems.begin(), FItems->FItems.end(),
                                            [](const auto& i) { return i->FSelected; }));
}

void TCustomListView::SelectAll() {
  if (!FMultiSelect) return;
  for (const auto& item : FItems->FItems) ChangeSelection(item.get(), true);
}

// The loop goes by index and reads the size anew on each pass, since the handlers called on the
// way may add or remove items. An item whose handler refuses stays selected and the rest are still
// visited.
void TCustomListView::ClearSelection() {
  for (std::size_t i = 0; i < FItems->FItems.size(); ++i) ChangeSelection(FItems->FItems[i].get(), false);
}

// The search begins after the start item, so passing the previous result walks the list. Null
// starts at the top, and so does an item that is no longer in the list, because its index is -1.
TListItem* TCustomListView::GetNextItem(TListItem* start, bool selectedOnly) const {
  Integer from = start ? start->Index() + 1 : 0;
  for (Integer i = from; i < FItems->Count(); ++i) {
    TListItem* item = FItems->Item(i);
    if (!selectedOnly || item->FSelected) return item;
  }
  return nullptr;
}

// The flag keeps a sort from starting inside another, for instance when a comparison handler sets
// a caption; the inner call returns false. Items that compare equal keep their order. Focus,
// anchor and edited item point to the items themselves and so survive the move. While sorting runs
// the vector is in flux, so a comparison must not rely on Index().
bool TCustomListView::CustomSort(const TLVCompare& compare, Integer data) {
  if (FSorting) return false;
  FSorting = true;
  try {
    auto& v = FItems->FItems;
    std::stable_sort(v.begin(), v.end(), [&](const auto& a, const auto& b) {
      return compare(a.get(), b.get(), data) < 0;
    });
  } catch (...) {
    FSorting = false;
    throw;
  }
  FSorting = false;
  Invalidate();
  return true;
}

// A handler for OnCompare decides alone, and its result counts as equal unless it sets one.
// Without a handler the captions are compared, even in a list whose sort type is by data.
bool TCustomListView::AlphaSort() {
  return CustomSort(
      [this](TListItem* a, TListItem* b, Integer data) {
        if (OnCompare) {
          Integer result = 0;
          OnCompare(this, a, b, data, result);
          return result;
        }
        return static_cast<Integer>(AnsiCompareStr(a->Caption(), b->Caption()));
      },
      0);
}

// A list sorted by text re-sorts as soon as a caption changes (even inside a batch of
// updates, which only postpones painting), so an item added and captioned takes its place
// before its sub-items are filled in.
void TCustomListView::SortIfNeeded(bool text, bool data) {
  if ((text && (FSortType == stText || FSortType == stBoth)) ||
      (data && (FSortType == stData || FSortType == stBoth)))
    AlphaSort();
}

// At most n items are tried. With 5 items, start 3, wrap on and inclusive off, the order is 4, 0,
// 1, 2, 3, so the start item comes last; without wrap only 4 is tried. A start index outside the
// list is moved to the nearest end first.
TListItem* TCustomListView::FindItem(Integer startIndex, bool inclusive, bool wrap,
                                     const std::function<bool(TListItem*)>& match) const {
  const Integer n = FItems->Count();
  if (n == 0) return nullptr;
  Integer i = std::clamp(startIndex, 0, n - 1);
  if (!inclusive) ++i;
  for (Integer k = 0; k < n; ++k, ++i) {
    if (i >= n) {
      if (!wrap) break;
      i = 0;
    }
    if (match(FItems->Item(i))) return FItems->Item(i);
  }
  return nullptr;
}

TListItem* TCustomListView::FindCaption(Integer startIndex, const AnsiString& value, bool partial,
                                        bool inclusive, bool wrap) const {
  // For a partial match the caption is cut to the length of the value before comparing: \"ab\"
  // finds \"ABC\" because \"AB\" equals it when case is ignored. A caption shorter than the value
  // is compared whole and does not match.
  return FindItem(startIndex, inclusive, wrap, [&](TListItem* item) {
    const AnsiString& c = item->Caption();
    return AnsiCompareText(partial ? c.substr(0, value.size()) : c, value) == 0;
  });
}

TListItem* TCustomListView::FindData(Integer startIndex, void* value, bool inclusive, bool wrap) const {
  return FindItem(startIndex, inclusive, wrap, [&](TListItem* item) { return item->Data() == value; });
}

// A row holds a line of text and the item's picture whole.
Integer TCustomListView::RowHeight() const {
  // Paint chooses the image list by the same rule, and the two must agree or pictures would
  // overlap the next row. With a font height of 16 and pictures of 32, the row is max(20, 34) =
  // 34.
  const TCustomImageList* images = FViewStyle == vsIcon ? FLargeImages : FSmallImages;
  return std::max(Font()->PixelHeight() + 4, images ? images->Height() + 2 : 0);
}

// The height is 0 whenever no header is shown, so callers can add or subtract it without asking
// about the view style.
Integer TCustomListView::HeaderHeight() const {
  return FViewStyle == vsReport && FShowColumnHeaders ? Font()->PixelHeight() + 6 : 0;
}

// Only rows that fit whole are counted: a client height of 150 less a header of 22 leaves 128,
// which holds 6 rows of 20. A control lower than its header gives 0.
Integer TCustomListView::VisibleRowCount() const {
  return std::max(0, (ClientHeight() - HeaderHeight()) / RowHeight());
}

// The header test also rejects a negative y, which the division would otherwise round toward row
// 0. With a header of 22 and rows of 20, y = 65 gives 43 / 20, row 2.
TListItem* TCustomListView::GetItemAt(Integer x, Integer y) const {
  if (x < 0 || x >= ClientWidth() || y < HeaderHeight()) return nullptr;
  const Integer row = (y - HeaderHeight()) / RowHeight();
  if (row >= FItems->Count()) return nullptr;
  // In report style without RowSelect only the first column holds the item.
  if (FViewStyle == vsReport && !FRowSelect && FColumns->Count() > 0 && x >= FColumns->Items(0)->Width())
    return nullptr;
  return FItems->Item(row);
}

// A column owns its left edge but not its right one. For widths 50 and 80, x = 49 is column 0, x =
// 50 is column 1, and x = 130 is past the last and gives -1.
Integer TCustomListView::ColumnAt(Integer x) const {
  Integer left = 0;
  for (Integer i = 0; i < FColumns->Count(); ++i) {
    left += FColumns->Items(i)->Width();
    if (x < left) return i;
  }
  return -1;
}

// The widest text of the column counts, its heading included. Column 0 holds the captions and
// column k holds sub-item k - 1, so items with fewer sub-items are passed over. The margin is
// added by SetWidth.
Integer TCustomListView::ColumnTextWidthOf(Integer index) const {
  Integer w = TextWidthOf(*Font(), index >= 0 && index < FColumns->Count() ? FColumns->Items(index)->Caption() : "");
  for (const auto& item : FItems->FItems) {
    if (index == 0) w = std::max(w, TextWidthOf(*Font(), item->Caption()));
    else if (index > 0 && index - 1 < item->SubItems()->Count())
      w = std::max(w, TextWidthOf(*Font(), item->SubItems()->Get(index - 1)));
  }
  return w;
}

// The pointers are dropped before the handler runs, so nothing the handler triggers can reach the
// dying item through them. An edit of this item is abandoned without OnEdited.
void TCustomListView::ItemDeleting(TListItem* item) {
  if (item == FEditItem) {
    FEditItem = nullptr;
    FEditPending = false;
  }
  if (item == FFocused) FFocused = nullptr;
  if (item == FAnchor) FAnchor = nullptr;
  if (OnDeletion && !ComponentState().Contains(csDestroying)) OnDeletion(this, item);
}

bool TCustomListView::CanEdit(TListItem* item) {
  if (FReadOnly || !item) return false;
  bool allow = true;
  if (OnEditing) OnEditing(this, item, allow);
  return allow;
}

void TCustomListView::Edit(TListItem* item, AnsiString& s) {
  if (OnEdited) OnEdited(this, item, s);
}

// Accepting offers the typed text to OnEdited, which may alter it, and then sets it through
// SetCaption, where OnChanging can still refuse it and a sort may follow.
void TCustomListView::EndEditing(bool accept) {
  TListItem* item = FEditItem;
  if (!item) return;
  // The edit is marked as over before any handler runs. If OnEdited shows a box, the list loses
  // the focus and DoExit calls this method again; that call then finds nothing to end.
  FEditItem = nullptr;
  FEditPending = false;
  if (accept) {
    AnsiString s = FEditText;
    Edit(item, s);
    // The handler may have deleted the item.
    if (FItems->IndexOf(item) >= 0 && s != item->Caption()) item->SetCaption(s);
  }
  FEditText.clear();
  Invalidate();
}

void TCustomListView::DoExit() {
  // Leaving the list ends the editing and keeps what was typed.
  EndEditing(true);
  TCustomControl::DoExit();
}

LRESULT TCustomListView::NativeDlgCode() const {
  // While a caption is edited the editor takes Enter, Esc and Tab too.
  return FEditItem ? DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TCustomListView::NativeChar(char key) {
  if (!FEditItem) return;
  const auto c = static_cast<unsigned char>(key);
  if (c == 8) {
    // Back space removes the last character, both bytes of a double-byte one.
    if (FEditText.empty()) return;
    // The text is walked from its start because a trail byte cannot be told from a single-byte
    // character when coming from the end. For one single-byte and one double-byte character, i
    // goes 0, 1, 3 and last ends at 1, so both bytes are cut. A lead byte alone at the end counts
    // as one.
    std::size_t i = 0, last = 0;
    while (i < FEditText.size()) {
      last = i;
      i += IsDBCSLeadByte(static_cast<Byte>(FEditText[i])) && i + 1 < FEditText.size() ? 2 : 1;
    }
    FEditText.erase(last);
  } else if (c >= 32 || c >= 0x80) {
    FEditText += key;
  }
}

// True means that the key was used up here. While a caption is edited that holds for all keys, so
// arrows and F2 do not move the focus or start a second edit.
bool TCustomListView::NativeKeyDown(Word key, TShiftState shift) {
  if (FEditItem) {
    if (key == VK_RETURN || key == VK_ESCAPE) {
      // The key ends the editing; its character, already queued, is the editor's own and
      // reaches nothing else (not the form's key handling, which may run while a box that
      // OnEdited shows is up).
      TMsg pending;
      // Enter and Esc have the same number as a key and as a character, so the two can be compared
      // directly. The message is first only looked at, so that a different character stays in the
      // queue.
      if (PeekMessage(pending, HandleOrZero(), WM_CHAR, WM_CHAR, PM_NOREMOVE) && pending.wParam == key)
        PeekMessage(pending, HandleOrZero(), WM_CHAR, WM_CHAR, PM_REMOVE);
      EndEditing(key == VK_RETURN);
    }
    return true;
  }
  const Integer n = FItems->Count();
  if (key == VK_F2) {
    if (FFocused) FFocused->EditCaption();
    return true;
  }
  if (key == VK_SPACE && FCheckboxes && FFocused) {
    FFocused->SetChecked(!FFocused->Checked());
    return true;
  }
  if (n == 0) return false;
  Integer cur = FFocused ? FFocused->Index() : -1;
  Integer next = cur;
  // A page is one row less than is visible, so one row of context remains: 6 visible rows move by
  // 5. The minimum of 1 also keeps Page Down in range when nothing is focused and cur is -1.
  const Integer page = std::max(1, VisibleRowCount() - 1);
  switch (key) {
    case VK_UP: next = cur < 0 ? 0 : std::max(0, cur - 1); break;
    case VK_DOWN: next = cur < 0 ? 0 : std::min(n - 1, cur + 1); break;
    case VK_LEFT:
      if (FViewStyle == vsReport || FViewStyle == vsList) return false;
      next = cur < 0 ? 0 : std::max(0, cur - 1);
      break;
    case VK_RIGHT:
      if (FViewStyle == vsReport || FViewStyle == vsList) return false;
      next = cur < 0 ? 0 : std::min(n - 1, cur + 1);
      break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    case VK_PRIOR: next = std::max(0, cur - page); break;
    case VK_NEXT: next = std::min(n - 1, cur + page); break;
    default: return false;
  }
  TListItem* target = FItems->Item(next);
  if (FMultiSelect && shift.Contains(ssShift)) {
    // Extend from the anchor to the new item.
    const Integer a = FAnchor ? FAnchor->Index() : next;
    const Integer lo = std::min(a, next), hi = std::max(a, next);
    for (Integer i = 0; i < n; ++i) ChangeSelection(FItems->Item(i), i >= lo && i <= hi);
    FFocused = target;
  } else if (FMultiSelect && shift.Contains(ssCtrl)) {
    FFocused = target;  // moves the focus only
  } else {
    SelectOnly(target);
  }
  Invalidate();
  return true;
}

void TCustomListView::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  // An open edit is accepted before the click is looked at, because the new caption may re-sort
  // the list and put another item under the mouse.
  if (FEditItem) EndEditing(true);
  FDownOnSelected = false;
  if (button == mbLeft) {
    if (FViewStyle == vsReport && FShowColumnHeaders && y >= 0 && y < HeaderHeight()) {
      const Integer col = ColumnAt(x);
      if (col >= 0 && FColumnClick) ColClick(FColumns->Items(col));
    } else if (TListItem* item = GetItemAt(x, y)) {
      // A check box at the start of the row toggles the check mark.
      if (FCheckboxes && x < 16) {
        // The limit of 16 is where Paint starts the picture or text after the box, so the two must
        // change together. Such a click leaves selection and focus alone.
        item->SetChecked(!item->Checked());
      } else {
        // This has to be worked out before the selection changes below, or a first click would
        // already look like a second one. A click that merely brings the focus to the list does
        // not count, nor does the second press of a double click.
        FDownOnSelected = item->FSelected && item == FFocused && Focused() && !shift.Contains(ssDouble);
        if (FMultiSelect && shift.Contains(ssCtrl)) {
          ChangeSelection(item, !item->FSelected);
          FFocused = item;
          FAnchor = item;
        } else if (FMultiSelect && shift.Contains(ssShift) && FAnchor) {
          // The anchor may lie above or below the clicked item, hence the minimum and maximum. It
          // is not moved, so a further Shift click measures from the same place.
          const Integer a = FAnchor->Index(), b = item->Index();
          for (Integer i = 0; i < FItems->Count(); ++i)
            ChangeSelection(FItems->Item(i), i >= std::min(a, b) && i <= std::max(a, b));
          FFocused = item;
        } else {
          SelectOnly(item);
        }
      }
    } else if (!shift.Contains(ssCtrl)) {
      ClearSelection();  // a click in empty space
    }
  } else if (button == mbRight) {
    // A right click on an item that is already selected keeps the whole selection, so a popup menu
    // can act on all of it.
    if (TListItem* item = GetItemAt(x, y); item && !item->FSelected) SelectOnly(item);
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomListView::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TCustomControl::MouseUp(button, shift, x, y);
  // The button must come up over the focused item; dragging off it starts no edit. Posting needs a
  // window, so the handle is checked instead of being created here.
  if (button == mbLeft && FDownOnSelected && !FReadOnly && GetItemAt(x, y) == FFocused && HandleAllocated()) {
    // A second click on the selected item edits it, unless a double click follows first.
    FEditPending = true;
    PostMessage(HandleOrZero(), CM_KVLVSTARTEDIT, 0, 0);
  }
  FDownOnSelected = false;
}

void TCustomListView::DblClick() {
  FEditPending = false;
  TCustomControl::DblClick();
}

void TCustomListView::ColClick(TListColumn* column) {
  if (OnColumnClick) OnColumnClick(this, column);
}

void TCustomListView::Dispatch(TMessage& m) {
  if (m.Msg == CM_KVLVSTARTEDIT) {
    // Things may have changed since the message was posted: a double click clears the flag,
    // deleting the item clears FFocused, and the list may have lost the focus. In those cases the
    // message is used up without effect.
    if (FEditPending && FFocused && Focused()) {
      FEditPending = false;
      FFocused->EditCaption();
    }
    FEditPending = false;
    return;
  }
  TCustomControl::Dispatch(m);
}

void TCustomListView::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  const Integer rowH = RowHeight();
  const Integer w = ClientWidth();
  Integer y = 0;
  // The column header.
  if (HeaderHeight() > 0) {
    Integer x = 0;
    for (Integer i = 0; i < FColumns->Count(); ++i) {
      TListColumn* col = FColumns->Items(i);
      TRect r = Bounds(x, 0, col->Width(), HeaderHeight());
      c->Brush()->SetColor(clBtnFace);
      c->FillRect(r);
      TRect edge = r;
      c->DrawEdge(edge, EDGE_RAISED, BF_RECT);
      TRect text = r;
      InflateRect(text, -3, 0);
      c->Font()->SetColor(clBtnText);
      // A clear brush lets the text be drawn over the button face without filling its own
      // background.
      c->Brush()->SetStyle(bsClear);
      c->DrawText(col->Caption(), text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                      (col->Alignment() == taRightJustify ? DT_RIGHT : col->Alignment() == taCenter ? DT_CENTER : DT_LEFT));
      x += col->Width();
    }
    y = HeaderHeight();
  }
  TCustomImageList* images = FViewStyle == vsIcon ? FLargeImages : FSmallImages;
  for (const auto& itemPtr : FItems->FItems) {
    TListItem* item = itemPtr.get();
    // With HideSelection on, the selection vanishes while another control has the focus; with it
    // off, it stays visible in the button colour instead of the highlight colour.
    const bool showSel = item->FSelected && (Focused() || !FHideSelection);
    Integer x = 0;
    if (FCheckboxes) {
      // The 13-pixel box is centred in the row, 3 pixels down in a row of 20. What follows starts
      // at 16.
      TRect box = Bounds(1, y + (rowH - 13) / 2, 13, 13);
      c->DrawFrameControl(box, DFC_BUTTON, DFCS_BUTTONCHECK | (item->Checked() ? DFCS_CHECKED : 0));
      x = 16;
    }
    if (images && item->ImageIndex() >= 0) {
      images->Draw(c, x, y + (rowH - images->Height()) / 2, item->ImageIndex());
      x += images->Width() + 2;
    }
    const Integer firstWidth = FViewStyle == vsReport && FColumns->Count() > 0 ? FColumns->Items(0)->Width() : w;
    // The edited item shows the text typed so far, which is not in its caption until the edit is
    // accepted.
    const AnsiString caption = item == FEditItem ? FEditText : item->Caption();
    // The cell starts after the check box and picture, so the highlight does not cover them. It
    // spans the first column, or the full width with RowSelect in report style.
    TRect cell{x, y, FViewStyle == vsReport && FRowSelect ? w : firstWidth, y + rowH};
    if (showSel || item == FEditItem) {
      c->Brush()->SetColor(item == FEditItem ? clWindow : Focused() ? clHighlight : clBtnFace);
      c->FillRect(cell);
    }
    c->Font()->SetColor(showSel && item != FEditItem ? (Focused() ? clHighlightText : clBtnText) : Font()->Color());
    c->Brush()->SetStyle(bsClear);
    TRect text{x + 2, y, firstWidth - 2, y + rowH};
    c->DrawText(caption, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (item == FEditItem) {
      c->Brush()->SetColor(clWindowText);
      c->FrameRect(cell);
    }
    if (FViewStyle == vsReport) {
      Integer cx = firstWidth;
      for (Integer k = 1; k < FColumns->Count(); ++k) {
        TListColumn* col = FColumns->Items(k);
        if (k - 1 < item->SubItems()->Count()) {
          TRect r{cx + 3, y, cx + col->Width() - 3, y + rowH};
          // Sub-items take the highlight colours only with RowSelect, since otherwise the
          // highlighted cell ends with the first column and the light text would stand on the
          // plain background.
          c->Font()->SetColor(showSel && FRowSelect ? (Focused() ? clHighlightText : clBtnText) : Font()->Color());
          c->Brush()->SetStyle(bsClear);
          c->DrawText(item->SubItems()->Get(k - 1), r,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                          (col->Alignment() == taRightJustify ? DT_RIGHT : col->Alignment() == taCenter ? DT_CENTER : DT_LEFT));
        }
        cx += col->Width();
      }
    }
    if (item == FFocused && Focused() && item != FEditItem) c->DrawFocusRect(cell);
    if (FGridLines && FViewStyle == vsReport) {
      c->Pen()->SetColor(clBtnFace);
      c->MoveTo(0, y + rowH - 1);
      c->LineTo(w, y + rowH - 1);
    }
    y += rowH;
  }
  // The vertical lines are drawn after the rows because y has by then reached the bottom of the
  // last row, and the lines end there. Each lies on the last pixel of its column.
  if (FGridLines && FViewStyle == vsReport) {
    Integer cx = 0;
    c->Pen()->SetColor(clBtnFace);
    for (Integer k = 0; k < FColumns->Count(); ++k) {
      cx += FColumns->Items(k)->Width();
      c->MoveTo(cx - 1, HeaderHeight());
      c->LineTo(cx - 1, y);
    }
  }
}
