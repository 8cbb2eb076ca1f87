// The grid engine: layout, keys and the current cell, the editor's life cycle, scrolling,
// painting through the canvas, and the stored column widths.
#include "platform/classes/filer.h"
#include "platform/classes/formtext.h"
#include "platform/classes/streams.h"
#include "platform/ui/grids.h"
#include "uifixture.h"

namespace {

class TGridLog : public TObject {
 public:
  struct Drawn {
    int Col, Row;
    TGridDrawState State;
    TRect Rect;
  };
  std::vector<Drawn> Cells;
  void DrawCell(TObject*, int c, int r, TRect rect, TGridDrawState s) { Cells.push_back({c, r, s, rect}); }
  const Drawn* Find(int c, int r) const {
    for (const Drawn& d : Cells)
      if (d.Col == c && d.Row == r) return &d;
    return nullptr;
  }
};

class GridTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    grid = Add<TStringGrid>("Grid1", form, 8, 8, 300, 200);
    grid->SetDefaultColWidth(40);
    grid->SetDefaultRowHeight(20);
    grid->SetColCount(6);
    grid->SetRowCount(12);
    edit = Add<TEdit>("Edit1", form, 8, 240);
    form->Show();
    grid->SetFocus();
  }
  // The left edge of a column from the widths and lines, the way the grid lays them out.
  int ColLeft(int c) const {
    int x = 0;
    for (int i = 0; i < grid->FixedCols(); ++i) x += grid->ColWidths(i) + grid->GridLineWidth();
    for (int i = grid->LeftCol(); i < c; ++i) x += grid->ColWidths(i) + grid->GridLineWidth();
    return x;
  }
  int RowTop(int r) const {
    int y = 0;
    for (int i = 0; i < grid->FixedRows(); ++i) y += grid->RowHeights(i) + grid->GridLineWidth();
    for (int i = grid->TopRow(); i < r; ++i) y += grid->RowHeights(i) + grid->GridLineWidth();
    return y;
  }
  TStringGrid* grid;
  TEdit* edit;
};

TEST_F(GridTest, CellsAreLaidOutFromTheWidthsHeightsAndLinesAndFoundUnderTheMouse) {
  grid->SetColWidths(1, 55);
  grid->SetGridLineWidth(2);
  const TRect r = grid->CellRect(2, 3);
  EXPECT_EQ(r, Rect(ColLeft(2), RowTop(3), ColLeft(2) + 40, RowTop(3) + 20));
  struct Case {
    int X, Y, Col, Row;
  } cases[] = {
      {0, 0, 0, 0},
      {ColLeft(1) + 54, RowTop(1), 1, 1},
      {ColLeft(2) - 1, RowTop(2) - 1, 1, 1},  // the line after a cell belongs to it
      {ColLeft(2), RowTop(2), 2, 2},
      {-1, 5, -1, -1},
      {grid->ClientWidth() + 3, 5, -1, -1},
  };
  for (const Case& c : cases) {
    int col = -9, row = -9;
    grid->MouseToCell(c.X, c.Y, col, row);
    EXPECT_EQ(col, c.Col) << c.X << "," << c.Y;
    EXPECT_EQ(row, c.Row) << c.X << "," << c.Y;
  }
  // Scrolled out of view: no rectangle.
  grid->SetTopRow(4);
  EXPECT_EQ(grid->CellRect(2, 2), TRect{});
  EXPECT_EQ(grid->CellRect(2, 4).Top, RowTop(4));
}

TEST_F(GridTest, ExtentsBeyondAnyScreenAreHeldToTheGridsRange) {
  // Widths and heights lie between -1 (no room, the line included) and 0x7FFF, grid lines
  // between 0 and 0xFF, so that no sum over the columns overflows.
  struct Case {
    int Given, Kept;
  } cases[] = {{-2147483609, -1}, {-1, -1}, {0, 0}, {55, 55}, {0x7FFF, 0x7FFF}, {0x10000, 0x7FFF}};
  for (const Case& c : cases) {
    grid->SetColWidths(2, c.Given);
    EXPECT_EQ(grid->ColWidths(2), c.Kept) << c.Given;
    grid->SetRowHeights(2, c.Given);
    EXPECT_EQ(grid->RowHeights(2), c.Kept) << c.Given;
  }
  grid->SetDefaultColWidth(-5000);
  EXPECT_EQ(grid->DefaultColWidth(), -1);
  grid->SetGridLineWidth(-3);
  EXPECT_EQ(grid->GridLineWidth(), 0);
  grid->SetGridLineWidth(1 << 30);
  EXPECT_EQ(grid->GridLineWidth(), 0xFF);
  // Laid out and painted with the extreme values, the grid stays within its client area.
  grid->SetColCount(2000);
  grid->SetDefaultColWidth(0x7FFF);
  grid->Repaint();
  EXPECT_EQ(grid->CellRect(grid->ColCount() - 1, 1), TRect{});
}

// A grid holds up to KvGridMaxRows rows, far past what one Integer of summed heights
// reaches; a larger size is refused and the grid stays as it was.
TEST_F(GridTest, ALongGridLaysOutItsLastRowsAndRefusesASizePastItsLimits) {
  grid->SetDefaultRowHeight(0x7FFF);
  grid->SetRowCount(100000);
  grid->SetRowHeights(0, 20);
  EXPECT_EQ(grid->RowCount(), 100000);
  PressKey(VK_END, {ssCtrl});
  EXPECT_EQ(grid->Row(), 99999);
  EXPECT_EQ(grid->TopRow(), 99999);
  const TRect last = grid->CellRect(grid->Col(), 99999);
  EXPECT_GT(last.Height(), 0);
  EXPECT_EQ(grid->MouseCoord(last.Left + 1, last.Top + 1).Y, 99999);
  grid->Repaint();
  EXPECT_THROW(grid->SetRowCount(KvGridMaxRows + 1), EInvalidGridOperation);
  EXPECT_THROW(grid->SetColCount(KvGridMaxCols + 1), EInvalidGridOperation);
  EXPECT_EQ(grid->RowCount(), 100000);
  EXPECT_EQ(grid->ColCount(), 6);
}

TEST_F(GridTest, ArrowKeysMoveTheCurrentCellAndScrollItIntoView) {
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  PressKey(VK_RIGHT);
  PressKey(VK_DOWN);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
  PressKey(VK_UP);
  PressKey(VK_UP);  // the fixed row is never current
  EXPECT_EQ(grid->Row(), 1);
  PressKey(VK_END, {ssCtrl});
  EXPECT_EQ(grid->Col(), 5);
  EXPECT_EQ(grid->Row(), 11);
  const TRect r = grid->CellRect(5, 11);
  EXPECT_GT(r.Height(), 0);
  EXPECT_LE(r.Bottom, grid->ClientHeight());
  EXPECT_GT(grid->TopRow(), 1);
}

TEST_F(GridTest, TheEditorShowsTheCellTextAndWritesItBackWhenItCloses) {
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  grid->SetCells(1, 1, "old");
  PressKey(VK_F2);
  ASSERT_TRUE(grid->EditorMode());
  TInplaceEdit* e = grid->InplaceEditor();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->Visible());
  EXPECT_TRUE(e->Focused());
  EXPECT_EQ(e->Text(), "old");
  EXPECT_EQ(e->BoundsRect(), grid->CellRect(1, 1));
  TypeText("new");
  EXPECT_EQ(e->Text(), "oldnew");  // F2 leaves the caret at the end
  PressKey(VK_RETURN);
  EXPECT_FALSE(e->Visible());
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(grid->Cells(1, 1), "oldnew");
}

// The editor that moves with the current cell keeps the focus inside the grid: the grid is
// neither left nor entered on the way.
TEST_F(GridTest, AnAlwaysShownEditorMovesWithoutTheGridLosingTheFocus) {
  struct TExits : TObject {
    int Count = 0;
    void Exit(TObject*) { ++Count; }
  } exits;
  grid->OnExit = TNotifyEvent(&exits, &TExits::Exit);
  grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  grid->SetCells(1, 2, "below");
  PressKey(VK_F2);
  ASSERT_TRUE(grid->InplaceEditor()->Focused());
  PressKey(VK_DOWN);
  PressKey(VK_RIGHT);
  Application->ProcessMessages();
  EXPECT_EQ(exits.Count, 0);
  EXPECT_TRUE(grid->InplaceEditor()->Focused());
  EXPECT_EQ(grid->InplaceEditor()->BoundsRect(), grid->CellRect(2, 2));
}

TEST_F(GridTest, TypingOnTheGridOpensTheEditorWithTheCharacterAndMovingKeepsTheText) {
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  grid->SetCells(1, 1, "was");
  TypeText("ab");
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  EXPECT_EQ(grid->InplaceEditor()->Text(), "ab");
  PressKey(VK_DOWN);
  EXPECT_EQ(grid->Cells(1, 1), "ab");
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_FALSE(grid->InplaceEditor()->Visible());
  // Without goEditing a character changes nothing.
  grid->SetOptions(grid->Options() - TGridOptions{goEditing});
  TypeText("z");
  EXPECT_EQ(grid->Cells(1, 2), "");
}

TEST_F(GridTest, TabWalksTheTabStopColumnsOnlyWithGoTabs) {
  PressKey(VK_TAB);
  EXPECT_EQ(form->ActiveControl(), edit);  // without goTabs Tab leaves the grid
  grid->SetFocus();
  grid->SetOptions(grid->Options() + TGridOptions{goTabs});
  grid->SetTabStops(2, false);
  struct Step {
    TShiftState Shift;
    int Col, Row;
  } steps[] = {{{}, 3, 1}, {{}, 4, 1}, {{}, 5, 1}, {{}, 1, 2}, {{ssShift}, 5, 1}, {{ssShift}, 4, 1}, {{ssShift}, 3, 1},
               {{ssShift}, 1, 1}};
  for (const Step& s : steps) {
    PressKey(VK_TAB, s.Shift);
    EXPECT_EQ(grid->Col(), s.Col);
    EXPECT_EQ(grid->Row(), s.Row);
  }
  EXPECT_EQ(form->ActiveControl(), grid);
}

TEST_F(GridTest, ScrollMessagesMoveTheTopRowAndThumbTrackingNeedsItsOption) {
  // The last top row is the one from which the remaining rows fill the client area.
  const int fit = (grid->ClientHeight() - RowTop(grid->FixedRows())) / (20 + grid->GridLineWidth());
  const int maxTop = grid->RowCount() - fit;
  const struct {
    WPARAM WParam;
    int Top;
  } steps[] = {
      {SB_LINEDOWN, 2}, {SB_LINEDOWN, 3}, {SB_LINEUP, 2}, {MAKEWPARAM(SB_THUMBTRACK, 4), 2},
      {MAKEWPARAM(SB_THUMBPOSITION, 4), 4}, {SB_TOP, 1}, {SB_BOTTOM, maxTop}, {SB_PAGEDOWN, maxTop},
  };
  for (const auto& s : steps) {
    SendMessage(grid->Handle(), WM_VSCROLL, s.WParam, 0);
    EXPECT_EQ(grid->TopRow(), s.Top);
  }
  grid->SetOptions(grid->Options() + TGridOptions{goThumbTracking});
  SendMessage(grid->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
  EXPECT_EQ(grid->TopRow(), 3);
}

TEST_F(GridTest, PaintHandsEveryVisibleCellToDrawCellWithItsState) {
  TGridLog log;
  grid->OnDrawCell = TDrawCellEvent(&log, &TGridLog::DrawCell);
  grid->Repaint();
  const int visibleCols = grid->FixedCols() + grid->VisibleColCount() + 1;  // the partly shown one too
  const int visibleRows = grid->FixedRows() + grid->VisibleRowCount() + 1;
  EXPECT_EQ(static_cast<int>(log.Cells.size()), std::min(visibleCols, grid->ColCount()) * std::min(visibleRows, grid->RowCount()));
  const auto* corner = log.Find(0, 0);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->State, TGridDrawState{gdFixed});
  const auto* current = log.Find(1, 1);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->State, (TGridDrawState{gdSelected, gdFocused}));
  EXPECT_EQ(current->Rect, grid->CellRect(1, 1));
  EXPECT_EQ(log.Find(2, 2)->State, TGridDrawState{});
  // The focused cell carries the focus rectangle.
  bool focusRect = false;
  for (const KvCanvasOp& op : grid->Canvas()->Operations())
    if (op.Kind == KvCanvasOpKind::DrawFocusRect && op.Rect == grid->CellRect(1, 1)) focusRect = true;
  EXPECT_TRUE(focusRect);
}

TEST_F(GridTest, ColumnWidthsAndRowHeightsAreStoredWhenTheyDifferFromTheDefault) {
  grid->SetColWidths(2, 77);
  grid->SetRowHeights(3, 33);
  TMemoryStream stream;
  WriteComponentToStream(&stream, grid);
  TStringGrid copy(nullptr);
  copy.SetColCount(6);
  copy.SetRowCount(12);
  stream.SetPosition(0);
  ReadComponentFromStream(&stream, &copy);
  EXPECT_EQ(copy.DefaultColWidth(), 40);
  EXPECT_EQ(copy.ColWidths(2), 77);
  EXPECT_EQ(copy.ColWidths(1), 40);
  EXPECT_EQ(copy.RowHeights(3), 33);
  // Nothing differs: nothing is stored.
  TStringGrid plain(nullptr);
  TMemoryStream plainStream;
  WriteComponentToStream(&plainStream, &plain);
  plainStream.SetPosition(0);
  EXPECT_EQ(ObjectBinaryToText(&plainStream).find("ColWidths"), std::string::npos);
}

}  // namespace

namespace {

// A grid described with no fixed column starts at its first column, as the class library's
// does: a new count of fixed columns or rows puts the current cell and the view at the first
// cell that is not fixed.
TEST_F(GridTest, ANewCountOfFixedColumnsOrRowsStartsAtTheFirstCellNotFixed) {
  grid->SetCol(3);
  grid->SetRow(5);
  grid->SetFixedCols(0);
  EXPECT_EQ(grid->Col(), 0);
  EXPECT_EQ(grid->LeftCol(), 0);
  EXPECT_EQ(grid->Row(), 5);
  grid->SetFixedRows(2);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->TopRow(), 2);
  // The same count again moves nothing.
  grid->SetCol(4);
  grid->SetFixedCols(0);
  EXPECT_EQ(grid->Col(), 4);
}

}  // namespace
