// The suite database's seed loader: what it stores, in which code page, and what it refuses.
#include <gtest/gtest.h>

#include "peers/sysobj/SuiteDb.h"
#include "peers/sysobj/SysObject.h"
#include "platform/rtl/codepage.h"

using namespace kvsys;

TEST(SuiteSeed, TextsAreStoredInTheDatabaseCodePage) {
  KvSuiteDatabase db(":memory:");
  EXPECT_EQ(db.LoadSeed("codepage 936\n"
                        "table SYSINFO COMPANY NAME VALUE\n"
                        "C01\tKVT002\t示范公司\n"
                        "# a comment between rows\n"
                        "\n"
                        "C01\tNote\ta\\tb\\\\c\n"
                        "table ACTTE TE002 TE001\n"  // a subset, in another order
                        "部门损益表\tR01\n"),
            3);
  EXPECT_EQ(db.CodePage(), 936);
  const auto rows = db.Select("SELECT VALUE FROM SYSINFO WHERE NAME = ?", {"KVT002"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], Utf8ToCodePage("示范公司", 936));
  EXPECT_EQ(rows[0][0].size(), 8u);  // GB2312 bytes, two a character
  EXPECT_EQ(*db.SelectOne("SELECT VALUE FROM SYSINFO WHERE NAME = ?", {"Note"}), "a\tb\\c");
  const auto te = db.Select("SELECT TE001, TE002, TE003 FROM ACTTE", {});
  ASSERT_EQ(te.size(), 1u);
  EXPECT_EQ(te[0][0], "R01");
  EXPECT_EQ(te[0][1], Utf8ToCodePage("部门损益表", 936));
  EXPECT_EQ(te[0][2], "");  // left out: empty

  // Rows are fields and TABs: an empty first field, or one that reads "table", is a row.
  EXPECT_EQ(db.LoadSeed("table KVTMA MA001 MA002\n\tno code\ntable\tnamed table\n"), 2);
  EXPECT_EQ(*db.SelectOne("SELECT MA002 FROM KVTMA WHERE MA001 = ?", {"table"}), "named table");
  EXPECT_EQ(*db.SelectOne("SELECT MA002 FROM KVTMA WHERE MA001 = ?", {""}), "no code");
}

// A statement run again answers for its new values alone: one left unbound is empty, not the
// value an earlier call bound; rows stored since are seen.
TEST(SuiteSeed, AStatementRunAgainAnswersForItsNewValues) {
  KvSuiteDatabase db(":memory:");
  db.LoadSeed("table SYSINFO COMPANY NAME VALUE\nC01\tA\t1\nC01\tB\t2\n");
  const char* const sql = "SELECT VALUE FROM SYSINFO WHERE NAME = ? OR NAME = ? ORDER BY VALUE";
  EXPECT_EQ(db.Select(sql, {"B", "A"}).size(), 2u);
  const auto one = db.Select(sql, {"B"});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0][0], "2");
  db.LoadSeed("table SYSINFO COMPANY NAME VALUE\nC01\tB\t3\n");
  EXPECT_EQ(db.Select(sql, {"B"}).size(), 2u);
}

TEST(SuiteSeed, ABrokenSeedNamesItsLineAndStoresNothing) {
  struct Case {
    const char* seed;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"table NOSUCH A B\n", 1, "unknown table"},
      {"table SYSINFO COMPANY NAME NOPE\n", 1, "no column"},
      {"table SYSINFO COMPANY NAME NAME\n", 1, "named twice"},
      {"C01\tSys001\t1\n", 1, "before any table"},
      {"table SYSINFO COMPANY NAME VALUE\nC01\tSys001\n", 2, "2 fields"},
      {"table SYSINFO COMPANY NAME VALUE\nC01\tSys001\t1\\x\n", 2, "unknown escape"},
      {"table SYSINFO COMPANY NAME VALUE\nC01\tSys001\t1\\\n", 2, "lone backslash"},
      {"codepage 1252\n", 1, "unknown code page"},
      {"table SYSINFO COMPANY NAME VALUE\ncodepage 936\n", 2, "before the tables"},
      {"codepage 936\ncodepage 936\n", 2, "second codepage"},
      // A text the code page cannot hold, and bytes that are not UTF-8.
      {"codepage 437\ntable SYSINFO COMPANY NAME VALUE\nC01\tKVT002\t示范\n", 3, "cannot hold"},
      {"table SYSINFO COMPANY NAME VALUE\nC01\tKVT002\t\xff\xfe\n", 2, "not UTF-8"},
      // Message texts must take the parameters their row says.
      {"table MESSAGES TYPE ID LANG PARAMS TEXT\nE\t000038\tCHS\t1\tno parameter\n", 2,
       "takes 0 parameters"},
      {"table MESSAGES TYPE ID LANG PARAMS TEXT\nW\t000002\tCHS\t3\t%s %s\n", 2,
       "takes 2 parameters"},
      {"table MESSAGES TYPE ID LANG PARAMS TEXT\nE\t000038\tCHS\tone\t%s\n", 2, "a number"},
  };
  for (const Case& c : cases) {
    KvSuiteDatabase db(":memory:");
    try {
      db.LoadSeed(c.seed);
      ADD_FAILURE() << "accepted: " << c.seed;
    } catch (const KvSeedError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.seed << " -> " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    // Nothing of a refused seed is stored, not even the rows before the broken line.
    EXPECT_TRUE(db.Select("SELECT * FROM SYSINFO", {}).empty()) << c.seed;
  }
}

TEST(SuiteSeed, PlaceholdersAreCountedAsFormatReadsThem) {
  const std::pair<const char*, int> cases[] = {
      {"plain", 0}, {"%s", 1}, {"%s and %d", 2}, {"100%% done", 0}, {"%5.2f%%%s", 2},
      {"%-10s|%0:s", 2}, {"trailing %", 0}, {"%s%s%s", 3},
  };
  for (auto [text, n] : cases) EXPECT_EQ(CountPlaceholders(text), n) << text;
}

TEST(SuiteSeed, TheDemoSeedLoadsAndAFileDatabaseKeepsIt) {
  const std::string path = testing::TempDir() + "suitedb-test-" + std::to_string(getpid()) + ".db";
  std::remove(path.c_str());
  {
    KvSuiteDatabase db(path);
    EXPECT_GT(db.LoadSeed(KvSysObject::DemoSeed()), 50);
  }
  KvSuiteDatabase again(path);
  EXPECT_EQ(again.CodePage(), 936);
  // Every message the module shows is there in both languages.
  for (const char* lang : {"CHS", "ENG"})
    EXPECT_EQ(again.Select("SELECT ID FROM MESSAGES WHERE LANG = ?", {lang}).size(), 26u) << lang;
  std::remove(path.c_str());
  EXPECT_THROW(KvSuiteDatabase("/nonexistent/folder/suite.db"), KvSuiteDbError);
}
