// LibStrs: schedule dates of periodic jobs.
#include "support/LibStrsSchedule.h"

#include <cstdio>

#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "support/LibStrsDates.h"
#include "support/LibStrsFields.h"

namespace {

// Counts come from stored definitions and request records, so any integer can arrive. The
// arithmetic runs on 64 bits; a shift longer than the whole calendar (years 1 to 9999) can
// reach no date and gives the empty text, as a date that is no compact date does.
constexpr Int64 kCalendarDays = 3652059;  // 0001-01-01 to 9999-12-31
constexpr Int64 kCalendarMonths = 9999 * 12;

AnsiString PlusDays(const AnsiString& date, Int64 n) {
  if (n < -kCalendarDays || n > kCalendarDays) return {};
  return AddToCompactDate(date, "D", static_cast<int>(n));
}
AnsiString PlusMonths(const AnsiString& date, Int64 n) {
  if (n < -kCalendarMonths || n > kCalendarMonths) return {};
  return AddToCompactDate(date, "M", static_cast<int>(n));
}
int WeekdayOf(const AnsiString& date) { return DayOfWeek(CompactToDate(date)); }
AnsiString YearMonthOf(const AnsiString& date) { return date.substr(0, 6); }

AnsiString TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2d", n);
  return buf;
}

// The last day of the month of a compact date; empty for an empty date.
AnsiString MonthEnd(const AnsiString& date) {
  if (date.size() < 6) return {};
  const int year = StrToInt(date.substr(0, 4)), month = StrToInt(date.substr(4, 2));
  return YearMonthOf(date) + TwoDigits(DaysInMonth(year, month));
}

// A count of a definition: an integer, or the text of one.
Int64 CountOf(const Variant& v) { return StrToInt(VarToStr(v)); }

AnsiString NthWeekdayDate(const AnsiString& start, Int64 months, Int64 nth, Int64 weekday) {
  const AnsiString x = PlusMonths(start, months);
  if (x.empty()) return {};
  if (nth <= 3) {
    const AnsiString first = YearMonthOf(x) + "01";
    Int64 offset = (weekday + 1) - WeekdayOf(first);
    if (offset < 0) offset += 7;
    return PlusDays(first, offset + 7 * nth);
  }
  const AnsiString last = MonthEnd(x);
  Int64 back = WeekdayOf(last) - (weekday + 1);
  if (back < 0) back += 7;
  return PlusDays(last, -back);
}

AnsiString NextScheduleDateOrRaise(const AnsiString& start, const Variant& def) {
  if (CompactToDate(start) == 0) return {};
  const Variant params = def[1];
  switch (def[0].AsInteger()) {
    case 0: return PlusDays(start, 0);
    case 1: {
      const Int64 n = CountOf(params[0]);
      const Int64 target = CountOf(params[1]) + 1;
      const Int64 k = target >= WeekdayOf(start) ? n - 1 : n;
      const AnsiString x = PlusDays(start, 7 * k);
      return x.empty() ? x : PlusDays(x, target - WeekdayOf(x));
    }
    case 2: {
      const Int64 form = CountOf(params[0]);
      const Int64 n = CountOf(params[1]);
      if (form == 0) {
        const Int64 day = CountOf(params[2]);
        const Int64 k = day >= StrToInt(start.substr(6, 2)) ? n - 1 : n;
        const AnsiString x = PlusMonths(start, k);
        if (x.empty()) return {};
        const AnsiString candidate = day >= 1 && day <= 31 ? YearMonthOf(x) + TwoDigits(static_cast<int>(day)) : AnsiString();
        return IsValidCompactDate(candidate) ? candidate : MonthEnd(x);
      }
      if (form == 1) {
        const Int64 nth = CountOf(params[2]);
        const Int64 weekday = CountOf(params[3]);
        // An interval below 1 would never reach a month after the start.
        if (nth > 4 || n < 1) return {};
        const AnsiString c = NthWeekdayDate(start, n - 1, nth, weekday);
        // A weekday that falls before the start moves on by one whole interval.
        return c < start ? NthWeekdayDate(start, n, nth, weekday) : c;
      }
      return {};
    }
    default: return {};
  }
}

// One date of a record: the base itself when count, mode and days are all "0", otherwise
// the base shifted.
AnsiString MovedDate(const AnsiString& base, const AnsiString& count, const AnsiString& unit, const AnsiString& mode,
                     const AnsiString& days) {
  if (count == "0" && mode == "0" && days == "0") return base;
  const AnsiString moved = ShiftPeriodDate(base, count, unit, mode, days);
  // A count that takes the date off the calendar cannot be placed.
  if (moved.empty()) throw EConvertError("no date for the count " + count);
  return moved;
}

}  // namespace

AnsiString NextScheduleDate(const AnsiString& Start, const Variant& Definition) {
  try {
    return NextScheduleDateOrRaise(Start, Definition);
  } catch (...) {
    return {};
  }
}

Variant ComputeScheduleDates(const Variant& Args, const AnsiString& First) {
  const AnsiString sep(1, FieldSep);
  try {
    Variant values = Args[1];
    const Variant records = Args[3];
    const int count = records[0].AsInteger();
    for (int i = 1; i <= count; ++i) {
      const AnsiString r = VarToStr(records[i]);
      auto f = [&](int n) { return ExtractField(r, sep, n); };
      if (f(1) == "0") {
        const AnsiString kind = f(13);
        const int index = StrToInt(f(14));
        const AnsiString base = kind == "D" ? First : YearMonthOf(First);
        Variant v = values[index];
        if (f(3) == "Y") v[1] = MovedDate(base, f(4), f(5), f(6), f(7));
        if (f(8) == "Y") v[2] = MovedDate(base, f(9), f(10), f(11), f(12));
        values[index] = v;
      } else {
        const AnsiString kind = f(8);
        const int index = StrToInt(f(9));
        const AnsiString base = kind == "D" ? First : YearMonthOf(First);
        if (f(3) == "Y")
          values[index] = MovedDate(base, f(4), f(5), f(6), f(7));
        else
          values.GetElement({index});  // the index must still lie inside the values
      }
    }
    return values;
  } catch (...) {
    return Variant(AnsiString());
  }
}

AnsiString ShiftPeriodDate(const AnsiString& Date, const AnsiString& Count, const AnsiString& Unit,
                           const AnsiString& Mode, const AnsiString& Days) {
  const Int64 count = StrToInt(Count);
  if (Date.size() < 7) return YearMonthOf(PlusMonths(Date + "01", count));
  if (Unit != "0") {
    const AnsiString x = PlusMonths(Date, count);
    const int mode = StrToInt(Mode);
    if (x.empty()) return x;
    switch (mode) {
      case 0: return PlusDays(x, StrToInt(Days));
      case 1: return YearMonthOf(x) + "01";
      case 2: return MonthEnd(x);
      default: return x;
    }
  }
  if (Mode == "0") return PlusDays(Date, 7 * count + Int64{StrToInt(Days)});
  return ShiftWeekDate(Date, Count, Mode);
}

AnsiString ShiftWeekDate(const AnsiString& Date, const AnsiString& Count, const AnsiString& Anchor) {
  const AnsiString x = PlusDays(Date, 7 * Int64{StrToInt(Count)});
  if (x.empty()) return x;
  if (Anchor == "1") return PlusDays(x, -(WeekdayOf(x) - 1));
  return PlusDays(x, 7 - WeekdayOf(x));
}
