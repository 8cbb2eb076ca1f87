// Aligrid: navigation and the clipboard. Enter and Tab walk the cells in one of eight orders
// with four end rules; the mouse on the fixed cells; cut, copy and paste of the selection as
// Tab-separated lines.
#include "controls/Aligrid.h"

#include <algorithm>

#include "controls/GridUtils.h"
#include "platform/os/clipbrd.h"
#include "platform/ui/forms.h"

// ---- navigation ---------------------------------------------------------------------------------------------
void TStringAlignGrid::NextCell(T_nextcell Order, T_lastcell LastCell, Integer& ACol, Integer& ARow) {
  // The counts are taken before anything is inserted. After InsertRow or InsertCol the code below
  // asks for the new count only where it needs the added row or column.
  const Integer cc = ColCount(), rc = RowCount(), fc = FixedCols(), fr = FixedRows();
  bool past = false;
  switch (Order) {
    case nc_rightdown:
      // The first direction in an order's name is the step, the second the move at the end of a
      // line. With 5 columns, 4 rows and one fixed of each, column 4, row 2 goes to column 1, row
      // 3. From column 4, row 3 the row becomes 4, which is past the end.
      if (++ACol >= cc) ACol = fc, ++ARow;
      past = ARow >= rc;
      break;
    case nc_downright:
      if (++ARow >= rc) ARow = fr, ++ACol;
      past = ACol >= cc;
      break;
    case nc_leftdown:
      if (--ACol < fc) ACol = cc - 1, ++ARow;
      past = ARow >= rc;
      break;
    case nc_downleft:
      if (++ARow >= rc) ARow = fr, --ACol;
      past = ACol < fc;
      break;
    case nc_leftup:
      if (--ACol < fc) ACol = cc - 1, --ARow;
      past = ARow < fr;
      break;
    case nc_upleft:
      if (--ARow < fr) ARow = rc - 1, --ACol;
      past = ACol < fc;
      break;
    case nc_rightup:
      if (++ACol >= cc) ACol = fc, --ARow;
      past = ARow < fr;
      break;
    case nc_upright:
      if (--ARow < fr) ARow = rc - 1, ++ACol;
      past = ACol >= cc;
      break;
  }
  if (!past) return;
  // The pair -1, -1 tells the caller that the walk has ended. It stays so for lc_stop and lc_exit,
  // while the other two rules overwrite it with a real cell.
  ACol = ARow = -1;
  switch (LastCell) {
    case lc_newcolrow:
      switch (Order) {
        case nc_rightdown:
        case nc_leftdown:
          // Orders that change rows at the end of a line get a new row, those that change columns
          // a new column. It is added on the side the walk was heading for, and the walk goes on
          // at that line's first cell in walking order.
          InsertRow(rc);
          ARow = RowCount() - 1;
          ACol = Order == nc_rightdown ? fc : cc - 1;
          break;
        case nc_leftup:
        case nc_rightup:
          // Walking upwards, the new row goes in right below the fixed rows and takes the index
          // fr.
          InsertRow(fr);
          ARow = fr;
          ACol = Order == nc_leftup ? cc - 1 : fc;
          break;
        case nc_downright:
        case nc_upright:
          InsertCol(cc);
          ACol = ColCount() - 1;
          ARow = Order == nc_downright ? fr : rc - 1;
          break;
        case nc_downleft:
        case nc_upleft:
          InsertCol(fc);
          ACol = fc;
          ARow = Order == nc_downleft ? fr : rc - 1;
          break;
      }
      break;
    case lc_stop: break;
    case lc_first:
      switch (Order) {
        case nc_rightdown:
        case nc_downright: ACol = fc, ARow = fr; break;
        case nc_leftdown:
        case nc_downleft: ACol = cc - 1, ARow = fr; break;
        case nc_leftup:
        case nc_upleft: ACol = cc - 1, ARow = rc - 1; break;
        case nc_rightup:
        case nc_upright: ACol = fc, ARow = rc - 1; break;
      }
      break;
    case lc_exit:
      // Focus moves to the next control of the form, and the caller still gets -1, -1, so it must
      // not focus a cell afterwards.
      if (TCustomForm* form = GetParentForm(this)) form->Perform(WM_NEXTDLGCTL, 0, 0);
      break;
  }
}

bool TStringAlignGrid::FindNextEditableCell(Integer& ACol, Integer& ARow) {
  // The start cell is remembered because lc_first makes the walk circular: coming back to it means
  // that no other cell on the way was editable.
  const Integer startCol = ACol, startRow = ARow;
  for (;;) {
    const Integer cc = ColCount(), rc = RowCount();
    NextCell(FNextCellEdit, FAfterLastCellEdit, ACol, ARow);
    if (ACol == -1 && ARow == -1) return false;
    // A changed count means NextCell has just added a row or column. Its cell is accepted without
    // asking IsCellEditable; going on could add another line at each end and never finish.
    if (cc != ColCount() || rc != RowCount()) return true;
    if (ACol == startCol && ARow == startRow) return false;
    if (IsCellEditable(ACol, ARow)) return true;
  }
}

namespace {
// This needs the eight orders numbered 0 to 7 with opposites four apart, as right-down and left-up
// are. Reversing twice gives the first order back. A reordered enumeration would break Shift+Enter
// and Shift+Tab.
T_nextcell Reversed(T_nextcell d) { return static_cast<T_nextcell>((static_cast<int>(d) + 4) % 8); }
}  // namespace

void TStringAlignGrid::KeyDown(Word& key, TShiftState shift) {
  const TShiftState keys = ShiftKeys(shift);
  if (key == VK_RETURN && FAutoEditNextCell && !FEditMultiline) {
    const T_nextcell saved = FNextCellEdit;
    // The order is swapped in the field itself because the message carries only the column and
    // row. SendMessage returns after the message has been handled, so the reversed order is in
    // force just for that time, and it is put back even if the handler throws.
    if (keys.Contains(ssShift)) FNextCellEdit = Reversed(saved);
    try {
      SendMessage(Handle(), WM_GRIDENDEDIT, static_cast<WPARAM>(Col()), Row());
    } catch (...) {
      FNextCellEdit = saved;
      throw;
    }
    FNextCellEdit = saved;
    key = 0;
    return;
  }
  if (key == VK_TAB && !keys.Contains(ssAlt)) {
    const T_nextcell order = keys.Contains(ssShift) ? Reversed(FNextCellTab) : FNextCellTab;
    const Integer startCol = Col(), startRow = Row();
    Integer c = startCol, r = startRow;
    for (;;) {
      const Integer cc = ColCount(), rc = RowCount();
      NextCell(order, FAfterLastCellTab, c, r);
      if (c == -1 && r == -1) {
        // The walk has ended without a cell, so the start is restored and the test below finds
        // nothing to focus. The key is consumed all the same.
        c = startCol;
        r = startRow;
        break;
      }
      // A row or column added at the end is where the walk stops, tab stop or not: the
      // walk would otherwise add rows without end in a grid without tab stops.
      if (cc != ColCount() || rc != RowCount()) break;
      // Tab stops belong to columns, so only c is asked. Reaching the start again ends the search
      // when no other column is a tab stop.
      if ((c == startCol && r == startRow) || TabStops(c)) break;
    }
    if (c != Col() || r != Row()) FocusCell(c, r, true);
    key = 0;
    return;
  }
  if (key == VK_INSERT && keys == TShiftState{ssShift}) SendMessage(Handle(), WM_PASTE, 0, 0);
  else if (key == VK_INSERT && keys == TShiftState{ssCtrl}) SendMessage(Handle(), WM_COPY, 0, 0);
  else if (key == VK_DELETE && keys == TShiftState{ssShift}) SendMessage(Handle(), WM_CUT, 0, 0);
  TStringGrid::KeyDown(key, shift);
}

void TStringAlignGrid::KeyPress(char& key) {
  if (key == '\r' && FEditMultiline) {
    // Enter goes straight to TWinControl, passing over the grid's own KeyPress, when cells take
    // several lines.
    TWinControl::KeyPress(key);
    return;
  }
  TStringGrid::KeyPress(key);
}

void TStringAlignGrid::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (button == mbLeft && (x >= 0 || y >= 0)) {
    Integer c, r;
    MouseToCell(x, y, c, r);
    const bool inCol = c >= 0 && c < FixedCols();
    const bool inRow = r >= 0 && r < FixedRows();
    if (inCol && inRow) {
      // The fixed corner answers nothing.
    } else if (inCol) {
      // A click in a fixed column reports the row: column 0, row 3 calls OnFixedRowClick with 3.
      // Clicks in a fixed row report the column in the same way.
      if (OnFixedRowClick) OnFixedRowClick(this, r);
    } else if (inRow) {
      if (OnFixedColClick) OnFixedColClick(this, c);
    }
  }
  TStringGrid::MouseDown(button, shift, x, y);
}

void TStringAlignGrid::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TStringGrid::MouseUp(button, shift, x, y);
  if (FAutoAdjustLastCol) AdjustLastCol();
}

// ---- clipboard ----------------------------------------------------------------------------------------------
TGridRect TStringAlignGrid::Normalized(TGridRect r) const {
  // A missing or reversed right edge means up to the last column. With 5 columns, Left 2 and Right
  // 1 become 2 to 4, and a rectangle of -1 on all sides becomes the whole grid. Left and Top are
  // not capped, so a rectangle that starts past the end comes out empty.
  if (r.Right < r.Left || r.Right < 0) r.Right = ColCount() - 1;
  if (r.Left < 0) r.Left = 0;
  if (r.Bottom < r.Top || r.Bottom < 0) r.Bottom = RowCount() - 1;
  if (r.Top < 0) r.Top = 0;
  r.Right = std::min(r.Right, ColCount() - 1);
  r.Bottom = std::min(r.Bottom, RowCount() - 1);
  return r;
}

void TStringAlignGrid::GridToStream(TStream* Stream, char Separator, TGridRect Rect) const {
  Rect = Normalized(Rect);
  for (Integer r = Rect.Top; r <= Rect.Bottom; ++r) {
    AnsiString line;
    for (Integer c = Rect.Left; c <= Rect.Right; ++c) {
      line += GetCellDisplayText(c, r);
      // The separator follows each cell, the last included, so "a" and "b" become "a", Tab, "b",
      // Tab and the line end. StreamToGrid allows for this.
      line += Separator;
    }
    line += "\r\n";
    Stream->WriteBuffer(line.data(), static_cast<Longint>(line.size()));
  }
}

namespace {

// Whether the user could give the cell that text: it is editable, and a list-only cell takes
// only an item its list shows (the text up to a line's first Tab), as typing there does.
bool TakesText(const TStringAlignGrid& grid, Integer ACol, Integer ARow, const AnsiString& Text) {
  // WMClipboard also asks this with an empty text when cutting, so a list-only cell is cleared
  // only if its list has an item whose first field is empty.
  if (!grid.IsCellEditable(ACol, ARow)) return false;
  const TGridStrings* items = grid.GetEffectivePickList(ACol, ARow);
  if (!items || !items->ListOnly) return true;
  for (Integer i = 0; i < items->Count(); ++i)
    if (ExtractListField(items->Get(i), "\t", 1) == Text) return true;
  return false;
}

}  // namespace

// A pasted text goes only where the user could have typed it (TakesText).
void TStringAlignGrid::StreamToGrid(TStream* Stream, char Separator, TGridRect Rect) {
  if (Rect.Top < 0) Rect.Top = 0;
  if (Rect.Left < 0) Rect.Left = 0;
  // Unlike Normalized, this does not widen a negative right or bottom edge, so such a rectangle
  // takes nothing. Lines and fields beyond the rectangle are dropped.
  Rect.Right = std::min(Rect.Right, ColCount() - 1);
  Rect.Bottom = std::min(Rect.Bottom, RowCount() - 1);
  TStringList lines;
  Stream->SetPosition(0);
  lines.LoadFromStream(Stream);
  for (Integer j = 0; j < lines.Count() && Rect.Top + j <= Rect.Bottom; ++j) {
    // The added separator closes the last field of a line that has none. A line from GridToStream
    // then ends in two, and the loop stops when one character is left, so the cell after the last
    // copied one is not emptied. An empty line changes nothing.
    AnsiString rest = lines.Get(j) + Separator;
    Integer c = Rect.Left;
    while (rest.size() > 1 && c <= Rect.Right) {
      const std::size_t at = rest.find(Separator);
      const AnsiString value = rest.substr(0, at);
      rest.erase(0, at + 1);
      if (TakesText(*this, c, Rect.Top + j, value)) SetCells(c, Rect.Top + j, value);
      // The column advances even when the cell refused its text, so the later fields stay in their
      // own columns.
      ++c;
    }
  }
}

// Cut and paste change the grid only where the user may edit it.
void TStringAlignGrid::WMClipboard(TMessage& m) {
  const TGridRect sel = Selection();
  switch (m.Msg) {
    case WM_COPY: CopyToClipboard('\t', sel); break;
    case WM_CUT: {
      // Cutting normalizes the selection first, so the cells cleared are the very ones that were
      // copied. The copy is made even without goEditing; only the clearing depends on it.
      const TGridRect r = Normalized(sel);
      CopyToClipboard('\t', r);
      if (Options().Contains(goEditing))
        for (Integer row = r.Top; row <= r.Bottom; ++row)
          for (Integer c = r.Left; c <= r.Right; ++c)
            if (TakesText(*this, c, row, AnsiString())) SetCells(c, row, AnsiString());
      break;
    }
    case WM_PASTE:
      if (Options().Contains(goEditing)) PasteFromClipboard('\t', sel);
      break;
    default: break;
  }
  TStringGrid::Dispatch(m);
}

void TStringAlignGrid::CopyToClipboard(char Separator, const TGridRect& Rect) const {
  TMemoryStream stream;
  GridToStream(&stream, Separator, Rect);
  StreamToClipboard(&stream, CF_TEXT);
}

void TStringAlignGrid::PasteFromClipboard(char Separator, const TGridRect& Rect) {
  TMemoryStream stream;
  ClipboardToStream(&stream, CF_TEXT);
  StreamToGrid(&stream, Separator, Rect);
}
