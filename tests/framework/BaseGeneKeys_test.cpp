// Keys of the base function form: Esc, F1 and its help id, Ctrl+Tab and Ctrl+PgUp/PgDn
// through the pages, Enter navigation in memos and on page-advance controls, and the
// first focus of a page.
#include "BaseGeneFixture.h"

#include <fstream>

#include "platform/os/environment.h"
#include "platform/os/paths.h"
#include "platform/ui/grids.h"
#include "platform/ui/shellapi.h"

TEST(BaseGeneHelp, HelpIdsFromTheProgramId) {
  struct Case {
    const char* id;
    const char* help;
  };
  for (const Case& c : {Case{"XYZR26", "12260000"}, Case{"XYZB26", "13260000"}, Case{"XYZAR7", "62R70000"},
                        Case{"XYZMB1", "83B10000"}, Case{"GLDP41", ""}, Case{"XYZ", ""}, Case{"XYZA", ""}})
    EXPECT_EQ(TfrmBaseGene::HelpId(c.id), c.help) << c.id;
}

TEST_F(BaseGeneFixture, CtrlTabAndCtrlPageKeysMoveThroughThePages) {
  Show();
  ASSERT_EQ(form->pgOption->ActivePage(), form->tsOption1);
  form->ed01->SetFocus();
  PressKey(VK_TAB, {ssCtrl});
  EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption2);
  PressKey(VK_NEXT, {ssCtrl});  // wraps
  EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
  PressKey(VK_PRIOR, {ssCtrl});
  EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption2);
  PressKey(VK_TAB, {ssCtrl, ssShift});
  EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
  // The first enabled control in tab order of the page has the focus.
  EXPECT_EQ(form->ActiveControl(), form->ed01);
  form->ed01->SetEnabled(false);
  PressKey(VK_NEXT, {ssCtrl});
  PressKey(VK_NEXT, {ssCtrl});
  EXPECT_EQ(form->ActiveControl(), form->meDay);
}

TEST_F(BaseGeneFixture, EnterPassesTheFocusOnAndMovesPagesFromPageAdvanceControls) {
  Show();
  form->ed01->SetFocus();
  PressKey(VK_RETURN);
  Application->ProcessMessages();
  EXPECT_EQ(form->ActiveControl(), form->meDay);
  // A memo keeps Enter on its first two lines, and moves on from the third.
  form->meNote->SetFocus();
  form->meNote->SetText("a\r\nb");
  form->meNote->SetSelStart(0);
  PressKey(VK_RETURN);
  Application->ProcessMessages();
  EXPECT_EQ(form->ActiveControl(), form->meNote);
  form->meNote->SetText("a\r\nb\r\nc");
  form->meNote->SetSelStart(static_cast<Integer>(form->meNote->Text().size()));
  PressKey(VK_RETURN);
  Application->ProcessMessages();
  EXPECT_NE(form->ActiveControl(), form->meNote);
  // A page-advance control moves to the next page; on the last page nothing happens.
  form->PageAdvanceControls.push_back(form->chk01);
  form->chk01->SetFocus();
  PressKey(VK_RETURN);
  Application->ProcessMessages();
  EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption2);
  form->PageAdvanceControls.push_back(form->edPrintDate);
  form->edPrintDate->SetFocus();
  PressKey(VK_RETURN);
  Application->ProcessMessages();
  EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption2);
  EXPECT_EQ(form->ActiveControl(), form->edPrintDate);
}

// Enter in a grid of the form walks its cells: the next column, and after the last one the
// first column that is not fixed of the next row, a row appended after the last. The focus
// stays in the grid, also when it is a page-advance control, and while a cell is edited.
TEST_F(BaseGeneFixture, EnterInAGridMovesToTheNextCellAndAppendsARowAfterTheLast) {
  auto* grid = form->Add<TStringGrid>("grd01", 4);
  grid->SetColCount(3);
  grid->SetRowCount(2);
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  form->PageAdvanceControls.push_back(grid);
  Show();
  grid->SetFocus();
  grid->SetCol(1);
  grid->SetRow(1);
  struct Step {
    Integer col, row, rows;
  };
  for (const Step& want : {Step{2, 1, 2}, Step{1, 2, 3}, Step{2, 2, 3}, Step{1, 3, 4}}) {
    PressKey(VK_RETURN);
    Application->ProcessMessages();
    EXPECT_EQ(grid->Col(), want.col) << want.row;
    EXPECT_EQ(grid->Row(), want.row);
    EXPECT_EQ(grid->RowCount(), want.rows);
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
    TWinControl* active = form->ActiveControl();
    auto* editor = dynamic_cast<TInplaceEdit*>(active);
    ASSERT_TRUE(active == grid || (editor && editor->Grid() == grid))
        << (active ? active->ClassName() : AnsiString("nothing"));
  }
  // A cell typed into keeps its text as Enter moves on.
  TypeText("x");
  PressKey(VK_RETURN);
  Application->ProcessMessages();
  EXPECT_EQ(grid->Cells(1, 3), "x");
  EXPECT_EQ(grid->Col(), 2);
}

TEST_F(BaseGeneFixture, EscClosesTheFormAndTheSystemPageIsLaidOutOnce) {
  Show();
  PressKey(VK_NEXT, {ssCtrl});
  EXPECT_TRUE(form->SystemOptionsReady);
  EXPECT_EQ(form->edPrintDate->Left(), 60);
  EXPECT_EQ(form->edPrintDate->Width(), 85);
  KvCallCounter destroyed;
  form->OnDestroy = destroyed.Handler();
  form->edPrintDate->SetFocus();
  PressKey(VK_ESCAPE);
  Application->ProcessMessages();
  EXPECT_EQ(destroyed.Calls, 1);
  form.release();  // freed on close
}

TEST_F(BaseGeneFixture, CtrlAltVOpensTheModuleFilesPropertiesAndCtrlAltShiftVDoesNot) {
  const AnsiString file = GetTempPath() + "GLDP41C.Dll";
  std::ofstream(WindowsToNativePath(file)) << "module";
  form->ModuleFileName = file;
  Show();
  form->ed01->SetFocus();
  auto openWindows = [] {
    int n = 0;
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (dynamic_cast<TKvFilePropertiesForm*>(Screen->Forms(i))) ++n;
    return n;
  };
  PressKey('V', {ssCtrl, ssAlt, ssShift});
  EXPECT_EQ(openWindows(), 0);
  PressKey('V', {ssCtrl, ssAlt});
  ASSERT_EQ(openWindows(), 1);
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* p = dynamic_cast<TKvFilePropertiesForm*>(Screen->Forms(i))) {
      EXPECT_EQ(p->FileName, file);
      delete p;
      break;
    }
}
