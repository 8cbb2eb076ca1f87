// The accounting report form as the chain of its bases sets it up: its stored name, its
// revision stamp and the counts of its request.
#include <gtest/gtest.h>

#include "common/SystemObject.h"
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
