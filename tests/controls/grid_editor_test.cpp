// The grid's in-place editor: check cells, list-only pick lists with their incremental
// search and drop-down, and edit-button cells.
#include "gridfixture.h"
#include "platform/os/environment.h"

namespace {

class GridEditor : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    SetTestTickCount(100000);
  }
  void TearDown() override {
    SetTestTickCount(std::nullopt);
    GridFixture::TearDown();
  }
  TNewInplaceEdit* EditorOn(int c, int r) {
    grid->SetCol(c);
    grid->SetRow(r);
    PressKey(VK_F2);
    Pump();
    auto* e = grid->Editor();
    EXPECT_NE(e, nullptr);
    return e;
  }
  void Tick(DWORD ms) { SetTestTickCount(GetTickCount() + ms); }
};

TEST_F(GridEditor, SpaceAndAPressToggleACheckCellAndNothingElseChangesIt) {
  grid->SetCellControl(1, -1, ckCheckBox, "Y;N", false);
  grid->SetCells(1, 1, "Y");
  grid->SetCells(1, 2, "other");
  ShowAndFocus();
  EXPECT_EQ(grid->GetCellDisplayText(1, 2), "N");  // neither value reads as unchecked
  TNewInplaceEdit* e = EditorOn(1, 1);
  ASSERT_TRUE(e->Visible());
  PressKey(VK_SPACE);
  EXPECT_EQ(grid->Cells(1, 1), "N");
  PressKey(VK_SPACE);
  EXPECT_EQ(grid->Cells(1, 1), "Y");
  TypeText("abc");
  PressKey(VK_DELETE);
  EXPECT_EQ(grid->Cells(1, 1), "Y");
  MouseDownOn(e, 3, 3);
  MouseUpOn(e, 3, 3);
  EXPECT_EQ(grid->Cells(1, 1), "N");
}

TEST_F(GridEditor, AListOnlyCellSearchesItsItemsAsTheUserTypes) {
  grid->SetCellControl(2, -1, ckPickList, "apple\nbanana\navocado\ncherry", true);
  ShowAndFocus();
  TNewInplaceEdit* e = EditorOn(2, 1);
  ASSERT_EQ(e->EditStyle(), 2);
  struct Step {
    DWORD Pause;
    const char* Key;
    const char* Cell;
  } steps[] = {
      {0, "a", "apple"},     {500, "v", "avocado"}, {2500, "b", "banana"},  // the pause starts a new search
      {100, "c", "cherry"},  // "bc" matches nothing: "c" alone
      {100, "z", "cherry"},  // nothing at all: the cell keeps its value, nothing is typed
  };
  for (const Step& s : steps) {
    Tick(s.Pause);
    TypeText(s.Key);
    EXPECT_EQ(grid->Cells(2, 1), s.Cell) << s.Key;
    EXPECT_EQ(e->Text(), s.Cell) << s.Key;
  }
  EXPECT_EQ(std::count(events.Log.begin(), events.Log.end(), "combo"), 4);
  PressKey(VK_DELETE);
  EXPECT_EQ(e->Text(), "cherry");
}

TEST_F(GridEditor, TheDropDownShowsAtMostItsRowsAndASecondPressClosesItUnchanged) {
  AnsiString many;
  for (int i = 0; i < 20; ++i) many += "item" + std::to_string(i) + "\n";
  grid->SetCellControl(1, -1, ckPickList, many, true);
  grid->SetCellControl(2, -1, ckPickList, "x\ny\nz", true);
  grid->SetCells(2, 1, "y");
  ShowAndFocus();
  struct Case {
    int Col;
    int Rows;
  } cases[] = {{1, 8}, {2, 3}};
  for (const Case& c : cases) {
    TNewInplaceEdit* e = EditorOn(c.Col, 1);
    MouseDownOn(e, 4, 4);  // anywhere on a list-only cell
    MouseUpOn(e, 4, 4);
    ASSERT_TRUE(e->ListVisible()) << c.Col;
    TPopupListbox* list = e->PickList();
    EXPECT_EQ(list->Height(), c.Rows * list->ItemHeight() + 4);
    EXPECT_EQ(list->Top(), e->ClientToScreen({0, 0}).Y + e->Height());
    MouseDownOn(e, 4, 4);
    MouseUpOn(e, 4, 4);
    EXPECT_FALSE(e->ListVisible());
    // Esc restores the text the cell had when its edit started (a list-only cell keeps
    // its editor open).
    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(e->Text(), grid->Cells(c.Col, 1));
  }
  EXPECT_EQ(grid->Cells(2, 1), "y");
  // Alt+Down opens, Enter takes the selected item.
  TNewInplaceEdit* e = EditorOn(2, 1);
  EXPECT_EQ(e->Text(), "y");
  EXPECT_TRUE(e->Visible());
  PressKey(VK_DOWN, {ssAlt});
  ASSERT_TRUE(e->ListVisible());
  EXPECT_EQ(form->ActiveControl(), e);  // the editor keeps the focus while the list is down
  EXPECT_EQ(e->PickList()->ItemIndex(), 1);  // the item equal to the text
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_FALSE(e->ListVisible());
  EXPECT_EQ(grid->Cells(2, 1), "z");
}

TEST_F(GridEditor, AltEnterOnAnEditButtonCellClicksTheButtonOnceAndTypesNothing) {
  grid->SetCellControl(1, -1, ckEditButton, "", false);
  grid->SetCells(1, 1, "v");
  ShowAndFocus();
  TNewInplaceEdit* e = EditorOn(1, 1);
  ASSERT_EQ(e->EditStyle(), 1);
  PressKey(VK_RETURN, {ssAlt});
  Pump();
  EXPECT_EQ(std::count(events.Log.begin(), events.Log.end(), "button"), 1);
  EXPECT_EQ(e->Text(), "v");
  EXPECT_TRUE(e->Visible());
  // A press and release on the button clicks it as well.
  const TRect b = e->ButtonRect();
  MouseDownOn(e, b.Left + 3, b.Top + 3);
  EXPECT_TRUE(e->Pressed());
  MouseUpOn(e, b.Left + 3, b.Top + 3);
  EXPECT_FALSE(e->Pressed());
  EXPECT_EQ(std::count(events.Log.begin(), events.Log.end(), "button"), 2);
}

TEST_F(GridEditor, TheEditorTakesTheCellsFontColourAndStyle) {
  grid->CellFont(1, 1)->SetColor(clRed);
  grid->CellBrush(1, 1)->SetColor(clYellow);
  ShowAndFocus();
  TNewInplaceEdit* e = EditorOn(1, 1);
  EXPECT_EQ(e->Font()->Color(), clRed);
  EXPECT_EQ(e->Color(), clYellow);
  EXPECT_EQ(e->EditStyle(), 0);
  EXPECT_EQ(e->EditCol, 1);
  EXPECT_EQ(e->EditRow, 1);
}

}  // namespace
