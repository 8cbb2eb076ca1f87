#include "support/LibStrsSchedule.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "support/LibStrsFields.h"

namespace {

Variant Daily(const char* n) { return VarArrayOf({0, n}); }
Variant Weekly(const char* n, int weekday) { return VarArrayOf({1, VarArrayOf({n, weekday})}); }
Variant MonthlyOnDay(const char* n, const char* day) { return VarArrayOf({2, VarArrayOf({0, n, day})}); }
Variant MonthlyOnWeekday(const char* n, int nth, int weekday) {
  return VarArrayOf({2, VarArrayOf({1, n, nth, weekday})});
}

AnsiString Join(std::initializer_list<const char*> fields) {
  AnsiString r;
  bool first = true;
  for (const char* f : fields) {
    if (!first) r += '\x03';
    r += f;
    first = false;
  }
  return r;
}

TEST(NextScheduleDate, FirstRunOfEveryKind) {
  struct Case {
    const char* start;
    Variant definition;
    const char* first;
  } cases[] = {
      {"20240306", Daily("3"), "20240306"},
      {"20240306", Weekly("1", 3), "20240306"},  // Wednesday from a Wednesday
      {"20240307", Weekly("1", 3), "20240313"},  // from a Thursday: the next week
      {"20240306", Weekly("2", 5), "20240315"},  // every two weeks on Friday
      {"20240309", Weekly("1", 0), "20240310"},  // Sunday from a Saturday
      {"20240210", MonthlyOnDay("1", "31"), "20240229"},  // the month's last day
      {"20240320", MonthlyOnDay("1", "5"), "20240405"},
      {"20240320", MonthlyOnDay("2", "20"), "20240420"},
      {"20240330", MonthlyOnWeekday("1", 4, 5), "20240426"},  // last Friday passed: April's
      {"20240301", MonthlyOnWeekday("1", 0, 1), "20240304"},  // first Monday
      {"20240320", MonthlyOnWeekday("2", 1, 0), "20240414"},  // second Sunday, two months
      {"20240101", MonthlyOnWeekday("1", 3, 6), "20240127"},  // fourth Saturday
      {"20240305", MonthlyOnWeekday("1", 0, 2), "20240305"},  // the first Tuesday is the start
  };
  for (const auto& c : cases) EXPECT_EQ(NextScheduleDate(c.start, c.definition), c.first) << c.start;
}

TEST(NextScheduleDate, AnswersEmptyWhenNoDateCanBeGiven) {
  const Variant hourly = VarArrayOf({3, 1.5});
  EXPECT_EQ(NextScheduleDate("20240306", hourly), "");
  EXPECT_EQ(NextScheduleDate("20240306", VarArrayOf({7, "1"})), "");
  EXPECT_EQ(NextScheduleDate("2024030", Daily("1")), "");          // no compact date
  EXPECT_EQ(NextScheduleDate("20240306", Weekly("x", 3)), "");     // a count that is no number
  EXPECT_EQ(NextScheduleDate("20240306", VarArrayOf({1, "1"})), "");  // another shape
  EXPECT_EQ(NextScheduleDate("20240306", Variant()), "");
  EXPECT_EQ(NextScheduleDate("20240306", MonthlyOnWeekday("1", 5, 1)), "");  // n-th above 4
  EXPECT_EQ(NextScheduleDate("20240306", VarArrayOf({2, VarArrayOf({2, "1", "1"})})), "");
  // An interval below 1 for the n-th weekday ends with no date instead of searching for ever.
  EXPECT_EQ(NextScheduleDate("20240330", MonthlyOnWeekday("0", 4, 5)), "");
  EXPECT_EQ(NextScheduleDate("20240330", MonthlyOnWeekday("-3", 0, 1)), "");
}

TEST(ShiftDates, ByWeeksOrMonthsThenPlaced) {
  struct Case {
    const char *date, *count, *unit, *mode, *days, *result;
  } cases[] = {
      {"20240415", "0", "1", "1", "0", "20240401"},    // months, first day
      {"20240415", "0", "1", "2", "0", "20240430"},    // months, last day
      {"20240415", "-1", "1", "2", "0", "20240331"},
      {"20240131", "1", "1", "0", "0", "20240229"},    // the day lowered to the month's end
      {"20240415", "1", "1", "0", "-15", "20240430"},
      {"20240415", "1", "1", "7", "0", "20240515"},    // another mode: the shifted date
      {"20240415", "-1", "0", "0", "0", "20240408"},   // weeks plus days
      {"20240415", "2", "0", "0", "3", "20240502"},
      {"20240415", "0", "0", "1", "0", "20240414"},    // weeks, the Sunday
      {"20240415", "1", "0", "2", "0", "20240427"},    // weeks, the Saturday
      {"202404", "1", "0", "1", "9", "202405"},        // a year-month moves by months only
      {"202412", "1", "1", "0", "0", "202501"},
      {"20241341", "1", "1", "0", "0", ""},            // no compact date
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShiftPeriodDate(c.date, c.count, c.unit, c.mode, c.days), c.result) << c.date << " " << c.count;
  EXPECT_EQ(ShiftWeekDate("20240415", "0", "1"), "20240414");
  EXPECT_EQ(ShiftWeekDate("20240415", "0", "2"), "20240420");
  EXPECT_EQ(ShiftWeekDate("20240414", "1", "1"), "20240421");  // a Sunday stays the Sunday
  EXPECT_THROW(ShiftPeriodDate("20240415", "x", "1", "0", "0"), EConvertError);
  EXPECT_THROW(ShiftPeriodDate("20240415", "1", "1", "m", "0"), EConvertError);
  EXPECT_THROW(ShiftPeriodDate("20240415", "1", "0", "0", "d"), EConvertError);
  EXPECT_THROW(ShiftWeekDate("20240415", "", "1"), EConvertError);
}

// The request's values [1..3]: a range, a single date and a year-month.
Variant RequestValues() {
  Variant values = VarArrayCreate({1, 3}, varVariant);
  values[1] = VarArrayOf({"\x04", "20240101", "20240131"});
  values[2] = "20240101";
  values[3] = "202401";
  return values;
}

Variant Args(const Variant& values, std::initializer_list<AnsiString> records) {
  Variant list = VarArrayCreate({0, static_cast<int>(records.size())}, varVariant);
  list[0] = static_cast<int>(records.size());
  int i = 1;
  for (const auto& r : records) list[i++] = r;
  Variant args = VarArrayCreate({1, 3}, varVariant);
  args[1] = values;
  args[2] = VarArrayOf({"Y", "07:05"});
  args[3] = list;
  return args;
}

TEST(ComputeScheduleDates, MovesTheChangingDatesFromTheFirstRun) {
  const Variant values = RequestValues();
  const Variant args = Args(values, {
      Join({"0", "sp03", "Y", "0", "1", "1", "0", "Y", "0", "1", "2", "0", "D", "1"}),
      Join({"1", "edDate", "Y", "-1", "0", "0", "0", "D", "2"}),
      Join({"1", "edMonth", "Y", "1", "1", "0", "0", "M", "3"}),
  });
  const Variant moved = ComputeScheduleDates(args, "20240415");
  ASSERT_TRUE(VarIsArray(moved));
  EXPECT_EQ(moved[1][0].AsString(), "\x04");
  EXPECT_EQ(moved[1][1].AsString(), "20240401");
  EXPECT_EQ(moved[1][2].AsString(), "20240430");
  EXPECT_EQ(moved[2].AsString(), "20240408");
  EXPECT_EQ(moved[3].AsString(), "202405");
  EXPECT_EQ(VarType(moved[2]), varOleStr);
  EXPECT_EQ(values[2].AsString(), "20240101");  // the caller's values are not changed
}

TEST(ComputeScheduleDates, KeepsWhatDoesNotChange) {
  const Variant args = Args(RequestValues(), {
      Join({"0", "sp03", "N", "0", "0", "0", "0", "Y", "0", "0", "0", "0", "D", "1"}),
      Join({"1", "edDate", "N", "5", "0", "0", "0", "D", "2"}),
      Join({"1", "edMonth", "Y", "0", "1", "0", "0", "M", "3"}),
      Join({"0", "sp03", "Y", "0", "0", "0", "0", "N", "0", "0", "0", "0", "D", "1", "1"}),  // index twice
  });
  const Variant moved = ComputeScheduleDates(args, "20240415");
  ASSERT_TRUE(VarIsArray(moved));
  EXPECT_EQ(moved[1][1].AsString(), "20240415");  // count, mode and days 0: the first run
  EXPECT_EQ(moved[1][2].AsString(), "20240415");
  EXPECT_EQ(moved[2].AsString(), "20240101");
  EXPECT_EQ(moved[3].AsString(), "202404");
}

TEST(ComputeScheduleDates, AnswersEmptyTextForARecordThatCannotBePlaced) {
  const AnsiString good = Join({"1", "edDate", "Y", "0", "0", "0", "0", "D", "2"});
  const AnsiString cases[] = {
      Join({"1", "edDate", "Y", "0", "0", "0", "0", "D"}),       // no OptionIndex
      Join({"1", "edDate", "N", "0", "0", "0", "0", "D"}),       // no OptionIndex, not changing
      Join({"1", "edDate", "Y", "0", "0", "0", "0", "D", "x"}),  // not a number
      Join({"1", "edDate", "Y", "0", "0", "0", "0", "D", "9"}),  // outside the values
      Join({"0", "edDate", "Y", "0", "0", "0", "0", "N", "0", "0", "0", "0", "D", "2"}),  // no range there
      Join({"1", "edDate", "Y", "q", "0", "1", "0", "D", "2"}),  // a count that is no number
  };
  for (const auto& bad : cases) {
    const Variant moved = ComputeScheduleDates(Args(RequestValues(), {good, bad}), "20240415");
    EXPECT_EQ(VarType(moved), varString) << bad;
    EXPECT_EQ(moved.AsString(), "") << bad;
  }
  EXPECT_EQ(ComputeScheduleDates(Variant(), "20240415").AsString(), "");
}

// Counts from stored definitions can be any integer: a shift beyond the calendar gives no
// date, never a date reached by an overflowing product (7 times 613566757 is 3 past 2^32).
TEST(ScheduleDates, CountsNoCalendarCanReachGiveNoDate) {
  EXPECT_EQ(NextScheduleDate("20240306", Weekly("613566758", 3)), "");
  EXPECT_EQ(NextScheduleDate("20240307", Weekly("613566757", 3)), "");
  EXPECT_EQ(NextScheduleDate("20240306", Weekly("2147483647", 2147483647)), "");
  EXPECT_EQ(NextScheduleDate("20240306", Weekly("-2147483648", 3)), "");
  EXPECT_EQ(NextScheduleDate("20240320", MonthlyOnDay("-2147483648", "5")), "");
  EXPECT_EQ(NextScheduleDate("20240320", MonthlyOnDay("2147483647", "2147483647")), "");
  EXPECT_EQ(NextScheduleDate("20240301", MonthlyOnWeekday("1", -613566757, 1)), "");
  EXPECT_EQ(NextScheduleDate("20240301", MonthlyOnWeekday("1", 0, 2147483647)), "");
  struct Case {
    const char *count, *unit, *mode, *days;
  } cases[] = {
      {"613566757", "0", "0", "0"},     // weeks times 7
      {"306783378", "0", "0", "10"},    // weeks plus days
      {"-2147483648", "0", "0", "-1"},
      {"613566757", "0", "1", "0"},     // weeks, then the Sunday
      {"2147483647", "1", "0", "0"},    // months
      {"1", "1", "0", "2147483647"},    // months plus days
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShiftPeriodDate("20240415", c.count, c.unit, c.mode, c.days), "") << c.count << " " << c.days;
  EXPECT_EQ(ShiftWeekDate("20240415", "613566757", "1"), "");
  EXPECT_EQ(ShiftWeekDate("20240415", "-2147483648", "2"), "");
  // The longest shifts a calendar holds still give their date.
  EXPECT_EQ(ShiftPeriodDate("00010101", "521722", "0", "0", "4"), "99991231");
  EXPECT_EQ(ShiftPeriodDate("99991231", "-119987", "1", "1", "0"), "00010101");
  // A request record with such a count cannot be placed: the whole answer is the empty text.
  const AnsiString far = Join({"1", "edDate", "Y", "613566757", "0", "0", "0", "D", "2"});
  EXPECT_EQ(ComputeScheduleDates(Args(RequestValues(), {far}), "20240415").AsString(), "");
}

}  // namespace
