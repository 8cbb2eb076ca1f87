// The grid's next-cell orders and end rules, Enter and Tab, header clicks, the clipboard
// commands and the row and column sort.
#include "controls/GridUtils.h"
#include "gridfixture.h"
#include "platform/os/clipbrd.h"

namespace {

using GridNavigation = GridFixture;

TEST_F(GridNavigation, EachOrderStepsWrapsAndEndsByItsRule) {
  // 5 x 5 with one fixed row and column: the scrolled cells are 1..4.
  struct Case {
    // The first direction in an order's name is the step and the second is taken on a wrap.
    // nc_rightdown goes from 4,2 to 1,3, while nc_downright goes from 2,4 to 3,1.
    T_nextcell Order;
    int FromCol, FromRow, Col, Row;
  } steps[] = {
      {nc_rightdown, 2, 2, 3, 2}, {nc_rightdown, 4, 2, 1, 3}, {nc_downright, 2, 4, 3, 1}, {nc_leftdown, 1, 2, 4, 3},
      {nc_downleft, 2, 4, 1, 1},  {nc_leftup, 1, 3, 4, 2},    {nc_upleft, 3, 1, 2, 4},    {nc_rightup, 4, 3, 1, 2},
      {nc_upright, 2, 1, 3, 4},
  };
  for (const Case& c : steps) {
    int col = c.FromCol, row = c.FromRow;
    grid->NextCell(c.Order, lc_stop, col, row);
    EXPECT_EQ(col, c.Col) << c.Order;
    EXPECT_EQ(row, c.Row) << c.Order;
  }
  // Past the end.
  struct End {
    T_nextcell Order;
    int FromCol, FromRow;
    // lc_stop reports -1,-1, and lc_first starts again at the corner where the order begins.
    // lc_newcolrow adds a row for orders that step sideways and a column for those that step up or
    // down: nc_rightdown from 4,4 ends at 1,5 with 6 rows. Orders that run up or left grow the
    // grid as well but land on its existing first row or column side, as nc_rightup from 4,1 lands
    // on 1,1.
    T_lastcell Rule;
    int Col, Row, Cols, Rows;
  } ends[] = {
      {nc_rightdown, 4, 4, lc_stop, -1, -1, 5, 5},   {nc_rightdown, 4, 4, lc_first, 1, 1, 5, 5},
      {nc_leftdown, 1, 4, lc_first, 4, 1, 5, 5},     {nc_leftup, 1, 1, lc_first, 4, 4, 5, 5},
      {nc_upright, 4, 1, lc_first, 1, 4, 5, 5},      {nc_rightdown, 4, 4, lc_newcolrow, 1, 5, 5, 6},
      {nc_rightup, 4, 1, lc_newcolrow, 1, 1, 5, 6},  {nc_downright, 4, 4, lc_newcolrow, 5, 1, 6, 5},
      {nc_upleft, 1, 1, lc_newcolrow, 1, 4, 6, 5},
  };
  for (const End& e : ends) {
    // The lc_newcolrow cases enlarge the grid, so each case starts again from 5 x 5.
    grid->SetColCount(5);
    grid->SetRowCount(5);
    // NextCell writes its result into these two variables, so they are copies and the table keeps
    // its start cell.
    int col = e.FromCol, row = e.FromRow;
    grid->NextCell(e.Order, e.Rule, col, row);
    EXPECT_EQ(col, e.Col) << e.Order << "/" << e.Rule;
    EXPECT_EQ(row, e.Row) << e.Order << "/" << e.Rule;
    EXPECT_EQ(grid->ColCount(), e.Cols) << e.Order << "/" << e.Rule;
    EXPECT_EQ(grid->RowCount(), e.Rows) << e.Order << "/" << e.Rule;
  }
}

TEST_F(GridNavigation, EnterOnTheLastCellAddsARowAndShiftEnterGoesBack) {
  grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  grid->SetAutoEditNextCell(true);
  grid->SetCol(4);
  grid->SetRow(4);
  ShowAndFocus();
  // The test sets no end rule, so it rests on the default being to add a row. From 4,4 the step
  // wraps to column 1 of the new row 5.
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 5);
  EXPECT_TRUE(grid->InplaceEditor()->Visible());
  // Shift turns the order round for this key: from 1,5 the step goes left, wraps to column 4 and
  // moves up to row 4.
  PressKey(VK_RETURN, {ssShift});
  Pump();
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_EQ(grid->NextCellEdit(), nc_rightdown);  // restored after the key
}

TEST_F(GridNavigation, TabFollowsItsOrderAndEndRule) {
  grid->SetOptions(grid->Options() + TGridOptions{goTabs});
  ShowAndFocus();
  // Column 2 is no longer a tab stop, so Tab passes over it and lands on 3.
  grid->SetTabStops(2, false);
  PressKey(VK_TAB);
  EXPECT_EQ(grid->Col(), 3);
  // At the last cell lc_stop leaves the selection where it is; the -1,-1 that NextCell gives for
  // this rule never becomes the current cell.
  grid->SetAfterLastCellTab(lc_stop);
  grid->SetCol(4);
  grid->SetRow(4);
  PressKey(VK_TAB);
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 4);
  // With no tab stop at all and rows added at the end, the walk stops in the new row.
  for (int c = 0; c < grid->ColCount(); ++c) grid->SetTabStops(c, false);
  grid->SetAfterLastCellTab(lc_newcolrow);
  PressKey(VK_TAB);
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->Row(), 5);
  // lc_exit hands the focus to the next control.
  for (int c = 0; c < grid->ColCount(); ++c) grid->SetTabStops(c, true);
  grid->SetAfterLastCellTab(lc_exit);
  // The step before added a row, so the last cell is now 4,5. From 4,4 Tab would only move on to
  // row 5 and the exit rule would not come into play.
  grid->SetCol(4);
  grid->SetRow(5);
  PressKey(VK_TAB);
  Pump();
  EXPECT_EQ(form->ActiveControl(), edit);
}

// At the grid's row limit an insert is refused with a clear error before anything moves, by
// InsertRow itself and by Enter and Tab on the last cell with lc_newcolrow.
TEST_F(GridNavigation, AtTheRowLimitNoInsertMovesOrLosesATextAndTheUserIsTold) {
  grid->SetColCount(2);
  grid->SetRowCount(KvGridMaxRows);
  const int last = KvGridMaxRows - 1;
  grid->SetCells(1, last, "last");
  grid->SetCells(1, last - 1, "before last");
  grid->SetCellAlignment(1, last, TMyAlign::alRight);
  const auto kept = [&](const char* what) {
    EXPECT_EQ(grid->RowCount(), KvGridMaxRows) << what;
    EXPECT_EQ(grid->Cells(1, last), "last") << what;
    EXPECT_EQ(grid->Cells(1, last - 1), "before last") << what;
    EXPECT_EQ(grid->GetEffectiveAlignment(1, last), TMyAlign::alRight) << what;
  };
  EXPECT_THROW(grid->InsertRow(last), EInvalidGridOperation);
  kept("InsertRow");
  grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor, goTabs});
  grid->SetAutoEditNextCell(true);
  grid->SetAfterLastCellTab(lc_newcolrow);
  grid->SetRow(last);
  ShowAndFocus();
  PressKey(VK_TAB);
  Pump();
  kept("Tab");
  EXPECT_EQ(BoxesWith("at most"), 1);
  PressKey(VK_RETURN);
  Pump();
  kept("Enter");
  EXPECT_EQ(BoxesWith("at most"), 2);
  EXPECT_EQ(grid->Row(), last);
  // Below the limit the grid grows past the old 32,767 rows.
  grid->RemoveRow(1);
  grid->InsertRow(1);
  EXPECT_EQ(grid->RowCount(), KvGridMaxRows);
  EXPECT_EQ(grid->Cells(1, last), "last");
}

TEST_F(GridNavigation, HeaderClicksNameTheRowOrColumnAndTheCornerNothing) {
  grid->OnFixedColClick = TColEvent(&events, &TGridEvents::FixedCol);
  grid->OnFixedRowClick = TRowEvent(&events, &TGridEvents::FixedRow);
  ShowAndFocus();
  // Takes column and row and clicks the middle of that cell, well away from its borders.
  const auto centre = [&](int c, int r) {
    const TRect rc = grid->CellRect(c, r);
    ClickControl(grid, rc.Left + rc.Width() / 2, rc.Top + rc.Height() / 2);
  };
  // Three clicks must leave two log entries. A corner click that fired either event would put an
  // extra entry in front of them.
  centre(0, 0);
  centre(0, 3);
  centre(2, 0);
  EXPECT_EQ(events.Take(), (Texts{"fixedrow 3", "fixedcol 2"}));
}

class GridClipboard : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    // Pasting and cutting need goEditing, and a selection of several cells needs goRangeSelect.
    grid->SetOptions(grid->Options() + TGridOptions{goEditing, goRangeSelect});
    Clipboard().Clear();
  }
  // The clipboard outlives the test: it is left empty.
  void TearDown() override {
    Clipboard().Clear();
    GridFixture::TearDown();
  }
  // Returns the whole memory block, not the text up to the zero byte, so the expected strings in
  // the tests end with an explicit '\0'. Without a text block the result is empty.
  std::string ClipboardBytes() const {
    HGLOBAL h = Clipboard().GetAsHandle(CF_TEXT);
    if (!h) return {};
    return std::string(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
  }
  void Select(int left, int top, int right, int bottom) { grid->SetSelection(Rect(left, top, right, bottom)); }
};

TEST_F(GridClipboard, CopyWritesTabSeparatedLinesAndPasteFillsTheSelection) {
  grid->SetCells(1, 1, "a");
  grid->SetCells(2, 1, "b");
  grid->SetCells(1, 2, "c");
  grid->SetCells(2, 2, "d");
  ShowAndFocus();
  Select(1, 1, 2, 2);
  PressKey(VK_INSERT, {ssCtrl});
  // Each value is followed by a tab, even the last of its line. Each line is 6 bytes, two lines
  // make 12, and the terminating zero is added separately.
  EXPECT_EQ(ClipboardBytes(), std::string("a\tb\t\r\nc\td\t\r\n", 12) + std::string(1, '\0'));
  // The cells are emptied so that only the paste can bring the values back.
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 2; ++r) grid->SetCells(c, r, "");
  PressKey(VK_INSERT, {ssShift});
  EXPECT_EQ(Column(1, 1, 2), (Texts{"a", "c"}));
  EXPECT_EQ(Column(2, 1, 2), (Texts{"b", "d"}));
  // A block pasted into one cell gives only its first value; an empty value pastes empty.
  Clipboard().SetAsText("x\t\t\r\ny\tz\t\r\n");
  // The selection limits the paste: with one cell selected, neighbours 4,3 and 3,4 stay empty
  // although the block is two by two.
  Select(3, 3, 3, 3);
  PressKey(VK_INSERT, {ssShift});
  EXPECT_EQ(grid->Cells(3, 3), "x");
  EXPECT_EQ(grid->Cells(4, 3), "");
  EXPECT_EQ(grid->Cells(3, 4), "");
  Select(1, 3, 2, 3);
  PressKey(VK_INSERT, {ssShift});
  EXPECT_EQ(grid->Cells(1, 3), "x");
  EXPECT_EQ(grid->Cells(2, 3), "");
}

TEST_F(GridClipboard, CheckCellsCopyTheirValuesAndCutEmptiesOnlyEditableCells) {
  grid->SetCellControl(1, -1, ckCheckBox, "Y;N", false);
  grid->SetCells(1, 1, "Y");
  // Neither Y nor N, so the cell reads as unchecked and is copied as "N".
  grid->SetCells(1, 2, "?");
  grid->SetCells(2, 1, "keep");
  grid->SetCells(2, 2, "go");
  // A cell that isn't editable is still copied by the cut, but keeps its text.
  grid->SetCellEditable(2, 1, false);
  ShowAndFocus();
  Select(1, 1, 2, 2);
  PressKey(VK_DELETE, {ssShift});
  EXPECT_EQ(ClipboardBytes(), std::string("Y\tkeep\t\r\nN\tgo\t\r\n") + std::string(1, '\0'));
  EXPECT_EQ(grid->Cells(2, 1), "keep");
  EXPECT_EQ(grid->Cells(2, 2), "");
  // A grid the user may not edit takes no paste.
  grid->SetOptions(grid->Options() - TGridOptions{goEditing});
  Clipboard().SetAsText("p\tq\t\r\n");
  PressKey(VK_INSERT, {ssShift});
  EXPECT_EQ(grid->Cells(2, 2), "");
}

// A list-only cell takes from the clipboard only what its list offers, as typing there does;
// a pick list that is not list-only takes any text.
TEST_F(GridClipboard, PasteAndCutLeaveAListOnlyCellOnAnItemOfItsList) {
  grid->SetCellControl(1, -1, ckPickList, "apple\tA1\nbanana\tB2", true);
  grid->SetCellControl(2, -1, ckPickList, "apple\nbanana", false);
  for (int r = 1; r <= 3; ++r) grid->SetCells(1, r, "apple");
  ShowAndFocus();
  Clipboard().SetAsText("banana\tpear\t\r\npear\tkiwi\t\r\nA1\t\t\r\n");
  Select(1, 1, 2, 3);
  PressKey(VK_INSERT, {ssShift});
  EXPECT_EQ(Column(1, 1, 3), (Texts{"banana", "apple", "apple"}));
  EXPECT_EQ(Column(2, 1, 3), (Texts{"pear", "kiwi", ""}));
  PressKey(VK_DELETE, {ssShift});
  EXPECT_EQ(Column(1, 1, 3), (Texts{"banana", "apple", "apple"}));
  EXPECT_EQ(Column(2, 1, 3), (Texts{"", "", ""}));
}

TEST_F(GridClipboard, TheClipboardTextEndsAtItsZeroByteAndAMissingBlockPastesNothing) {
  TMemoryStream out;
  ClipboardToStream(&out, CF_TEXT);
  EXPECT_EQ(out.Size(), 0);
  // The block is 64 bytes and its text 5, so the expected stream size of 5 shows that reading
  // stops at the first zero and not at the block's end.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
  std::memcpy(GlobalLock(block), "ab\tcd", 5);
  GlobalUnlock(block);
  Clipboard().Open();
  Clipboard().Clear();
  // The clipboard owns the block from here on, so the test must not free it.
  Clipboard().SetAsHandle(CF_TEXT, block);
  Clipboard().Close();
  ClipboardToStream(&out, CF_TEXT);
  EXPECT_EQ(out.Size(), 5);
  // A stream larger than one chunk goes whole.
  TMemoryStream big;
  const std::string text(70000, 'q');
  big.WriteBuffer(text.data(), static_cast<Longint>(text.size()));
  StreamToClipboard(&big, CF_TEXT);
  EXPECT_EQ(Clipboard().AsText(), text);
  EXPECT_EQ(GlobalSize(Clipboard().GetAsHandle(CF_TEXT)), text.size() + 1);
}

TEST_F(GridNavigation, SortingMovesWholeRowsWithTheirRecordsHintsAndObjects) {
  TObject marker;
  const char* texts[] = {"b", "a", "c"};
  for (int r = 1; r <= 3; ++r) grid->SetCells(0, r, texts[r - 1]);
  grid->SetCells(2, 1, "with b");
  grid->SetCellAlignment(2, 1, TMyAlign::alRight);
  grid->SetHintCell(2, 1, "hint b");
  grid->SetObjects(3, 1, &marker);
  // The arguments are the key column, the first and last row, rows rather than columns, and
  // ascending order. Row 1 with key "b" moves to row 2, and its text, alignment, hint and object
  // are looked for there.
  grid->SortEntry(0, 1, 3, true, true);
  EXPECT_EQ(Column(0, 1, 3), (Texts{"a", "b", "c"}));
  EXPECT_EQ(grid->Cells(2, 2), "with b");
  EXPECT_EQ(grid->GetEffectiveAlignment(2, 2), TMyAlign::alRight);
  EXPECT_EQ(grid->GetHintCell(2, 2), "hint b");
  EXPECT_EQ(grid->Objects(3, 2), &marker);
  // The record moved and was not copied: row 1 now holds the former row 2, which had none.
  EXPECT_EQ(grid->CellProps(2, 1), nullptr);
  grid->SortEntry(0, 1, 3, true, false);
  EXPECT_EQ(Column(0, 1, 3), (Texts{"c", "b", "a"}));
  // Columns by a row, with equal keys and more entries.
  const char* row[] = {"d", "b", "d", "a"};
  for (int c = 1; c <= 4; ++c) grid->SetCells(c, 0, row[c - 1]);
  // With the fourth argument false the key index names a row, here row 0, and columns 1 to 4 are
  // sorted. Both "d" columns must survive.
  grid->SortEntry(0, 1, 4, false, true);
  Texts sorted;
  for (int c = 1; c <= 4; ++c) sorted.push_back(grid->Cells(c, 0));
  EXPECT_EQ(sorted, (Texts{"a", "b", "d", "d"}));
}

// Rows whose keys are equal keep their order, in either direction and with a comparison of
// the user's own; a range outside the grid is refused before anything moves.
class TByLength : public TObject {
 public:
  TStringAlignGrid* Grid = nullptr;
  t_relation Compare(TObject*, int ColRow, int a, int b) {
    const auto la = Grid->Cells(ColRow, a).size(), lb = Grid->Cells(ColRow, b).size();
    return la < lb ? rel_smaller : la == lb ? rel_equal : rel_greater;
  }
};

TEST_F(GridNavigation, SortingKeepsTheOrderOfEqualKeys) {
  grid->SetRowCount(8);
  const char* keys[] = {"k", "a", "kk", "a", "k", "bbb", "a"};
  for (int r = 1; r <= 7; ++r) {
    grid->SetCells(0, r, keys[r - 1]);
    grid->SetCells(2, r, std::to_string(r));
  }
  grid->SetRow(6);
  grid->SortEntry(0, 1, 7, true, true);
  EXPECT_EQ(Column(2, 1, 7), (Texts{"2", "4", "7", "6", "1", "5", "3"}));
  EXPECT_EQ(grid->Row(), 4);  // the cursor follows its row
  grid->SortEntry(0, 1, 7, true, false);
  EXPECT_EQ(Column(2, 1, 7), (Texts{"3", "1", "5", "6", "2", "4", "7"}));
  TByLength byLength;
  byLength.Grid = grid;
  grid->OnCompareCol = TCompareFunction(&byLength, &TByLength::Compare);
  grid->SortEntry(0, 1, 7, true, true);
  EXPECT_EQ(Column(2, 1, 7), (Texts{"1", "5", "2", "4", "7", "3", "6"}));
  EXPECT_THROW(grid->SortEntry(0, 1, 8, true, true), EInvalidGridOperation);
  EXPECT_EQ(Column(2, 1, 7), (Texts{"1", "5", "2", "4", "7", "3", "6"}));
}

}  // namespace
