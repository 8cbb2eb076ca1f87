// Aligrid: rows and columns. Inserting, removing and moving them carries their records and
// hints along; the sort exchanges whole rows or columns.
#include "controls/Aligrid.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"
// ---- rows and columns -------------------------------------------------------------------------------------
namespace {

template <class V>
void InsertAt(V& list, Integer at) {
  if (at >= 0 && at <= static_cast<Integer>(list.size()) && at < static_cast<Integer>(list.size()))
    list.insert(list.begin() + at, typename V::value_type());
}

template <class V>
void RemoveAt(V& list, Integer at) {
  if (at >= 0 && at < static_cast<Integer>(list.size())) list.erase(list.begin() + at);
}

// Moves the entry at from to to, as the grid moves its texts.
template <class V>
void MoveEntry(V& list, Integer from, Integer to) {
  const Integer need = std::max(from, to) + 1;
  if (static_cast<Integer>(list.size()) < need) {
    if (from >= static_cast<Integer>(list.size())) return;  // nothing to move, nothing shifts into view
    list.resize(static_cast<std::size_t>(need));
  }
  auto entry = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(entry));
}

// The index a remembered position takes when the entry at from moves to to.
Integer FollowMove(Integer index, Integer from, Integer to) {
  if (index < 0) return index;
  if (index == from) return to;
  if (from < to && index > from && index <= to) return index - 1;
  if (to < from && index >= to && index < from) return index + 1;
  return index;
}

}  // namespace

TNewInplaceEdit* TStringAlignGrid::Editor() const { return dynamic_cast<TNewInplaceEdit*>(InplaceEditor()); }

// At the grid's limit the insert is refused before anything moves: every text stays.
void TStringAlignGrid::InsertRow(Integer ARow) {
  CheckSize(ColCount(), RowCount() + 1);
  ARow = std::max(ARow, FixedRows());
  const bool hide = InplaceEditor() && InplaceEditor()->Visible() && Row() >= ARow;
  if (hide) HideEditor();
  SetRowCount(RowCount() + 1);
  InsertAt(FRowProps, ARow);
  for (auto& col : FCellProps) InsertAt(col, ARow);
  for (auto& col : FHints) InsertAt(col, ARow);
  const Integer last = RowCount() - 1;
  for (Integer c = 0; c < ColCount(); ++c) {
    SetCells(c, last, AnsiString());
    SetObjects(c, last, nullptr);
  }
  for (Integer r = last; r > ARow; --r) ExchangeRowData(r, r - 1);
  if (Row() >= ARow && Row() + 1 < RowCount()) MoveColRow(Col(), Row() + 1, true, false);
  if (hide) ShowEditor();
  Invalidate();
}

void TStringAlignGrid::InsertCol(Integer ACol) {
  CheckSize(ColCount() + 1, RowCount());
  ACol = std::max(ACol, FixedCols());
  const bool hide = InplaceEditor() && InplaceEditor()->Visible() && Col() >= ACol;
  if (hide) HideEditor();
  SetColCount(ColCount() + 1);
  InsertAt(FColProps, ACol);
  InsertAt(FCellProps, ACol);
  InsertAt(FHints, ACol);
  const Integer last = ColCount() - 1;
  for (Integer r = 0; r < RowCount(); ++r) {
    SetCells(last, r, AnsiString());
    SetObjects(last, r, nullptr);
  }
  for (Integer c = last; c > ACol; --c) ExchangeColData(c, c - 1);
  if (Col() >= ACol && Col() + 1 < ColCount()) MoveColRow(Col() + 1, Row(), true, false);
  if (hide) ShowEditor();
  Invalidate();
}

void TStringAlignGrid::RemoveRow(Integer ARow) {
  if (ARow < FixedRows() || ARow >= RowCount()) return;
  if (InplaceEditor() && InplaceEditor()->Visible() && Row() >= ARow) HideEditor();
  RemoveAt(FRowProps, ARow);
  for (auto& col : FCellProps) RemoveAt(col, ARow);
  for (auto& col : FHints) RemoveAt(col, ARow);
  for (Integer r = ARow; r < RowCount() - 1; ++r) ExchangeRowData(r, r + 1);
  const Integer last = RowCount() - 1;
  for (Integer c = 0; c < ColCount(); ++c) {
    SetCells(c, last, AnsiString());
    SetObjects(c, last, nullptr);
  }
  // The cursor's row before the count shrinks: shrinking may already have pulled a cursor
  // on the last row up by one, which is the move a removed row above it asks for.
  const Integer current = Row();
  if (RowCount() != FixedRows() + 1) SetRowCount(RowCount() - 1);
  const Integer target = std::min(ARow < current ? current - 1 : current, RowCount() - 1);
  if (target != Row()) MoveColRow(Col(), target, true, false);
  ShowEditor();
  Invalidate();
}

void TStringAlignGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  MoveEntry(FRowProps, FromIndex, ToIndex);
  for (auto& col : FCellProps) MoveEntry(col, FromIndex, ToIndex);
  for (auto& col : FHints) MoveEntry(col, FromIndex, ToIndex);
  TStringGrid::RowMoved(FromIndex, ToIndex);
  // The edited cell follows its row.
  if (TNewInplaceEdit* e = Editor()) e->EditRow = FollowMove(e->EditRow, FromIndex, ToIndex);
}

void TStringAlignGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  MoveEntry(FColProps, FromIndex, ToIndex);
  MoveEntry(FCellProps, FromIndex, ToIndex);
  MoveEntry(FHints, FromIndex, ToIndex);
  TStringGrid::ColumnMoved(FromIndex, ToIndex);
  if (TNewInplaceEdit* e = Editor()) e->EditCol = FollowMove(e->EditCol, FromIndex, ToIndex);
}

// ---- sorting --------------------------------------------------------------------------------------------------
t_relation TStringAlignGrid::CompareColCells(TObject*, int ColRow, int Compare1, int Compare2) {
  const int r = CompareStr(GetCellDisplayText(ColRow, Compare1), GetCellDisplayText(ColRow, Compare2));
  return r < 0 ? rel_smaller : r == 0 ? rel_equal : rel_greater;
}

t_relation TStringAlignGrid::CompareRowCells(TObject*, int ColRow, int Compare1, int Compare2) {
  const int r = CompareStr(GetCellDisplayText(Compare1, ColRow), GetCellDisplayText(Compare2, ColRow));
  return r < 0 ? rel_smaller : r == 0 ? rel_equal : rel_greater;
}

void TStringAlignGrid::SortColRow(Integer ColRow, Integer From, Integer To, bool SortRows, bool Ascending) {
  FSortColRow = ColRow;
  FSortRows = SortRows;
  FSortWanted = Ascending ? rel_smaller : rel_greater;
  SortRange(From, To);
}

void TStringAlignGrid::SortRange(Integer Lo, Integer Hi) {
  if (Hi - Lo <= 0) return;
  const Integer p = SortPartition(Lo, Hi);
  SortRange(Lo, p - 1);
  SortRange(p + 1, Hi);
}

Integer TStringAlignGrid::SortPartition(Integer Lo, Integer Hi) {
  const auto compare = [this](Integer a, Integer b) {
    return FSortRows ? OnCompareCol(this, FSortColRow, a, b) : OnCompareRow(this, FSortColRow, a, b);
  };
  const auto swap = [this](Integer a, Integer b) {
    if (FSortRows) SwapRows(a, b);
    else SwapCols(a, b);
  };
  Integer i = Lo, j = Hi - 1;
  for (;;) {
    while (i < Hi && compare(i, Hi) == FSortWanted) ++i;
    while (j > Lo && compare(Hi, j) == FSortWanted) --j;
    if (j > i) {
      swap(i, j);
      ++i;
      --j;
      continue;
    }
    swap(i, Hi);
    return i;
  }
}

namespace {

// Exchanges the entries at a and b of a list that grows on demand.
template <class V>
void SwapEntries(V& list, Integer a, Integer b) {
  const std::size_t need = static_cast<std::size_t>(std::max(a, b)) + 1;
  if (list.size() < need) list.resize(need);
  std::swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
}

}  // namespace

void TStringAlignGrid::SwapRows(Integer A, Integer B) {
  if (A == B) return;
  const bool hide = InplaceEditor() && InplaceEditor()->Visible() && (Row() == A || Row() == B);
  if (hide) HideEditor();
  SwapEntries(FRowProps, A, B);
  for (auto& col : FCellProps) SwapEntries(col, A, B);
  for (auto& col : FHints) SwapEntries(col, A, B);
  ExchangeRowData(A, B);
  if (Row() == A || Row() == B) MoveColRow(Col(), Row() == A ? B : A, true, false);
  if (hide) ShowEditor();
}

void TStringAlignGrid::SwapCols(Integer A, Integer B) {
  if (A == B) return;
  const bool hide = InplaceEditor() && InplaceEditor()->Visible() && (Col() == A || Col() == B);
  if (hide) HideEditor();
  SwapEntries(FColProps, A, B);
  SwapEntries(FCellProps, A, B);
  SwapEntries(FHints, A, B);
  ExchangeColData(A, B);
  if (Col() == A || Col() == B) MoveColRow(Col() == A ? B : A, Row(), true, false);
  if (hide) ShowEditor();
}
