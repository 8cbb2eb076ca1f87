// The host's system object, counter and validator, called late-bound as the module calls
// them, over the demo installation's suite database.
#include <gtest/gtest.h>

#include "peers/sysobj/SysObject.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"

using namespace kvsys;

namespace {

AnsiString Gb(const char* utf8) { return Utf8ToCodePage(utf8, 936); }

class SysObjectTest : public ::testing::Test {
 protected:
  Variant sys = KvSysObject::FromSeed(KvSysObject::DemoSeed());
  KvSysObject* Sys() { return KvSysObject::Of(sys); }
  bool Refused(const char* what) {
    for (const AnsiString& line : Sys()->Calls())
      if (line.rfind("refused", 0) == 0 && line.find(what) != AnsiString::npos) return true;
    return false;
  }
  // CheckValue(Table, QueryId, DbName, Keys, Row) with every argument by reference.
  bool Check(const char* table, const char* query, Variant keys, Variant& row,
             const char* member = "CheckValue") {
    Variant t = AnsiString(table), q = AnsiString(query), db = AnsiString("DEMO");
    Variant validator = OlePropertyGet(sys, "Com_Validator");
    OlePropertySet(validator, "ProductID", 1);
    OlePropertySet(validator, "BaseLimited", Variant(WideString(u"\x03" u"0\x03")));
    return OleFunction(validator, member,
                       {VarByRef(t), VarByRef(q), VarByRef(db), VarByRef(keys), VarByRef(row)})
        .AsBoolean();
  }
  Variant SimpleSql(const AnsiString& sql, const AnsiString& column,
                    const AnsiString& function = "SIMPLESQL") {
    Variant keys = VarArrayOf({sql, column});
    return OleFunction(OlePropertyGet(sys, "Com_Counter"), "GetCounter",
                       {function, VarByRef(keys), VarArrayOf({"C01", "DEMO"})});
  }
};

}  // namespace

TEST_F(SysObjectTest, TheEditionAndTheHelpersAreProperties) {
  Sys()->ProductID = 5;
  EXPECT_EQ(OlePropertyGet(sys, "versiontype").AsInteger(), 1);
  EXPECT_EQ(OlePropertyGet(sys, "ProductID").AsInteger(), 5);
  // One helper of each kind per system object, whatever the case of the name.
  Variant counter = OlePropertyGet(sys, "Com_Counter");
  EXPECT_EQ(VarToDispatch(counter), VarToDispatch(OlePropertyGet(sys, "COM_COUNTER")));
  EXPECT_TRUE(VarToDispatch(counter)->HasMember("GetSysInfo"));
  EXPECT_TRUE(VarToDispatch(OlePropertyGet(sys, "Com_Validator"))->HasMember("CheckValue"));
  EXPECT_TRUE(VarToDispatch(OlePropertyGet(sys, "Com_F2Window"))->HasMember("F2GetData"));
  // Read-only: a host's settings are not changed by the module.
  EXPECT_THROW(OlePropertySet(sys, "ProductID", 3), EOleException);
  EXPECT_THROW(OleFunction(sys, "NoSuchMember"), EOleException);
}

TEST_F(SysObjectTest, MessagesComeInTheDatabaseCodePageAndTheLanguageOfTheDemo) {
  EXPECT_EQ(VarToStr(OleFunction(sys, "GetMessage", {"E", "000038"})),
            Gb("(E;000038) 启动参数不足: 缺少第五个参数%s"));
  // Type letters in either case; three parameters where the use gives three.
  EXPECT_EQ(VarToStr(OleFunction(sys, "GetMessage", {"w", "000002"})),
            Gb("(W;000002) %s的大小应为%s, 实际上限为%s"));
  Sys()->Language = "ENG";
  EXPECT_EQ(VarToStr(OleFunction(sys, "GetMessage", {"E", "000013"})),
            "(E;000013) The job could not be submitted: %s");
  // A message the suite does not have names itself.
  EXPECT_EQ(VarToStr(OleFunction(sys, "GetMessage", {"E", "999999"})), "Message E;999999 %s");
  EXPECT_THROW(OleFunction(sys, "GetMessage", {"E"}), EOleException);
  EXPECT_EQ(Sys()->Calls().front(), "GetMessage(E, 000038)");
}

TEST_F(SysObjectTest, FileDescriptorsAndHelp) {
  EXPECT_EQ(VarToStr(OleFunction(sys, "GetFileList", {VarArrayOf({"GLDP41S.DLL"})})),
            "<Modify>20261201120000</Modify><Path>\\\\DEMOSRV\\Trevalo\\S_PKG\\gldp41s.dll</Path>");
  EXPECT_EQ(VarToStr(OleFunction(sys, "GetFileList", {VarArrayOf({"other.dll"})})), "");
  EXPECT_TRUE(VarIsEmpty(OleFunction(sys, "CallHelp", {VarArrayOf({"XYZ", "12260000"})})));
  EXPECT_EQ(Sys()->Calls().back(), "CallHelp([XYZ, 12260000])");
}

TEST_F(SysObjectTest, SystemInformationKeepsTheSuitesNames) {
  Variant company = AnsiString("C01");
  Variant info = OleFunction(OlePropertyGet(sys, "Com_Counter"), "GetSysInfo", {VarByRef(company)});
  ASSERT_EQ(VarArrayDimCount(info), 2);
  EXPECT_EQ(VarArrayLowBound(info, 1), 0);
  EXPECT_EQ(VarArrayHighBound(info, 1), 1);
  const int n = VarArrayHighBound(info, 2) + 1;
  EXPECT_EQ(n, 9);
  // Names as the suite writes them, in mixed case: a reader asking for "sys001" or "sys181"
  // must compare ignoring case.
  auto find = [&](const char* name) {
    for (int i = 0; i < n; ++i)
      if (SameText(VarToStr(info.GetElement({0, i})), name)) return VarToStr(info.GetElement({1, i}));
    return AnsiString("(none)");
  };
  EXPECT_EQ(VarToStr(info.GetElement({0, 0})), "Sys001");
  EXPECT_EQ(find("sys001"), "1");
  EXPECT_EQ(find("sys002"), "/");
  EXPECT_EQ(find("kvt002"), Gb("示范股份有限公司"));
  EXPECT_EQ(find("sys181"), "Y");
  EXPECT_EQ(find("Sys010"), Gb("商品分类方式四"));
  // A company without system information.
  Variant other = AnsiString("C99");
  EXPECT_TRUE(VarIsEmpty(
      OleFunction(OlePropertyGet(sys, "Com_Counter"), "GetSysInfo", {VarByRef(other)})));
}

TEST_F(SysObjectTest, TheCounterAnswersOnlyTheModulesOwnQueries) {
  Variant level = SimpleSql("SELECT MAX(MA022) MA022 FROM $$ACTMA ", "MA022");
  ASSERT_TRUE(VarIsArray(level));
  EXPECT_EQ(level.GetElement({0}).GetElement({0}).AsInteger(), 5);
  EXPECT_EQ(VarToStr(SimpleSql("SELECT MA003 FROM KVTINTMA WHERE MA001='StartupPortal' ", "MA003")
                         .GetElement({0})
                         .GetElement({0})),
            "N");
  EXPECT_EQ(VarToStr(SimpleSql("SELECT MA003 FROM KVTINTMA WHERE MA001='Portal WS' ", "MA003")
                         .GetElement({0})
                         .GetElement({0})),
            "http://127.0.0.1:8081/PortalWS");

  // Anything else is refused and recorded, and never run.
  struct Case {
    const char* sql;
    const char* column;
    const char* function;
  };
  const Case refused[] = {
      {"SELECT MAX(MA022) MA022 FROM $$ACTMA", "MA022", "SIMPLESQL"},  // without the blank
      {"select max(MA022) MA022 from $$ACTMA ", "MA022", "SIMPLESQL"},
      {"SELECT MAX(MA022) MA022 FROM $$ACTMA ", "MA001", "SIMPLESQL"},  // another column
      {"SELECT MA003 FROM KVTINTMA WHERE MA001='StartupPortal' ; DELETE FROM ACTMA ", "MA003",
       "SIMPLESQL"},
      {"DROP TABLE ACTMA", "MA022", "SIMPLESQL"},
      {"SELECT MAX(MA022) MA022 FROM $$ACTMA ", "MA022", "SimpleSQL"},  // the host gets upper case
      {"SELECT MAX(MA022) MA022 FROM $$ACTMA ", "MA022", "NEXTNUMBER"},
  };
  for (const Case& c : refused) {
    EXPECT_TRUE(VarIsEmpty(SimpleSql(c.sql, c.column, c.function))) << c.sql;
    EXPECT_TRUE(Refused("GetCounter")) << c.sql;
  }
  // The accounts are all still there.
  EXPECT_EQ(Sys()->Database().Select("SELECT MA001 FROM ACTMA", {}).size(), 5u);
  // Keys that are not a pair of texts.
  Variant keys = AnsiString("SELECT MAX(MA022) MA022 FROM $$ACTMA ");
  EXPECT_TRUE(VarIsEmpty(OleFunction(OlePropertyGet(sys, "Com_Counter"), "GetCounter",
                                     {"SIMPLESQL", VarByRef(keys), Unassigned})));
}

TEST_F(SysObjectTest, TheValidatorFindsTheRowsTheModuleReads) {
  Variant row;
  // The program table: [0] title, [4] log flag, [7] English title, at least eight columns.
  ASSERT_TRUE(Check("ADMMB", "01", VarArrayOf({"GLDP41"}), row));
  EXPECT_GE(VarArrayHighBound(row, 1), 7);
  EXPECT_EQ(VarToStr(row[0]), Gb("部门别自定义报表"));
  EXPECT_EQ(VarToStr(row[4]), "N");
  EXPECT_EQ(VarToStr(row[7]), "Custom Report by Department");
  ASSERT_TRUE(Check("ADMMB", "11", VarArrayOf({"GLDR26"}), row));
  EXPECT_EQ(VarToStr(row[3]), "Y");
  // A program the table does not know: not found, and the row is left as it was.
  row = AnsiString("untouched");
  EXPECT_FALSE(Check("ADMMB", "01", VarArrayOf({"GLDX99"}), row));
  EXPECT_EQ(VarToStr(row), "untouched");

  // Footer and sign-in preset: twelve columns.
  ASSERT_TRUE(Check("CMSMT", "01", VarArrayOf({"GLDP41"}), row));
  EXPECT_EQ(VarArrayHighBound(row, 1), 11);
  EXPECT_EQ(VarToStr(row[0]), "F01");
  EXPECT_EQ(VarToStr(row[1]), "Y");
  EXPECT_EQ(VarToStr(row[3]), Gb("制表人:"));
  EXPECT_EQ(VarToStr(row[6]), "S01");
  EXPECT_EQ(VarToStr(row[11]), Gb("出纳:"));
  // One footer by kind and id: its lines in columns 1 to 3.
  ASSERT_TRUE(Check("CMSMS", "01", VarArrayOf({"2", "S02"}), row));
  EXPECT_EQ(VarToStr(row[0]), "S02");
  EXPECT_EQ(VarToStr(row[1]), Gb("总经理:"));
  EXPECT_FALSE(Check("CMSMS", "01", VarArrayOf({"1", "S02"}), row));
  // The report site, the report structure name, a scheme name.
  ASSERT_TRUE(Check("CMSMA", "02", VarArrayOf({""}), row));
  EXPECT_EQ(VarToStr(row[0]), "http://127.0.0.1:8080");
  ASSERT_TRUE(Check("ACTTE", "02", VarArrayOf({"R02", "2"}), row));
  EXPECT_EQ(VarToStr(row[0]), Gb("部门费用明细表"));
  EXPECT_FALSE(Check("ACTTE", "02", VarArrayOf({"T01", "2"}), row));
  EXPECT_TRUE(Check("GENES", "01", VarArrayOf({Gb("月报"), "U01", "GLDP41"}), row));
  EXPECT_FALSE(Check("GENES", "01", VarArrayOf({Gb("月报"), "U02", "GLDP41"}), row));
  // Where the application server keeps the schemes, the validator asks it.
  std::vector<AnsiString> asked;
  Sys()->SetSchemeLookup([&](const AnsiString& name, const AnsiString& user, const AnsiString& program) {
    asked = {name, user, program};
    return user == "U02";
  });
  EXPECT_TRUE(Check("GENES", "01", VarArrayOf({"x", "U02", "GLDP41"}), row));
  EXPECT_EQ(VarToStr(row[0]), "x");
  EXPECT_FALSE(Check("GENES", "01", VarArrayOf({Gb("月报"), "U01", "GLDP41"}), row));
  EXPECT_EQ(asked, (std::vector<AnsiString>{Gb("月报"), "U01", "GLDP41"}));
  Sys()->SetSchemeLookup({});
  // QueryData answers every row.
  ASSERT_TRUE(Check("CMSMA", "02", VarArrayOf({""}), row, "QueryData"));
  EXPECT_TRUE(VarIsArray(row[0]));

  // Unknown tables and queries, and too few keys, find nothing; keys are bound, never SQL.
  EXPECT_FALSE(Check("ACTXX", "01", VarArrayOf({"1"}), row));
  EXPECT_FALSE(Check("ADMMB", "99", VarArrayOf({"GLDP41"}), row));
  EXPECT_FALSE(Check("GENES", "01", VarArrayOf({"x"}), row));
  EXPECT_FALSE(Check("ADMMB", "01", VarArrayOf({"GLDP41' OR '1'='1"}), row));
  EXPECT_TRUE(Refused("ACTXX 01"));
  // The properties the module writes before each look-up.
  Variant validator = OlePropertyGet(sys, "Com_Validator");
  EXPECT_EQ(OlePropertyGet(validator, "productid").AsInteger(), 1);
  EXPECT_EQ(VarToWideStr(OlePropertyGet(validator, "BaseLimited")), u"\x03" u"0\x03");
}

TEST(SysObjectOpen, CreateUsesTheNamedDatabase) {
  const std::string path = testing::TempDir() + "sysobj-open-" + std::to_string(getpid()) + ".db";
  std::remove(path.c_str());
  {
    KvSuiteDatabase db(path);
    db.LoadSeed("table MESSAGES TYPE ID LANG PARAMS TEXT\nE\t000038\tCHS\t1\tmine %s\n");
  }
  setenv("KV_SUITE_DB", path.c_str(), 1);
  Variant sys = KvSysObject::Create();
  unsetenv("KV_SUITE_DB");
  EXPECT_EQ(VarToStr(OleFunction(sys, "GetMessage", {"E", "000038"})), "mine %s");
  // Without a database named, the built-in demo seed.
  EXPECT_NE(VarToStr(OleFunction(KvSysObject::Create(), "GetMessage", {"E", "000038"})), "mine %s");
  std::remove(path.c_str());
}
