// The common controls: tab controls, page control and tab sheets.
#include <algorithm>

#include "platform/ui/comctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/publish.h"

// ---------------------------------------------------------------------------------------
// TCustomTabControl
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TCustomTabControl) {}

// SetBounds called from this constructor cannot reach the TPageControl override, because that part
// of the object does not exist yet. No pages are placed here.
TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csDoubleClicks});
  SetBounds(Left(), Top(), 289, 193);
  SetTabStop(true);
}

TCustomTabControl::~TCustomTabControl() = default;

// Zero means automatic height, and negative values are stored as zero. TabRect and DisplayRect
// then use the font's pixel height plus 8.
void TCustomTabControl::SetTabHeight(Smallint value) {
  FTabHeight = std::max<Smallint>(value, 0);
  Invalidate();
}

void TCustomTabControl::SetTabWidth(Smallint value) {
  FTabWidth = std::max<Smallint>(value, 0);
  Invalidate();
}

void TCustomTabControl::SetImages(TCustomImageList* value) {
  FImages = value;
}


void TCustomTabControl::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.WinClassName = "SysTabControl32";
  if (FOwnerDraw) params.Style |= TCS_OWNERDRAWFIXED;
}

// Builds the creation parameters anew and tests the style bit, so CreateParams decides the answer
// and not FOwnerDraw by itself. Paint asks this once per repaint.
bool TCustomTabControl::IsOwnerDrawn() {
  TCreateParams params;
  CreateParams(params);
  return (params.Style & TCS_OWNERDRAWFIXED) != 0;
}

// Lays the tabs out from left to right, starting at x = 2, by adding up the widths of the tabs
// before this one. With automatic width and captions 30 and 50 pixels wide, tab 0 spans 2 to 44
// and tab 1 spans 44 to 106. With FTabWidth = 80, tab 2 starts at 162. An index out of range gives
// an empty rectangle.
TRect TCustomTabControl::TabRect(Integer tabIndex) const {
  if (tabIndex < 0 || tabIndex >= TabCount()) return {};
  const Integer h = FTabHeight > 0 ? FTabHeight : Font()->PixelHeight() + 8;
  Integer x = 2;
  for (Integer i = 0; i < tabIndex; ++i)
    x += FTabWidth > 0 ? FTabWidth : TextWidthOf(*Font(), StripHotkey(TabCaption(i))) + 12;
  // This must be the same formula as in the loop above, or neighbouring tabs would overlap or
  // leave gaps. The hotkey mark is stripped because DrawText does not draw it as a character.
  const Integer w = FTabWidth > 0 ? FTabWidth : TextWidthOf(*Font(), StripHotkey(TabCaption(tabIndex))) + 12;
  if (FTabPosition == tpBottom) return {x, Height() - h, x + w, Height()};
  return {x, 0, x + w, h};
}

// Tests the rectangles that Paint draws, so hits and picture agree. The first match wins on a
// shared edge, and -1 means that no tab is there.
Integer TCustomTabControl::IndexOfTabAt(Integer x, Integer y) const {
  for (Integer i = 0; i < TabCount(); ++i)
    if (TabRect(i).Contains({x, y})) return i;
  return -1;
}

// The area left for a page: the client size less a 2 pixel margin and the tab strip. A control of
// 289 x 193 with tabs 20 high at the top gives (2, 22, 287, 191). Without visible tabs the strip
// takes no space, so the top is 2.
TRect TCustomTabControl::DisplayRect() const {
  const Integer h = TabCount() > 0 ? (FTabHeight > 0 ? FTabHeight : Font()->PixelHeight() + 8) : 0;
  TRect r{2, 2, Width() - 2, Height() - 2};
  if (FTabPosition == tpBottom) r.Bottom -= h;
  else r.Top += h;
  // A control smaller than its margins and strip would give negative sizes, so the rectangle
  // collapses to zero width or height instead.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

// Without a handler the change is allowed. SelectNextPage and UserSelect ask this before
// switching, while SetActivePage does not.
bool TCustomTabControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

// Without a handler the tab is filled with the current brush, which Paint has just set to a solid
// clBtnFace.
void TCustomTabControl::DrawTab(Integer tabIndex, const TRect& rect, bool active) {
  if (OnDrawTab) OnDrawTab(this, tabIndex, rect, active);
  else Canvas()->FillRect(rect);
}

void TCustomTabControl::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(ClientRect());
  TRect body = DisplayRect();
  // Growing by 2 undoes the margin of DisplayRect, so the raised edge runs around the page and not
  // beneath it.
  InflateRect(body, 2, 2);
  c->DrawEdge(body, EDGE_RAISED, BF_RECT);
  const bool ownerDrawn = IsOwnerDrawn();
  for (Integer i = 0; i < TabCount(); ++i) {
    const bool active = i == TabIndex();
    TRect r = TabRect(i);
    if (ownerDrawn) {
      // An OnDrawTab handler may leave the brush changed, so colour and style are set again before
      // the next tab is drawn.
      c->Brush()->SetColor(clBtnFace);
      c->Brush()->SetStyle(bsSolid);
      DrawTab(i, r, active);
      continue;
    }
    // Inactive tabs start 2 pixels lower, which makes the active one stand out.
    if (!active) r.Top += 2;
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(r);
    TRect edge = r;
    // No bottom side is drawn, so the tab has no line between its face and the page body below.
    c->DrawEdge(edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    // A clear brush keeps the text output from painting its own background over the tab.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(Enabled() ? clBtnText : clGrayText);
    c->DrawText(TabCaption(i), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (active && Focused()) {
      TRect f = r;
      InflateRect(f, -3, -3);
      c->DrawFocusRect(f);
    }
  }
}

// A press on the active tab asks no permission and raises no change event. The inherited handling
// comes last, so it runs with the new page already chosen.
void TCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (button == mbLeft) {
    const Integer tab = IndexOfTabAt(x, y);
    if (tab >= 0 && tab != TabIndex()) UserSelect(tab);
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

// ---------------------------------------------------------------------------------------
// TTabSheet
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TTabSheet) {
  PublishStd(r, KvStd::BiDiMode);
  PublishStd(r, KvStd::Caption, KvStd::Constraints, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  // Position and size are not stored, because PlacePages derives them from the page control's
  // DisplayRect.
  r.Prop("Height", &TTabSheet::Height, &TTabSheet::SetHeight).Stored(false);
  r.Prop("Highlighted", &TTabSheet::Highlighted, &TTabSheet::SetHighlighted).Default(false);
  r.Prop("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex).TypeName("TImageIndex").Default(0);
  r.Prop("Left", &TTabSheet::Left, &TTabSheet::SetLeft).Stored(false);
  // Not stored, because the order in which GetChildren hands out the pages already carries it.
  r.Prop("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
  PublishStd(r, KvStd::ParentBiDiMode, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
  r.Prop("Top", &TTabSheet::Top, &TTabSheet::SetTop).Stored(false);
  PublishStd(r, KvStd::Visible);
  r.Prop("Width", &TTabSheet::Width, &TTabSheet::SetWidth).Stored(false);
  PublishStd(r, KvStd::OnContextPopup, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit);
  r.Prop("OnHide", &TTabSheet::OnHide);
  PublishStd(r, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnResize);
  r.Prop("OnShow", &TTabSheet::OnShow);
  PublishStd(r, KvStd::OnStartDrag);
}

// A sheet starts hidden. ChangeActivePage shows it once it becomes the active page.
TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
  SetVisible(false);
}

// Takes the sheet out of FPages so that no dangling pointer stays there. If the page control was
// destroyed first, it has already cleared FPageControl and nothing is left to do.
TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}

// The order matters: leave the old control, change the parent, then join the new one, so that
// InsertPage can activate a sheet that already has its parent. The call names
// TWinControl::SetParent because the override below would lead back here. Null leaves the sheet
// without page control and parent.
void TTabSheet::SetPageControl(TPageControl* value) {
  if (value == FPageControl) return;
  if (FPageControl) FPageControl->RemovePage(this);
  TWinControl::SetParent(value);
  if (value) value->InsertPage(this);
}

void TTabSheet::SetParent(TWinControl* AParent) {
  // A sheet placed on a page control becomes one of its pages.
  if (auto* pc = dynamic_cast<TPageControl*>(AParent)) {
    SetPageControl(pc);
    return;
  }
  // Reached for null and for parents that are not page controls. The sheet must leave FPages
  // first, or the old control would go on showing a tab for it.
  if (FPageControl) FPageControl->RemovePage(this);
  TWinControl::SetParent(AParent);
}

// The caption is painted by the page control, not by the sheet, so the page control has to
// repaint.
void TTabSheet::SetText(const AnsiString& value) {
  TWinControl::SetText(value);
  if (FPageControl) FPageControl->Invalidate();
}

// Position among all pages, including those with hidden tabs. TabIndex below leaves the hidden
// ones out, so the two numbers must not be mixed.
Integer TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  auto it = std::find(pages.begin(), pages.end(), this);
  return it == pages.end() ? -1 : static_cast<Integer>(it - pages.begin());
}

// Values out of range are clamped to the first or last place. The active page stays the same,
// since FActivePage is a pointer and not an index.
void TTabSheet::SetPageIndex(Integer value) {
  if (!FPageControl) return;
  auto& pages = FPageControl->FPages;
  const Integer cur = PageIndex();
  value = std::clamp(value, 0, static_cast<Integer>(pages.size()) - 1);
  if (cur < 0 || value == cur) return;
  // After the erase, the value is still the final index. Moving B to 3 in A B C D gives A C D, and
  // inserting at 3 gives A C D B.
  pages.erase(pages.begin() + cur);
  pages.insert(pages.begin() + value, this);
  FPageControl->Invalidate();
}

void TTabSheet::SetTabVisible(bool value) {
  if (value == FTabVisible) return;
  // The field is set before the page control is told, because TabVisibilityChanged and TabCount
  // read the new state.
  FTabVisible = value;
  if (FPageControl) FPageControl->TabVisibilityChanged(this);
}

// Counts the visible tabs in front of this sheet. For pages A, B (hidden) and C, sheet C has page
// index 2 but tab index 1. A hidden tab gives -1.
Integer TTabSheet::TabIndex() const {
  if (!FTabVisible || !FPageControl) return -1;
  Integer index = 0;
  for (TTabSheet* p : FPageControl->FPages) {
    if (p == this) return index;
    if (p->FTabVisible) ++index;
  }
  return -1;
}

void TTabSheet::DoShow() {
  if (OnShow) OnShow(this);
}

void TTabSheet::DoHide() {
  if (OnHide) OnHide(this);
}

// ---------------------------------------------------------------------------------------
// TPageControl
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TPageControl) {
  r.Prop("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode, KvStd::Constraints, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode,
                 KvStd::Enabled, KvStd::Font);
  r.Prop("HotTrack", &TPageControl::HotTrack, &TPageControl::SetHotTrack).Default(false);
  r.Prop("Images", &TPageControl::Images, &TPageControl::SetImages);
  r.Prop("MultiLine", &TPageControl::MultiLine, &TPageControl::SetMultiLine).Default(false);
  r.Prop("OwnerDraw", &TPageControl::OwnerDraw, &TPageControl::SetOwnerDraw).Default(false);
  PublishStd(r, KvStd::ParentBiDiMode, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("Style", &TPageControl::Style, &TPageControl::SetStyle).Default(tsTabs);
  r.Prop("TabHeight", &TPageControl::TabHeight, &TPageControl::SetTabHeight).Default(0);
  // Not stored, since it follows from ActivePage and the visible tabs.
  r.Prop("TabIndex", &TPageControl::TabIndex, &TPageControl::SetTabIndex).Stored(false);
  PublishStd(r, KvStd::TabOrder);
  r.Prop("TabPosition", &TPageControl::TabPosition, &TPageControl::SetTabPosition).Default(tpTop);
  PublishStd(r, KvStd::TabStop);
  r.Prop("TabWidth", &TPageControl::TabWidth, &TPageControl::SetTabWidth).Default(0);
  PublishStd(r, KvStd::Visible);
  r.Prop("OnChange", &TPageControl::OnChange);
  r.Prop("OnChanging", &TPageControl::OnChanging);
  PublishStd(r, KvStd::OnContextPopup, KvStd::OnDragDrop, KvStd::OnDragOver);
  r.Prop("OnDrawTab", &TPageControl::OnDrawTab);
  PublishStd(r, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnResize,
                 KvStd::OnStartDrag);
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

// Does not delete the sheets. It clears their back pointers so that a sheet destroyed later does
// not call RemovePage on a control that is already gone.
TPageControl::~TPageControl() {
  for (TTabSheet* p : FPages) p->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(Integer index) const {
  if (index < 0 || index >= PageCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FPages[static_cast<std::size_t>(index)];
}

Integer TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

// An index out of range leaves no page active. SetTabIndex differs: it ignores a tab that does not
// exist.
void TPageControl::SetActivePageIndex(Integer value) {
  SetActivePage(value >= 0 && value < PageCount() ? FPages[static_cast<std::size_t>(value)] : nullptr);
}

Integer TPageControl::TabCount() const {
  return static_cast<Integer>(std::count_if(FPages.begin(), FPages.end(), [](TTabSheet* p) { return p->TabVisible(); }));
}

// The inverse of TTabSheet::TabIndex: skips hidden tabs while counting. With A, B (hidden) and C,
// tab 1 is C. A negative or too large index gives null.
TTabSheet* TPageControl::PageOfTab(Integer tabIndex) const {
  Integer index = 0;
  for (TTabSheet* p : FPages) {
    if (!p->TabVisible()) continue;
    if (index == tabIndex) return p;
    ++index;
  }
  return nullptr;
}

AnsiString TPageControl::TabCaption(Integer tabIndex) const {
  TTabSheet* p = PageOfTab(tabIndex);
  return p ? p->Caption() : AnsiString();
}

Integer TPageControl::TabIndex() const { return FActivePage ? FActivePage->TabIndex() : -1; }

void TPageControl::SetTabIndex(Integer value) {
  if (TTabSheet* p = PageOfTab(value)) SetActivePage(p);
}

// Ignores a sheet of another page control, and accepts null for no active page. OnChanging and
// OnChange are not raised on this path.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->PageControl() != this) return;
  ChangeActivePage(page);
}

// Every switch of page ends here. It shows the new page before hiding the old one, so the area is
// not left empty in between. OnShow therefore runs while ActivePage is still the old page, and
// OnHide runs when it is already the new one. Neither is raised while the control is loading.
void TPageControl::ChangeActivePage(TTabSheet* page) {
  if (page == FActivePage) return;
  TCustomForm* form = GetParentForm(this);
  // Must be worked out before any page is shown or hidden, since hiding the old page can move the
  // focus.
  const bool hadFocus = form && FActivePage && form->ActiveControl() &&
                        FActivePage->ContainsControl(form->ActiveControl());
  TTabSheet* old = FActivePage;
  if (page) {
    page->BringToFront();
    page->SetVisible(true);
    if (!ComponentState().Contains(csLoading)) page->DoShow();
  }
  FActivePage = page;
  if (old) {
    old->SetVisible(false);
    if (!ComponentState().Contains(csLoading)) old->DoHide();
  }
  // The focus leaves a page that is hidden: to the new page's first control, or to the
  // page control itself.
  if (hadFocus) {
    // Setting the focus can raise EInvalidOperation. The page has been switched by then, so the
    // error is swallowed and the focus stays where it is.
    try {
      if (page) page->SelectFirst();
      if (form->ActiveControl() && old && old->ContainsControl(form->ActiveControl()) && CanFocus())
        SetFocus();
    } catch (const EInvalidOperation&) {
    }
  }
  Invalidate();
}

// Adding a page twice has no effect. The page is entered in FPages before PlacePages runs, because
// the first visible tab makes DisplayRect lose the height of the strip.
void TPageControl::InsertPage(TTabSheet* page) {
  if (std::find(FPages.begin(), FPages.end(), page) != FPages.end()) return;
  FPages.push_back(page);
  page->FPageControl = this;
  PlacePages();
  // The first page with a visible tab becomes active. While loading, that choice is left to
  // Loaded, when the stored ActivePage is known.
  if (!FActivePage && page->TabVisible() && !ComponentState().Contains(csLoading)) ChangeActivePage(page);
  else if (page != FActivePage) page->SetVisible(false);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it == FPages.end()) return;
  // The successor must be found before the erase, as FindNextPage starts from the page's own
  // index. In A B C, removing active B gives C, and removing active C wraps round to A. If the
  // search comes back to the page itself, there is no successor.
  TTabSheet* next = page == FActivePage ? FindNextPage(page, true, true) : nullptr;
  if (next == page) next = nullptr;
  FPages.erase(it);
  page->FPageControl = nullptr;
  if (page == FActivePage) {
    // Cleared first so that ChangeActivePage does not treat the removed page as the old one. The
    // call may come from the sheet's destructor, and the sheet must not be hidden or get OnHide
    // then.
    FActivePage = nullptr;
    if (!ComponentState().Contains(csDestroying)) ChangeActivePage(next);
  }
  Invalidate();
}

void TPageControl::TabVisibilityChanged(TTabSheet* page) {
  if (page == FActivePage && !page->TabVisible()) {
    // The tab now at the same place (or the last one) becomes active.
    TTabSheet* next = nullptr;
    // The page is still in FPages, so its index is valid. The search goes right first and then
    // left: hiding active B in A B C picks C, and hiding active C picks B. With no visible tab
    // left, no page is active.
    const Integer at = page->PageIndex();
    for (Integer i = at + 1; i < PageCount() && !next; ++i)
      if (FPages[static_cast<std::size_t>(i)]->TabVisible()) next = FPages[static_cast<std::size_t>(i)];
    for (Integer i = at - 1; i >= 0 && !next; --i)
      if (FPages[static_cast<std::size_t>(i)]->TabVisible()) next = FPages[static_cast<std::size_t>(i)];
    ChangeActivePage(next);
  } else if (!FActivePage && page->TabVisible()) {
    ChangeActivePage(page);
  }
  Invalidate();
}

// Walks the pages in a ring, for at most n steps, so the current page is tried last and can be the
// result. Null means that no page qualifies.
TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
  const Integer n = PageCount();
  if (n == 0) return nullptr;
  Integer start = current ? current->PageIndex() : -1;
  // Without a current page the start lies one step before the wanted end: going forward, n - 1
  // leads to page 0, and going back, 0 leads to page n - 1.
  if (start < 0) start = goForward ? n - 1 : 0;
  Integer i = start;
  for (Integer k = 0; k < n; ++k) {
    i = goForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* p = FPages[static_cast<std::size_t>(i)];
    if (!checkTabVisible || p->TabVisible()) return p;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
  TTabSheet* page = FindNextPage(FActivePage, goForward, checkTabVisible);
  if (page && page != FActivePage && CanChange()) {
    ChangeActivePage(page);
    Change();
  }
}

// The path of a mouse click: OnChanging may refuse, then the page changes, then OnChange is
// raised. Selecting the active tab raises neither.
void TPageControl::UserSelect(Integer tabIndex) {
  TTabSheet* page = PageOfTab(tabIndex);
  if (!page || page == FActivePage || !CanChange()) return;
  ChangeActivePage(page);
  Change();
}

void TPageControl::Change() { TCustomTabControl::Change(); }

// Climbs from the control through its parents to the sheet that holds it. Sheets of a nested page
// control fail the owner test, so the climb goes on to the sheet of this one.
void TPageControl::ShowControl(TControl* control) {
  for (TControl* c = control; c; c = c->Parent())
    if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl() == this) {
      SetActivePage(sheet);
      return;
    }
}

void TPageControl::Dispatch(TMessage& m) {
  if (m.Msg == CM_DIALOGKEY && m.WParam == VK_TAB && KeyboardStateToShiftState().Contains(ssCtrl)) {
    TCustomForm* form = GetParentForm(this);
    TWinControl* active = form ? form->ActiveControl() : nullptr;
    // Ctrl+Tab counts if the focus is on this control or anywhere inside it. Shift reverses the
    // direction. The key is reported as handled even if no other page could be selected.
    if (Focused() || (active && ContainsControl(active))) {
      SelectNextPage(!KeyboardStateToShiftState().Contains(ssShift));
      m.Result = 1;
      return;
    }
  }
  TCustomTabControl::Dispatch(m);
}

// Hidden pages get the same rectangle too, so they already have the right size when they are
// shown.
void TPageControl::PlacePages() {
  const TRect r = DisplayRect();
  for (TTabSheet* p : FPages) p->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TPageControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // The inherited call comes first, because DisplayRect reads the new width and height.
  TCustomTabControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  PlacePages();
}

// Hands out the pages in tab order, hidden ones included, so that reading them back restores the
// order.
void TPageControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TTabSheet* p : FPages) proc(p);
}

void TPageControl::SetChildOrder(TComponent* child, int order) {
  if (auto* sheet = dynamic_cast<TTabSheet*>(child)) sheet->SetPageIndex(order);
}

// Does the work that InsertPage put off during loading. A stored active page is kept. Otherwise
// the first page with a visible tab is activated, and if there is none, no page is shown.
void TPageControl::Loaded() {
  TCustomTabControl::Loaded();
  PlacePages();
  for (TTabSheet* p : FPages) p->SetVisible(p == FActivePage);
  if (!FActivePage)
    for (TTabSheet* p : FPages)
      if (p->TabVisible()) {
        ChangeActivePage(p);
        break;
      }
}
