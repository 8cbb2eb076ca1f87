// The class of the base function form's test report form, and the suite database of its
// tests.
#include "BaseGeneFixture.h"

#include "platform/classes/typinfo.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldFixture) {}

std::string KvBaseGeneSeed() {
  std::string seed =
      "codepage 936\n"
      "table SYSINFO COMPANY NAME VALUE\n"
      "C01\tSys001\t1\n"
      "C01\tSys002\t/\n"
      "C01\tKVT002\tTest Co\n"
      "table ADMMB MB001 MB002 MB003 MB004 MB005 MB006 MB007 MB008 MB009\n"
      "GLDP41\tReport by department\tGLD\tP\tN\t900221\t\tReport by department\tN\n"
      "table ACTTE TE001 TE002 TE003\n"
      "01\tName 01\t2\n"
      "02\tName 02\t2\n"
      "07\tSeven\t1\n"
      "table ACTMR MR001 MR002 MR003 MR004\n"
      "01\tSales\t1\t\n"
      "02\tStock\t1\t\n"
      "table CMSMS MS001 MS002 MS003 MS004 MS005 MS006\n"
      "1\tF01\tFooter\ta\tb\tc\n"
      "table MESSAGES TYPE ID LANG PARAMS TEXT\n";
  // Every message the tests meet says which it is; W 000002 and 000003 take three values.
  const char* ids[][2] = {{"E", "000001"}, {"E", "000005"}, {"E", "000013"}, {"E", "000036"}, {"E", "000037"},
                          {"E", "000038"}, {"I", "000003"}, {"I", "000004"}, {"I", "000008"}, {"I", "000009"},
                          {"I", "000010"}, {"Q", "000020"}, {"R", "100235"}, {"W", "000004"}, {"W", "000014"}};
  for (const auto& m : ids) seed += std::string(m[0]) + "\t" + m[1] + "\tCHS\t1\t" + m[0] + m[1] + ":%s\n";
  for (const char* id : {"000002", "000003"}) seed += std::string("W\t") + id + "\tCHS\t3\tW" + id + ":%s/%s/%s\n";
  for (const char* type : {"C", "D", "W", "E", "I", "Q", "R"})
    seed += std::string(type) + "\t000010\tCHS\t1\t" + type + "000010:%s\n";
  return seed;
}
