// The grid's lookups, rows and columns, hints, and the edit life cycle as a user meets it
// through the desktop.
#include "gridfixture.h"

namespace {

using GridCore = GridFixture;

// Covers how the grid resolves a cell's look and control from its records, how inserting and
// removing rows or columns carries data along, and how hints and edits run. The first tests set
// records and read effective values directly. The hint and edit tests first show and focus the
// grid; the edit tests then send keys, pump, and read the event log, in which before, validate,
// after and cancel trace one edit. Each Take returns only what was logged since the previous one,
// so its place in a test matters.
TEST_F(GridCore, FixedCellsTakeTheirLookFromTheFixedRecordsAndTheRestFromTheOrdinaryOnes) {
  grid->SetColAlignment(1, TMyAlign::alRight);
  grid->SetFixedColAlignment(1, TMyAlign::alCenter);
  grid->SetRowAlignment(0, TMyAlign::alRight);
  grid->ColControl(1)->SetKind(ckEditButton);
  grid->SetColSelectedColor(1, clRed);
  struct Case {
    int Col, Row;
    TMyAlign Align;
  } cases[] = {
      {1, 0, TMyAlign::alCenter},  // fixed row: the fixed-column record, never the column record
      {1, 2, TMyAlign::alRight},   // the column record
      {2, 0, TMyAlign::alLeft},    // fixed: the ordinary row record does not count
      {2, 2, TMyAlign::alLeft},
  };
  for (const Case& c : cases) EXPECT_EQ(grid->GetEffectiveAlignment(c.Col, c.Row), c.Align) << c.Col << "," << c.Row;
  // Control and selection colour of a fixed cell come from the ordinary lists.
  EXPECT_EQ(grid->GetEffectiveControl(1, 0)->Kind(), ckEditButton);
  EXPECT_EQ(grid->GetSelectedCellColor(1, 0), clRed);
  // An unset grid alignment reads as left; fonts and brushes of fixed cells are the fixed ones.
  grid->SetAlignment(TMyAlign::alDefault);
  // Cell (3,3) has no alignment of its own, nor has its column or row, so the grid's unset value
  // decides.
  EXPECT_EQ(grid->GetEffectiveAlignment(3, 3), TMyAlign::alLeft);
  EXPECT_EQ(grid->GetEffectiveBrush(0, 2), grid->FixedBrush());
  EXPECT_EQ(grid->GetEffectiveFont(3, 3), grid->Font());
  grid->SetFixedColor(clYellow);
  EXPECT_EQ(grid->GetEffectiveColor(0, 2), clYellow);
}

TEST_F(GridCore, InsertAndRemoveRowsShiftTextsRecordsAndHints) {
  grid->SetRowCount(4);
  for (int r = 1; r < 4; ++r) grid->SetCells(1, r, "r" + std::to_string(r));
  // The alignment and the hint belong to the text "r2" and must travel with it: to row 3 after the
  // insertion, and away with it when row 3 is removed.
  grid->SetCellAlignment(1, 2, TMyAlign::alRight);
  grid->SetHintCell(1, 2, "h2");
  grid->InsertRow(0);  // below the fixed row: inserted at row 1
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(Column(1, 1, 4), (Texts{"", "r1", "r2", "r3"}));
  EXPECT_EQ(grid->GetEffectiveAlignment(1, 3), TMyAlign::alRight);
  EXPECT_EQ(grid->GetHintCell(1, 3), "h2");
  grid->RemoveRow(3);
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(Column(1, 1, 3), (Texts{"", "r1", "r3"}));
  // "r3" has moved up from row 4 to row 3 and must not inherit what "r2" had there.
  EXPECT_EQ(grid->CellProps(1, 3), nullptr);
  EXPECT_FALSE(grid->HasCellHint(1, 3));
  grid->RemoveRow(9);  // outside: nothing
  EXPECT_EQ(grid->RowCount(), 4);
  // The last non-fixed row is only cleared.
  grid->SetRowCount(2);
  grid->SetCells(1, 1, "only");
  grid->SetCellAlignment(1, 1, TMyAlign::alCenter);
  grid->RemoveRow(1);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(1, 1), "");
  EXPECT_EQ(grid->CellProps(1, 1), nullptr);
}

TEST_F(GridCore, InsertColMovesTheColumnRecordsAndTheCurrentColumn) {
  grid->SetCells(2, 1, "c2");
  grid->SetColAlignment(2, TMyAlign::alRight);
  // The current column lies right of the insertion point, so it becomes 4 and the same column
  // stays current.
  grid->SetCol(3);
  grid->InsertCol(2);
  EXPECT_EQ(grid->ColCount(), 6);
  EXPECT_EQ(grid->Cells(3, 1), "c2");
  EXPECT_EQ(grid->Cells(2, 1), "");
  EXPECT_EQ(grid->GetEffectiveAlignment(3, 1), TMyAlign::alRight);
  EXPECT_EQ(grid->Col(), 4);
}

TEST_F(GridCore, SetCellControlChoosesCellColumnOrRowByTheNegativeIndexes) {
  struct Case {
    int Col, Row;
    TCellControlKind Kind;
    const char* Text;
    // The probe is a cell covered by the record just written: column 0 is read at (0,3), row 2 at
    // (3,2).
    int ProbeCol, ProbeRow;
    const char* Checked;
    const char* Unchecked;
  } cases[] = {
      {0, -1, ckEditButton, "dropped", 0, 3, "", ""},
      {4, -1, ckPickList, "a\nb", 4, 2, "", ""},
      {-1, 2, ckCheckBox, "Y;N", 3, 2, "Y", "N"},
      {2, 3, ckCheckBox, "no separator", 2, 3, "", ""},
      {1, 1, ckText, "shown", 1, 1, "", ""},
  };
  for (const Case& c : cases) {
    // The kind decides what the text means. A check box splits "Y;N" into its checked and
    // unchecked values and leaves both empty without a semicolon; a pick list takes it as lines;
    // an edit button drops it; ckText keeps it.
    grid->SetCellControl(c.Col, c.Row, c.Kind, c.Text, true);
    const TControlInfo* info = grid->GetEffectiveControl(c.ProbeCol, c.ProbeRow);
    EXPECT_EQ(info->Kind(), c.Kind) << c.Text;
    EXPECT_EQ(info->CheckedValue(), c.Checked) << c.Text;
    EXPECT_EQ(info->UncheckedValue(), c.Unchecked) << c.Text;
  }
  EXPECT_EQ(grid->GetEffectiveControl(0, 3)->Text(), "");
  EXPECT_EQ(grid->GetEffectiveControl(1, 1)->Text(), "shown");
  // Row 2 holds a check box record by now, yet the pick list of column 4 is still found here. Its
  // lines come back each ended by CR LF.
  EXPECT_EQ(grid->GetEffectivePickList(4, 2)->Text(), "a\r\nb\r\n");
  EXPECT_TRUE(grid->GetEffectivePickList(4, 2)->ListOnly);
  // Both indexes negative: nothing at all.
  grid->SetCellControl(-1, -1, ckCheckBox, "Y;N", false);
  EXPECT_EQ(grid->CellProps(0, 0), nullptr);
  // None of the cases covers (3,1), so a record written by the call with two negative indexes
  // would show here.
  EXPECT_EQ(grid->GetEffectiveControl(3, 1)->Kind(), ckNone);
}

TEST_F(GridCore, CellHintsFollowTheMouseAndTheEventMaySuppressThem) {
  ShowAndFocus();
  grid->SetHint("grid");
  grid->SetHintCell(2, 3, "cell");
  const TRect cell = grid->CellRect(2, 3);
  THintInfo info;
  info.HintControl = grid;
  info.CursorPos = {cell.Left + 3, cell.Top + 3};
  // CM_HINTSHOW answers 0 to let the hint appear and 1 to suppress it.
  EXPECT_EQ(grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.HintStr, "cell");
  // The hint sits at the cell's top left corner in screen coordinates, although the cursor
  // position is given in client coordinates.
  EXPECT_EQ(info.HintPos, grid->ClientToScreen({cell.Left, cell.Top}));
  EXPECT_EQ(grid->HintCell().X, 2);
  info.CursorPos = {grid->CellRect(1, 1).Left + 1, grid->CellRect(1, 1).Top + 1};
  grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.HintStr, "grid");  // no hint of its own: the grid's
  // Moving to another cell cancels the hint.
  const int cancels = Application->CancelHintCount();
  // The last hint asked for was over cell (1,1), so moving over (2,3) counts as a change of cell
  // and resets the remembered one.
  MouseMoveOn(grid, cell.Left + 2, cell.Top + 2);
  EXPECT_EQ(Application->CancelHintCount(), cancels + 1);
  EXPECT_EQ(grid->HintCell().X, -1);
  // The event may change the text and suppress the hint.
  class THintVeto : public TObject {
   public:
    void Show(TObject*, int c, int r, AnsiString& text, bool& canShow, THintInfo&) {
      text = "changed";
      canShow = c != 1;
    }
  } veto;
  grid->OnShowHintCell = TShowHintCellProc(&veto, &THintVeto::Show);
  // The cursor position is still the one in cell (1,1), so the handler sees column 1 and vetoes;
  // the next request is over column 2 and passes.
  EXPECT_EQ(grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 1);  // suppressed
  info.CursorPos = {cell.Left + 3, cell.Top + 3};
  EXPECT_EQ(grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.HintStr, "changed");
}

TEST_F(GridCore, BeforeEditFiresOnceAndEscRestoresTheTextAndCancels) {
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  grid->SetCells(1, 1, "keep");
  ShowAndFocus();
  PressKey(VK_F2);
  TypeText("xx");
  // F2 within a running edit must not raise the before event a second time.
  PressKey(VK_F2);
  Pump();
  EXPECT_EQ(events.Take(), (Texts{"before 1,1"}));
  ASSERT_TRUE(grid->InEdit());
  PressKey(VK_ESCAPE);
  Pump();
  EXPECT_EQ(grid->Cells(1, 1), "keep");
  EXPECT_FALSE(grid->InplaceEditor()->Visible());
  EXPECT_EQ(events.Take(), (Texts{"cancel 1,1"}));
  EXPECT_FALSE(grid->InEdit());
}

TEST_F(GridCore, EnterEndsTheEditAndMovesToTheNextEditableCell) {
  grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  grid->SetAutoEditNextCell(true);
  // Column 2 is skipped, so Enter goes from column 1 straight to column 3.
  grid->SetColEditable(2, false);
  ShowAndFocus();
  // The editor is always shown, so the first edit begins on showing the grid, before any key.
  // Taking its event here keeps it out of the log checked below.
  EXPECT_EQ(events.Take(), (Texts{"before 1,1"}));
  TypeText("v");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(grid->Cells(1, 1), "v");
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_TRUE(grid->InplaceEditor()->Visible());
  // The old cell is validated and finished before the edit of the new one begins.
  EXPECT_EQ(events.Take(), (Texts{"validate 1,1", "after 1,1", "before 3,1"}));
}

TEST_F(GridCore, ARefusedValueKeepsTheEditorOnTheCell) {
  grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  grid->SetAutoEditNextCell(true);
  events.Refuse = {{1, 1}};
  ShowAndFocus();
  TypeText("bad");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_TRUE(grid->InplaceEditor()->Visible());
  EXPECT_TRUE(grid->InEdit());
  const Texts log = events.Take();
  // The before event of the first edit was not taken out, so validation is the second entry. Only
  // a minimum size is asked for, so further entries are allowed as long as "after" is not among
  // them.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1], "validate 1,1");
  EXPECT_EQ(std::count(log.begin(), log.end(), "after 1,1"), 0);
}

TEST_F(GridCore, LeavingTheGridWhileTheValueIsRefusedKeepsTheFocusInTheGrid) {
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  events.Refuse = {{1, 1}};
  ShowAndFocus();
  PressKey(VK_F2);
  TypeText("no");
  edit->SetFocus();
  Pump();
  TWinControl* active = form->ActiveControl();
  // Either the grid or its in-place editor may hold the focus; what counts is that it did not
  // reach the other edit.
  EXPECT_TRUE(active == grid || active == grid->InplaceEditor()) << (active ? active->Name() : "-");
  EXPECT_TRUE(grid->InplaceEditor()->Visible());
  // The refused text stays in the cell and is not rolled back, unlike after Esc.
  EXPECT_EQ(grid->Cells(1, 1), "no");
  // Accepted: the focus goes where it was sent.
  events.Refuse.clear();
  edit->SetFocus();
  Pump();
  EXPECT_EQ(form->ActiveControl(), edit);
  EXPECT_FALSE(grid->InplaceEditor()->Visible());
  EXPECT_TRUE(grid->ReopenEditor());
}

TEST_F(GridCore, MovingAwayFromAnEditedCellEndsItsEdit) {
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  ShowAndFocus();
  PressKey(VK_F2);
  TypeText("a");
  PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(grid->Cells(1, 1), "a");
  // No before event follows for row 2: without goAlwaysShowEditor, moving there opens no editor.
  EXPECT_EQ(events.Take(), (Texts{"before 1,1", "validate 1,1", "after 1,1"}));
  // The next cell's edit starts on its own: its OnBeforeEdit fires and Esc restores its text.
  grid->SetCells(1, 2, "second");
  PressKey(VK_F2);
  TypeText("zz");
  PressKey(VK_ESCAPE);
  Pump();
  EXPECT_EQ(grid->Cells(1, 2), "second");
  // Esc restores only the cell being edited; the value accepted in row 1 stays.
  EXPECT_EQ(grid->Cells(1, 1), "a");
  EXPECT_EQ(events.Take(), (Texts{"before 1,2", "cancel 1,2"}));
}

// With the editor always shown, each move ends the edit of the cell left once and starts the
// edit of the cell reached once, whatever moves: an arrow key, the mouse, Enter or Tab.
class GridMoves : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor, goTabs});
    grid->SetAutoEditNextCell(true);
  }
  void ClickCell(int c, int r) {
    const TRect rc = grid->CellRect(c, r);
    ClickControl(grid, (rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
    Pump();
  }
  // The cell the editor is on, and whether it shows there with its edit running.
  void ExpectEditing(int c, int r) {
    SCOPED_TRACE("editing " + std::to_string(c) + "," + std::to_string(r));
    EXPECT_EQ(grid->Col(), c);
    EXPECT_EQ(grid->Row(), r);
    EXPECT_TRUE(grid->InplaceEditor()->Visible());
    EXPECT_TRUE(grid->InEdit());
  }
};

TEST_F(GridMoves, AKeyboardMoveTheMouseAndEnterGiveOneSetOfEventsEach) {
  ShowAndFocus();
  EXPECT_EQ(events.Take(), (Texts{"before 1,1"}));
  TypeText("a");
  PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(events.Take(), (Texts{"before 1,2", "validate 1,1", "after 1,1"}));
  EXPECT_EQ(grid->Cells(1, 1), "a");
  ExpectEditing(1, 2);
  ClickCell(2, 2);
  EXPECT_EQ(events.Take(), (Texts{"before 2,2", "validate 1,2", "after 1,2"}));
  ExpectEditing(2, 2);
  TypeText("b");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(events.Take(), (Texts{"validate 2,2", "after 2,2", "before 3,2"}));
  EXPECT_EQ(grid->Cells(2, 2), "b");
  ExpectEditing(3, 2);
  PressKey(VK_UP);
  Pump();
  EXPECT_EQ(events.Take(), (Texts{"before 3,1", "validate 3,2", "after 3,2"}));
  // Nothing is left to come, and the focus going round starts no edit of its own.
  edit->SetFocus();
  Pump();
  grid->SetFocus();
  Pump();
  EXPECT_EQ(events.Take(), (Texts{"validate 3,1", "after 3,1"}));
}

TEST_F(GridMoves, TabWalksTheRowsWithOneSetOfEventsEachStep) {
  grid->SetCol(3);
  ShowAndFocus();
  PressKey(VK_TAB);
  PressKey(VK_TAB);  // past the last column: the first of the next row
  PressKey(VK_TAB, {ssShift});
  Pump();
  EXPECT_EQ(events.Take(), (Texts{"before 3,1",                                 //
                                  "before 4,1", "validate 3,1", "after 3,1",  //
                                  "before 1,2", "validate 4,1", "after 4,1",  //
                                  "before 4,1", "validate 1,2", "after 1,2"}));
  ExpectEditing(4, 1);
}

TEST_F(GridMoves, ARefusedValueIsValidatedOnceAndItsEditGoesOn) {
  events.Refuse = {{1, 1}};
  ShowAndFocus();
  TypeText("bad");
  PressKey(VK_DOWN);
  Pump();
  // The cell below was reached but never edited: it is neither validated nor reported.
  EXPECT_EQ(events.Take(), (Texts{"before 1,1", "before 1,2", "validate 1,1"}));
  ExpectEditing(1, 1);
  EXPECT_EQ(grid->InplaceEditor()->Text(), "bad");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(events.Take(), (Texts{"validate 1,1"}));
  ExpectEditing(1, 1);
  events.Refuse.clear();
  grid->InplaceEditor()->SelectAll();
  TypeText("good");
  PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(events.Take(), (Texts{"before 1,2", "validate 1,1", "after 1,1"}));
  EXPECT_EQ(grid->Cells(1, 1), "good");
  ExpectEditing(1, 2);
}

// Removing a row keeps the cursor on its row, or on the row that takes the place of the
// removed one.
TEST_F(GridCore, RemoveRowMovesTheCurrentRowUpOnlyForARowAboveIt) {
  struct Case {
    int Current, Removed, After;
  } cases[] = {{4, 2, 3}, {4, 4, 3}, {3, 1, 2}, {2, 3, 2}, {2, 2, 2}};
  for (const Case& k : cases) {
    grid->SetRowCount(5);
    grid->SetRow(k.Current);
    grid->RemoveRow(k.Removed);
    EXPECT_EQ(grid->RowCount(), 4) << k.Current << "/" << k.Removed;
    EXPECT_EQ(grid->Row(), k.After) << k.Current << "/" << k.Removed;
  }
}

}  // namespace
