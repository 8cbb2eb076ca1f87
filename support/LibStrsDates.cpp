// LibStrs: date styles, compact dates and date arithmetic.
#include "support/LibStrsDates.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "KvBuild.h"
#include "platform/rtl/variant.h"
#include "support/LibStrsFields.h"

namespace {

constexpr int kMinguoOffset = 1911;

struct Ymd {
  int Year = 0;
  int Month = 0;
  int Day = 0;
};

// The date's year, month and day; false for the date 0 and for values outside 1..9999.
bool SplitDate(TDateTime date, Ymd& ymd) {
  if (date == 0) return false;
  Word y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  if (y == 0) return false;
  ymd = {y, m, d};
  return true;
}

// The output separator: the first character of the separator text, none when it is empty.
AnsiString OutputSeparator(const AnsiString& sepText) { return sepText.substr(0, 1); }

// The compact text of a date, "" when the date lies outside the years 1..9999.
AnsiString CompactText(TDateTime date) {
  Word y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  if (y == 0) return {};
  return FormatDateTime("yyyymmdd", date);
}

// Year, month and day of characters 1-4, 5-6 and 7-8, each 0 when it is not a number; true
// when they form a real date.
bool CompactParts(const AnsiString& text, TDateTime& date) {
  const int y = StrToIntDef(Copy(text, 1, 4), 0);
  const int m = StrToIntDef(Copy(text, 5, 2), 0);
  const int d = StrToIntDef(Copy(text, 7, 2), 0);
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  return TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), date);
}

}  // namespace

AnsiString FormatDateByStyle(int Style, const AnsiString& SepText, TDateTime Date) {
  Ymd d;
  if (Style < 1 || Style > 5 || !SplitDate(Date, d)) return {};
  const AnsiString sep = OutputSeparator(SepText);
  switch (Style) {
    case 1: return Format("%.4d%s%.2d%s%.2d", {d.Year, sep, d.Month, sep, d.Day});
    case 2: return Format("%.2d%s%.2d%s%.4d", {d.Month, sep, d.Day, sep, d.Year});
    case 3: return Format("%.2d%s%.2d%s%.4d", {d.Day, sep, d.Month, sep, d.Year});
    case 4: return Format("%.2d%s%.2d%s%.2d", {d.Year - kMinguoOffset, sep, d.Month, sep, d.Day});
    default: return Format("%.3d%s%.2d%s%.2d", {d.Year - kMinguoOffset, sep, d.Month, sep, d.Day});
  }
}

AnsiString FormatYearMonthByStyle(int Style, const AnsiString& SepText, TDateTime Date) {
  Ymd d;
  if (Style < 1 || Style > 5 || !SplitDate(Date, d)) return {};
  const AnsiString sep = OutputSeparator(SepText);
  switch (Style) {
    case 1: return Format("%.4d%s%.2d", {d.Year, sep, d.Month});
    case 2:
    case 3: return Format("%.2d%s%.4d", {d.Month, sep, d.Year});
    case 4: return Format("%.2d%s%.2d", {d.Year - kMinguoOffset, sep, d.Month});
    default: return Format("%.3d%s%.2d", {d.Year - kMinguoOffset, sep, d.Month});
  }
}

TDateTime ParseDateByStyle(const AnsiString& Text, int Style, const AnsiString& Sep) {
  if (Trim(Text).empty()) return 0;
  AnsiString rest = Text;
  int piece[3];
  for (int& n : piece) n = StrToIntDef(Trim(SplitHead(rest, Sep)), -1);
  if (piece[0] <= 0 || piece[1] <= 0 || piece[2] <= 0 || Style < 1 || Style > 5) return 0;
  Int64 year = 0, month = 0, day = 0;
  switch (Style) {
    case 1: year = piece[0]; month = piece[1]; day = piece[2]; break;
    case 2: month = piece[0]; day = piece[1]; year = piece[2]; break;
    case 3: day = piece[0]; month = piece[1]; year = piece[2]; break;
    default: year = Int64{piece[0]} + kMinguoOffset; month = piece[1]; day = piece[2]; break;
  }
  TDateTime first = 0;
  if (year > 9999 || month > 12 || !TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), 1, first))
    return 0;
  const TDateTime result = first + static_cast<double>(day - 1);
  // A day that rolls past 31 December 9999 gives no date either.
  Word y = 0, m = 0, d = 0;
  DecodeDate(result, y, m, d);
  return y == 0 ? 0 : result;
}

TDateTime CompactToDate(const AnsiString& Text) {
  TDateTime date = 0;
  if (Text.size() != 8 || !CompactParts(Text, date)) return 0;
  return date;
}

bool IsValidCompactDate(const AnsiString& Text) {
  if (Text.empty()) return true;
  TDateTime date = 0;
  if (!CompactParts(Text, date)) return false;
#if KV_BUILD == 90
  // The database's date range, compared as text.
  return CompareStr(Text, "17530101") >= 0 && CompareStr(Text, "99991231") <= 0;
#else
  // The 7.0 build accepts every real date, whatever its year.
  return true;
#endif
}

AnsiString AddToCompactDate(TDateTime V, const AnsiString& Unit, int N) {
  if (!std::isfinite(V)) return {};
  const TDateTime start = std::trunc(V);
  Ymd d;
  if (!SplitDate(start, d)) return {};
  if (SameText(Unit, "D")) return CompactText(start + N);
  if (!SameText(Unit, "M")) return {};
  const Int64 index = Int64{d.Year} * 12 + d.Month + N;
  // A remainder of 0 is December of the year before.
  Int64 year = index / 12;
  Int64 month = index % 12;
  if (month <= 0) {
    month += 12;
    --year;
  }
  if (year < 1 || year > 9999) return {};
  // The day stays, lowered to the new month's last day when that month is shorter.
  const int day = std::min(d.Day, DaysInMonth(static_cast<int>(year), static_cast<int>(month)));
  return CompactText(EncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day)));
}

AnsiString AddToCompactDate(const AnsiString& V, const AnsiString& Unit, int N) {
  const TDateTime start = CompactToDate(V);
  return start == 0 ? AnsiString() : AddToCompactDate(start, Unit, N);
}

AnsiString AddToCompactDate(const char* V, const AnsiString& Unit, int N) {
  return AddToCompactDate(AnsiString(V ? V : ""), Unit, N);
}

AnsiString AddToCompactDate(const Variant& V, const AnsiString& Unit, int N) {
  if (VarIsStr(V)) return AddToCompactDate(VarToStr(V), Unit, N);
  if ((VarType(V) & varTypeMask) == varDate && (VarType(V) & varArray) == 0)
    return AddToCompactDate(VarToDateTime(V), Unit, N);
  return {};
}

int DaysInMonth(int Year, int Month) {
  if (Month < 1 || Month > 12) return 0;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
  return Month == 2 && leap ? 29 : kDays[Month - 1];
}
