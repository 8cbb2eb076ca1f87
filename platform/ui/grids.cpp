// The grids: layout, current cell, scrolling, the editor's life cycle, keys, mouse, painting.
#include "platform/ui/grids.h"

#include <algorithm>

#include "platform/classes/filer.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/ui/publish.h"

namespace {

// Column widths and row heights lie between -1 (a column that takes no room, its grid line
// included) and 0x7FFF, grid lines between 0 and 0xFF, whatever a form description or a
// caller gives. A sum of extents over many rows can pass an Integer: positions are summed as
// KvGridPos and come back as Integer only inside the client area.
constexpr Integer kMaxExtent = 0x7FFF;
constexpr Integer kMaxLineWidth = 0xFF;
// Anything outside the range is pulled to its nearest end: 40000 becomes 32767 and -5 becomes -1.
// With a grid line of 1, an extent of -1 adds -1 + 1 = 0 to the sums below, so the line is
// cancelled as well.
Integer KvGridExtent(Integer value) { return std::clamp<Integer>(value, -1, kMaxExtent); }

// All four edges are inclusive, as Selection() returns them: a single selected cell has Left ==
// Right and Top == Bottom.
bool InRect(const TGridRect& r, Integer c, Integer rw) {
  return c >= r.Left && c <= r.Right && rw >= r.Top && rw <= r.Bottom;
}

}  // namespace

KV_DEFINE_EXCEPTION(EInvalidGridOperation)

// ---- TInplaceEdit -------------------------------------------------------------------------
KV_IMPLEMENT_CLASS_UNREGISTERED(TInplaceEdit) {}

// The editor starts hidden and without a border, because the cell around it serves as its frame.
// Move is what shows it, once it has been given a cell's rectangle.
TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  SetParentCtl3D(false);
  SetCtl3D(false);
  SetTabStop(false);
  SetBorderStyle(bsNone);
  SetAutoSize(false);
  SetVisible(false);
}

TInplaceEdit::~TInplaceEdit() = default;

void TInplaceEdit::CreateParams(TCreateParams& params) {
  TCustomMaskEdit::CreateParams(params);
  // An edit control obeys EM_SETRECTNP, which BoundsChanged sends, only when it is multiline;
  // without this style the text inset would be ignored.
  params.Style |= ES_MULTILINE;
}

void TInplaceEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // The comparison has to come before the inherited call, after which Left(), Top() and the others
  // already hold the new values.
  const bool changed = ALeft != Left() || ATop != Top() || AWidth != Width() || AHeight != Height();
  TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (changed) BoundsChanged();
}

void TInplaceEdit::BoundsChanged() {
  // Insets the text by 2 pixels at the left, top and right: an editor of 64 by 24 gets the
  // rectangle (2, 2, 62, 24). TStringGrid::DrawCell uses the same offset of 2, so text does not
  // jump when editing starts.
  TRect r = Rect(2, 2, Width() - 2, Height());
  Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  Perform(EM_SCROLLCARET, 0, 0);
}

bool TInplaceEdit::EditCanModify() { return FGrid && FGrid->CanEditModify(); }

// The editor is made visible before it is asked whether it can take the focus. It takes the focus
// only from the grid itself, so repositioning it during a scroll does not pull the focus away from
// some other control.
void TInplaceEdit::Move(const TRect& loc) {
  SetBounds(loc.Left, loc.Top, loc.Width(), loc.Height());
  SetVisible(true);
  if (FGrid && FGrid->Focused() && CanFocus()) SetFocus();
}

// The grid takes the focus before the editor goes: hiding the focused editor would hand the
// focus to the form, and the grid would be left and entered again on every move.
void TInplaceEdit::Hide() {
  if (!Visible()) return;
  if (Focused() && FGrid && FGrid->CanFocus()) FGrid->SetFocus();
  SetVisible(false);
}

void TInplaceEdit::Deselect() { SetSelStart(static_cast<Integer>(WindowText().size())); }

// Everything runs inside SetContents so that WMCommand, which tests SettingContents(), does not
// write the text being loaded back to the cell. The old buffer is emptied and the mask set first,
// so the new text is entered under its own cell's mask.
void TInplaceEdit::UpdateContents() {
  if (!FGrid) return;
  SetContents([this] {
    EditBuffer().Text.clear();
    SetEditMask(FGrid->GetEditMask(FGrid->Col(), FGrid->Row()));
    SetText(FGrid->GetEditText(FGrid->Col(), FGrid->Row()));
    SetMaxLength(FGrid->GetEditLimit());
  });
}

// The key is cleared whether or not the grid used it, so the edit control does not act on it a
// second time.
void TInplaceEdit::SendToGrid(Word& key, TShiftState shift) {
  if (FGrid) FGrid->KeyDown(key, shift);
  key = 0;
}

// Splits the keys between the grid and the text. Up, Down, page keys and Escape go to the grid,
// while Left, Right, Home and End go there only when the caret cannot usefully move. With "abc"
// and the caret at 3, Right leaves the cell; at 1 it stays in the text. An empty text satisfies
// both tests, and so does a fully selected one, which is how UpdateEdit leaves a newly placed
// editor.
void TInplaceEdit::KeyDown(Word& key, TShiftState shift) {
  const Integer len = static_cast<Integer>(WindowText().size());
  const bool allSelected = SelStart() == 0 && SelLength() == len;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
      SendToGrid(key, shift);
      break;
    case VK_INSERT:
      // Plain Insert belongs to the grid. Shift+Insert pastes, so it is dropped when the grid
      // forbids changes; other combinations reach the edit control.
      if (ShiftKeys(shift).Empty()) SendToGrid(key, shift);
      else if (ShiftKeys(shift) == TShiftState{ssShift} && !FGrid->CanEditModify()) key = 0;
      break;
    case VK_LEFT:
    case VK_HOME:
      if (allSelected || (SelStart() == 0 && SelLength() == 0)) SendToGrid(key, shift);
      break;
    case VK_RIGHT:
    case VK_END:
      if (allSelected || (SelStart() == len && SelLength() == 0)) SendToGrid(key, shift);
      break;
    case VK_TAB:
      // Alt+Tab combinations are not cell moves, so they are left to the inherited handling.
      if (!shift.Contains(ssAlt)) SendToGrid(key, shift);
      break;
    case VK_DELETE:
      // Ctrl+Delete is offered to the grid and then swallowed, so it does not delete text here.
      // Other forms of Delete change the text and need the grid's permission.
      if (ShiftKeys(shift) == TShiftState{ssCtrl}) SendToGrid(key, shift);
      else if (!FGrid->CanEditModify()) key = 0;
      break;
    default: break;
  }
  // A key of 0 means it has been consumed above or was refused.
  if (key != 0) TCustomMaskEdit::KeyDown(key, shift);
}

void TInplaceEdit::KeyPress(char& key) {
  // The grid sees the character first. On Enter its KeyPress may close the editor and clear the
  // key; the later tests therefore read whatever value the grid left behind.
  if (FGrid) FGrid->KeyPress(key);
  // The cast matters for characters 128 to 255: as a signed char they are negative and would fail
  // the test against 32.
  const auto u = static_cast<unsigned char>(key);
  if (u >= 32 && FGrid && !FGrid->CanEditAcceptKey(key)) {
    key = 0;
    MessageBeep(0);
  }
  // Tab and Escape were already dealt with as key presses in KeyDown, so their characters are
  // dropped here instead of reaching the text.
  switch (key) {
    case '\t':
    case 27: key = 0; break;
    // Reached only when the grid has left Enter alone, as it does under goAlwaysShowEditor. Enter
    // then switches between the whole text selected and the caret at its end.
    case '\r': {
      const Integer len = static_cast<Integer>(WindowText().size());
      if (SelStart() == 0 && SelLength() == len) Deselect();
      else SelectAll();
      key = 0;
      break;
    }
    // Backspace (8), Ctrl+V (22) and Ctrl+X (24) are control characters that alter the text, so
    // they need the same permission as printable ones. Others, such as Ctrl+C (3), pass through.
    case 8:
    case 22:
    case 24:
      if (FGrid && !FGrid->CanEditModify()) key = 0;
      break;
    default:
      if (static_cast<unsigned char>(key) >= 32 && FGrid && !FGrid->CanEditModify()) key = 0;
      break;
  }
  if (key != 0) TCustomMaskEdit::KeyPress(key);
}

void TInplaceEdit::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      TCustomMaskEdit::Dispatch(m);
      // Without DLGC_WANTALLKEYS the edit control no longer claims every key, so Tab stays
      // available for dialog navigation. It is claimed again only when goTabs makes it move
      // between cells.
      m.Result &= ~DLGC_WANTALLKEYS;
      if (FGrid && FGrid->Options().Contains(goTabs)) m.Result |= DLGC_WANTTAB;
      return;
    case WM_CHAR:
      // A character the grid does not let the cell take changes nothing (its KeyPress said so).
      TCustomMaskEdit::Dispatch(m);
      return;
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
      // These messages can arrive without a key press, for instance from a context menu, so the
      // checks in KeyDown and KeyPress do not cover them.
      if (!EditCanModify()) return;
      TCustomMaskEdit::Dispatch(m);
      return;
    default: TCustomMaskEdit::Dispatch(m); return;
  }
}

// ---- TCustomGrid --------------------------------------------------------------------------
KV_IMPLEMENT_CLASS_UNREGISTERED(TCustomGrid) {}

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csCaptureMouse, csOpaque, csDoubleClicks});
  // Room for five default cells and six one-pixel lines: with a default cell of 64 by 24 this
  // gives 326 by 126.
  SetBounds(Left(), Top(), FDefaultColWidth * 5 + 6, FDefaultRowHeight * 5 + 6);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  // A virtual call made from a constructor does not reach a descendant. SizeChanged called from
  // here therefore misses TStringGrid's override, and that class calls it again in its own
  // constructor.
  ChangeSize(5, 5);
}

// The editor goes while the grid is whole: its last messages may still reach the grid.
TCustomGrid::~TCustomGrid() {
  // Destroying comes first because UpdateEdit does nothing once csDestroying is set, so a late
  // focus message cannot bring the editor back. DestroyComponents then frees the editor, which the
  // grid owns, while the grid's own fields are still alive.
  Destroying();
  DestroyComponents();
  FInplaceEdit = nullptr;
}

void TCustomGrid::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_TABSTOP;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) params.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) params.Style |= WS_HSCROLL;
  if (FBorderStyle == bsSingle) params.Style |= WS_BORDER;
}

// Changes both counts at once. Surviving columns and rows keep their sizes and tab stops, and new
// ones get the defaults. A count below 1 is raised to 1, so the grid has at least one cell, which
// MaxTopRow and MaxLeftCol depend on when they start from the last line.
void TCustomGrid::ChangeSize(Integer newColCount, Integer newRowCount) {
  const Integer oldCols = ColCount();
  const Integer oldRows = RowCount();
  // Checked before anything is resized, so a refused size leaves the lists and the cells as they
  // were.
  CheckSize(newColCount, newRowCount);
  newColCount = std::max<Integer>(newColCount, 1);
  newRowCount = std::max<Integer>(newRowCount, 1);
  FColWidths.resize(static_cast<std::size_t>(newColCount), FDefaultColWidth);
  FTabStops.resize(static_cast<std::size_t>(newColCount), true);
  FRowHeights.resize(static_cast<std::size_t>(newRowCount), FDefaultRowHeight);
  // Called once the new counts are in force, since TStringGrid's override sizes its data from
  // ColCount() and RowCount(). The old counts are passed along.
  SizeChanged(oldCols, oldRows);
  // Keep the current cell, the anchor and the scroll position inside the grid.
  const auto clampCoord = [&](TGridCoord& c, bool scrolled) {
    // The lower bound is itself limited to the last column, because std::clamp needs its low bound
    // not to exceed the high one. With one fixed column and a shrink from 5 columns to 3, a
    // current column of 4 becomes 2.
    c.X = std::clamp<Integer>(c.X, scrolled ? std::min(FFixedCols, newColCount - 1) : 0, newColCount - 1);
    c.Y = std::clamp<Integer>(c.Y, scrolled ? std::min(FFixedRows, newRowCount - 1) : 0, newRowCount - 1);
  };
  clampCoord(FCurrent, true);
  clampCoord(FAnchor, true);
  clampCoord(FTopLeft, true);
  if (FInplaceCol >= newColCount || FInplaceRow >= newRowCount) {
    // Hide is used here and not HideEditor, which would first store the text: the cell it belonged
    // to no longer exists, and TStringGrid::SetCells throws for such a cell.
    if (FInplaceEdit) FInplaceEdit->Hide();
    FInplaceCol = FInplaceRow = -1;
  }
  Invalidate();
}

// Only the upper limits are enforced here; ChangeSize itself corrects counts that are too small.
void TCustomGrid::CheckSize(Integer ACols, Integer ARows) {
  if (ACols > KvGridMaxCols)
    throw EInvalidGridOperation("A grid has at most " + IntToStr(KvGridMaxCols) + " columns");
  if (ARows > KvGridMaxRows)
    throw EInvalidGridOperation("A grid has at most " + IntToStr(KvGridMaxRows) + " rows");
}

void TCustomGrid::SetColCount(Integer value) {
  if (value == ColCount()) return;
  // The fixed count must stay below the total: with 2 fixed columns, setting the count to 2 leaves
  // 1 fixed and 1 scrollable column. At a count of 1 no column is fixed.
  if (value <= FFixedCols) FFixedCols = std::max<Integer>(0, value - 1);
  ChangeSize(value, RowCount());
}

void TCustomGrid::SetRowCount(Integer value) {
  if (value == RowCount()) return;
  if (value <= FFixedRows) FFixedRows = std::max<Integer>(0, value - 1);
  ChangeSize(ColCount(), value);
}

void TCustomGrid::SetFixedCols(Integer value) {
  if (value < 0 || value >= ColCount()) throw EInvalidGridOperation("Fixed column count must be less than column count");
  // As the class library does: a new count of fixed columns puts the current cell and the
  // view at the first column that is not fixed.
  if (FFixedCols != value) FCurrent.X = FAnchor.X = FTopLeft.X = value;
  FFixedCols = value;
  Invalidate();
}

void TCustomGrid::SetFixedRows(Integer value) {
  if (value < 0 || value >= RowCount()) throw EInvalidGridOperation("Fixed row count must be less than row count");
  if (FFixedRows != value) FCurrent.Y = FAnchor.Y = FTopLeft.Y = value;
  FFixedRows = value;
  Invalidate();
}

void TCustomGrid::SetDefaultColWidth(Integer value) {
  value = KvGridExtent(value);
  FDefaultColWidth = value;
  // Setting the default overwrites each individual width, so widths chosen per column have to be
  // set after it.
  std::fill(FColWidths.begin(), FColWidths.end(), value);
  ColWidthsChanged();
  Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(Integer value) {
  value = KvGridExtent(value);
  FDefaultRowHeight = value;
  std::fill(FRowHeights.begin(), FRowHeights.end(), value);
  RowHeightsChanged();
  Invalidate();
}

Integer TCustomGrid::ColWidths(Integer index) const {
  // Reading outside the grid yields the default width, while SetColWidths throws for the same
  // index. Row heights follow the same pattern.
  if (index < 0 || index >= ColCount()) return FDefaultColWidth;
  return FColWidths[static_cast<std::size_t>(index)];
}

// A width of zero or less is kept as given: the column then takes no room.
void TCustomGrid::SetColWidths(Integer index, Integer value) {
  if (index < 0 || index >= ColCount()) throw EInvalidGridOperation("Grid index out of range");
  // The clamp comes before the comparison, so asking for -5 when the width is already -1 counts as
  // no change and raises no notification.
  value = KvGridExtent(value);
  if (FColWidths[static_cast<std::size_t>(index)] == value) return;
  FColWidths[static_cast<std::size_t>(index)] = value;
  ColWidthsChanged();
  Invalidate();
}

Integer TCustomGrid::RowHeights(Integer index) const {
  if (index < 0 || index >= RowCount()) return FDefaultRowHeight;
  return FRowHeights[static_cast<std::size_t>(index)];
}

void TCustomGrid::SetRowHeights(Integer index, Integer value) {
  if (index < 0 || index >= RowCount()) throw EInvalidGridOperation("Grid index out of range");
  value = KvGridExtent(value);
  if (FRowHeights[static_cast<std::size_t>(index)] == value) return;
  FRowHeights[static_cast<std::size_t>(index)] = value;
  RowHeightsChanged();
  Invalidate();
}

bool TCustomGrid::TabStops(Integer index) const {
  // An index outside the grid counts as a tab stop.
  if (index < 0 || index >= ColCount()) return true;
  return FTabStops[static_cast<std::size_t>(index)];
}

void TCustomGrid::SetTabStops(Integer index, bool value) {
  if (index < 0 || index >= ColCount()) throw EInvalidGridOperation("Grid index out of range");
  FTabStops[static_cast<std::size_t>(index)] = value;
}

void TCustomGrid::SetGridLineWidth(Integer value) {
  value = std::clamp<Integer>(value, 0, kMaxLineWidth);
  if (value == FGridLineWidth) return;
  FGridLineWidth = value;
  Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions value) {
  if (value == FOptions) return;
  // CanEditShow refuses the editor under goRowSelect, so the two options are not kept together.
  if (value.Contains(goRowSelect)) value.Exclude(goAlwaysShowEditor);
  FOptions = value;
  // The options are already updated here. HideEditor also stores the text being edited, so
  // switching editing off does not lose it.
  if (!FOptions.Contains(goEditing)) HideEditor();
  // Any range still selected collapses onto the current cell; Selection() widens it to the whole
  // row.
  if (FOptions.Contains(goRowSelect)) FAnchor = FCurrent;
  Invalidate();
}

void TCustomGrid::SetFixedColor(TColor value) {
  FFixedColor = value;
  Invalidate();
}

void TCustomGrid::ColWidthsChanged() {}
void TCustomGrid::RowHeightsChanged() {}

void TCustomGrid::SetCol(Integer value) {
  // Setting the current column again does nothing: OnSelectCell is not asked and Click is not
  // called. An index outside the grid throws in MoveCurrent.
  if (value != Col()) FocusCell(value, Row(), true);
}

void TCustomGrid::SetRow(Integer value) {
  if (value != Row()) FocusCell(Col(), value, true);
}

// The anchor may lie on any side of the current cell, so the corners are sorted. Anchor (3, 4)
// with current cell (1, 2) gives Left 1, Top 2, Right 3, Bottom 4. Under goRowSelect the columns
// are replaced by every column that is not fixed.
TGridRect TCustomGrid::Selection() const {
  TGridRect r;
  r.Left = std::min(FAnchor.X, FCurrent.X);
  r.Right = std::max(FAnchor.X, FCurrent.X);
  r.Top = std::min(FAnchor.Y, FCurrent.Y);
  r.Bottom = std::max(FAnchor.Y, FCurrent.Y);
  if (FOptions.Contains(goRowSelect)) {
    r.Left = FFixedCols;
    r.Right = ColCount() - 1;
  }
  return r;
}

void TCustomGrid::SetSelection(const TGridRect& value) {
  MoveCurrent(value.Left, value.Top, true, true);
  // Set after the move, because MoveCurrent puts the anchor on the current cell. The current cell
  // is the rectangle's top left corner and the anchor its bottom right.
  FAnchor = {value.Right, value.Bottom};
  if (FOptions.Contains(goRowSelect)) FAnchor.X = ColCount() - 1;
  Invalidate();
}

Integer TCustomGrid::MaxTopRow() const {
  // The highest top row that still fills the client area.
  KvGridPos h = ClientHeight();
  // Takes the fixed rows off the height, then adds rows from the bottom up while they fit. With a
  // height of 126, rows of 24, lines of 1, one fixed row and 10 rows in all, 101 pixels remain;
  // rows 9 to 6 take 100, so the answer is 6. The last row is accepted even when it is taller than
  // the room.
  for (Integer r = 0; r < FFixedRows; ++r) h -= RowHeights(r) + FGridLineWidth;
  Integer top = RowCount() - 1;
  KvGridPos used = RowHeights(top) + FGridLineWidth;
  while (top > FFixedRows && used + RowHeights(top - 1) + FGridLineWidth <= h) {
    --top;
    used += RowHeights(top) + FGridLineWidth;
  }
  return std::max(top, FFixedRows);
}

// The same search as MaxTopRow, made from the last column leftwards.
Integer TCustomGrid::MaxLeftCol() const {
  KvGridPos w = ClientWidth();
  for (Integer c = 0; c < FFixedCols; ++c) w -= ColWidths(c) + FGridLineWidth;
  Integer left = ColCount() - 1;
  KvGridPos used = ColWidths(left) + FGridLineWidth;
  while (left > FFixedCols && used + ColWidths(left - 1) + FGridLineWidth <= w) {
    --left;
    used += ColWidths(left) + FGridLineWidth;
  }
  return std::max(left, FFixedCols);
}

void TCustomGrid::MoveTopLeft(Integer ALeft, Integer ATop) {
  // Callers may pass positions outside the grid, since both are limited here. The lower bounds
  // keep the view past the fixed lines, and the upper ones stop it where the last column or row is
  // wholly shown.
  ALeft = std::clamp(ALeft, std::min(FFixedCols, ColCount() - 1), std::max(FFixedCols, MaxLeftCol()));
  ATop = std::clamp(ATop, std::min(FFixedRows, RowCount() - 1), std::max(FFixedRows, MaxTopRow()));
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  FTopLeft = {ALeft, ATop};
  Invalidate();
  // A visible editor follows its cell. Once the cell has scrolled away CellRect is empty and the
  // editor is hidden, but FEditorMode stays set; scrolling back does not show it again, a later
  // UpdateEdit does.
  if (FEditorMode && FInplaceEdit && FInplaceEdit->Visible()) {
    const TRect r = CellRect(FInplaceCol, FInplaceRow);
    if (r.Width() > 0 && r.Height() > 0) FInplaceEdit->Move(r);
    else FInplaceEdit->Hide();
  }
  TopLeftChanged();
}

void TCustomGrid::SetTopRow(Integer value) { MoveTopLeft(FTopLeft.X, value); }
void TCustomGrid::SetLeftCol(Integer value) { MoveTopLeft(value, FTopLeft.Y); }

void TCustomGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// Counts only columns that fit together with their grid line; one cut off at the edge is left out.
// The result can be 0, so callers that page by it raise it to at least 1.
Integer TCustomGrid::VisibleColCount() const {
  KvGridPos w = ClientWidth();
  for (Integer c = 0; c < FFixedCols; ++c) w -= ColWidths(c) + FGridLineWidth;
  Integer n = 0;
  for (Integer c = FTopLeft.X; c < ColCount(); ++c) {
    w -= ColWidths(c) + FGridLineWidth;
    if (w < 0) break;
    ++n;
  }
  return n;
}

Integer TCustomGrid::VisibleRowCount() const {
  KvGridPos h = ClientHeight();
  for (Integer r = 0; r < FFixedRows; ++r) h -= RowHeights(r) + FGridLineWidth;
  Integer n = 0;
  for (Integer r = FTopLeft.Y; r < RowCount(); ++r) {
    h -= RowHeights(r) + FGridLineWidth;
    if (h < 0) break;
    ++n;
  }
  return n;
}

// A cell past the view's far edge becomes its last wholly shown cell: the first line of the
// view is the lowest that still shows the fixed lines and every line down to the cell, found
// from the cell back, so a jump to the end of a long grid costs the lines of one view.
void TCustomGrid::ClampInView(TGridCoord coord) {
  const auto first = [this](Integer from, Integer to, Integer fixed, Integer room, auto size) {
    // A line before the view becomes the first line shown.
    if (to < from) return to;
    KvGridPos used = 0;
    for (Integer i = 0; i < fixed; ++i) used += size(i) + FGridLineWidth;
    Integer at = to;
    // The loop after this stops at the old first line, so a cell already in view does not scroll
    // it. From row 1 to row 7 with one fixed row, rows of 24, lines of 1 and a room of 126, the
    // fixed row and row 7 take 50; rows 6, 5 and 4 bring it to 125, and row 3 no longer fits, so
    // row 4 becomes the top.
    used += size(at) + FGridLineWidth;
    while (at > from && used + size(at - 1) + FGridLineWidth <= room) used += size(--at) + FGridLineWidth;
    return at;
  };
  Integer left = FTopLeft.X;
  Integer top = FTopLeft.Y;
  // Fixed columns and rows are always in place, so a coordinate among them causes no scrolling in
  // that direction.
  if (coord.X >= FFixedCols)
    left = first(left, coord.X, FFixedCols, ClientWidth(), [this](Integer i) { return ColWidths(i); });
  if (coord.Y >= FFixedRows)
    top = first(top, coord.Y, FFixedRows, ClientHeight(), [this](Integer i) { return RowHeights(i); });
  // Unlike MoveTopLeft, this does not move the editor. FocusCell and MouseDown update it after
  // MoveCurrent returns.
  if (left != FTopLeft.X || top != FTopLeft.Y) {
    FTopLeft = {left, top};
    Invalidate();
    TopLeftChanged();
  }
}

// Gives the left edge of a column, or -1 when it is outside the grid, scrolled off behind the
// fixed columns, or starts past the client area. With one fixed column, widths of 64, lines of 1
// and column 3 leftmost, column 3 starts at 65, column 4 at 130 and column 2 gives -1.
Integer TCustomGrid::ColX(Integer ACol) const {
  if (ACol < 0 || ACol >= ColCount()) return -1;
  KvGridPos x = 0;
  if (ACol < FFixedCols) {
    for (Integer c = 0; c < ACol; ++c) x += ColWidths(c) + FGridLineWidth;
    // The comparison is made on the wide sum, so the cast to Integer happens only for a value
    // known to lie inside the client area.
    return x < ClientWidth() ? static_cast<Integer>(x) : -1;
  }
  if (ACol < FTopLeft.X) return -1;
  for (Integer c = 0; c < FFixedCols; ++c) x += ColWidths(c) + FGridLineWidth;
  for (Integer c = FTopLeft.X; c < ACol; ++c) x += ColWidths(c) + FGridLineWidth;
  return x < ClientWidth() ? static_cast<Integer>(x) : -1;
}

Integer TCustomGrid::RowY(Integer ARow) const {
  if (ARow < 0 || ARow >= RowCount()) return -1;
  KvGridPos y = 0;
  if (ARow < FFixedRows) {
    for (Integer r = 0; r < ARow; ++r) y += RowHeights(r) + FGridLineWidth;
    return y < ClientHeight() ? static_cast<Integer>(y) : -1;
  }
  if (ARow < FTopLeft.Y) return -1;
  for (Integer r = 0; r < FFixedRows; ++r) y += RowHeights(r) + FGridLineWidth;
  for (Integer r = FTopLeft.Y; r < ARow; ++r) y += RowHeights(r) + FGridLineWidth;
  return y < ClientHeight() ? static_cast<Integer>(y) : -1;
}

// The rectangle leaves out the grid line and is not cut at the client edge, so a partly visible
// cell keeps its full size. It is empty for a cell that is not shown, and a column without room
// gives a width of 0 or less; callers test for both.
TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) const {
  const Integer x = ColX(ACol);
  const Integer y = RowY(ARow);
  if (x < 0 || y < 0) return TRect{};
  return Rect(x, y, x + ColWidths(ACol), y + RowHeights(ARow));
}

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) const {
  TGridCoord result{-1, -1};
  if (X < 0 || Y < 0) return result;
  // Walks the fixed lines and then the scrolled ones from the first in view, adding up their far
  // edges. A grid line belongs to the cell before it: with a width of 64 and a line of 1, position
  // 64 is still the first column and 65 starts the next. A line whose extent and grid line add up
  // to 0 cannot be hit.
  const auto find = [&](Integer pos, Integer count, Integer fixed, Integer first, auto size) {
    KvGridPos edge = 0;
    for (Integer i = 0; i < fixed && i < count; ++i) {
      edge += size(i) + FGridLineWidth;
      if (pos < edge) return i;
    }
    for (Integer i = first; i < count; ++i) {
      edge += size(i) + FGridLineWidth;
      if (pos < edge) return i;
    }
    return -1;
  };
  result.X = find(X, ColCount(), FFixedCols, FTopLeft.X, [this](Integer i) { return ColWidths(i); });
  result.Y = find(Y, RowCount(), FFixedRows, FTopLeft.Y, [this](Integer i) { return RowHeights(i); });
  // A miss in either direction yields (-1, -1), so callers never get half a coordinate.
  if (result.X < 0 || result.Y < 0 || X >= ClientWidth() || Y >= ClientHeight()) return {-1, -1};
  return result;
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) const {
  const TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

// The grid repaints its view whole.
void TCustomGrid::InvalidateCell(Integer, Integer) { Invalidate(); }
void TCustomGrid::InvalidateCol(Integer) { Invalidate(); }
void TCustomGrid::InvalidateRow(Integer) { Invalidate(); }

// The grid also counts as active while its editor has the focus, or while the form remembers
// either of them as its active control. Otherwise opening the editor would make CanEditShow fail
// and the cell lose its focused look.
bool TCustomGrid::IsActiveControl() const {
  if (Focused()) return true;
  if (FInplaceEdit && FInplaceEdit->Focused()) return true;
  TCustomForm* form = GetParentForm(this);
  return form && form->ActiveControl() && (form->ActiveControl() == this || form->ActiveControl() == FInplaceEdit);
}

// ---- current cell --------------------------------------------------------------------------
bool TCustomGrid::SelectCell(Integer ACol, Integer ARow) {
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

// The one routine through which the keyboard, the mouse and SetSelection move the current cell.
// The range is checked before the event is raised, and a refusal returns with cell, anchor and
// editor untouched.
void TCustomGrid::MoveCurrent(Integer ACol, Integer ARow, bool moveAnchor, bool show) {
  if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
    throw EInvalidGridOperation("Grid index out of range");
  if (!SelectCell(ACol, ARow)) return;
  // The text typed into the cell that is left is kept.
  if (FEditorMode && FInplaceEdit && FInplaceCol >= 0 && (ACol != FInplaceCol || ARow != FInplaceRow)) UpdateText();
  FCurrent = {ACol, ARow};
  // Moving ends editing unless the editor is always shown: HideEditor clears FEditorMode, so the
  // InvalidateEditor that follows in FocusCell finds CanEditShow false.
  if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
  // Without goRangeSelect the anchor follows every move, so the selection stays one cell, or one
  // row under goRowSelect.
  if (moveAnchor || !FOptions.Contains(goRangeSelect)) FAnchor = FCurrent;
  if (FOptions.Contains(goRowSelect)) FAnchor.X = ColCount() - 1;
  if (show) ClampInView(FCurrent);
  Invalidate();
}

void TCustomGrid::MoveColRow(Integer ACol, Integer ARow, bool moveAnchor, bool show) {
  MoveCurrent(ACol, ARow, moveAnchor, show);
}

// The move comes first, because InvalidateEditor places the editor by the new Col() and Row().
// Click runs for moves made by key or by code as well as by mouse.
void TCustomGrid::FocusCell(Integer ACol, Integer ARow, bool moveAnchor) {
  MoveColRow(ACol, ARow, moveAnchor, true);
  InvalidateEditor();
  Click();
}

// ---- the editor ----------------------------------------------------------------------------
TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

bool TCustomGrid::CanEditShow() {
  // FEditorMode says that editing is wanted; the other conditions say whether it may be seen now.
  // Outside goAlwaysShowEditor the grid or its editor must be active.
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode &&
         !ComponentState().Contains(csDesigning) && (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

bool TCustomGrid::CanEditModify() { return true; }

bool TCustomGrid::CanEditAcceptKey(char) { return true; }

AnsiString TCustomGrid::GetEditText(Integer ACol, Integer ARow) {
  AnsiString v;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, v);
  return v;
}

void TCustomGrid::SetEditText(Integer ACol, Integer ARow, const AnsiString& value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, value);
}

AnsiString TCustomGrid::GetEditMask(Integer ACol, Integer ARow) {
  AnsiString v;
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, v);
  return v;
}

void TCustomGrid::UpdateText() {
  // The text goes to the cell the editor was placed on, which need not be the current one.
  // Coordinates of -1 mean it stands on no cell, and then nothing is written.
  if (FInplaceEdit && FInplaceCol >= 0 && FInplaceRow >= 0) SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
}

void TCustomGrid::UpdateEdit() {
  // The coordinates are recorded before the contents are loaded and selected, so any text stored
  // from here on goes to the new cell.
  const auto place = [this] {
    FInplaceCol = Col();
    FInplaceRow = Row();
    FInplaceEdit->UpdateContents();
    FInplaceEdit->SelectAll();
  };
  // The editor is created only when it is first allowed to show, so a grid that is never edited
  // has none.
  if (ComponentState().Contains(csDestroying) || !CanEditShow()) return;
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    // The grid is assigned before the parent, so messages the editor handles once it is parented
    // already find their grid.
    FInplaceEdit->SetGrid(this);
    FInplaceEdit->SetParent(this);
    place();
  } else if (Col() != FInplaceCol || Row() != FInplaceRow) {
    if (FInplaceEdit->Visible()) {
      // Leaving the old cell: its text stays, the editor moves on.
      UpdateText();
      // The position is forgotten before hiding: Hide shifts the focus, and nothing that follows
      // from that may write to the old cell again.
      FInplaceCol = FInplaceRow = -1;
      FInplaceEdit->Hide();
    }
    place();
  }
  // Asked a second time because storing and loading text run event handlers, and one of them may
  // have ended editing or changed the options.
  if (CanEditShow()) {
    const TRect r = CellRect(Col(), Row());
    if (r.Width() > 0 && r.Height() > 0) FInplaceEdit->Move(r);
  }
}

void TCustomGrid::ShowEditor() {
  // The flag must be set first, since UpdateEdit shows nothing without it.
  FEditorMode = true;
  UpdateEdit();
}

void TCustomGrid::HideEditor() {
  // Cleared before the text is stored and the editor hidden, so an UpdateEdit set off by the focus
  // change cannot show the editor again. The typed text is kept, not discarded.
  FEditorMode = false;
  if (!FInplaceEdit) return;
  try {
    UpdateText();
  } catch (...) {
    // If a handler rejects the text by throwing, the editor is still taken down and detached from
    // the cell before the error goes on to the caller.
    FInplaceCol = FInplaceRow = -1;
    FInplaceEdit->Hide();
    throw;
  }
  FInplaceCol = FInplaceRow = -1;
  FInplaceEdit->Hide();
}

void TCustomGrid::ShowEditorChar(char ch) {
  // A newly placed editor has its whole text selected, so the posted character replaces the old
  // content. It is posted, not sent, and so arrives as an ordinary WM_CHAR after the current
  // message has been handled.
  ShowEditor();
  if (FInplaceEdit && FInplaceEdit->Visible())
    PostMessage(FInplaceEdit->Handle(), WM_CHAR, static_cast<unsigned char>(ch), 0);
}

// Three cases meet here. An editor visible on another cell is moved by UpdateEdit, which stores
// its text first. A hidden one forgets its cell, so UpdateEdit reloads the contents even if the
// cell is the same. One visible on the current cell is only repositioned, and its text is not read
// again.
void TCustomGrid::InvalidateEditor() {
  if (FInplaceEdit && FInplaceEdit->Visible() && (FInplaceCol != Col() || FInplaceRow != Row())) return UpdateEdit();
  if (FInplaceEdit && !FInplaceEdit->Visible()) FInplaceCol = FInplaceRow = -1;
  UpdateEdit();
}

void TCustomGrid::SetEditorMode(bool value) {
  if (!value) {
    HideEditor();
    return;
  }
  ShowEditor();
  // UpdateEdit selects the whole text of a newly placed editor; this puts the caret at the end
  // instead, so that after F2 typing adds to the text.
  if (FInplaceEdit) FInplaceEdit->Deselect();
}

void TCustomGrid::DoExit() {
  // The inherited call comes first, so the editor is still in place while it runs.
  TCustomControl::DoExit();
  if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
}

// ---- rows and columns moved ----------------------------------------------------------------
void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
  // Indexes outside the grid are ignored here, where the width and height setters throw.
  if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= ColCount() || ToIndex >= ColCount()) return;
  // The editor's text must be stored while its column still has its old index; after the move it
  // would land in another column.
  HideEditor();
  const Integer w = FColWidths[static_cast<std::size_t>(FromIndex)];
  // ToIndex is the position after removal, so it is the column's final index. Moving 0 to 2 in A B
  // C D first leaves B C D, then gives B C A D.
  FColWidths.erase(FColWidths.begin() + FromIndex);
  FColWidths.insert(FColWidths.begin() + ToIndex, w);
  ColumnMoved(FromIndex, ToIndex);
  Invalidate();
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
  if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= RowCount() || ToIndex >= RowCount()) return;
  HideEditor();
  const Integer h = FRowHeights[static_cast<std::size_t>(FromIndex)];
  FRowHeights.erase(FRowHeights.begin() + FromIndex);
  FRowHeights.insert(FRowHeights.begin() + ToIndex, h);
  RowMoved(FromIndex, ToIndex);
  Invalidate();
}

void TCustomGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

// ---- keys and mouse -------------------------------------------------------------------------
void TCustomGrid::KeyDown(Word& key, TShiftState shift) {
  // The inherited handling may clear the key, and then the grid does nothing with it.
  TCustomControl::KeyDown(key, shift);
  if (key == 0) return;
  const TShiftState keys = ShiftKeys(shift);
  const bool ctrl = keys.Contains(ssCtrl);
  // The switch works on a copy that may leave the grid; it is brought back inside the bounds
  // before any move.
  TGridCoord to = FCurrent;
  const Integer pageRows = std::max<Integer>(1, VisibleRowCount());
  bool move = true;
  switch (key) {
    case VK_UP: --to.Y; break;
    case VK_DOWN: ++to.Y; break;
    case VK_LEFT: --to.X; break;
    case VK_RIGHT: ++to.X; break;
    case VK_PRIOR: to.Y -= pageRows; break;
    case VK_NEXT: to.Y += pageRows; break;
    case VK_HOME:
      if (ctrl) to.Y = FFixedRows;
      to.X = FFixedCols;
      break;
    case VK_END:
      if (ctrl) to.Y = RowCount() - 1;
      to.X = ColCount() - 1;
      break;
    case VK_TAB:
      // The key is left unconsumed here, so Tab can still do its usual work outside the grid.
      if (!FOptions.Contains(goTabs) || keys.Contains(ssAlt)) {
        move = false;
        break;
      }
      if (FOptions.Contains(goRowSelect)) {
        move = false;
        break;
      }
      // Tab walks the tab-stop columns, wrapping into the next (previous) row.
      do {
        // Each step goes one column on or back and wraps over the row's end: with 5 columns, 1 of
        // them fixed, Tab from (4, 2) tries (1, 3). Columns without a tab stop are skipped. When
        // the rows run out the target returns to the current cell, which also guarantees that the
        // loop ends if no column is a tab stop.
        if (keys.Contains(ssShift)) {
          if (--to.X < FFixedCols) {
            to.X = ColCount() - 1;
            if (--to.Y < FFixedRows) {
              to = FCurrent;
              break;
            }
          }
        } else if (++to.X >= ColCount()) {
          to.X = FFixedCols;
          if (++to.Y >= RowCount()) {
            to = FCurrent;
            break;
          }
        }
      } while (!TabStops(to.X));
      break;
    case VK_F2:
      SetEditorMode(true);
      move = false;
      break;
    default: move = false; break;
  }
  if (!move) return;
  // With whole rows selected only vertical moves count, so Left, Right, and Home or End without
  // Ctrl change nothing.
  if (FOptions.Contains(goRowSelect)) to.X = FCurrent.X;
  // Overshooting targets stop at the edge: from row 8 of 10, a page of 4 leads to 12 and becomes
  // 9. Fixed cells are never reached by key.
  to.X = std::clamp(to.X, std::min(FFixedCols, ColCount() - 1), ColCount() - 1);
  to.Y = std::clamp(to.Y, std::min(FFixedRows, RowCount() - 1), RowCount() - 1);
  if (to.X != FCurrent.X || to.Y != FCurrent.Y) {
    // Shift keeps the anchor and stretches the selection. Tab is excluded, because there Shift
    // only means going backwards.
    const bool extend = keys.Contains(ssShift) && key != VK_TAB && FOptions.Contains(goRangeSelect);
    FocusCell(to.X, to.Y, !extend);
  }
  // A navigation key counts as consumed even when the cell could not move, so an arrow pressed at
  // the edge does not go further.
  key = 0;
}

void TCustomGrid::KeyPress(char& key) {
  TCustomControl::KeyPress(key);
  // The editor passes its characters through here too, so the same Enter that opens it from the
  // grid closes it from inside. Under goAlwaysShowEditor the key is left for the editor.
  if (key == '\r' && !FOptions.Contains(goAlwaysShowEditor) && FOptions.Contains(goEditing)) {
    if (FEditorMode) HideEditor();
    else ShowEditor();
    key = 0;
  }
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (button == mbLeft && !ComponentState().Contains(csDesigning)) {
    // The focus is left alone when the editor has it; taking it back would drive the editor out of
    // its cell.
    if (CanFocus() && !Focused() && !(FInplaceEdit && FInplaceEdit->Focused())) SetFocus();
    const TGridCoord c = MouseCoord(x, y);
    // This shuts out fixed cells and also a miss, since MouseCoord then returns -1, which is below
    // any fixed count.
    if (c.X >= FFixedCols && c.Y >= FFixedRows) {
      if (FEditorMode && c.X == FCurrent.X && c.Y == FCurrent.Y) {
        // A press on the cell being edited keeps the editor.
      } else {
        const bool extend = shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
        MoveCurrent(c.X, c.Y, !extend, true);
        // A double click opens the editor on the cell. A single click only updates it, which shows
        // something when the editor is always shown.
        if (FOptions.Contains(goEditing) && shift.Contains(ssDouble)) ShowEditor();
        else InvalidateEditor();
        Click();
      }
    }
  }
  // The inherited handling runs last, so a mouse handler already sees the new current cell.
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::MouseMove(TShiftState shift, Integer x, Integer y) { TCustomControl::MouseMove(shift, x, y); }

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomGrid::WMCommand(TMessage& m) {
  // HandleAllocated is tested first, so comparing the handles does not create the editor's window.
  if (FInplaceEdit && FInplaceEdit->HandleAllocated() && static_cast<HWND>(m.LParam) == FInplaceEdit->HandleOrZero()) {
    // Each change in the editor is stored in the cell at once. Two kinds are left out: text that
    // UpdateContents is loading, and text that TStringGrid::SetCells is pushing into the editor,
    // which would come straight back.
    if (HIWORD(m.WParam) == EN_CHANGE && !EditUpdateDisabled() && !FInplaceEdit->SettingContents()) UpdateText();
    return;
  }
  TCustomControl::Dispatch(m);
}

void TCustomGrid::WMChar(TMessage& m) {
  const auto ch = static_cast<unsigned char>(m.WParam);
  // Backspace and printable characters typed on the grid itself open the editor and are handed to
  // it.
  if (FOptions.Contains(goEditing) && (ch == 8 || ch >= 32)) {
    ShowEditorChar(static_cast<char>(ch));
    return;
  }
  TCustomControl::Dispatch(m);
}

// Computes a raw target and leaves the limits to MoveTopLeft. SB_BOTTOM asks for the last row, for
// example, but the view stops at MaxTopRow. An unknown code leaves the target as it was.
void TCustomGrid::WMScroll(TMessage& m, bool vertical) {
  const Integer code = LOWORD(m.WParam);
  const Integer pos = HIWORD(m.WParam);
  Integer top = vertical ? FTopLeft.Y : FTopLeft.X;
  const Integer page = std::max<Integer>(1, vertical ? VisibleRowCount() : VisibleColCount());
  switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBPOSITION: top = pos; break;
    case SB_THUMBTRACK:
      // Without goThumbTracking the view waits for SB_THUMBPOSITION, sent when the thumb is
      // released.
      if (FOptions.Contains(goThumbTracking)) top = pos;
      break;
    case SB_TOP: top = vertical ? FFixedRows : FFixedCols; break;
    case SB_BOTTOM: top = vertical ? RowCount() - 1 : ColCount() - 1; break;
    default: break;
  }
  if (vertical) MoveTopLeft(FTopLeft.X, top);
  else MoveTopLeft(top, FTopLeft.Y);
}

void TCustomGrid::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      m.Result = DLGC_WANTARROWS;
      // Under goRowSelect neither Tab nor characters have a use in the grid, so only the arrows
      // are claimed.
      if (!FOptions.Contains(goRowSelect)) {
        if (FOptions.Contains(goTabs)) m.Result |= DLGC_WANTTAB;
        if (FOptions.Contains(goEditing)) m.Result |= DLGC_WANTCHARS;
      }
      return;
    case WM_COMMAND: WMCommand(m); return;
    case WM_CHAR:
      // The key press handlers get the character first; one they consume does not open the editor.
      if (DoKeyPress(m)) return;
      WMChar(m);
      return;
    case WM_HSCROLL: WMScroll(m, false); return;
    case WM_VSCROLL: WMScroll(m, true); return;
    case WM_SETFOCUS:
      TCustomControl::Dispatch(m);
      // TInplaceEdit::Hide gives the grid the focus while the editor is still visible. This test
      // then leaves the editor alone; otherwise it could be placed again in the middle of being
      // hidden.
      if (!FInplaceEdit || !FInplaceEdit->Visible()) UpdateEdit();
      Invalidate();
      return;
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(m);
      Invalidate();
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The grid takes the focus itself (MouseDown), on its own cells only.
      TControl::Dispatch(m);
      return;
    default: TCustomControl::Dispatch(m); return;
  }
}

// ---- painting -------------------------------------------------------------------------------
void TCustomGrid::DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TCustomGrid::PaintCell(TCanvas* c, Integer ACol, Integer ARow, bool focused) {
  const TRect where = CellRect(ACol, ARow);
  // Columns and rows without room, and cells not in view, raise no OnDrawCell.
  if (where.Width() <= 0 || where.Height() <= 0) return;
  TGridDrawState state;
  const bool fixed = ACol < FFixedCols || ARow < FFixedRows;
  if (fixed) state.Include(gdFixed);
  else {
    if (focused && ACol == FCurrent.X && ARow == FCurrent.Y) state.Include(gdFocused);
    if (InRect(Selection(), ACol, ARow)) state.Include(gdSelected);
  }
  // The cell under a visible editor is the editor's to show.
  if (state.Contains(gdFocused) && FOptions.Contains(goEditing) && FEditorMode && FInplaceEdit &&
      FInplaceEdit->Visible() && !ComponentState().Contains(csDesigning))
    return;
  // The current cell of a range keeps the normal colour and so stands out from the highlighted
  // ones, unless goDrawFocusSelected or goRowSelect is set.
  if (FDefaultDrawing) {
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsSolid);
    if (fixed) c->Brush()->SetColor(FFixedColor);
    else if (state.Contains(gdSelected) &&
             (!state.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) || FOptions.Contains(goRowSelect))) {
      c->Brush()->SetColor(clHighlight);
      c->Font()->SetColor(clHighlightText);
    } else c->Brush()->SetColor(Color());
    c->FillRect(where);
  }
  // Called even when default drawing is off, so a handler can then paint the cell entirely by
  // itself.
  DrawCell(ACol, ARow, where, state);
  // Drawn after DrawCell so that the cell's own content does not cover the focus rectangle.
  if (FDefaultDrawing && !ComponentState().Contains(csDesigning) && state.Contains(gdFocused) &&
      !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor)) && !FOptions.Contains(goRowSelect))
    c->DrawFocusRect(where);
}

void TCustomGrid::DrawGridLines(TCanvas* c) {
  if (FGridLineWidth <= 0) return;
  c->Pen()->SetWidth(FGridLineWidth);
  const Integer w = ClientWidth();
  const Integer h = ClientHeight();
  const auto lines = [&](bool vertical, bool fixedPart) {
    const TGridOption want = vertical ? (fixedPart ? goFixedVertLine : goVertLine) : (fixedPart ? goFixedHorzLine : goHorzLine);
    if (!FOptions.Contains(want)) return;
    c->Pen()->SetColor(fixedPart ? clBlack : clSilver);
    const Integer fixed = vertical ? FFixedCols : FFixedRows;
    for (Integer i : VisibleLines(vertical)) {
      if ((i < fixed) != fixedPart) continue;
      const Integer start = vertical ? ColX(i) : RowY(i);
      // The pen is centred in the gap after the cell: a column starting at 65 with a width of 64
      // has its line at 129 for a line width of 1, and at 130 for 3.
      const Integer at = start + (vertical ? ColWidths(i) : RowHeights(i)) + FGridLineWidth / 2;
      if (vertical) c->Polyline({{at, 0}, {at, h}});
      else c->Polyline({{0, at}, {w, at}});
    }
  };
  // The lines of the fixed part come last, so they cover the others where they cross.
  lines(true, false);
  lines(false, false);
  lines(true, true);
  lines(false, true);
}

// The fixed lines that start inside the client area, then the scrolled ones from the left
// column (top row) until one starts past it: painting a long grid takes the time of its view.
std::vector<Integer> TCustomGrid::VisibleLines(bool cols) const {
  const Integer count = cols ? ColCount() : RowCount();
  const Integer fixed = cols ? FFixedCols : FFixedRows;
  const auto at = [&](Integer i) { return cols ? ColX(i) : RowY(i); };
  std::vector<Integer> lines;
  for (Integer i = 0; i < fixed && i < count; ++i)
    if (at(i) >= 0) lines.push_back(i);
  // Relies on the first scrolled line lying at or past the fixed count; otherwise a line would be
  // listed twice. From there on, -1 from ColX or RowY can only mean that the line starts past the
  // far edge.
  for (Integer i = cols ? FTopLeft.X : FTopLeft.Y; i < count && at(i) >= 0; ++i) lines.push_back(i);
  return lines;
}

void TCustomGrid::Paint() {
  TCanvas* c = Canvas();
  const bool focused = IsActiveControl();
  // The columns are worked out once and reused for every row.
  const std::vector<Integer> cols = VisibleLines(true);
  for (Integer r : VisibleLines(false))
    for (Integer col : cols) PaintCell(c, col, r, focused);
  DrawGridLines(c);
}

// ---- form files -----------------------------------------------------------------------------
void TCustomGrid::DefineProperties(TFiler* filer) {
  TCustomControl::DefineProperties(filer);
  const auto sizes = [&](const char* name, std::vector<Integer>& list, Integer def, bool cols) {
    // The list is written only when at least one size differs from the default.
    const bool differs = std::any_of(list.begin(), list.end(), [def](Integer v) { return v != def; });
    filer->DefineProperty(
        name,
        [this, &list, cols](TReader* reader) {
          reader->ReadListBegin();
          Integer i = 0;
          while (!reader->EndOfList()) {
            const Integer v = reader->ReadInteger();
            // Each stored value is read even when there are more than the grid has lines, because
            // the reader must reach the list's end; the surplus is dropped. With 8 values and 5
            // columns the first 5 are used, and with too few the remaining sizes stay. Writing to
            // the list directly gives one notification at the end instead of one per value.
            if (i < static_cast<Integer>(list.size())) list[static_cast<std::size_t>(i)] = KvGridExtent(v);
            ++i;
          }
          reader->ReadListEnd();
          if (cols) ColWidthsChanged();
          else RowHeightsChanged();
        },
        [&list](TWriter* writer) {
          writer->WriteListBegin();
          for (Integer v : list) writer->WriteInteger(v);
          writer->WriteListEnd();
        },
        differs);
  };
  sizes("ColWidths", FColWidths, FDefaultColWidth, true);
  sizes("RowHeights", FRowHeights, FDefaultRowHeight, false);
}

void TCustomGrid::Loaded() { TCustomControl::Loaded(); }

// ---- TDrawGrid ------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TDrawGrid) {
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("BorderStyle", &TDrawGrid::BorderStyle, &TDrawGrid::SetBorderStyle).TypeName("TBorderStyle").Default(bsSingle);
  PublishStd(r, KvStd::Color);
  r.Prop("ColCount", &TDrawGrid::ColCount, &TDrawGrid::SetColCount).Default(5);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D);
  r.Prop("DefaultColWidth", &TDrawGrid::DefaultColWidth, &TDrawGrid::SetDefaultColWidth).Default(64);
  r.Prop("DefaultRowHeight", &TDrawGrid::DefaultRowHeight, &TDrawGrid::SetDefaultRowHeight).Default(24);
  r.Prop("DefaultDrawing", &TDrawGrid::DefaultDrawing, &TDrawGrid::SetDefaultDrawing).Default(true);
  PublishStd(r, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled);
  r.Prop("FixedColor", &TDrawGrid::FixedColor, &TDrawGrid::SetFixedColor).TypeName("TColor").Default(clBtnFace);
  // The counts are registered ahead of the fixed counts because SetFixedCols and SetFixedRows
  // throw unless the value is below the current count. Applied in this order, a grid of 8 columns
  // can have 6 fixed; against the default of 5 the same value would be refused.
  r.Prop("FixedCols", &TDrawGrid::FixedCols, &TDrawGrid::SetFixedCols).Default(1);
  r.Prop("RowCount", &TDrawGrid::RowCount, &TDrawGrid::SetRowCount).Default(5);
  r.Prop("FixedRows", &TDrawGrid::FixedRows, &TDrawGrid::SetFixedRows).Default(1);
  PublishStd(r, KvStd::Font);
  r.Prop("GridLineWidth", &TDrawGrid::GridLineWidth, &TDrawGrid::SetGridLineWidth).Default(1);
  r.Prop("Options", &TDrawGrid::Options, &TDrawGrid::SetOptions)
      .Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
  PublishStd(r, KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint,
             KvStd::PopupMenu);
  r.Prop("ScrollBars", &TDrawGrid::ScrollBars, &TDrawGrid::SetScrollBars).Default(ssBoth);
  PublishStd(r, KvStd::ShowHint, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible, KvStd::OnClick, KvStd::OnDblClick);
  r.Prop("OnColumnMoved", &TDrawGrid::OnColumnMoved);
  r.Prop("OnDrawCell", &TDrawGrid::OnDrawCell);
  PublishStd(r, KvStd::OnEnter, KvStd::OnExit);
  r.Prop("OnGetEditMask", &TDrawGrid::OnGetEditMask);
  r.Prop("OnGetEditText", &TDrawGrid::OnGetEditText);
  PublishStd(r, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove,
             KvStd::OnMouseUp);
  r.Prop("OnRowMoved", &TDrawGrid::OnRowMoved);
  r.Prop("OnSelectCell", &TDrawGrid::OnSelectCell);
  r.Prop("OnSetEditText", &TDrawGrid::OnSetEditText);
  r.Prop("OnTopLeftChanged", &TDrawGrid::OnTopLeftChanged);
}

TDrawGrid::~TDrawGrid() = default;

// ---- TStringGrid ----------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TStringGrid) {}

// Sizes the cell data now, because the call made in TCustomGrid's constructor could not reach the
// override below.
TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) { SizeChanged(0, 0); }

TStringGrid::~TStringGrid() = default;

void TStringGrid::SizeChanged(Integer, Integer) {
  // The data is held by column, then by row. Shrinking drops the cells cut off, so growing again
  // brings back empty ones.
  FData.resize(static_cast<std::size_t>(ColCount()));
  for (auto& col : FData) col.resize(static_cast<std::size_t>(RowCount()));
}

// The bounds come from the data itself, so the result is a real cell or null. Reading methods turn
// null into an empty value, and writing methods throw.
const TStringGrid::Cell* TStringGrid::Find(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= static_cast<Integer>(FData.size())) return nullptr;
  const auto& col = FData[static_cast<std::size_t>(ACol)];
  if (ARow >= static_cast<Integer>(col.size())) return nullptr;
  return &col[static_cast<std::size_t>(ARow)];
}

AnsiString TStringGrid::Cells(Integer ACol, Integer ARow) const { return CellText(ACol, ARow); }

const AnsiString& TStringGrid::CellText(Integer ACol, Integer ARow) const {
  // Gives a missing cell something lasting to refer to. A reference to a real cell's text holds
  // only until the cells are resized or moved.
  static const AnsiString none;
  const Cell* c = Find(ACol, ARow);
  return c ? c->Text : none;
}

void TStringGrid::SetCells(Integer ACol, Integer ARow, const AnsiString& value) {
  auto* c = const_cast<Cell*>(Find(ACol, ARow));
  if (!c) throw EInvalidGridOperation("Grid index out of range");
  c->Text = value;
  InvalidateCell(ACol, ARow);
  // The editor placed on the cell shows the new text (unless it wrote it itself).
  if (!EditUpdateDisabled() && InplaceEditor() && InplaceEditor()->Visible() && ACol == InplaceCol() &&
      ARow == InplaceRow() && InplaceEditor()->Text() != value) {
    // Setting the editor's text raises EN_CHANGE, which WMCommand would store again through
    // SetEditText. Updates are switched back on along the error path too; otherwise later typing
    // would no longer reach the cells.
    DisableEditUpdate();
    try {
      InplaceEditor()->SetText(value);
    } catch (...) {
      EnableEditUpdate();
      throw;
    }
    EnableEditUpdate();
  }
}

TObject* TStringGrid::Objects(Integer ACol, Integer ARow) const {
  const Cell* c = Find(ACol, ARow);
  return c ? c->Object : nullptr;
}

void TStringGrid::SetObjects(Integer ACol, Integer ARow, TObject* value) {
  auto* c = const_cast<Cell*>(Find(ACol, ARow));
  if (!c) throw EInvalidGridOperation("Grid index out of range");
  c->Object = value;
}

void TStringGrid::DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  if (DefaultDrawing()) {
    TRect r = ARect;
    r.Left += 2;
    r.Top += 2;
    // The text is drawn before the inherited call raises OnDrawCell, so a handler paints over it.
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
    Canvas()->DrawText(Cells(ACol, ARow), r, DT_SINGLELINE | DT_NOPREFIX);
  }
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

AnsiString TStringGrid::GetEditText(Integer ACol, Integer ARow) {
  // The handler starts from the cell's text and may replace it. The inherited version is not
  // called, as it would begin with an empty text and raise the event itself.
  AnsiString v = Cells(ACol, ARow);
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, v);
  return v;
}

void TStringGrid::SetEditText(Integer ACol, Integer ARow, const AnsiString& value) {
  // The text comes from the editor, so SetCells must not push it back while the user types, which
  // could disturb the caret. Updates are on again before OnSetEditText runs, so a handler that
  // corrects the cell through SetCells also corrects the editor. The event is raised even when the
  // text is unchanged.
  DisableEditUpdate();
  try {
    if (value != Cells(ACol, ARow)) SetCells(ACol, ARow, value);
  } catch (...) {
    EnableEditUpdate();
    throw;
  }
  EnableEditUpdate();
  TDrawGrid::SetEditText(ACol, ARow, value);
}

void TStringGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  // MoveColumn has already checked both indexes. The data moves before the event is raised, so a
  // handler finds the cells in their new places.
  auto col = std::move(FData[static_cast<std::size_t>(FromIndex)]);
  FData.erase(FData.begin() + FromIndex);
  FData.insert(FData.begin() + ToIndex, std::move(col));
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  // A row is spread over all the columns, so the same move is repeated in each of them.
  for (auto& col : FData) {
    Cell c = col[static_cast<std::size_t>(FromIndex)];
    col.erase(col.begin() + FromIndex);
    col.insert(col.begin() + ToIndex, c);
  }
  TDrawGrid::RowMoved(FromIndex, ToIndex);
}

// Swaps texts and objects only; the row heights stay where they are. The columns are equally long,
// so a bad index throws at the first one, before any cell has changed.
void TStringGrid::ExchangeRowData(Integer A, Integer B) {
  if (A == B) return;
  for (auto& col : FData) std::swap(col.at(static_cast<std::size_t>(A)), col.at(static_cast<std::size_t>(B)));
  InvalidateRow(A);
  InvalidateRow(B);
}

namespace {

// The entries First.. of list take those at From[0], From[1], ... (moved, each once).
template <class V>
void Permute(V& list, Integer First, const std::vector<Integer>& From) {
  // Entries are first collected, then written back, since writing in place would overwrite sources
  // still to be read. From {3, 1, 2} with First 1 turns a b c d into a d b c. From should name the
  // entries of the range it fills, each once: one named twice has already been moved out, and
  // First plus the size of From must not pass the end of the list.
  V taken;
  taken.reserve(From.size());
  for (Integer from : From) taken.push_back(std::move(list.at(static_cast<std::size_t>(from))));
  std::move(taken.begin(), taken.end(), list.begin() + First);
}

}  // namespace

void TStringGrid::PermuteRowData(Integer First, const std::vector<Integer>& From) {
  // The same order is applied to each column, so the cells of a row stay together. Row heights are
  // not moved.
  for (auto& col : FData) Permute(col, First, From);
  Invalidate();
}

void TStringGrid::PermuteColData(Integer First, const std::vector<Integer>& From) {
  // Whole columns are moved as units, without touching the single cells. Column widths stay in
  // place.
  Permute(FData, First, From);
  Invalidate();
}

void TStringGrid::ExchangeColData(Integer A, Integer B) {
  if (A == B) return;
  // Exchanges the two column lists themselves, so the cost does not grow with the number of rows.
  std::swap(FData.at(static_cast<std::size_t>(A)), FData.at(static_cast<std::size_t>(B)));
  InvalidateCol(A);
  InvalidateCol(B);
}
