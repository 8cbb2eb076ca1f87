// The grid's drawing on the canvas recorder (positions from the grid's own layout and the
// platform's metrics), the last-column adjustment and the scroll redraw.
#include "gridfixture.h"

namespace {

class GridDrawing : public GridFixture {
 protected:
  // Clearing the recorder first leaves the operations of this one repaint alone in the result. The
  // vector is a copy owned by the caller, so a later Paint doesn't disturb it.
  std::vector<KvCanvasOp> Paint() {
    grid->Canvas()->ClearOperations();
    grid->Repaint();
    return grid->Canvas()->Operations();
  }
  static std::vector<KvCanvasOp> OfKind(const std::vector<KvCanvasOp>& ops, KvCanvasOpKind kind) {
    std::vector<KvCanvasOp> out;
    for (const KvCanvasOp& op : ops)
      if (op.Kind == kind) out.push_back(op);
    return out;
  }
  // The text operation of a cell: the one whose rectangle lies inside the cell.
  static const KvCanvasOp* TextIn(const std::vector<KvCanvasOp>& ops, const TRect& cell) {
    // Only the top-left corner is tested: left and top count as inside, right and bottom as
    // outside. A later match replaces an earlier one, and null means the cell drew no text. The
    // pointer leads into ops, so that vector must stay alive and unchanged while the pointer is
    // used.
    const KvCanvasOp* found = nullptr;
    for (const KvCanvasOp& op : ops)
      if (op.Kind == KvCanvasOpKind::DrawText && op.Rect.Left >= cell.Left && op.Rect.Top >= cell.Top &&
          op.Rect.Left < cell.Right && op.Rect.Top < cell.Bottom)
        found = &op;
    return found;
  }
  // Negative amounts make InflateRect move all four sides inwards, so 60 by 20 shrunk by 2 becomes
  // 56 by 16. The rectangle comes by value and the caller's cell stays as it was.
  static TRect Shrunk(TRect r, int by) {
    InflateRect(r, -by, -by);
    return r;
  }
};

class TColourHook : public TObject {
 public:
  void Calc(TObject*, int c, int r, TRect, TGridDrawState, TFont*, TBrush* brush) {
    if (c == 2 && r == 2) brush->SetColor(clFuchsia);
  }
};

TEST_F(GridDrawing, TextIsPlacedByAlignmentWrapAndMask) {
  grid->SetCells(1, 2, "right");
  grid->SetCellAlignment(1, 2, TMyAlign::alRight);
  grid->SetCells(2, 2, "wrapped text");
  grid->SetCellAlignment(2, 2, TMyAlign::alCenter);
  grid->SetCellWordwrap(2, 2, ww_wordwrap);
  grid->SetCells(3, 2, "abc");
  grid->SetCellEditMask(3, 2, "000;0;_");  // letters fill no digit position
  grid->SetCells(4, 2, "12");
  grid->SetCellEditMask(4, 2, "(00);0;_");
  ShowAndFocus();
  const auto ops = Paint();
  // Columns 3 and 4 get no alignment of their own; DT_LEFT is 0, so left-aligned text shows no
  // flag beside DT_NOPREFIX. Column 3 must still record a text operation, one with an empty
  // string, because the loop asserts that an operation exists.
  struct Case {
    int Col;
    const char* Text;
    unsigned Flags;
  } cases[] = {
      {1, "right", DT_RIGHT | DT_NOPREFIX},
      {2, "wrapped text", DT_CENTER | DT_WORDBREAK | DT_NOPREFIX},
      {3, "", DT_NOPREFIX},
      {4, "(12)", DT_NOPREFIX},
  };
  for (const Case& c : cases) {
    const TRect cell = grid->CellRect(c.Col, 2);
    const KvCanvasOp* op = TextIn(ops, cell);
    ASSERT_NE(op, nullptr) << c.Col;
    EXPECT_EQ(op->Text, c.Text) << c.Col;
    EXPECT_EQ(op->Flags, c.Flags) << c.Col;
    EXPECT_EQ(op->Rect, Shrunk(cell, 2)) << c.Col;
  }
}

TEST_F(GridDrawing, ACheckCellShowsItsBitmapCentredAndNoText) {
  // A row of -1 gives the control to the whole column, which is why rows 2 and 3 both show a
  // bitmap below. "maybe" in row 3 is neither of the two values and still gets one.
  grid->SetCellControl(1, -1, ckCheckBox, "Y;N", false);
  grid->SetCells(1, 2, "Y");
  grid->SetCells(1, 3, "maybe");
  ShowAndFocus();
  const auto ops = Paint();
  const auto copies = OfKind(ops, KvCanvasOpKind::BrushCopy);
  const TBitmap* check = grid->CheckBitmap();
  ASSERT_GT(check->Width(), 0);
  for (int r : {2, 3}) {
    const TRect cell = grid->CellRect(1, r);
    // The halves are integer divisions, followed by a fixed shift of 2 right and 1 down. With a 60
    // by 20 cell and a 13 by 13 bitmap, x is Left + 23 + 2 and y is Top + 3 + 1.
    const int x = cell.Left + (cell.Width() - check->Width()) / 2 + 2;
    const int y = cell.Top + (cell.Height() - check->Height()) / 2 + 1;
    bool found = false;
    for (const KvCanvasOp& op : copies)
      if (op.Rect.Left == x && op.Rect.Top == y) found = true;
    EXPECT_TRUE(found) << r;
    EXPECT_EQ(TextIn(ops, cell), nullptr) << r;
  }
  // The two pictures differ: the checked one is drawn for Y only.
  EXPECT_NE(grid->CheckBitmap()->Pixel(7, 8), grid->UncheckBitmap()->Pixel(7, 8));
}

TEST_F(GridDrawing, CellButtonsShowOnTheSelectedCellWithEditingOnly) {
  grid->SetCellControl(1, -1, ckPickList, "a\nb", true);
  grid->SetCellControl(2, -1, ckEditButton, "", false);
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  ShowAndFocus();
  // The button is the rightmost 16 pixels of the cell over its full height: a cell ending at 125
  // has it from 109 to 125. The fill must match that rectangle exactly. The operations are a
  // parameter because the test paints three times.
  const auto buttonFace = [&](const std::vector<KvCanvasOp>& ops, int c, int r) {
    const TRect cell = grid->CellRect(c, r);
    const TRect b = Rect(cell.Right - 16, cell.Top, cell.Right, cell.Bottom);
    for (const KvCanvasOp& op : ops)
      if (op.Kind == KvCanvasOpKind::FillRect && op.Rect == b && op.BrushColor == clBtnFace) return true;
    return false;
  };
  auto ops = Paint();
  EXPECT_TRUE(buttonFace(ops, 1, 1));
  EXPECT_FALSE(buttonFace(ops, 1, 2));  // not selected
  // The combo arrow in the button text colour; the text rectangle leaves the button out.
  const TRect cell = grid->CellRect(1, 1);
  // x0 is the middle of the 16 pixel button. With cell.Right 125, Top 25 and a height of 25, x0 is
  // 117 and y0 is 37, so the arrow's points are 113,35 and 119,35 and 116,38.
  const int x0 = cell.Right - 8, y0 = cell.Top + cell.Height() / 2;
  bool arrow = false;
  for (const KvCanvasOp& op : OfKind(ops, KvCanvasOpKind::Polygon))
    if (op.Points == std::vector<TPoint>{{x0 - 4, y0 - 2}, {x0 + 2, y0 - 2}, {x0 - 1, y0 + 1}} && op.BrushColor == clBtnText)
      arrow = true;
  EXPECT_TRUE(arrow);
  grid->SetCol(2);
  ops = Paint();
  EXPECT_TRUE(buttonFace(ops, 2, 1));
  // An edit button carries three black squares of 2 by 2 in place of the arrow. They are counted
  // over the whole paint, so a second button drawn elsewhere would also break the expected 3.
  int dots = 0;
  for (const KvCanvasOp& op : OfKind(ops, KvCanvasOpKind::FillRect))
    if (op.BrushColor == clBlack && op.Rect.Width() == 2 && op.Rect.Height() == 2) ++dots;
  EXPECT_EQ(dots, 3);
  // goEditing is still set here, since the new option is added to the existing ones. Row selection
  // alone is enough to take the button away.
  grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
  ops = Paint();
  EXPECT_FALSE(buttonFace(ops, 2, 1));
}

TEST_F(GridDrawing, TheColourHookChangesOneCellAndSelectionTakesTheSelectedColours) {
  TColourHook hook;
  grid->OnCalcCellColors = TCalcCellColorsEvent(&hook, &TColourHook::Calc);
  grid->SetOptions(grid->Options() + TGridOptions{goRangeSelect, goDrawFocusSelected});
  // The rectangle is in cell coordinates with both ends included: columns 3 and 4 of row 3. Only
  // 4,3 gets a selected colour of its own, so 3,3 shows the general one.
  grid->SetSelection(Rect(3, 3, 4, 3));
  grid->SetCellSelectedColor(4, 3, clOlive);
  ShowAndFocus();
  const auto ops = Paint();
  const auto fillOf = [&](int c, int r) {
    // The last fill that starts at the cell's corner wins, as it would on a real canvas where
    // later fills cover earlier ones. clNone comes back when no fill starts there.
    TColor colour = clNone;
    for (const KvCanvasOp& op : OfKind(ops, KvCanvasOpKind::FillRect))
      if (op.Rect.Left == grid->CellRect(c, r).Left && op.Rect.Top == grid->CellRect(c, r).Top) colour = op.BrushColor;
    return colour;
  };
  EXPECT_EQ(fillOf(2, 2), clFuchsia);
  EXPECT_EQ(fillOf(1, 2), grid->Color());
  EXPECT_EQ(fillOf(3, 3), clActiveCaption);
  EXPECT_EQ(fillOf(4, 3), clOlive);
  EXPECT_EQ(fillOf(0, 2), grid->FixedColor());
  const KvCanvasOp* selectedText = TextIn(ops, grid->CellRect(3, 3));
  ASSERT_NE(selectedText, nullptr);
  EXPECT_EQ(selectedText->FontColor, clWhite);
}

TEST_F(GridDrawing, WithoutVerticalLinesACellTakesTheLinesRoomToTheRight) {
  grid->SetCells(1, 1, "t");
  grid->SetGridLineWidth(3);
  grid->SetOptions(grid->Options() - TGridOptions{goVertLine});
  ShowAndFocus();
  const TRect cell = grid->CellRect(1, 2);
  grid->SetCells(1, 2, "u");
  const auto ops = Paint();
  const KvCanvasOp* op = TextIn(ops, cell);
  ASSERT_NE(op, nullptr);
  // Without the vertical line the cell also paints the line's 3 pixels. A cell 60 wide grows to
  // 63, and the text rectangle, 2 in from each side, is 59 wide.
  TRect grown = cell;
  grown.Right += grid->GridLineWidth();
  EXPECT_EQ(op->Rect, Shrunk(grown, 2));
}

TEST_F(GridDrawing, WithoutDefaultDrawingOnlyTheBackgroundStepsRunAndOnDrawCellFires) {
  class TDrawn : public TObject {
   public:
    int Count = 0;
    void Draw(TObject*, int, int, TRect, TGridDrawState) { ++Count; }
  } drawn;
  grid->OnDrawCell = TDrawCellEvent(&drawn, &TDrawn::Draw);
  grid->SetCellControl(1, -1, ckCheckBox, "Y;N", false);
  grid->SetCells(2, 2, "text");
  grid->SetDefaultDrawing(false);
  ShowAndFocus();
  const auto ops = Paint();
  // Fixed cells are counted too. The handler is attached before ShowAndFocus, so the equality
  // holds only if each cell fires exactly once over showing and painting together.
  EXPECT_EQ(drawn.Count, grid->ColCount() * grid->RowCount());
  EXPECT_TRUE(OfKind(ops, KvCanvasOpKind::BrushCopy).empty());
  EXPECT_TRUE(OfKind(ops, KvCanvasOpKind::DrawText).empty());
}

TEST_F(GridDrawing, TheLastColumnFillsTheClientWidthAndScrollingRedrawsWhileDragging) {
  grid->SetAutoAdjustLastCol(true);
  int others = 0;
  for (int c = 0; c < grid->ColCount() - 1; ++c) others += grid->ColWidths(c);
  // One grid line is taken off per column, the last one included. With four other columns of 60, a
  // line of 1 and a client width of 400, the last column gets 400 - 240 - 5 = 155.
  EXPECT_EQ(grid->ColWidths(grid->ColCount() - 1), grid->ClientWidth() - others - grid->ColCount() * grid->GridLineWidth());
  grid->SetColWidths(0, 120);
  grid->SetGridLineWidth(2);  // a line width change adjusts again
  // Column 0 went from 60 to 120, so the other columns together take 60 more.
  others += 120 - 60;
  EXPECT_EQ(grid->ColWidths(grid->ColCount() - 1), grid->ClientWidth() - others - grid->ColCount() * 2);
  grid->SetRowCount(40);
  ShowAndFocus();
  // The low word is the scroll code and the high word the thumb position. Without redraw while
  // scrolling, a tracking message leaves the top row at 1, the first row below the fixed one; the
  // same message moves it to 7 once the setting is on.
  SendMessage(grid->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
  EXPECT_EQ(grid->TopRow(), 1);
  grid->SetRedrawWhileScroll(true);
  SendMessage(grid->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
  EXPECT_EQ(grid->TopRow(), 7);
}

}  // namespace
