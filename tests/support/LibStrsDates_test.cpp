#include "support/LibStrsDates.h"

#include <gtest/gtest.h>

#include "KvBuild.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/variant.h"

namespace {

TEST(LibStrsDates, FormatByStyle) {
  const TDateTime march1 = EncodeDate(2024, 3, 1);
  const TDateTime may5 = EncodeDate(1999, 5, 5);
  struct Case {
    int style;
    TDateTime date;
    const char* full;
    const char* yearMonth;
  };
  const Case cases[] = {
      {1, march1, "2024/03/01", "2024/03"},
      {2, march1, "03/01/2024", "03/2024"},
      {3, march1, "01/03/2024", "03/2024"},  // month first, as in style 2
      {4, march1, "113/03/01", "113/03"},    // a Minguo year of 100 or more shows three digits
      {5, march1, "113/03/01", "113/03"},
      {4, may5, "88/05/05", "88/05"},
      {5, may5, "088/05/05", "088/05"},
      {4, EncodeDate(1906, 7, 8), "-05/07/08", "-05/07"},  // before 1911: the minus sign is kept
      {5, EncodeDate(1911, 1, 2), "000/01/02", "000/01"},
      {1, EncodeDate(5, 6, 7), "0005/06/07", "0005/06"},
      {0, march1, "", ""},
      {6, march1, "", ""},
      {1, 0, "", ""},  // the date 0 is no date
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateByStyle(c.style, "/", c.date), c.full) << c.style << " " << c.full;
    EXPECT_EQ(FormatYearMonthByStyle(c.style, "/", c.date), c.yearMonth) << c.style << " " << c.full;
  }
  // Only the first character of the separator text is written; an empty one writes none.
  EXPECT_EQ(FormatDateByStyle(1, "-/", march1), "2024-03-01");
  EXPECT_EQ(FormatDateByStyle(1, "", march1), "20240301");
  EXPECT_EQ(FormatYearMonthByStyle(2, ".x", march1), "03.2024");
  // The time of day plays no part.
  EXPECT_EQ(FormatDateByStyle(1, "/", march1 + 0.99), "2024/03/01");
}

TEST(LibStrsDates, ParseByStyle) {
  struct Case {
    const char* text;
    int style;
    const char* sep;
    TDateTime expected;
  };
  const Case cases[] = {
      {"2024/3/1", 1, "/", EncodeDate(2024, 3, 1)},
      {" 2024 / 03 / 01 ", 1, "/", EncodeDate(2024, 3, 1)},
      {"3/1/2024", 2, "/", EncodeDate(2024, 3, 1)},
      {"1/3/2024", 3, "/", EncodeDate(2024, 3, 1)},
      {"113/3/1", 4, "/", EncodeDate(2024, 3, 1)},
      {"113/3/1", 5, "/", EncodeDate(2024, 3, 1)},
      {"88/5/5", 4, "/", EncodeDate(1999, 5, 5)},
      {"113/2/30", 4, "/", EncodeDate(2024, 3, 1)},  // day 30 counted on from 1 February
      {"2024/2/31", 1, "/", EncodeDate(2024, 3, 2)},
      {"2023/12/32", 1, "/", EncodeDate(2024, 1, 1)},
      {"2024--3--1", 1, "--", EncodeDate(2024, 3, 1)},  // the whole separator text splits
      {"2024-3-1", 1, "--", 0},
      {"2024/3/1/99", 1, "/", EncodeDate(2024, 3, 1)},  // what follows the third piece is ignored
      {"0/1/1", 4, "/", 0},
      {"2024/3", 1, "/", 0},  // only two pieces
      {"2024/x/1", 1, "/", 0},
      {"2024/-3/1", 1, "/", 0},
      {"2024/13/1", 1, "/", 0},
      {"10000/1/1", 1, "/", 0},
      {"9999/12/32", 1, "/", 0},  // rolls past the last date
      {"2024/1/2147483647", 1, "/", 0},
      {"2024/3/1", 0, "/", 0},
      {"2024/3/1", 6, "/", 0},
      {"   ", 1, "/", 0},
      {"", 1, "/", 0},
      {"2024/3/1", 1, "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDateByStyle(c.text, c.style, c.sep), c.expected) << c.text;

  // Every style reads back what it writes.
  const TDateTime d = EncodeDate(2031, 11, 9);
  for (int style = 1; style <= 5; ++style) EXPECT_EQ(ParseDateByStyle(FormatDateByStyle(style, "/", d), style, "/"), d);
}

TEST(LibStrsDates, ParseSplitsAtWholeCharacters) {
  // A double-byte separator (年, B4 EA in GB2312) is found only at a character boundary.
  const AnsiString sep = DesignText("年");
  EXPECT_EQ(ParseDateByStyle("2024" + sep + "3" + sep + "1", 1, sep), EncodeDate(2024, 3, 1));
}

TEST(LibStrsDates, CompactDates) {
  EXPECT_EQ(CompactToDate("20240301"), EncodeDate(2024, 3, 1));
  for (const char* none : {"20240230", "202403011", "2024030", "", "2024ab01", "00000101", "20240001", "20241300"})
    EXPECT_EQ(CompactToDate(none), 0) << none;

  struct Case {
    const char* text;
    bool valid;
  };
  // The 9.0 build holds compact dates to the database's range from 17530101; the 7.0 build
  // takes any real date.
  constexpr bool anyYear = KV_BUILD == 70;
  for (const Case& c : {Case{"", true}, Case{"17530101", true}, Case{"17521231", anyYear}, Case{"99991231", true},
                        Case{"17000101", anyYear}, Case{"00010101", anyYear}, Case{"1700023", anyYear},
                        Case{"17000229", false}, Case{"00000101", false},
                        Case{"20240229", true}, Case{"20230229", false}, Case{"20240230", false},
                        Case{"abcdefgh", false}, Case{"2024031", true},  // length plays no part
                        Case{"2024030", false}, Case{"2024", false}}) {
    EXPECT_EQ(IsValidCompactDate(c.text), c.valid) << c.text;
  }
}

TEST(LibStrsDates, AddToCompactDate) {
  struct Case {
    const char* start;
    const char* unit;
    int n;
    const char* result;
  };
  for (const Case& c : {Case{"20240131", "M", 1, "20240229"}, Case{"20241231", "M", 1, "20250131"},
                        Case{"20240115", "M", -1, "20231215"},  // a remainder of 0 is December
                        Case{"20240115", "D", -15, "20231231"}, Case{"20240331", "m", -1, "20240229"},
                        Case{"20240229", "M", 12, "20250228"}, Case{"20240301", "d", 0, "20240301"},
                        Case{"20240301", "M", -24, "20220301"}, Case{"20240301", "Y", 1, ""},
                        Case{"20240301", "", 1, ""}, Case{"", "D", 1, ""}, Case{"20240230", "D", 1, ""},
                        Case{"99991231", "D", 1, ""}, Case{"00010101", "M", -1, ""},
                        Case{"20240301", "M", 2000000000, ""}}) {
    EXPECT_EQ(AddToCompactDate(c.start, c.unit, c.n), c.result) << c.start << " " << c.unit << " " << c.n;
  }
  // A date value, and texts of either string kind in a Variant.
  EXPECT_EQ(AddToCompactDate(EncodeDate(2024, 1, 31) + 0.5, "M", 1), "20240229");
  EXPECT_EQ(AddToCompactDate(VarFromDateTime(EncodeDate(2024, 1, 31)), "D", 1), "20240201");
  EXPECT_EQ(AddToCompactDate(Variant(AnsiString("20240131")), "M", 1), "20240229");
  EXPECT_EQ(AddToCompactDate(Variant(WideString(u"20240131")), "M", 1), "20240229");
  EXPECT_EQ(AddToCompactDate(Variant(20240131), "M", 1), "");  // a number is neither
  EXPECT_EQ(AddToCompactDate(Variant(), "M", 1), "");
  EXPECT_EQ(AddToCompactDate(VarFromDateTime(0), "D", 1), "");
}

TEST(LibStrsDates, DaysInMonth) {
  for (auto [y, m, days] : {std::tuple{1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2023, 2, 28}, {2024, 13, 0},
                            {2024, 0, 0}, {2024, 4, 30}, {2024, 12, 31}, {-4, 2, 29}}) {
    EXPECT_EQ(DaysInMonth(y, m), days) << y << "-" << m;
  }
}

}  // namespace
