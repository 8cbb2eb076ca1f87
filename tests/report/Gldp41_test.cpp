// The accounting report form as the chain of its bases sets it up: its stored name, its
// revision stamp and the counts of its request.
#include <gtest/gtest.h>

#include "common/SystemObject.h"
#include "controls/BtChkBox.h"
#include "controls/KvRadioGroup.h"
#include "data/KvAppTestbed.h"
#include "report/Gldp41.h"

TEST(Gldp41, TheChainSetsUpTheReportForm) {
  KvAppTestbed machine;
  TfrmGldp41* f = NewForm<TfrmGldp41>(nullptr);
  EXPECT_EQ(f->Name(), "frmGldp41");
  EXPECT_EQ(f->VersionStamp, "900221");
  f->ModuleFileName = "C:\\Suite\\GLDP41C.Dll";
  f->SystemObject = KvTestSystemObject();
  EXPECT_TRUE(f->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}))) << f->MessageTexts;
  EXPECT_EQ(f->ProgramId, "GLDP41");
  EXPECT_EQ(f->ServerClass, "GLDP41S.Class1");
  EXPECT_EQ(f->EnvCount, 14);
  EXPECT_EQ(f->BaseOptionCount, 4);
  // Nine report conditions and four options of the bases.
  EXPECT_EQ(f->OptionCount, 13);
  EXPECT_EQ(f->Features, 4);
  delete f;
}

// A scheme loads the level, then the last-level box, then nothing of the detail choice
// again: what the user saved must be what the form shows.
TEST(Gldp41, ASchemeKeepsTheAccountLevelAndTheDetailChoice) {
  KvAppTestbed machine;
  TfrmGldp41* f = NewForm<TfrmGldp41>(nullptr);
  f->ModuleFileName = "C:\\Suite\\GLDP41C.Dll";
  f->SystemObject = KvTestSystemObject();
  ASSERT_TRUE(f->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}))) << f->MessageTexts;
  const AnsiString fields = "rg07.itemindex;ed07.text;chk07.checked;";
  struct Case {
    const char* values;
    const char* level;
    bool levelEnabled, boxChecked, boxEnabled;
  };
  for (const Case& c : {Case{"0\r\n3\r\nFalse\r\n", "3", true, false, true},
                        Case{"0\r\n\r\nTrue\r\n", "", false, true, true},
                        Case{"0\r\n\r\nFalse\r\n", "1", true, false, true},
                        Case{"1\r\n2\r\nFalse\r\n", "2", false, false, false}}) {
    SCOPED_TRACE(c.values);
    ASSERT_TRUE(f->LoadScheme(fields, c.values)) << f->MessageTexts;
    EXPECT_EQ(f->ed07->Text(), c.level);
    EXPECT_EQ(f->ed07->Enabled(), c.levelEnabled);
    EXPECT_EQ(f->chk07->Checked(), c.boxChecked);
    EXPECT_EQ(f->chk07->Enabled(), c.boxEnabled);
    // Back to the start's state for the next case.
    f->rg07->SetItemIndex(0);
    f->rg07Click(f->rg07);
  }
  delete f;
}
