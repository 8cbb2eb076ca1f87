// Aligrid: rows and columns. Inserting, removing and moving them carries their records and
// hints along; the sort exchanges whole rows or columns.
#include "controls/Aligrid.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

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
namespace {

t_relation Relation(const AnsiString& a, const AnsiString& b) {
  const int r = CompareStr(a, b);
  return r < 0 ? rel_smaller : r == 0 ? rel_equal : rel_greater;
}

// A stable merge sort: runs of one, two, four... merged, the earlier run winning a tie, so
// equal keys keep their order whatever the input order. It never reads outside the list,
// even for a comparison that is not consistent.
template <class T, class Before>
void MergeSort(std::vector<T>& list, Before before) {
  std::vector<T> merged(list.size());
  const std::size_t n = list.size();
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) merged[k++] = before(list[j], list[i]) ? list[j++] : list[i++];
      while (i < mid) merged[k++] = list[i++];
      while (j < hi) merged[k++] = list[j++];
    }
    list.swap(merged);
  }
}

// A display text to sort by, read once: its first eight bytes as a number (zero-padded, so
// numbers compare as the bytes do), the text itself for a tie, and the position it came from.
struct SortKey {
  std::uint64_t Prefix;
  const AnsiString* Text;
  Integer Pos;
};

SortKey KeyOf(const AnsiString& text, Integer pos) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i)
    prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  return {prefix, &text, pos};
}

// The order of CompareStr: byte by byte, a text before the longer texts it begins.
bool KeyLess(const SortKey& a, const SortKey& b) {
  if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
  return std::string_view(*a.Text) < std::string_view(*b.Text);
}

}  // namespace

t_relation TStringAlignGrid::CompareColCells(TObject*, int ColRow, int Compare1, int Compare2) {
  return Relation(DisplayText(ColRow, Compare1), DisplayText(ColRow, Compare2));
}

t_relation TStringAlignGrid::CompareRowCells(TObject*, int ColRow, int Compare1, int Compare2) {
  return Relation(DisplayText(Compare1, ColRow), DisplayText(Compare2, ColRow));
}

void TStringAlignGrid::SortColRow(Integer ColRow, Integer From, Integer To, bool SortRows, bool Ascending) {
  FSortColRow = ColRow;
  FSortRows = SortRows;
  FSortWanted = Ascending ? rel_smaller : rel_greater;
  SortRange(From, To);
}

// The positions Lo..Hi are put in order first, by the comparison asked about the positions
// as they stand (nothing moves while it runs, so a comparison that raises leaves the grid as
// it was); then the whole rows (columns) move into that order at once. A position goes
// before another when the comparison answers the wanted relation. The grid's own
// comparisons read each display text once, without a copy.
void TStringAlignGrid::SortRange(Integer Lo, Integer Hi) {
  if (Hi - Lo <= 0) return;
  if (Lo < 0 || Hi >= (FSortRows ? RowCount() : ColCount()))
    throw EInvalidGridOperation("Grid index out of range");
  const Integer n = Hi - Lo + 1;
  std::vector<Integer> order(static_cast<std::size_t>(n));
  const TCompareFunction& compare = FSortRows ? OnCompareCol : OnCompareRow;
  const TCompareFunction own = FSortRows ? TCompareFunction(this, &TStringAlignGrid::CompareColCells)
                                         : TCompareFunction(this, &TStringAlignGrid::CompareRowCells);
  const bool ascending = FSortWanted == rel_smaller;
  if (compare == own) {
    std::vector<SortKey> keys;
    keys.reserve(order.size());
    for (Integer p = Lo; p <= Hi; ++p)
      keys.push_back(KeyOf(FSortRows ? DisplayText(FSortColRow, p) : DisplayText(p, FSortColRow), p));
    if (ascending) MergeSort(keys, KeyLess);
    else MergeSort(keys, [](const SortKey& a, const SortKey& b) { return KeyLess(b, a); });
    for (Integer i = 0; i < n; ++i)
      order[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i)].Pos;
  } else {
    for (Integer i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = Lo + i;
    const t_relation wanted = FSortWanted;
    MergeSort(order, [&](Integer a, Integer b) { return compare(this, FSortColRow, a, b) == wanted; });
  }
  MoveIntoOrder(Lo, order);
}

namespace {

// The entries First.. of a list that grows on demand take those at From[0], From[1], ...;
// a list that ends before First has nothing there to move.
template <class V>
void PermuteEntries(V& list, Integer First, const std::vector<Integer>& From) {
  if (static_cast<Integer>(list.size()) <= First) return;
  list.resize(std::max(list.size(), static_cast<std::size_t>(First) + From.size()));
  V taken;
  taken.reserve(From.size());
  for (Integer from : From) taken.push_back(std::move(list[static_cast<std::size_t>(from)]));
  std::move(taken.begin(), taken.end(), list.begin() + First);
}

}  // namespace

// Rows (columns) First.. take the whole rows (columns) at From[0], From[1], ...: texts,
// objects, records and hints, as exchanges of two at a time would leave them. The current
// row (column) follows the row it was on; an editor on a moved row is hidden meanwhile.
void TStringAlignGrid::MoveIntoOrder(Integer First, const std::vector<Integer>& From) {
  const Integer last = First + static_cast<Integer>(From.size()) - 1;
  const Integer current = FSortRows ? Row() : Col();
  const bool hide = InplaceEditor() && InplaceEditor()->Visible() && current >= First && current <= last;
  if (hide) HideEditor();
  if (FSortRows) {
    PermuteEntries(FRowProps, First, From);
    for (auto& col : FCellProps) PermuteEntries(col, First, From);
    for (auto& col : FHints) PermuteEntries(col, First, From);
    PermuteRowData(First, From);
  } else {
    PermuteEntries(FColProps, First, From);
    PermuteEntries(FCellProps, First, From);
    PermuteEntries(FHints, First, From);
    PermuteColData(First, From);
  }
  if (current >= First && current <= last) {
    const auto at = std::find(From.begin(), From.end(), current) - From.begin();
    const Integer moved = First + static_cast<Integer>(at);
    if (moved != current) {
      if (FSortRows) MoveColRow(Col(), moved, true, false);
      else MoveColRow(moved, Row(), true, false);
    }
  }
  if (hide) ShowEditor();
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
