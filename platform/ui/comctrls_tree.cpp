// The common controls: tree view.
#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/publish.h"

// ---------------------------------------------------------------------------------------
// TTreeNode
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TTreeNode) {}

TTreeNode::TTreeNode(TTreeNodes* owner) : FOwner(owner) {}

// A node owns its children and frees the whole branch. It neither leaves its parent's list nor
// tells the view, so single nodes are removed through TTreeNodes::Delete, which does both.
TTreeNode::~TTreeNode() {
  for (TTreeNode* child : FChildren) delete child;
}

// Null once the view is being destroyed, because its destructor clears the owner of the node list.
// Callers test for that.
TTreeView* TTreeNode::TreeView() const { return FOwner ? FOwner->Owner() : nullptr; }

// Copies the node's own values, not its children or expanded state. FData is copied as a plain
// pointer, so both nodes then refer to the same data.
void TTreeNode::Assign(TPersistent* source) {
  if (auto* n = dynamic_cast<TTreeNode*>(source)) {
    FText = n->FText;
    FData = n->FData;
    FImageIndex = n->FImageIndex;
    FSelectedIndex = n->FSelectedIndex;
    return;
  }
  TPersistent::Assign(source);
}

void TTreeNode::SetText(const AnsiString& value) {
  FText = value;
  if (TTreeView* tv = TreeView()) tv->Invalidate();
}

// Counts direct children only. TTreeNodes::Item takes an index over the whole tree.
TTreeNode* TTreeNode::Item(Integer index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FChildren[static_cast<std::size_t>(index)];
}

// A linear search among the siblings, where a node without parent looks in FRoots. GetNextSibling
// and GetPrevSibling build on it, so stepping through a long list costs a search per step.
Integer TTreeNode::Index() const {
  const auto& siblings = FParent ? FParent->FChildren : FOwner->FRoots;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? -1 : static_cast<Integer>(it - siblings.begin());
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& siblings = FParent ? FParent->FChildren : FOwner->FRoots;
  const Integer i = Index();
  return i >= 0 && i + 1 < static_cast<Integer>(siblings.size()) ? siblings[static_cast<std::size_t>(i + 1)] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const auto& siblings = FParent ? FParent->FChildren : FOwner->FRoots;
  const Integer i = Index();
  return i > 0 ? siblings[static_cast<std::size_t>(i - 1)] : nullptr;
}

// The next node in tree order, whether branches are open or not. It goes to the first child, or
// else to the next sibling of the nearest ancestor that has one, counting the node itself. With
// roots A (children B, C) and D, the order is A, B, C, D, null.
TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

// The same walk as GetNext, except that it enters expanded branches only. Paint, GetNodeAt and the
// keys rely on this order, which is the order of the rows on screen.
TTreeNode* TTreeNode::GetNextVisible() const {
  if (FExpanded && !FChildren.empty()) return FChildren.front();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

// The reverse of GetNextVisible: the last open descendant of the previous sibling, or else the
// parent. With A open (children B, C) and then D, the node before D is C and the one before B is
// A. The first root gives null.
TTreeNode* TTreeNode::GetPrevVisible() const {
  TTreeNode* prev = GetPrevSibling();
  if (!prev) return FParent;
  while (prev->FExpanded && !prev->FChildren.empty()) prev = prev->FChildren.back();
  return prev;
}

// Position in the order of GetNext, with nodes in closed branches counted. TTreeNodes::Item uses
// the same numbering. Each call walks from the first node.
Integer TTreeNode::AbsoluteIndex() const {
  Integer index = 0;
  for (TTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext(), ++index)
    if (n == this) return index;
  return -1;
}

Integer TTreeNode::Level() const {
  Integer level = 0;
  for (TTreeNode* p = FParent; p; p = p->FParent) ++level;
  return level;
}

// Depends on the ancestors alone: the node's own expanded state does not matter, and a root is
// visible.
bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (!p->FExpanded) return false;
  return true;
}

bool TTreeNode::IsFirstNode() const { return !FParent && Index() == 0; }

void TTreeNode::SetExpanded(bool value) {
  if (value == FExpanded) return;
  TTreeView* tv = TreeView();
  // The handlers can refuse before anything has changed. OnExpanded and OnCollapsed come after the
  // field is set, so they see the new state.
  bool allow = true;
  if (tv) {
    if (value && tv->OnExpanding) tv->OnExpanding(tv, this, allow);
    if (!value && tv->OnCollapsing) tv->OnCollapsing(tv, this, allow);
  }
  if (!allow) return;
  FExpanded = value;
  if (tv) {
    // A collapsed branch cannot hold the selection: it moves to this node.
    if (!value && tv->FSelected && tv->FSelected != this) {
      // Looks for this node among the ancestors of the selected one, and moves the selection only
      // if it lies inside this branch. SetSelected is used, so OnChanging and OnChange take part.
      for (TTreeNode* p = tv->FSelected->FParent; p; p = p->FParent)
        if (p == this) {
          tv->SetSelected(this);
          break;
        }
    }
    if (value && tv->OnExpanded) tv->OnExpanded(tv, this);
    if (!value && tv->OnCollapsed) tv->OnCollapsed(tv, this);
    tv->Invalidate();
  }
}

// Opens this node first and then its branch. The loop runs over a copy of the child list, so a
// handler that adds children does not disturb it, and those new children are not visited.
void TTreeNode::Expand(bool recurse) {
  SetExpanded(true);
  if (recurse)
    for (TTreeNode* c : std::vector<TTreeNode*>(FChildren)) c->Expand(true);
}

// Goes from the leaves up. A selection two levels down therefore moves to the child first and then
// to this node, with a change event for each step.
void TTreeNode::Collapse(bool recurse) {
  if (recurse)
    for (TTreeNode* c : std::vector<TTreeNode*>(FChildren)) c->Collapse(true);
  SetExpanded(false);
}

bool TTreeNode::Selected() const {
  TTreeView* tv = TreeView();
  return tv && tv->Selected() == this;
}

void TTreeNode::SetSelected(bool value) {
  TTreeView* tv = TreeView();
  if (!tv) return;
  if (value) tv->SetSelected(this);
  else if (tv->Selected() == this) tv->SetSelected(nullptr);
}

// Opens the ancestors from the parent upward and leaves this node's own state alone. Handlers may
// refuse an ancestor, and then the node stays out of sight.
void TTreeNode::MakeVisible() {
  for (TTreeNode* p = FParent; p; p = p->FParent) p->SetExpanded(true);
}

// Frees this node, so the caller must not use it afterwards.
void TTreeNode::Delete() { FOwner->Delete(this); }

void TTreeNode::DeleteChildren() {
  while (!FChildren.empty()) FOwner->Delete(FChildren.back());
}

// ---------------------------------------------------------------------------------------
// TTreeNodes
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TTreeNodes) {}

TTreeNodes::TTreeNodes(TTreeView* owner) : FOwner(owner) {}

// Frees the nodes directly, without OnDeletion and without moving the selection. Clear is the way
// that announces them.
TTreeNodes::~TTreeNodes() {
  for (TTreeNode* n : FRoots) delete n;
}

TPersistent* TTreeNodes::GetOwner() { return FOwner; }

// Returns the list itself, not a copy, so that Delete can erase from it. Null stands for the root
// level.
std::vector<TTreeNode*>& TTreeNodes::SiblingsOf(TTreeNode* node) {
  return node && node->FParent ? node->FParent->FChildren : FRoots;
}

// The single place where nodes are created. The new node belongs to the list it is inserted in. A
// negative position, or one past the end, appends: with 3 siblings, -1 becomes 3.
TTreeNode* TTreeNodes::InternalAdd(TTreeNode* parent, Integer position, const AnsiString& text, void* data) {
  auto* node = new TTreeNode(this);
  node->FText = text;
  node->FData = data;
  node->FParent = parent;
  auto& list = parent ? parent->FChildren : FRoots;
  if (position < 0 || position > static_cast<Integer>(list.size())) position = static_cast<Integer>(list.size());
  list.insert(list.begin() + position, node);
  if (FOwner) FOwner->Invalidate();
  return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const AnsiString& text) { return AddObject(sibling, text, nullptr); }

// The sibling only tells which level is meant. The new node goes to the end of that level, not
// next to the sibling, and null means the root level.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const AnsiString& text, void* data) {
  return InternalAdd(sibling ? sibling->FParent : nullptr, -1, text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const AnsiString& text) {
  return InternalAdd(sibling ? sibling->FParent : nullptr, 0, text, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const AnsiString& text) { return AddChildObject(parent, text, nullptr); }

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const AnsiString& text, void* data) {
  return InternalAdd(parent, -1, text, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const AnsiString& text) {
  return InternalAdd(parent, 0, text, nullptr);
}

// Puts the new node in front of the sibling by taking over its index: inserting X at B in A B C
// gives A X B C. Without a sibling it appends a root.
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const AnsiString& text) {
  if (!sibling) return InternalAdd(nullptr, -1, text, nullptr);
  return InternalAdd(sibling->FParent, sibling->Index(), text, nullptr);
}

// Null and nodes of another tree are ignored.
void TTreeNodes::Delete(TTreeNode* node) {
  if (!node || node->FOwner != this) return;
  // Children go first, so every node is announced before it is freed.
  while (!node->FChildren.empty()) Delete(node->FChildren.back());
  // The view is told while the node is still in its list, because NodeDeleting looks for its
  // neighbours there. Deleting A (children B, C) with C selected moves the selection to B, then to
  // A, then to a neighbour of A if there is one.
  if (FOwner) FOwner->NodeDeleting(node);
  auto& list = SiblingsOf(node);
  list.erase(std::remove(list.begin(), list.end(), node), list.end());
  delete node;
  if (FOwner) FOwner->Invalidate();
}

// Deletes from the back, so the erase has no later roots to shift. Nodes are announced one by one
// through OnDeletion.
void TTreeNodes::Clear() {
  BeginUpdate();
  while (!FRoots.empty()) Delete(FRoots.back());
  EndUpdate();
}

// Counts the nodes of every level by walking the tree. The number is not stored, so it should not
// be called in each turn of a loop.
Integer TTreeNodes::Count() const {
  Integer n = 0;
  for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++n;
  return n;
}

// Numbers the nodes in the order of GetNext, from 0. Each call starts from the first node, so a
// pass over the whole tree is cheaper with GetNext.
TTreeNode* TTreeNodes::Item(Integer index) const {
  Integer i = 0;
  if (index >= 0)
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext(), ++i)
      if (i == index) return node;
  throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

// The count allows nested updates, and the last EndUpdate repaints. A surplus call is ignored, so
// the count does not go below zero.
void TTreeNodes::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FOwner) FOwner->Invalidate();
}

void TTreeNodes::Assign(TPersistent* source) {
  if (auto* nodes = dynamic_cast<TTreeNodes*>(source)) {
    Clear();
    // Copies the tree shape and each node's text, data and images.
    std::function<void(TTreeNode*, TTreeNode*)> copy = [&](TTreeNode* from, TTreeNode* parent) {
      TTreeNode* n = InternalAdd(parent, -1, from->Text(), from->Data());
      n->Assign(from);
      // Sets the field directly, so copying raises no OnExpanding or OnExpanded.
      n->FExpanded = from->FExpanded;
      for (TTreeNode* c : from->FChildren) copy(c, n);
    };
    for (TTreeNode* root : nodes->FRoots) copy(root, nullptr);
    return;
  }
  TPersistent::Assign(source);
}

// ---------------------------------------------------------------------------------------
// TTreeView
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TTreeView) {
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("BorderStyle", &TTreeView::BorderStyle, &TTreeView::SetBorderStyle).Default(bsSingle);
  PublishStd(r, KvStd::Color, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection).Default(true);
  r.Prop("Images", &TTreeView::Images, &TTreeView::SetImages);
  r.Prop("Indent", &TTreeView::Indent, &TTreeView::SetIndent);
  r.Prop("Items", &TTreeView::Items, &TTreeView::SetItems).Stored(false);
  PublishStd(r, KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu);
  r.Prop("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly).Default(false);
  r.Prop("ShowButtons", &TTreeView::ShowButtons, &TTreeView::SetShowButtons).Default(true);
  PublishStd(r, KvStd::ShowHint);
  r.Prop("ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines).Default(true);
  r.Prop("ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot).Default(true);
  PublishStd(r, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible);
  r.Prop("OnChange", &TTreeView::OnChange);
  r.Prop("OnChanging", &TTreeView::OnChanging);
  PublishStd(r, KvStd::OnClick);
  r.Prop("OnCollapsed", &TTreeView::OnCollapsed);
  r.Prop("OnCollapsing", &TTreeView::OnCollapsing);
  PublishStd(r, KvStd::OnContextPopup, KvStd::OnDblClick);
  r.Prop("OnDeletion", &TTreeView::OnDeletion);
  PublishStd(r, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit);
  r.Prop("OnExpanding", &TTreeView::OnExpanding);
  r.Prop("OnExpanded", &TTreeView::OnExpanded);
  PublishStd(r, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDrag);
}

TTreeView::TTreeView(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TTreeNodes>(this)) {
  SetControlStyle(ControlStyle() + TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks});
  SetBounds(Left(), Top(), 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
}

// Runs before the member FItems is destroyed. With the owner cleared, nodes freed after this get
// null from TreeView and do not reach a view that is half gone.
TTreeView::~TTreeView() {
  FSelected = nullptr;
  FItems->FOwner = nullptr;
}

// Copies the nodes into the view's own list. The caller keeps the list it passed, and null is
// ignored.
void TTreeView::SetItems(TTreeNodes* value) {
  if (value) FItems->Assign(value);
}

void TTreeView::SetImages(TCustomImageList* value) {
  FImages = value;
}


// The node is null when the selection is being cleared, so OnChanging and OnChange handlers must
// expect that.
bool TTreeView::CanChange(TTreeNode* node) {
  bool allow = true;
  if (OnChanging && !ComponentState().Contains(csDestroying)) OnChanging(this, node, allow);
  return allow;
}

void TTreeView::Change(TTreeNode* node) {
  if (OnChange && !ComponentState().Contains(csDestroying)) OnChange(this, node);
}

// Selecting the same node again raises no events, and a node of another tree is ignored. Null
// clears the selection.
void TTreeView::SetSelected(TTreeNode* node) {
  if (node == FSelected) return;
  if (node && node->FOwner != FItems.get()) return;
  if (!CanChange(node)) return;
  // Set before Change, so an OnChange handler reads the new selection from the view.
  FSelected = node;
  Change(node);
  Invalidate();
}

// Called by TTreeNodes::Delete just before the node is unlinked and freed. OnDeletion comes first,
// while text, data and selection are still intact.
void TTreeView::NodeDeleting(TTreeNode* node) {
  if (OnDeletion && !ComponentState().Contains(csDestroying)) OnDeletion(this, node);
  if (node == FSelected) {
    // The selection moves to a neighbour, as the system's tree does.
    TTreeNode* next = node->GetNextSibling();
    if (!next) next = node->GetPrevSibling();
    if (!next) next = node->Parent();
    // Cleared in any case, so FSelected does not keep pointing at freed memory. CanChange is not
    // asked, since the old node goes away whatever the answer. Without a neighbour, OnChange is
    // not raised.
    FSelected = nullptr;
    if (next && !ComponentState().Contains(csDestroying)) {
      FSelected = next;
      Change(next);
    }
  }
}

void TTreeView::FullExpand() {
  for (TTreeNode* n : std::vector<TTreeNode*>(FItems->FRoots)) n->Expand(true);
}

void TTreeView::FullCollapse() {
  for (TTreeNode* n : std::vector<TTreeNode*>(FItems->FRoots)) n->Collapse(true);
}

// Paint and GetNodeAt both use this height, so clicks meet the rows as drawn.
Integer TTreeView::RowHeight() const { return Font()->PixelHeight() + 4; }

// Counts down the visible rows from the top. With rows 17 high, y = 40 gives row 2, the third
// visible node. The whole width of a row belongs to its node, and a point below the last row gives
// null.
TTreeNode* TTreeView::GetNodeAt(Integer x, Integer y) const {
  if (y < 0 || x < 0) return nullptr;
  Integer row = y / RowHeight();
  for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextVisible(), --row)
    if (row == 0) return n;
  return nullptr;
}

// Asks for the arrow keys, which a dialog would otherwise use to move the focus between controls.
LRESULT TTreeView::NativeDlgCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

// Returns true for a key that was used, even if the selection stayed where it was. An empty tree
// uses none.
bool TTreeView::NativeKeyDown(Word key, TShiftState) {
  TTreeNode* cur = FSelected;
  TTreeNode* first = FItems->GetFirstNode();
  if (!first) return false;
  switch (key) {
    // Without a selection, Down and Up start at the first node. At either end the current node is
    // passed again, and SetSelected then does nothing.
    case VK_DOWN: SetSelected(cur ? (cur->GetNextVisible() ? cur->GetNextVisible() : cur) : first); return true;
    case VK_UP: SetSelected(cur ? (cur->GetPrevVisible() ? cur->GetPrevVisible() : cur) : first); return true;
    case VK_HOME: SetSelected(first); return true;
    case VK_END: {
      TTreeNode* last = first;
      for (TTreeNode* n = first; n; n = n->GetNextVisible()) last = n;
      SetSelected(last);
      return true;
    }
    case VK_RIGHT:
      // The first press opens a closed branch and the next one goes to its first child. Left does
      // the reverse: it closes the node, then goes to the parent.
      if (!cur) return false;
      if (cur->HasChildren() && !cur->Expanded()) cur->SetExpanded(true);
      else if (cur->HasChildren()) SetSelected(cur->GetFirstChild());
      return true;
    case VK_LEFT:
      if (!cur) return false;
      if (cur->Expanded()) cur->SetExpanded(false);
      else if (cur->Parent()) SetSelected(cur->Parent());
      return true;
    default: return false;
  }
}

void TTreeView::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (button == mbLeft || button == mbRight) {
    if (TTreeNode* n = GetNodeAt(x, y)) {
      // The button left of the text opens or closes the branch.
      const Integer buttonRight = (n->Level() + (FShowRoot ? 1 : 0)) * FIndent;
      if (button == mbLeft && n->HasChildren() && FShowButtons && x < buttonRight && x >= buttonRight - FIndent)
        n->SetExpanded(!n->Expanded());
      else
        SetSelected(n);
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TTreeView::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  const Integer h = RowHeight();
  Integer y = 0;
  // Must step through the nodes as GetNodeAt does, with row 0 at y = 0, or clicks would hit the
  // wrong node.
  for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextVisible(), y += h) {
    // The same sum as in MouseDown. The button lies in the indent column left of x, and image and
    // text follow from x.
    Integer x = (n->Level() + (FShowRoot ? 1 : 0)) * FIndent;
    if (n->HasChildren() && FShowButtons) {
      // A 9 x 9 box with "+" or "-".
      TRect box = Bounds(x - FIndent + (FIndent - 9) / 2, y + (h - 9) / 2, 9, 9);
      c->Brush()->SetColor(clGray);
      c->FrameRect(box);
      c->Pen()->SetColor(clWindowText);
      c->MoveTo(box.Left + 2, box.Top + 4);
      c->LineTo(box.Right - 2, box.Top + 4);
      if (!n->Expanded()) {
        c->MoveTo(box.Left + 4, box.Top + 2);
        c->LineTo(box.Left + 4, box.Bottom - 2);
      }
    }
    if (FImages && n->ImageIndex() >= 0) {
      // The selected image is used only for the selected node and only if it has one. Otherwise
      // the normal image stays.
      FImages->Draw(c, x, y + (h - FImages->Height()) / 2, n == FSelected && n->SelectedIndex() >= 0 ? n->SelectedIndex() : n->ImageIndex());
      x += FImages->Width() + 2;
    }
    // The 4 extra pixels leave 2 on either side of the centred text.
    const Integer tw = TextWidthOf(*Font(), n->Text()) + 4;
    TRect r{x, y, x + tw, y + h};
    // Without the focus, the selection is shown only if FHideSelection is off, and then in
    // clBtnFace instead of the highlight colour.
    const bool showSel = n == FSelected && (Focused() || !FHideSelection);
    if (showSel) {
      c->Brush()->SetColor(Focused() ? clHighlight : clBtnFace);
      c->FillRect(r);
    }
    c->Brush()->SetStyle(bsClear);
    // Set anew for each row, as the canvas keeps the highlight text colour from the row before.
    c->Font()->SetColor(showSel && Focused() ? clHighlightText : Font()->Color());
    // DT_NOPREFIX shows an ampersand in the node text as it is, unlike in tab captions.
    c->DrawText(n->Text(), r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    if (n == FSelected && Focused()) c->DrawFocusRect(r);
  }
}
