// Keys of the base function form: Esc, F1 and its help id, Ctrl+Tab and Ctrl+PgUp/PgDn
// through the pages, Enter navigation in memos and on page-advance controls, and the
// first focus of a page.
#include "BaseGeneFixture.h"

#include <fstream>

#include "platform/os/environment.h"
#include "platform/os/paths.h"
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
