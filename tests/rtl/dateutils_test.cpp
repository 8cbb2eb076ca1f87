/*
 * Checks the date arithmetic, the clock, and the formatting and parsing of dates and times. A
 * date-time is a floating-point count of days from 30 December 1899, with the time of day as its
 * fraction. Formatting and parsing follow global settings such as DateSeparator and
 * ShortDateFormat, so tests that depend on them create a ScopedFormatSettings first and assign the
 * globals before the call. The current time can be replaced by a fixed one, which makes results
 * that depend on today's date repeatable.
 */
#include "platform/rtl/dateutils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/rtl/sysutils.h"
#include "rtl/sysutils_test_helpers.h"

namespace {

// Adding the time is right only from day 0 onwards; before it the fraction carries the date's
// minus sign and would have to be subtracted.
TDateTime At(Word y, Word m, Word d, Word h = 0, Word n = 0, Word s = 0, Word ms = 0) {
  return EncodeDate(y, m, d) + EncodeTime(h, n, s, ms);
}

TEST(DateUtils, EncodeKnownDays) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1899, 12, 31), 1);
  EXPECT_EQ(EncodeDate(2024, 3, 1), 45352);
  // Days before the zero day are negative, down to the first day of year 1; 31 December 9999 is
  // the other end of the range.
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
  EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  for (auto [y, m, d] : {std::tuple<Word, Word, Word>{2023, 2, 29}, {0, 1, 1}, {10000, 1, 1}, {2024, 13, 1},
                         {2024, 0, 1}, {2024, 4, 31}, {2024, 1, 0}}) {
    // The 7 is a marker: a failed try must return false and leave the caller's value as it was.
    TDateTime v = 7;
    EXPECT_FALSE(TryEncodeDate(y, m, d, v));
    EXPECT_EQ(v, 7);
    try {
      EncodeDate(y, m, d);
      // Reached only when no exception was thrown.
      ADD_FAILURE() << y << "-" << m << "-" << d;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
  }
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(DateUtils, DecodeRoundTripsEveryFewDaysOfTheWholeRange) {
  // A start value below the whole range, so the first comparison holds.
  TDateTime previous = -1e9;
  // The step is a prime number, so the roughly 3,660 days tried fall on changing weekdays, month
  // days and months.
  for (Int64 day = -693593; day <= 2958465; day += 997) {
    Word y = 0, m = 0, d = 0;
    // Before day 0 the time is written with the date's sign (-1.25 is day -1, 06:00).
    const TDateTime withTime = day >= 0 ? static_cast<TDateTime>(day) + 0.75 : static_cast<TDateTime>(day) - 0.75;
    DecodeDate(withTime, y, m, d);
    // The 0.75 of a day must not leak into the date: encoding the decoded parts gives back the
    // bare day number.
    ASSERT_EQ(EncodeDate(y, m, d), static_cast<TDateTime>(day)) << day;
    ASSERT_GT(static_cast<TDateTime>(day), previous);
    previous = static_cast<TDateTime>(day);
  }
  // The parts start at 1, so a zero sum shows that the out-of-range value really overwrote all
  // three with 0. They are unsigned and cannot cancel each other out.
  Word y = 1, m = 1, d = 1;
  DecodeDate(3e6, y, m, d);  // beyond 9999
  EXPECT_EQ(y + m + d, 0);
  DecodeDate(std::nan(""), y, m, d);
  EXPECT_EQ(y + m + d, 0);
}

TEST(DateUtils, TimesAndDaysBeforeDayZero) {
  Word h, n, s, ms;
  // The last millisecond of a day must come back as it is; a fraction rounded too coarsely would
  // turn it into midnight.
  DecodeTime(At(2024, 3, 1, 23, 59, 59, 999), h, n, s, ms);
  EXPECT_EQ((std::tuple{h, n, s, ms}), (std::tuple<Word, Word, Word, Word>{23, 59, 59, 999}));
  // -1.25 is 29 December 1899 06:00: the fraction adds time also before day 0.
  Word y, m, d;
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ((std::tuple{y, m, d, h}), (std::tuple<Word, Word, Word, Word>{1899, 12, 29, 6}));
  // A time that rounds up to midnight belongs to the next day.
  EXPECT_EQ(FormatDateTime("yyyymmdd hh:nn:ss.zzz", EncodeDate(2024, 2, 29) + 0.9999999999),
            "20240301 00:00:00.000");
}

TEST(DateUtils, WeekdaysLeapYearsAndMonths) {
  EXPECT_EQ(DayOfWeek(0), 7);                       // Saturday 30 December 1899
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 6)), 4);  // Wednesday
  // Sunday is 1 and Saturday 7. A late hour does not push the date on to the next weekday.
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 10) + 0.9), 1);
  EXPECT_EQ(DayOfWeek(-1), 6);
  EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);  // Monday
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(1900, 2), 28);
  EXPECT_EQ(DaysInAMonth(2024, 13), 0);
  // The first index is 1 for a leap year and the second counts months from 0, so this is February
  // of a leap year.
  EXPECT_EQ(MonthDays[1][1], 29);

  // A day that the target month does not have is lowered to its last day: 31 January plus one
  // month gives 29 February 2024.
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31)), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 31), -1), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 15), -1), EncodeDate(2023, 12, 15));
  EXPECT_EQ(IncMonth(EncodeDate(2024, 12, 15), 1), EncodeDate(2025, 1, 15));
  // The same lowering applies over a whole year, as 2025 has no 29 February.
  EXPECT_EQ(IncMonth(EncodeDate(2024, 2, 29), 12), EncodeDate(2025, 2, 28));
  // The time of day is carried over unchanged.
  EXPECT_DOUBLE_EQ(IncMonth(At(2024, 1, 31, 12), 1), At(2024, 2, 29, 12));
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
  EXPECT_EQ(IncDay(EncodeDate(2024, 2, 28), 2), EncodeDate(2024, 3, 1));
}

TEST(DateUtils, ClockCanBeStoppedAndKeepsMilliseconds) {
  ScopedFormatSettings settings;
  const TDateTime moment = At(2024, 3, 1, 9, 5, 7, 42);
  SetTestClock(moment);
  EXPECT_EQ(Now(), moment);
  EXPECT_EQ(Date(), EncodeDate(2024, 3, 1));
  EXPECT_EQ(FormatDateTime("hh:nn:ss:zzz", Time()), "09:05:07:042");
  // The real clock has to run again before the measurement below, otherwise both readings would be
  // the same.
  ClearTestClock();
  const TDateTime a = Now();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const TDateTime b = Now();
  const double ms = (b - a) * MSecsPerDay;
  // The lower limit is a little under the 30 ms slept, to allow for clock granularity. The upper
  // one stays below 1000, so a jump by a whole second would fail.
  EXPECT_GE(ms, 25);  // sub-second resolution: not rounded to whole seconds
  EXPECT_LT(ms, 900);
  EXPECT_GT(a, EncodeDate(2020, 1, 1));
}

TEST(DateUtils, FormatDateTimeTokens) {
  ScopedFormatSettings settings;
  const TDateTime t = At(2024, 3, 1, 9, 5, 7, 42);
  struct Case {
    const char* format;
    TDateTime value;
    const char* text;
  };
  const TDateTime evening = At(2024, 3, 1, 21, 30);
  // Letter case does not matter in date and time tokens, a single letter gives no leading zero,
  // and quoted text is copied. Quoted text between h and m does not stop the m from meaning
  // minutes. An am/pm token switches h to the 12-hour clock, so 21:30 gives 9 and ten past
  // midnight gives 12, and its own case decides between pm and PM.
  const Case cases[] = {
      {"YYYY/MM/DD hh:nn:ss:zzz", t, "2024/03/01 09:05:07:042"},
      {"yyyymmdd", t, "20240301"},
      {"YYYYMM", t, "202403"},
      {"YYYYMMDDHHNNSSZZZ", t, "20240301090507042"},
      {"hh:mm", t, "09:05"},  // m right after h means minutes
      {"h:m:s.z", t, "9:5:7.42"},
      {"mm", t, "03"},
      {"hh 'x' mm", t, "09 x 05"},
      {"hh d mm", t, "09 1 03"},  // another letter token in between: months again
      {"d/m/yy", t, "1/3/24"},
      {"y yyy", t, "24 2024"},
      {"ddd dddd mmm mmmm", t, "Fri Friday Mar March"},
      {"ddddd", t, "2024/3/1"},
      {"dddddd", t, "Friday, March 1, 2024"},
      {"c", t, "2024/3/1 09:05:07"},
      {"c", EncodeDate(2024, 3, 1), "2024/3/1"},
      {"", t, "2024/3/1 09:05:07"},
      {"t|tt", t, "9:05|09:05:07"},
      {"h am/pm|hh AM/PM|h a/p|h ampm", evening, "9 pm|09 PM|9 p|9 PM"},
      {"h am/pm", At(2024, 3, 1, 0, 10), "12 am"},
      {"h:nn am/pm", At(2024, 3, 1, 12, 0), "12:00 pm"},
      {"'Year' yyyy \"m\"m", t, "Year 2024 m3"},
      {"'open", t, "open"},
      {"e", t, "2024"},
      {"[yyyy]", t, "[2024]"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.text) << c.format;
  // The slash and the colon in a format are placeholders for these two settings, not fixed
  // characters, so the same format now gives dashes and dots.
  DateSeparator = '-';
  TimeSeparator = '.';
  EXPECT_EQ(FormatDateTime("YYYY/MM/DD hh:nn:ss:zzz", t), "2024-03-01 09.05.07.042");
  EXPECT_EQ(DateTimeToStr(t), "2024-3-1 09.05.07");
  EXPECT_EQ(DateToStr(t), "2024-3-1");
  EXPECT_EQ(TimeToStr(t), "09.05.07");
  // Formats that name themselves do not recurse without end.
  ShortDateFormat = "c ddddd";
  // Both c and ddddd stand for the short date format, so this format refers to itself twice. Only
  // a return with some text is required, not a particular one.
  EXPECT_FALSE(FormatDateTime("c", t).empty());
}

TEST(DateUtils, FormatDateTimeKeepsDoubleByteCharactersWhole) {
  ScopedFormatSettings settings;
  const TDateTime t = At(2024, 3, 1);
  // The byte 6D is also the ASCII letter m. Under page 936 the pair is copied whole and only the
  // following m is a month, giving 3. Under 437 the byte 81 stands alone and the two m bytes form
  // one token, giving 03.
  const AnsiString trailM = "\x81\x6D";  // a GBK character whose trail byte is "m"
  {
    KvScopedCodePage cp(936);
    EXPECT_EQ(FormatDateTime(trailM + "m", t), trailM + "3");
    EXPECT_EQ(FormatDateTime(DesignText("yyyy年m月d日"), t), DesignText("2024年3月1日"));
  }
  KvScopedCodePage cp(437);
  // The literal is split in two because the hex escape would otherwise take in the digits 03.
  EXPECT_EQ(FormatDateTime(trailM + "m", t), "\x81" "03");  // here "mm" is one token
}

TEST(DateUtils, StrToDateFollowsShortDateFormatAndDateSeparator) {
  ScopedFormatSettings settings;
  // The stopped clock fixes the current year at 2026. It supplies the year for 3/1 and places the
  // two-digit years: 76 is read as 1976, fifty years back, and 75 as 2075.
  SetTestClock(At(2026, 6, 15, 10));
  struct Case {
    const char* shortFormat;
    char separator;
    const char* text;
    TDateTime expected;  // 0: not a date
  };
  // The format sets the order of the parts, not their width, so 1 and 01 are both accepted. The
  // separator must match, and anything left over after the date, even a valid time, makes the text
  // invalid.
  const Case cases[] = {
      {"yyyy/m/d", '/', "2024/3/1", EncodeDate(2024, 3, 1)},
      {"yyyy/m/d", '/', " 2024 / 03 / 01 ", EncodeDate(2024, 3, 1)},
      {"yyyy/m/d", '/', "3/1", EncodeDate(2026, 3, 1)},  // month and day of this year
      {"yyyy/m/d", '/', "24/3/1", EncodeDate(2024, 3, 1)},
      {"yyyy/m/d", '/', "76/1/1", EncodeDate(1976, 1, 1)},  // the century window
      {"yyyy/m/d", '/', "75/1/1", EncodeDate(2075, 1, 1)},
      {"yyyy/m/d", '/', "0075/1/1", EncodeDate(75, 1, 1)},  // four digits are taken as written
      {"YYYY/MM/DD", '/', "2024/02/29", EncodeDate(2024, 2, 29)},
      {"dd/mm/yyyy", '/', "1/3/2024", EncodeDate(2024, 3, 1)},
      {"mm/dd/yyyy", '/', "3/1/2024", EncodeDate(2024, 3, 1)},
      {"yyyy-mm-dd", '-', "2024-3-1", EncodeDate(2024, 3, 1)},
      {"yyyy/m/d", '/', "2024/2/30", 0},
      {"yyyy/m/d", '/', "2024-3-1", 0},
      {"yyyy/m/d", '/', "", 0},
      {"yyyy/m/d", '/', "2024", 0},
      {"yyyy/m/d", '/', "2024/3/1/", 0},
      {"yyyy/m/d", '/', "2024/3/1 x", 0},
      {"yyyy/m/d", '/', "2024/-3/1", 0},
      {"yyyy/m/d", '/', "99999999999/1/1", 0},
      {"yyyy/m/d", '/', "2024/3/1 9:00", 0},
  };
  for (const Case& c : cases) {
    ShortDateFormat = c.shortFormat;
    DateSeparator = c.separator;
    // No expected date equals -1, so the checks below can tell whether a failed parse touched the
    // variable.
    TDateTime v = -1;
    // As 0 marks a failure, the table cannot hold 30 December 1899, whose value is 0.
    EXPECT_EQ(TryStrToDate(c.text, v), c.expected != 0) << c.shortFormat << " " << c.text;
    if (c.expected != 0) {
      EXPECT_EQ(v, c.expected) << c.text;
      EXPECT_EQ(StrToDate(c.text), c.expected);
    } else {
      EXPECT_EQ(v, -1);
      try {
        StrToDate(c.text);
        ADD_FAILURE() << c.text;
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), AnsiString("'") + c.text + "' is not a valid date");
      }
    }
  }
  ShortDateFormat = "yyyy/m/d";
  DateSeparator = '/';
  // The default is returned as given when the text is no date.
  EXPECT_EQ(StrToDateDef("x", 5), 5);
  // What FormatDateTime writes, StrToDate reads back.
  for (const char* f : {"YYYY/MM/DD", "dd/mm/yyyy", "m/d/yyyy"}) {
    ShortDateFormat = f;
    // The day 31 cannot be a month, so reading the parts in the wrong order would fail rather than
    // give another date.
    EXPECT_EQ(StrToDate(DateToStr(EncodeDate(1999, 12, 31))), EncodeDate(1999, 12, 31)) << f;
  }
}

TEST(DateUtils, StrToTimeAndDateTime) {
  ScopedFormatSettings settings;
  EXPECT_DOUBLE_EQ(StrToTime("9:05"), EncodeTime(9, 5, 0, 0));
  EXPECT_DOUBLE_EQ(StrToTime("09:05:07"), EncodeTime(9, 5, 7, 0));
  EXPECT_DOUBLE_EQ(StrToTime("09:05:07.042"), EncodeTime(9, 5, 7, 42));
  EXPECT_DOUBLE_EQ(StrToTime("9:05 PM"), EncodeTime(21, 5, 0, 0));
  // Twelve is the special hour of the 12-hour clock: 12 am is 0, the start of the day, and 12 PM
  // is 0.5, noon.
  EXPECT_DOUBLE_EQ(StrToTime("12:00 am"), 0);
  EXPECT_DOUBLE_EQ(StrToTime("12:00 PM"), 0.5);
  // With a PM mark the hour may not exceed 12, so 13:00 PM is refused, as are a colon with nothing
  // after it and trailing text.
  for (const char* bad : {"", "24:00", "9:60", "13:00 PM", "9:", "9:05 x"}) {
    TDateTime v = 0;
    EXPECT_FALSE(TryStrToTime(bad, v)) << bad;
  }
  EXPECT_THROW(StrToTime("x"), EConvertError);
  EXPECT_DOUBLE_EQ(StrToDateTime("2024/3/1 9:05:07"), At(2024, 3, 1, 9, 5, 7));
  EXPECT_DOUBLE_EQ(StrToDateTime("2024/3/1"), EncodeDate(2024, 3, 1));
  // Either half may stand alone. A time without a date gives just the fraction, which lies on day
  // 0.
  EXPECT_DOUBLE_EQ(StrToDateTime("9:05"), EncodeTime(9, 5, 0, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(At(2024, 3, 1, 9, 5, 7))), At(2024, 3, 1, 9, 5, 7));
  try {
    // The valid date does not rescue the text: hour 25 makes the whole value fail, and the message
    // quotes all of it.
    StrToDateTime("2024/3/1 25:00");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'2024/3/1 25:00' is not a valid date and time");
  }
}

TEST(DateUtils, ThreadLocaleDateSeparator) {
  ScopedFormatSettings settings;
  EXPECT_EQ(GetThreadLocaleDateSeparator(), "/");
  SetThreadLocaleDateSeparator("-");
  EXPECT_EQ(GetThreadLocaleDateSeparator(), "-");
  // An empty separator is not stored as such; reading it gives the slash again.
  SetThreadLocaleDateSeparator("");
  EXPECT_EQ(GetThreadLocaleDateSeparator(), "/");
}

}  // namespace
