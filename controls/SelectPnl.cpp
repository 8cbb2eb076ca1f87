// SelectPnl: the report-condition panel.
#include "controls/SelectPnl.h"

#include <algorithm>
#include <cmath>

#include "KvBuild.h"
#include "controls/KVForm.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/ui/publish.h"
#include "support/CodeConverter.h"

// ---- companion classes -----------------------------------------------------------------

KV_IMPLEMENT_CLASS(TNalMaskEdit) {}
TNalMaskEdit::~TNalMaskEdit() = default;

// SuppressChange mutes the inherited notification, so code can clear and refill the text without
// the program seeing it as user input. SetEditMask of the panel depends on this.
void TNalMaskEdit::Change() {
  if (!SuppressChange) TMaskEdit::Change();
}

KV_IMPLEMENT_CLASS(TNalCheckBox) {}
TNalCheckBox::~TNalCheckBox() = default;

KV_IMPLEMENT_CLASS(TNalListView) {
  r.Prop("ColumnsAutoSize", &TNalListView::GetColumnsAutoSize, &TNalListView::SetColumnsAutoSize);
}
TNalListView::~TNalListView() = default;

// Appends one row: values[0] becomes the caption and the rest become subitems. An empty vector
// adds nothing and returns false. An exception is turned into false as well, but whatever was
// already added by then, columns or row, stays in the list.
bool TNalListView::AddRow(const std::vector<AnsiString>& values) {
  if (values.empty()) return false;
  try {
    // The columns must cover the widest row before it goes in. Two columns and four values, for
    // example, lead to two more columns being added.
    while (static_cast<Integer>(values.size()) > Columns()->Count())
      Columns()->Add()->SetCaption("Data" + IntToStr(Columns()->Count()));
    TListItem* row = Items()->Add();
    row->SetCaption(values[0]);
    for (std::size_t i = 1; i < values.size(); ++i) row->SubItems()->Add(values[i]);
    // Every row is padded with empty subitems up to the longest one. If the rows hold 1 and 3
    // subitems, the first gets two empty ones, so all rows end with 3.
    Integer most = 0;
    for (Integer i = 0; i < Items()->Count(); ++i) most = std::max(most, Items()->Item(i)->SubItems()->Count());
    for (Integer i = 0; i < Items()->Count(); ++i)
      while (Items()->Item(i)->SubItems()->Count() < most) Items()->Item(i)->SubItems()->Add("");
    // A sorted list takes the new row's place by all of its columns.
    if (SortType() != stNone) AlphaSort();
    // This has to follow the sort, because RemoveDuplicates compares a row only with its
    // neighbour. It may delete the row just added, so the row pointer must not be used after this
    // call.
    if (auto* panel = dynamic_cast<TSelectPanel*>(Owner())) panel->RemoveDuplicates();
    // Sizing comes last so that rows removed as duplicates no longer count towards the column
    // widths.
    if (ColumnsAutoSize) AutoSizeColumns();
  } catch (const Exception&) {
    return false;
  }
  return true;
}

void TNalListView::ClearRows() { Items()->Clear(); }

// Sets each column to the width of a "W" times the length of its longest text, header included. A
// header of 4 characters over a cell of 9 gives 9 units. This is an estimate from the text length,
// not a measurement of the text itself.
void TNalListView::AutoSizeColumns() {
  // The canvas does not follow the control's font by itself, so without this line the unit would
  // be measured in whatever font the canvas last held.
  Canvas()->Font()->Assign(Font());
  const Integer unit = Canvas()->TextWidth("W");
  for (Integer k = 0; k < Columns()->Count(); ++k) {
    TListColumn* column = Columns()->Items(k);
    std::size_t longest = column->Caption().size();
    for (Integer i = 0; i < Items()->Count(); ++i) {
      TListItem* row = Items()->Item(i);
      // Column 0 is the row's caption and column k is subitem k - 1. A row too short to have that
      // subitem is passed over.
      if (k == 0) longest = std::max(longest, row->Caption().size());
      else if (k - 1 < row->SubItems()->Count())
        longest = std::max(longest, row->SubItems()->Get(k - 1).size());
    }
    column->SetWidth(unit * static_cast<Integer>(longest));
  }
}

void TNalListView::Dispatch(TMessage& m) {
  if (m.Msg == WM_LBUTTONDOWN) {
    // The click reaches the list only when the list then holds the focus (an exit check
    // elsewhere may keep it away).
    if (CanFocus()) SetFocus();
    // Returning here swallows the mouse press, so when focus was refused neither the selection nor
    // the click handling of the list takes place.
    if (!Focused()) return;
  }
  TListView::Dispatch(m);
}

// ---- the panel -------------------------------------------------------------------------

KV_IMPLEMENT_CLASS(TSelectPanel) {
  // Each value is registered with its getter and setter, so assigning through the property has the
  // setter's side effects, such as a new layout, a swapped size or removed rows.
  r.Prop("AutoChangeDateSite", &TSelectPanel::AutoChangeDateSite, &TSelectPanel::SetAutoChangeDateSite).Default(true);
  r.Prop("BeginWords", &TSelectPanel::BeginWords, &TSelectPanel::SetBeginWords);
  r.Prop("ColumnsAutoSize", &TSelectPanel::ColumnsAutoSize, &TSelectPanel::SetColumnsAutoSize);
  r.Prop("CanOpenWin", &TSelectPanel::CanOpenWin, &TSelectPanel::SetCanOpenWin);
  r.Prop("CheckDuplicate", &TSelectPanel::CheckDuplicate, &TSelectPanel::SetCheckDuplicate).Default(cd_None);
  r.Prop("ChildHints", &TSelectPanel::ChildHints, &TSelectPanel::SetChildHints);
  r.Prop("ColumnCaptions", &TSelectPanel::ColumnCaptions, &TSelectPanel::SetColumnCaptions);
  r.Prop("Columns", &TSelectPanel::Columns, &TSelectPanel::SetColumns);
  r.Prop("DateType", &TSelectPanel::DateType, &TSelectPanel::SetDateType).Default(dt_NoneCare);
  r.Prop("DateSign", &TSelectPanel::DateSign, &TSelectPanel::SetDateSign);
  r.Prop("Discard", &TSelectPanel::Discard, &TSelectPanel::SetDiscard);
  r.Prop("EditMask", &TSelectPanel::EditMask, &TSelectPanel::SetEditMask);
  r.Prop("FinalWords", &TSelectPanel::FinalWords, &TSelectPanel::SetFinalWords);
  // The default is a new panel's value, so that every value survives a round trip.
  r.Prop("GlyphIndex", &TSelectPanel::GlyphIndex, &TSelectPanel::SetGlyphIndex).Default(8);
  r.Prop("HintWord", &TSelectPanel::HintWord, &TSelectPanel::SetHintWord);
  r.Prop("HideSelection", &TSelectPanel::HideSelection, &TSelectPanel::SetHideSelection);
  // The rows a panel holds are written with it (the list view's items, as its Data).
  r.Prop("Items", &TSelectPanel::Items, &TSelectPanel::SetItems);
  r.Prop("OtherHeight", &TSelectPanel::OtherHeight, &TSelectPanel::SetOtherHeight);
  r.Prop("OtherWidth", &TSelectPanel::OtherWidth, &TSelectPanel::SetOtherWidth);
  r.Prop("ShowColumnHeader", &TSelectPanel::ShowColumnHeader, &TSelectPanel::SetShowColumnHeader);
  r.Prop("SortListBox", &TSelectPanel::SortListBox, &TSelectPanel::SetSortListBox).Default(false);
  r.Prop("Style", &TSelectPanel::Style, &TSelectPanel::SetStyle);
  r.Prop("UseDiscard", &TSelectPanel::UseDiscard, &TSelectPanel::SetUseDiscard);
  r.Prop("UserChoice", &TSelectPanel::UserChoice, &TSelectPanel::SetUserChoice);
  r.Prop("UseVertical", &TSelectPanel::UseVertical, &TSelectPanel::SetUseVertical);
  r.Prop("ValueType", &TSelectPanel::ValueType, &TSelectPanel::SetValueType);
  // The events are registered as plain members with no setter, so assigning one has no side effect
  // on the panel.
  r.Prop("OnOpenWinClick", &TSelectPanel::OnOpenWinClick);
  r.Prop("OnClearClick", &TSelectPanel::OnClearClick);
  r.Prop("OnDeleteClick", &TSelectPanel::OnDeleteClick);
  r.Prop("OnTypeClick", &TSelectPanel::OnTypeClick);
  r.Prop("OnStyleChanging", &TSelectPanel::OnStyleChanging);
  r.Prop("OnStyleChange", &TSelectPanel::OnStyleChange);
  PublishStd(r, KvStd::OnExit);
  r.Prop("OnItemSelect", &TSelectPanel::OnItemSelect);
  r.Prop("OnItemChange", &TSelectPanel::OnItemChange);
  r.Prop("OnItemChanging", &TSelectPanel::OnItemChanging);
  PublishStd(r, KvStd::OnKeyDown, KvStd::OnKeyUp, KvStd::OnKeyPress);
}

namespace {

// The order is a contract with the targets array in ApplyChildHints: entry i is the hint of target
// i. Both hold nine entries and must be changed together.
constexpr const char* kChildHints[] = {
    "用户自定输入方式", "区间选择-起始信息", "区间选择-起始信息开窗", "区间选择-截止信息", "区间选择-截止信息开窗",
    "多选-己选择的信息", "多选-信息开窗", "多选-删除一笔信息", "多选-删除己选信息"};

// The panel owns the button, which ties its lifetime to the panel, while parent is the inner panel
// it is drawn in. ShowHint is copied once, at creation.
template <class T>
T* MakeButton(TSelectPanel* panel, TWinControl* parent) {
  auto* b = new T(panel);
  b->SetParent(parent);
  b->SetFlat(true);
  b->SetBounds(0, 0, 23, 23);
  b->SetParentFont(true);
  b->SetShowHint(panel->ShowHint());
  return b;
}

// Builds one of the two borderless containers that share the same area of the group box. The
// caption is a single blank, so nothing readable is drawn behind the children.
TPanel* MakeInnerPanel(TSelectPanel* panel) {
  auto* p = new TPanel(panel);
  p->SetParent(panel);
  p->SetBevelInner(bvNone);
  p->SetBevelOuter(bvNone);
  p->SetCaption(" ");
  return p;
}

// The parent is being read from its stored description (so sizes are the stored ones).
bool ParentReading(const TControl* c) {
  // A control with no parent counts as not being read.
  const TWinControl* parent = c->Parent();
  if (!parent) return false;
  // The whole state set is compared, not single flags. Loading and reading alone match, and so do
  // these two together with designing and ancestor; loading, reading and designing without
  // ancestor do not.
  const TComponentState s = parent->ComponentState();
  return s == TComponentState{csLoading, csReading} ||
         s == TComponentState{csLoading, csReading, csDesigning, csAncestor};
}

AnsiString LineOr(const TStrings* list, int index) {
  if (list->Count() == 0) return AnsiString();
  return list->Get(std::min(index, list->Count() - 1));
}

}  // namespace

TSelectPanel::TSelectPanel(TComponent* AOwner)
    : TGroupBox(AOwner),
      FBeginWords(std::make_unique<TStringList>()),
      FFinalWords(std::make_unique<TStringList>()),
      FChildHints(std::make_unique<TStringList>()),
      FCaptionScratch(std::make_unique<TStringList>()) {
  const bool designing = ComponentState().Contains(csDesigning);
  FHintWord = DesignText("区间选择");
  FBeginWords->Add(DesignText("起"));
  FBeginWords->Add(DesignText("起"));
  FFinalWords->Add(DesignText("止"));
  FFinalWords->Add(DesignText("止"));
  for (const char* hint : kChildHints) FChildHints->Add(DesignText(hint));

  ChoiceBox = new TNalCheckBox(this);
  ChoiceBox->SetParent(this);
  ChoiceBox->SetBounds(16, 17, ChoiceBox->Width(), ChoiceBox->Height());
  ChoiceBox->SetCaption(FHintWord);
  // At run time the box starts unchecked, so a panel switched to sp_UserChoice counts as a value
  // list until the user ticks it.
  ChoiceBox->SetChecked(designing);

  RangePanel = MakeInnerPanel(this);
  BeginLabel = new TLabel(this);
  BeginLabel->SetParent(RangePanel);
  BeginLabel->SetAutoSize(true);
  BeginLabel->SetCaption(FBeginWords->Get(0));
  BeginMaskEdit = new TNalMaskEdit(this);
  BeginMaskEdit->SetParent(RangePanel);
  BeginMaskEdit->SetHeight(24);
  BeginF2Button = MakeButton<TF2Button>(this, RangePanel);
  FinalLabel = new TLabel(this);
  FinalLabel->SetParent(RangePanel);
  FinalLabel->SetAutoSize(true);
  FinalLabel->SetCaption(FFinalWords->Get(0));
  FinalMaskEdit = new TNalMaskEdit(this);
  FinalMaskEdit->SetParent(RangePanel);
  FinalMaskEdit->SetHeight(BeginMaskEdit->Height());
  FinalF2Button = MakeButton<TF2Button>(this, RangePanel);

  DiscretePanel = MakeInnerPanel(this);
  ListView = new TNalListView(this);
  ListView->SetParent(DiscretePanel);
  // Report view is what makes the columns and subitems visible; the other view styles show little
  // more than the caption.
  ListView->SetViewStyle(vsReport);
  ListView->SetReadOnly(true);
  // DeleteButtonClick removes all selected rows, so multiple selection lets one click delete
  // several. Keeping the selection visible without focus, set a few lines below, shows which rows
  // that will be.
  ListView->SetMultiSelect(true);
  ListView->SetRowSelect(true);
  ListView->SetShowColumnHeaders(false);
  ListView->SetHideSelection(false);
  ListView->SetSortType(stNone);
  ListView->SetCursor(crHandPoint);
  ListView->SetParentFont(true);
  ListF2Button = MakeButton<TF2Button>(this, DiscretePanel);
  // Each button is given its image count, then its glyph, whose strip (normal and disabled
  // images) sets the count it really has.
  DeleteButton = MakeButton<TGSpeedButton>(this, DiscretePanel);
  DeleteButton->SetNumGlyphs(1);
  DeleteButton->SetGlyphIndex(47);
  ClearButton = MakeButton<TGSpeedButton>(this, DiscretePanel);
  ClearButton->SetNumGlyphs(2);
  ClearButton->SetGlyphIndex(4);

  for (TF2Button* b : {BeginF2Button, FinalF2Button, ListF2Button}) {
    b->SetNumGlyphs(1);
    // A lookup button starts with glyph 8 already; it is loaded again at its own count.
    b->SetGlyphIndex(0);
    b->SetGlyphIndex(FGlyphIndex);
    // The three lookup buttons share one handler, which tells them apart by Sender.
    b->OnClick = TNotifyEvent(this, &TSelectPanel::F2ButtonClick);
  }
  BeginF2Button->SetAutoAlign(true);
  FinalF2Button->SetAutoAlign(true);
  ListF2Button->SetAutoAlign(false);
  BeginMaskEdit->SetEditMask("");
  BeginMaskEdit->SetText("");
  FinalMaskEdit->SetEditMask("");
  FinalMaskEdit->SetText("");

  // The children's events.
  ChoiceBox->OnClick = TNotifyEvent(this, &TSelectPanel::UserChoiceBoxClick);
  DeleteButton->OnClick = TNotifyEvent(this, &TSelectPanel::DeleteButtonClick);
  ClearButton->OnClick = TNotifyEvent(this, &TSelectPanel::ClearButtonClick);
  ListView->OnColumnClick = TLVColumnClickEvent(this, &TSelectPanel::ListColumnClick);
  ListView->OnCompare = TLVCompareEvent(this, &TSelectPanel::ListCompare);
  ListView->OnSelectItem = TLVSelectItemEvent(this, &TSelectPanel::ListSelectItem);
  ListView->OnChange = TLVChangeEvent(this, &TSelectPanel::ListChange);
  ListView->OnChanging = TLVChangingEvent(this, &TSelectPanel::ListChanging);
  // The buttons are missing here because their OnClick is already taken by their own actions;
  // adding one would overwrite that handler.
  const std::vector<TControl*> clickers = {RangePanel, BeginLabel, BeginMaskEdit, FinalLabel, FinalMaskEdit,
                                           DiscretePanel, ListView};
  for (TControl* c : clickers) c->OnClick = TNotifyEvent(this, &TSelectPanel::ChildClick);
  for (TControl* c : clickers) c->OnDblClick = TNotifyEvent(this, &TSelectPanel::ChildDblClick);
  ChoiceBox->OnDblClick = TNotifyEvent(this, &TSelectPanel::ChildDblClick);
  const std::vector<TControl*> all = {ChoiceBox,   RangePanel,    DiscretePanel, BeginLabel,    FinalLabel,
                                      BeginMaskEdit, FinalMaskEdit, ListView,     BeginF2Button, FinalF2Button,
                                      ListF2Button, DeleteButton,  ClearButton};
  for (TControl* c : all) {
    c->OnMouseDown = TMouseEvent(this, &TSelectPanel::ChildMouseDown);
    c->OnMouseMove = TMouseMoveEvent(this, &TSelectPanel::ChildMouseMove);
    c->OnMouseUp = TMouseEvent(this, &TSelectPanel::ChildMouseUp);
  }
  // These are the children without the five buttons, so a drag or dock that involves a button is
  // not reported through the panel.
  const std::vector<TControl*> draggers = {ChoiceBox, RangePanel, DiscretePanel, BeginLabel,
                                           FinalLabel, BeginMaskEdit, FinalMaskEdit, ListView};
  for (TControl* c : draggers) {
    c->OnDragDrop = TDragDropEvent(this, &TSelectPanel::ChildDragDrop);
    c->OnDragOver = TDragOverEvent(this, &TSelectPanel::ChildDragOver);
    c->OnEndDrag = TEndDragEvent(this, &TSelectPanel::ChildEndDrag);
    c->OnEndDock = TEndDragEvent(this, &TSelectPanel::ChildEndDock);
    c->OnStartDrag = TStartDragEvent(this, &TSelectPanel::ChildStartDrag);
    c->OnStartDock = TStartDockEvent(this, &TSelectPanel::ChildStartDock);
  }
  // The docking events belong to windowed controls, so the two labels cannot be in this list.
  const std::vector<TWinControl*> dockers = {ChoiceBox, RangePanel, DiscretePanel, BeginMaskEdit, FinalMaskEdit,
                                             ListView};
  for (TWinControl* c : dockers) {
    c->OnDockDrop = TDockDropEvent(this, &TSelectPanel::ChildDockDrop);
    c->OnDockOver = TDockOverEvent(this, &TSelectPanel::ChildDockOver);
    c->OnGetSiteInfo = TGetSiteInfoEvent(this, &TSelectPanel::ChildGetSiteInfo);
    c->OnUnDock = TUnDockEvent(this, &TSelectPanel::ChildUnDock);
  }
  // Only children that can hold the keyboard focus are wired for keys. The inner panels, labels
  // and buttons are not.
  for (TWinControl* c : std::vector<TWinControl*>{ChoiceBox, BeginMaskEdit, FinalMaskEdit, ListView}) {
    c->OnKeyDown = TKeyEvent(this, &TSelectPanel::ChildKeyDown);
    c->OnKeyUp = TKeyEvent(this, &TSelectPanel::ChildKeyUp);
    c->OnKeyPress = TKeyPressEvent(this, &TSelectPanel::ChildKeyPress);
  }

  // The lists' change handlers come after the lists were filled.
  FBeginWords->OnChange = TNotifyEvent(this, &TSelectPanel::WordsChanged);
  FFinalWords->OnChange = TNotifyEvent(this, &TSelectPanel::WordsChanged);
  FChildHints->OnChange = TNotifyEvent(this, &TSelectPanel::ApplyChildHints);

  // Until this flag is set, Relayout and LayoutStyle return at once. It may be set only when all
  // children exist, since both use them without a null check.
  FBuilt = true;
  SetBounds(Left(), Top(), 353, 45);
  UpdateVisibility(FStyle);
  LayoutStyle(FStyle);
}

TSelectPanel::~TSelectPanel() {
  // The lists are members and are destroyed after this body. With the handlers cleared, a list
  // that reports a change while it goes away cannot call into a panel that is already being torn
  // down.
  FBeginWords->OnChange = nullptr;
  FFinalWords->OnChange = nullptr;
  FChildHints->OnChange = nullptr;
}

// ---- properties ----------------------------------------------------------------------

void TSelectPanel::SetWords(TStringList* list, TLabel* label, TStrings* value) {
  // The list is emptied before value is read, so value must not be the list itself. With a null or
  // empty value the list stays empty, while the label keeps its caption and no layout follows.
  list->Clear();
  if (!value || value->Count() == 0) return;
  if (value->Count() == 1) {
    list->Add(value->Get(0));
    label->SetCaption(value->Get(0));
  } else {
    list->Add(value->Get(0));
    list->Add(value->Get(1));
    label->SetCaption(list->Get(FStyle == sp_UserChoice ? 1 : 0));
  }
  // Sends a size message although the size is unchanged: Dispatch answers it with Relayout, which
  // is needed because the labels size themselves to their text and the edits must move along.
  Perform(WM_SIZE, 0, 0);
}

void TSelectPanel::WordsChanged(TObject* Sender) {
  // Someone editing the list directly goes through states with no line or one line. Waiting for
  // two avoids laying out on a list that is still being filled.
  if (static_cast<TStrings*>(Sender)->Count() >= 2) Perform(WM_SIZE, 0, 0);
}

void TSelectPanel::SetChildHints(TStrings* value) {
  // Assign fires the list's OnChange, and that runs ApplyChildHints, so no explicit call is
  // needed. Null is ignored and keeps the present hints.
  if (value) FChildHints->Assign(value);
}

void TSelectPanel::ApplyChildHints(TObject* /*Sender*/) {
  TControl* targets[] = {ChoiceBox,     BeginMaskEdit, BeginF2Button, FinalMaskEdit, FinalF2Button,
                         ListView,      ListF2Button,  DeleteButton,  ClearButton};
  // With fewer than nine lines the remaining children keep the hint they had; lines after the
  // ninth are ignored.
  for (int i = 0; i < 9 && i < FChildHints->Count(); ++i) targets[i]->SetHint(FChildHints->Get(i));
}

// Returns a scratch list that the panel owns and rebuilds on each call. Changing it does not
// change the columns, and its content holds only until the next call. To set captions, go through
// SetColumnCaptions.
TStrings* TSelectPanel::ColumnCaptions() const {
  FCaptionScratch->Clear();
  for (Integer i = 0; i < Columns()->Count(); ++i) FCaptionScratch->Add(Columns()->Items(i)->Caption());
  return FCaptionScratch.get();
}

void TSelectPanel::SetColumnCaptions(TStrings* value) {
  // Clearing the columns first is harmless even when value is the list from ColumnCaptions,
  // because that one is a copy. A null value leaves the list with no columns.
  Columns()->Clear();
  if (!value) return;
  for (int i = 0; i < value->Count(); ++i) {
    TListColumn* c = Columns()->Add();
    c->SetCaption(value->Get(i));
    // ColumnTextWidth is not a pixel count but the list view's special value for fitting a column
    // to its item texts.
    c->SetWidth(ColumnTextWidth);
  }
}

void TSelectPanel::SetHintWord(const AnsiString& value) {
  // The caption goes in first because SizeChoiceBox measures the caption the box currently has.
  ChoiceBox->SetCaption(value);
  SizeChoiceBox();
  FHintWord = value;
}

// Besides setting the mask on both edits, this records what an untouched field reads as under it.
// IsBlankOrDiscard and ParseDate use that text to recognise an empty entry, so a mask set directly
// on an edit would leave them comparing with an outdated one.
void TSelectPanel::SetEditMask(const AnsiString& value) {
  FEditMask = value;
  const AnsiString saved = BeginMaskEdit->Text();
  // The begin edit is emptied and refilled below only to learn the blank text. Muting it keeps
  // this detour from being reported as a change by the user.
  BeginMaskEdit->SuppressChange = true;
  try {
    BeginMaskEdit->SetText("");
    BeginMaskEdit->SetEditMask(value);
    FinalMaskEdit->SetEditMask(value);
    // Must be read after the new mask is in place and before the saved text returns. One blank
    // text serves both edits, since they share the mask.
    FBlankMaskText = BeginMaskEdit->Text();
    BeginMaskEdit->SetText(saved);
  } catch (...) {
    // Without this the edit would stay mute after a failing mask. The exception still goes on to
    // the caller.
    BeginMaskEdit->SuppressChange = false;
    throw;
  }
  BeginMaskEdit->SuppressChange = false;
}

void TSelectPanel::SetCanOpenWin(bool value) {
  if (value == FCanOpenWin) return;
  FCanOpenWin = value;
  ListF2Button->SetVisible(value);
  BeginF2Button->SetVisible(value);
  FinalF2Button->SetVisible(value);
  // The range edits take over the width the hidden buttons leave. The value list does not:
  // LayoutDiscrete reserves the button strip in either case.
  Perform(WM_SIZE, 0, 0);
}

void TSelectPanel::SetGlyphIndex(Integer value) {
  if (value == FGlyphIndex) return;
  try {
    BeginF2Button->SetGlyphIndex(value);
    // The other two buttons take the index that the first one reports after the change, not the
    // raw value, so all three show the same glyph.
    FinalF2Button->SetGlyphIndex(BeginF2Button->GlyphIndex());
    ListF2Button->SetGlyphIndex(BeginF2Button->GlyphIndex());
    FGlyphIndex = value;
  } catch (const Exception&) {
    // If loading a glyph fails, all three buttons go back to glyph 0 together, and the caller sees
    // no exception.
    for (TF2Button* b : {BeginF2Button, FinalF2Button, ListF2Button}) b->SetGlyphIndex(0);
  }
}

void TSelectPanel::SetUseVertical(bool value) {
  // Direction exists only for sp_Range. Under another style the call is ignored and not
  // remembered, so the style must be set before this property.
  if (value == FUseVertical || FStyle != sp_Range) return;
  FUseVertical = value;
  // While loading, width and height are the stored ones and already fit the stored direction;
  // swapping would undo that.
  if (!ComponentState().Contains(csLoading)) SwapOtherSize();
  Relayout();
}

void TSelectPanel::SetUserChoice(bool value) {
  if (FStyle != sp_UserChoice) return;
  ChoiceBox->SetChecked(value);
  // The handler does the real work of recording the choice and showing the right inner panel. As a
  // result, setting this property from code fires OnTypeClick just as a user's click does.
  UserChoiceBoxClick(ChoiceBox);
}

void TSelectPanel::SetSortListBox(bool value) {
  FSortListBox = value;
  // AddRow looks at this sort type to decide whether to sort again after each new row. The order
  // itself comes from ListCompare.
  ListView->SetSortType(value ? stText : stNone);
}

void TSelectPanel::SetCheckDuplicate(TCheckDuplicate value) {
  // Duplicates are found by comparing neighbours, so checking needs a sorted list. Going back to
  // cd_None does not switch the sorting off again.
  if (value != cd_None) SetSortListBox(true);
  FCheckDuplicate = value;
  // FCheckDuplicate must already be stored, because RemoveDuplicates reads it. In range mode the
  // rows present are left alone until AddRow next runs the check.
  if (!IsRangeMode()) RemoveDuplicates();
}

// True when the begin and end edits are in use rather than the value list. For sp_UserChoice the
// state of the check box decides.
bool TSelectPanel::IsRangeMode() const {
  return FStyle == sp_Range || (FStyle == sp_UserChoice && ChoiceBox->Checked());
}

void TSelectPanel::SetEnabled(bool value) {
  TGroupBox::SetEnabled(value);
  FChildEnabled = value;
  // Every child and, recursively, every child of a windowed child.
  std::vector<TWinControl*> pending{this};
  // Walks the tree with an explicit stack. Labels and other windowless controls are switched too
  // but have no children to visit. A child that was enabled or disabled on its own loses that
  // setting here.
  while (!pending.empty()) {
    TWinControl* w = pending.back();
    pending.pop_back();
    for (Integer i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->Controls(i);
      c->SetEnabled(FChildEnabled);
      if (auto* cw = dynamic_cast<TWinControl*>(c)) pending.push_back(cw);
    }
  }
}

void TSelectPanel::SetFocus() {
  TGroupBox::SetFocus();
  // In list mode the focus moves on to the list, so that arrow keys act on the rows.
  if (!IsRangeMode()) ListView->SetFocus();
}

void TSelectPanel::Dispatch(TMessage& m) {
  // The base class goes first so that the new size or font is in effect when the layout measures
  // it.
  TGroupBox::Dispatch(m);
  if (m.Msg == WM_SIZE || m.Msg == CM_FONTCHANGED) Relayout();
}

// ---- style and layout ----------------------------------------------------------------

void TSelectPanel::SetStyle(TSelectStyle value) {
  const bool designing = ComponentState().Contains(csDesigning);
  TSelectStyle newStyle = value;
  bool accept = true;
  // Runs before anything has changed, so a handler that clears accept leaves style, size and
  // layout as they were. It is not called in the designer.
  if (!designing && OnStyleChanging) OnStyleChanging(this, FStyle, newStyle, accept);
  if (!accept) return;
  UpdateVisibility(newStyle);
  // The panel keeps one size for a horizontal range and another for the rest. With 353 by 45 in
  // use and 200 by 150 as the other size, going from sp_Range to sp_Discrete gives 200 by 150 and
  // remembers 353 by 45. A switch between sp_Discrete and sp_UserChoice keeps the size.
  if (newStyle != FStyle && (newStyle == sp_Range || FStyle == sp_Range) && !FUseVertical &&
      !ComponentState().Contains(csLoading))
    SwapOtherSize();
  // The size change above triggers a layout for the old FStyle, so the new style has to be laid
  // out after it.
  LayoutStyle(newStyle);
  if (!designing && OnStyleChange) OnStyleChange(this, FStyle, newStyle);
  // Stored last so that OnStyleChange receives the old and the new style. A handler that reads
  // Style or calls IsRangeMode during that event still gets the old one.
  FStyle = newStyle;
}

void TSelectPanel::UpdateVisibility(TSelectStyle style) {
  // In the designer both inner panels stay visible, and the stacking order set by the layout
  // decides which one is seen.
  if (ComponentState().Contains(csDesigning)) return;
  // This must come before the next line, which reads the box's visibility to decide whether its
  // tick counts. The list panel is then the exact opposite of the range panel.
  ChoiceBox->SetVisible(style == sp_UserChoice);
  RangePanel->SetVisible(style == sp_Range || (ChoiceBox->Visible() && ChoiceBox->Checked()));
  DiscretePanel->SetVisible(!RangePanel->Visible());
  if (!ComponentState().Empty()) Perform(WM_SIZE, 0, 0);
}

void TSelectPanel::SwapOtherSize() {
  if (ParentReading(this)) return;
  // Both values are saved before SetBounds overwrites them. Calling this twice therefore restores
  // the first size.
  const Integer w = Width(), h = Height();
  SetBounds(Left(), Top(), FOtherWidth, FOtherHeight);
  FOtherWidth = w;
  FOtherHeight = h;
}

void TSelectPanel::UserChoiceBoxClick(TObject* /*Sender*/) {
  if (FStyle != sp_UserChoice) return;
  // Recorded first, since PlaceUserChoicePanels picks the front panel by FUserChoice and not by
  // the check box.
  FUserChoice = ChoiceBox->Checked();
  PlaceUserChoicePanels();
  UpdateVisibility(FStyle);
  if (!ComponentState().Contains(csDesigning) && OnTypeClick) OnTypeClick(this);
}

void TSelectPanel::Relayout() {
  // Size and font messages can arrive while the constructor is still creating children, when there
  // is nothing to lay out yet.
  if (!FBuilt) return;
  SizeChoiceBox();
  LayoutStyle(FStyle);
}

// Fits the box to its caption, with 24 pixels extra for the tick square and 2 in height. A caption
// measuring 60 by 13 gives a box of 84 by 15.
void TSelectPanel::SizeChoiceBox() {
  TCanvas* c = ChoiceBox->Canvas();
  c->Font()->Assign(ChoiceBox->Font());
  const AnsiString caption = ChoiceBox->Caption();
  ChoiceBox->SetBounds(ChoiceBox->Left(), ChoiceBox->Top(), c->TextWidth(caption) + 24, c->TextHeight(caption) + 2);
}

// Gives the height of the group box caption in the current font; the layouts start below it so
// that the inner panels do not cover it.
Integer TSelectPanel::CaptionHeight() {
  Canvas()->Font()->Assign(Font());
  return Canvas()->TextHeight(Caption());
}

// The style is a parameter because SetStyle lays out the new style before it stores it in FStyle.
void TSelectPanel::LayoutStyle(TSelectStyle style) {
  if (!FBuilt) return;
  switch (style) {
    case sp_Range:
      ChoiceBox->SetVisible(false);
      PlaceInnerPanels(RangePanel, DiscretePanel);
      if (FUseVertical) LayoutRangeVertical();
      else LayoutRangeHorizontal();
      break;
    case sp_Discrete:
      ChoiceBox->SetVisible(false);
      PlaceInnerPanels(DiscretePanel, RangePanel);
      LayoutDiscrete();
      break;
    case sp_UserChoice:
      ChoiceBox->SetVisible(true);
      // Both inner panels are laid out in this style, because a click on the check box may bring
      // either one to the front.
      PlaceUserChoicePanels();
      LayoutRangeVertical();
      LayoutDiscrete();
      break;
  }
}

void TSelectPanel::PlaceInnerPanels(TPanel* front, TPanel* back) {
  ChoiceBox->SendToBack();
  front->BringToFront();
  back->SendToBack();
  const Integer top = CaptionHeight() + 3;
  const Integer bevel = front->BevelWidth();
  // Both panels get the same rectangle, so switching needs only stacking and visibility. For a 353
  // by 45 panel with caption height 13 and bevel 1, top is 16 and the rectangle is 348 by 26.
  const TRect r = Bounds(2, top, Width() - 2 - bevel - 2, Height() - top - bevel - 2);
  front->SetBoundsRect(r);
  back->SetBoundsRect(r);
}

void TSelectPanel::PlaceUserChoicePanels() {
  ChoiceBox->BringToFront();
  ChoiceBox->SetBounds(16, CaptionHeight() + 1, ChoiceBox->Width(), ChoiceBox->Height());
  TPanel* shown = FUserChoice ? RangePanel : DiscretePanel;
  TPanel* other = FUserChoice ? DiscretePanel : RangePanel;
  shown->BringToFront();
  other->SendToBack();
  TCanvas* c = ChoiceBox->Canvas();
  c->Font()->Assign(ChoiceBox->Font());
  // The inner panels begin below the check box. With a caption height of 13 the box sits at 14,
  // and a text height of 13 gives a top of 29; a 200 by 150 panel then has 196 by 119 left for
  // them.
  const Integer top = c->TextHeight(ChoiceBox->Caption()) + ChoiceBox->Top() + 2;
  const TRect r = Bounds(2, top, Width() - 2 - 2, Height() - top - 2);
  shown->SetBoundsRect(r);
  other->SetBoundsRect(r);
}

void TSelectPanel::LayoutRangeHorizontal() {
  TLabel* bl = BeginLabel;
  // The caption is set before any width is read, because the label resizes itself to the text and
  // its width enters the sums below.
  if (FBeginWords->Count() > 0) bl->SetCaption(FBeginWords->Get(0));
  bl->SetBounds(2, (RangePanel->Height() - BeginMaskEdit->Height()) / 2, bl->Width(), bl->Height());
  TNalMaskEdit* be = BeginMaskEdit;
  Integer w;
  // The two edits share equally what labels, buttons and gaps leave. With a range panel 348 wide,
  // labels of 12 and buttons of 23, w is 268 / 2 - 1 = 133. The last button then covers 324 to 347
  // and just fits. Without buttons the same panel gives 318 / 2 - 1 = 158.
  if (FCanOpenWin)
    w = (RangePanel->Width() - bl->Left() - bl->Width() - BeginF2Button->Width() - FinalLabel->Width() -
         FinalF2Button->Width() - 8) / 2 - 1;
  else
    w = (RangePanel->Width() - bl->Left() - bl->Width() - FinalLabel->Width() - 4) / 2 - 1;
  be->SetBounds(bl->Left() + bl->Width() + 1, bl->Top(), w, be->Height());
  if (FCanOpenWin)
    BeginF2Button->SetBounds(be->Left() + be->Width() + 2, bl->Top(), BeginF2Button->Width(), BeginF2Button->Height());
  TLabel* fl = FinalLabel;
  if (FFinalWords->Count() > 0) fl->SetCaption(FFinalWords->Get(0));
  const Integer flLeft = FCanOpenWin ? BeginF2Button->Left() + BeginF2Button->Width() + 2 : be->Left() + be->Width() + 4;
  fl->SetBounds(flLeft, bl->Top(), fl->Width(), fl->Height());
  // The second edit copies the first one's width, so the two ends stay equal.
  FinalMaskEdit->SetBounds(fl->Left() + fl->Width() + 2, bl->Top(), be->Width(), FinalMaskEdit->Height());
  if (FCanOpenWin)
    FinalF2Button->SetBounds(FinalMaskEdit->Left() + FinalMaskEdit->Width() + 2, bl->Top(), FinalF2Button->Width(),
                             FinalF2Button->Height());
}

void TSelectPanel::LayoutRangeVertical() {
  TLabel* bl = BeginLabel;
  if (FBeginWords->Count() > 0) bl->SetCaption(LineOr(FBeginWords.get(), 1));
  // The free height is split into three gaps: above, between and below the edits. For a height of
  // 100 and two edits of 24, a is 52 / 3 = 17; the first row starts at 17, the second at 17 + 17 +
  // 24 = 58, and 18 remain below.
  const Integer a = (RangePanel->Height() - BeginMaskEdit->Height() - FinalMaskEdit->Height()) / 3;
  bl->SetBounds(2, a, bl->Width(), bl->Height());
  TNalMaskEdit* be = BeginMaskEdit;
  const Integer left = bl->Left() + bl->Width() + 2;
  if (FCanOpenWin) {
    // With a width of 348, a label of 12 and a button of 23, the edit starts at 16 and is 307
    // wide; the button follows at 324.
    be->SetBounds(left, bl->Top(), RangePanel->Width() - bl->Left() - bl->Width() - BeginF2Button->Width() - 4,
                  be->Height());
    BeginF2Button->SetBounds(be->Left() + be->Width() + 1, bl->Top(), BeginF2Button->Width(), BeginF2Button->Height());
  } else {
    be->SetBounds(left, bl->Top(), RangePanel->Width() - bl->Left() - bl->Width() - 2, be->Height());
  }
  TLabel* fl = FinalLabel;
  if (FFinalWords->Count() > 0) fl->SetCaption(LineOr(FFinalWords.get(), 1));
  fl->SetBounds(bl->Left(), a + bl->Top() + be->Height(), fl->Width(), fl->Height());
  // The second row lines up with the first: same left edge and same width, whatever the width of
  // its own label.
  FinalMaskEdit->SetBounds(be->Left(), fl->Top(), be->Width(), FinalMaskEdit->Height());
  if (FCanOpenWin)
    FinalF2Button->SetBounds(BeginF2Button->Left(), fl->Top(), FinalF2Button->Width(), FinalF2Button->Height());
}

void TSelectPanel::LayoutDiscrete() {
  TNalListView* list = ListView;
  // The list leaves a strip at the right for three stacked buttons. With a panel width of 348 and
  // the list at left 0, it is 322 wide, the buttons stand at 324, and their tops are 0, 23 and 46
  // at a height of 23.
  list->SetBounds(list->Left(), 0, DiscretePanel->Width() - list->Left() - ListF2Button->Width() - 3,
                  DiscretePanel->Height());
  ListF2Button->SetBounds(list->Width() + 2, list->Top(), ListF2Button->Width(), ListF2Button->Height());
  DeleteButton->SetBounds(ListF2Button->Left(), ListF2Button->Top() + ListF2Button->Height(), DeleteButton->Width(),
                          DeleteButton->Height());
  ClearButton->SetBounds(ListF2Button->Left(), DeleteButton->Top() + DeleteButton->Height(), ClearButton->Width(),
                         ClearButton->Height());
}

// ---- the value list ------------------------------------------------------------------

void TSelectPanel::RemoveDuplicates() {
  if (FCheckDuplicate == cd_None) return;
  TListItems* items = ListView->Items();
  // Runs from the end so that a deletion does not shift rows still to be visited, and of equal
  // rows the first one stays. Only captions are compared: rows that differ just in their subitems
  // count as duplicates.
  for (Integer i = items->Count() - 1; i >= 1; --i) {
    const AnsiString& a = items->Item(i)->Caption();
    const AnsiString& b = items->Item(i - 1)->Caption();
    // With cd_CheckCase "A1" and "a1" are different and both stay; with the other checking mode
    // the later of the two is deleted.
    const bool same = FCheckDuplicate == cd_CheckCase ? a == b : AnsiUpperCase(a) == AnsiUpperCase(b);
    if (same) items->Delete(i);
  }
}

void TSelectPanel::ListColumnClick(TObject* /*Sender*/, TListColumn* Column) {
  const Integer index = Column->Index();
  // A second click on the same column reverses the order, and a new column starts ascending. The
  // sort runs through ListCompare, which reads these two fields, so they must be set before
  // AlphaSort.
  if (index == FSortColumn) {
    FSortAscending = !FSortAscending;
  } else {
    FSortColumn = index;
    FSortAscending = true;
  }
  ListView->AlphaSort();
}

void TSelectPanel::ListCompare(TObject* /*Sender*/, TListItem* Item1, TListItem* Item2, Integer /*Data*/,
                               Integer& Compare) {
  auto text = [](TListItem* item, Integer column) -> AnsiString {
    if (column == 0) return item->Caption();
    // A row without this subitem compares as an empty text instead of failing, so in ascending
    // order it comes before rows that have one.
    return column - 1 < item->SubItems()->Count() ? item->SubItems()->Get(column - 1) : AnsiString();
  };
  Integer c = FSortColumn;
  Integer r = 0;
  // Follows the tie-breakers until two texts differ or none is left. Sorting by column 0 tries 0,
  // 1; by column 1 it tries 1, 0; by column 2 it tries 2, 0, 1. Columns beyond these are not
  // looked at, so rows may still compare as equal.
  for (;;) {
    r = AnsiCompareText(text(Item1, c), text(Item2, c));
    if (r != 0) break;
    // Ties: column 0 is broken by column 1, any other column by column 0 (then 1).
    if (FSortColumn != 1 && c == 0) c = 1;
    else if (FSortColumn > 0 && c == FSortColumn) c = 0;
    else break;
  }
  // The sign is flipped for the whole result, so in descending order the tie-breakers run
  // backwards too.
  Compare = FSortAscending ? r : -r;
}

void TSelectPanel::ListSelectItem(TObject* Sender, TListItem* Item, bool Selected) {
  // The handler gets the row's index as an extra, with -1 when there is no item.
  if (OnItemSelect) OnItemSelect(Sender, Item, Item ? Item->Index() : -1, Selected);
}

void TSelectPanel::ListChange(TObject* Sender, TListItem* Item, TItemChange Change) {
  if (OnItemChange) OnItemChange(Sender, Item, Change);
}

void TSelectPanel::ListChanging(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange) {
  if (OnItemChanging) OnItemChanging(Sender, Item, Change, AllowChange);
}

// ---- buttons -------------------------------------------------------------------------

void TSelectPanel::DeleteButtonClick(TObject* /*Sender*/) {
  bool accept = true;
  // The handler can refuse the deletion by clearing accept, and at this point the selected rows
  // are still in the list.
  if (!ComponentState().Contains(csDesigning) && OnDeleteClick) OnDeleteClick(DeleteButton, accept);
  if (!accept) return;
  TListItems* items = ListView->Items();
  // The index advances only past a row that is kept, since a deletion moves the next row into the
  // same place. With rows 1 and 2 of three selected, both are deleted at i = 1.
  for (Integer i = 0; i < items->Count();) {
    if (items->Item(i)->Selected()) items->Delete(i);
    else ++i;
  }
}

void TSelectPanel::ClearButtonClick(TObject* /*Sender*/) {
  ListView->ClearRows();
  ListView->SetFocus();
  // Unlike deleting, clearing cannot be refused: the event comes after the list is empty and has
  // the focus.
  if (!ComponentState().Contains(csDesigning) && OnClearClick) OnClearClick(ClearButton);
}

void TSelectPanel::F2ButtonClick(TObject* Sender) {
  if (ComponentState().Contains(csDesigning)) return;
  // Any sender other than the two range buttons serves the value list.
  TWinControl* served = ListView;
  if (Sender == BeginF2Button) served = BeginMaskEdit;
  else if (Sender == FinalF2Button) served = FinalMaskEdit;
  // The focus goes to the served control before the lookup request is sent, so both the lookup and
  // the event handler find it active.
  served->SetFocus();
  SendF2Lookup(Owner(), served);
  if (OnOpenWinClick) OnOpenWinClick(this, served);
}

// ---- the exit check ------------------------------------------------------------------

bool TSelectPanel::IsBlankOrDiscard(const AnsiString& b, const AnsiString& e) const {
  // One blank end is enough: the range is then open on that side and there is nothing to put in
  // order.
  if (b == FBlankMaskText || e == FBlankMaskText) return true;
  // The discard word counts only when UseDiscard is on. The entries are trimmed for this
  // comparison, while the blank test above takes them as they are.
  return FUseDiscard && (Trim(b) == FDiscard || Trim(e) == FDiscard);
}

// Reads a text in the order given by FDateType. Zero stands for "no date" throughout, and
// SwapDatesIfReversed relies on it, so every failure has to return 0.
TDateTime TSelectPanel::ParseDate(const AnsiString& source) const {
  AnsiString text = Trim(source);
  if (text.empty() || text == Trim(FBlankMaskText) || FDateSign.empty()) return 0;
  int separators = 0;
  for (std::size_t at = text.find(FDateSign); at != AnsiString::npos; at = text.find(FDateSign, at + FDateSign.size()))
    ++separators;
  // One separator means year and month only, and the first day is filled in. "2024/05" becomes
  // "2024/05/01", and in day-first order "05/2024" becomes "01/05/2024".
  if (separators == 1) {
    switch (FDateType) {
      // Here the day belongs in the middle: "05/2024" is cut into "05" and "/2024" and becomes
      // "05/01/2024". The cut is by position, so it expects a two-digit month and a separator of
      // one character.
      case dt_MMDDYYYY: text = text.substr(0, 2) + FDateSign + "01" + (text.size() > 2 ? text.substr(2, 5) : ""); break;
      case dt_DDMMYYYY: text = "01" + FDateSign + text; break;
      default: text = text + FDateSign + "01"; break;
    }
  } else if (separators != 2) {
    return 0;
  }
  Integer parts[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // The last part takes the rest of the text; the first two end at the next separator. A part
    // that is not an integer makes the whole text no date.
    std::size_t end = i < 2 ? text.find(FDateSign, start) : AnsiString::npos;
    AnsiString part = Trim(text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start));
    if (!TryStrToInt(part, parts[i]) || parts[i] == -1) return 0;
    if (end == AnsiString::npos && i < 2) return 0;
    start = end == AnsiString::npos ? text.size() : end + FDateSign.size();
  }
  Integer year = 0, month = 0, day = 0;
  switch (FDateType) {
    case dt_YYYYMMDD: year = parts[0], month = parts[1], day = parts[2]; break;
    case dt_MMDDYYYY: year = parts[2], month = parts[0], day = parts[1]; break;
    case dt_DDMMYYYY: year = parts[2], month = parts[1], day = parts[0]; break;
    case dt_YYMMDD:
    // Both short-year orders add the same offset, so "113/05/01" is read as year 113 + 1911 =
    // 2024.
    case dt_YYYMMDD: year = parts[0] + 1911, month = parts[1], day = parts[2]; break;
    case dt_NoneCare: return 0;
  }
  // The range test must precede the casts to Word, where an oversized number would wrap: 67560
  // would turn into 2024. Days that a given month lacks, such as 30 February, are left to
  // TryEncodeDate.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  TDateTime date = 0;
  if (!TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), date)) return 0;
  return date;
}

void TSelectPanel::SwapDatesIfReversed() {
  const AnsiString b = BeginMaskEdit->Text(), e = FinalMaskEdit->Text();
  const TDateTime bd = ParseDate(b), ed = ParseDate(e);
  // A text that reads as no date is left where the user put it.
  const bool swap = bd != 0 && ed != 0 && bd > ed;
  // Both texts are written back in either case; without a swap each edit simply gets its own text
  // again.
  BeginMaskEdit->SetText(swap ? e : b);
  FinalMaskEdit->SetText(swap ? b : e);
}

void TSelectPanel::DoExit() {
  // Under a mask that starts with "!" the blanks are kept, because trimming would shift the
  // characters against the mask positions. In the other cases surrounding blanks are dropped
  // before the comparison.
  if (FEditMask.empty() || FEditMask[0] != '!') {
    BeginMaskEdit->SetText(Trim(BeginMaskEdit->Text()));
    FinalMaskEdit->SetText(Trim(FinalMaskEdit->Text()));
  }
  const AnsiString b = BeginMaskEdit->Text(), e = FinalMaskEdit->Text();
  bool swap = false;
  // An empty end leaves the range open, so nothing is compared or moved.
  if (!b.empty() && !e.empty()) {
    switch (FValueType) {
      case vt_String:
      // Compared as text, character by character and with case: "9" is greater than "10", so that
      // pair is exchanged. Numeric entries need vt_Number or vt_Float to be ordered by value.
      case vt_Time: swap = !IsBlankOrDiscard(b, e) && CompareStr(b, e) > 0; break;
      case vt_Number: swap = StrToIntDef(b, 0) > StrToIntDef(e, 0); break;
      case vt_Date:
        if (!FAutoChangeDateSite || IsBlankOrDiscard(b, e)) break;
        // Without a known date order the texts themselves are compared, which matches the calendar
        // only for year-first texts of fixed width.
        if (FDateType == dt_NoneCare) swap = CompareStr(b, e) > 0;
        else SwapDatesIfReversed();
        break;
      case vt_Float: {
        // The numbers the texts read as; a text that reads as none is never moved.
        Extended bv = 0, ev = 0;
        swap = TryStrToFloat(Trim(b), bv) && TryStrToFloat(Trim(e), ev) && bv > ev;
        break;
      }
      case vt_OtherMask: break;
    }
  }
  if (swap) {
    BeginMaskEdit->SetText(e);
    FinalMaskEdit->SetText(b);
  }
  // Called after trimming and exchanging, so a handler reads the final begin and end values.
  if (OnExit) OnExit(this);
}

// ---- events passed on from the children ----------------------------------------------

TObject* TSelectPanel::PassedSender(TObject* child) const {
  // Lists and mask edits are reported as themselves, since a handler may need to know which field
  // was used. Inner panels, labels, buttons and the check box are reported as the panel.
  if (dynamic_cast<TNalListView*>(child) || dynamic_cast<TNalMaskEdit*>(child)) return child;
  return const_cast<TSelectPanel*>(this);
}

TPoint TSelectPanel::ToPanel(TObject* child, int x, int y) const {
  auto* c = dynamic_cast<TControl*>(child);
  if (!c) return {x, y};
  // Going through screen coordinates works at any nesting depth, for instance for a label inside
  // an inner panel. A sender that is not a control keeps its coordinates.
  return ScreenToClient(c->ClientToScreen({x, y}));
}

void TSelectPanel::ChildClick(TObject* Sender) {
  if (OnClick) OnClick(PassedSender(Sender));
}

void TSelectPanel::ChildDblClick(TObject* Sender) {
  if (OnDblClick) OnDblClick(PassedSender(Sender));
}

void TSelectPanel::ChildMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!OnMouseDown) return;
  // A child reported as itself keeps its own coordinates; one reported as the panel has them
  // converted below. Sender and coordinates thus always refer to the same control. The move and
  // release handlers follow the same rule.
  if (PassedSender(Sender) == Sender) return OnMouseDown(Sender, Button, Shift, X, Y);
  const TPoint p = ToPanel(Sender, X, Y);
  OnMouseDown(this, Button, Shift, p.X, p.Y);
}

void TSelectPanel::ChildMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  if (!OnMouseMove) return;
  if (PassedSender(Sender) == Sender) return OnMouseMove(Sender, Shift, X, Y);
  const TPoint p = ToPanel(Sender, X, Y);
  OnMouseMove(this, Shift, p.X, p.Y);
}

void TSelectPanel::ChildMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!OnMouseUp) return;
  if (PassedSender(Sender) == Sender) return OnMouseUp(Sender, Button, Shift, X, Y);
  const TPoint p = ToPanel(Sender, X, Y);
  OnMouseUp(this, Button, Shift, p.X, p.Y);
}

void TSelectPanel::ChildKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  // Key events name the real child, the check box included, and do not go through PassedSender.
  if (OnKeyDown) OnKeyDown(Sender, Key, Shift);
}

void TSelectPanel::ChildKeyUp(TObject* Sender, Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(Sender, Key, Shift);
}

void TSelectPanel::ChildKeyPress(TObject* Sender, char& Key) {
  if (OnKeyPress) OnKeyPress(Sender, Key);
}

void TSelectPanel::ChildDragDrop(TObject* Sender, TObject* Source, int X, int Y) {
  // From here on the drag events and the dock drop, dock over and end dock events name the panel
  // as sender whichever child was hit, so the position is always converted to the panel's
  // coordinates.
  const TPoint p = ToPanel(Sender, X, Y);
  if (OnDragDrop) OnDragDrop(this, Source, p.X, p.Y);
}

void TSelectPanel::ChildDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  const TPoint p = ToPanel(Sender, X, Y);
  if (OnDragOver) OnDragOver(this, Source, p.X, p.Y, State, Accept);
}

void TSelectPanel::ChildEndDrag(TObject* Sender, TObject* Target, int X, int Y) {
  const TPoint p = ToPanel(Sender, X, Y);
  if (OnEndDrag) OnEndDrag(this, Target, p.X, p.Y);
}

void TSelectPanel::ChildEndDock(TObject* Sender, TObject* Target, int X, int Y) {
  const TPoint p = ToPanel(Sender, X, Y);
  if (OnEndDock) OnEndDock(this, Target, p.X, p.Y);
}

void TSelectPanel::ChildDockDrop(TObject* Sender, TDragDockObject* Source, int X, int Y) {
  const TPoint p = ToPanel(Sender, X, Y);
  if (OnDockDrop) OnDockDrop(this, Source, p.X, p.Y);
}

void TSelectPanel::ChildDockOver(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State,
                                 bool& Accept) {
  const TPoint p = ToPanel(Sender, X, Y);
  if (OnDockOver) OnDockOver(this, Source, p.X, p.Y, State, Accept);
}

void TSelectPanel::ChildStartDrag(TObject* /*Sender*/, TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TSelectPanel::ChildStartDock(TObject* /*Sender*/, TDragDockObject*& DragObject) {
  if (OnStartDock) OnStartDock(this, DragObject);
}

void TSelectPanel::ChildGetSiteInfo(TObject* Sender, TControl* /*DockClient*/, TRect& InfluenceRect, TPoint MousePos,
                                    bool& CanDock) {
  if (OnGetSiteInfo) OnGetSiteInfo(Sender, this, InfluenceRect, MousePos, CanDock);
}

void TSelectPanel::ChildUnDock(TObject* Sender, TControl* /*Client*/, TWinControl* NewTarget, bool& Allow) {
  if (OnUnDock) OnUnDock(Sender, this, NewTarget, Allow);
}

// ---- the window's conversions ----------------------------------------------------------

namespace {

// Converts the panel's own texts. The hints are converted in place (their list applies them
// to the children); the label and choice-box texts go through their properties' setters so
// that the panel keeps its own rules for them; then the texts of the value list.
void ConvertSelectPanel(const TCodeConverter& c, TComponent* component, Byte K) {
  // The cast is unchecked and relies on this function being registered for the panel's class only.
  auto* panel = static_cast<TSelectPanel*>(component);
  TStrings* hints = panel->ChildHints();
  for (Integer i = 0; i < hints->Count(); ++i) hints->Put(i, c.ConvertText(K, hints->Get(i)));
  // The setters empty the panel's own list before reading their argument, so the converted lines
  // are collected in a separate list. Passing the panel's own list back would lose all of them.
  TStringList words;
  for (TStrings* list : {panel->BeginWords(), panel->FinalWords()}) {
    words.Clear();
    for (Integer i = 0; i < list->Count(); ++i) words.Add(c.ConvertText(K, list->Get(i)));
    if (list == panel->BeginWords()) panel->SetBeginWords(&words);
    else panel->SetFinalWords(&words);
  }
  panel->SetHintWord(c.ConvertText(K, panel->HintWord()));
  ConvertListViewTexts(c, panel->ListView, K);
}

// The panel's rules live as long as the unit: the code converter's class rule (after the
// tab set's, before the combo box's) and, in the 9.0 build, its three list buttons for the
// disabled-glyph pass.
struct KvSelectPanelRules {
  KvSelectPanelRules() {
    // The second argument names the class whose rule this one is placed in front of.
    RegisterCodeConverterRule({TSelectPanel::StaticClass(), true, ConvertSelectPanel}, TComboBox::StaticClass());
#if KV_BUILD == 90
    // The callback returns only the value list's buttons; the two lookup buttons beside the range
    // edits are not part of it.
    RegisterGlyphButtons({TSelectPanel::StaticClass(), [](TComponent* c) {
                            auto* panel = static_cast<TSelectPanel*>(c);
                            return std::vector<TObject*>{panel->ListF2Button, panel->DeleteButton, panel->ClearButton};
                          }});
#endif
  }
  // Undoes the registrations in reverse order and under the same build condition, so no rule keeps
  // pointing at functions of a unit that is going away.
  ~KvSelectPanelRules() {
#if KV_BUILD == 90
    UnregisterGlyphButtons(TSelectPanel::StaticClass());
#endif
    UnregisterCodeConverterRule(TSelectPanel::StaticClass());
  }
};
// Its construction at start-up and destruction at exit do the registering and unregistering;
// nothing else refers to it by name.
const KvSelectPanelRules kvSelectPanelRules;

}  // namespace
