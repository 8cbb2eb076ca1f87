// Date and time routines: encoding, the clock, FormatDateTime and date reading.
#include "platform/rtl/dateutils.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/sysutils_internal.h"

using kv::rtl::AsciiUpper;
using kv::rtl::CharLen;
using kv::rtl::ReadOrDefault;
using kv::rtl::ReadOrRaise;

// The first index is 1 for a leap year, the second is the month less 1.
const Word MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                               {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

namespace {

// Day 0 is 30 December 1899; 1 January 0001 is day -693593, 31 December 9999 day 2958465.
constexpr Int64 kMinDay = -693593;
constexpr Int64 kMaxDay = 2958465;

// Days from 1 January 1970 of a Gregorian date (proleptic), for any year.
Int64 DaysFromCivil(Int64 y, unsigned m, unsigned d) {
  // Years are counted from 1 March, so the leap day comes last, and January and February belong to
  // the year before. For 1 January 1970 this gives y 1969, era 4, yoe 369, doy 306 and doe 135080,
  // and 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  // Integer division rounds toward zero, so a negative year is shifted first to get the floor.
  // That keeps yoe within 0..399.
  const Int64 era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: 0, 31, 61
  // and so on.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<Int64>(doe) - 719468;
}

// Reverses DaysFromCivil with the same March-based year, so the constants in both must stay in
// step.
void CivilFromDays(Int64 z, Int64& y, unsigned& m, unsigned& d) {
  z += 719468;
  const Int64 era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365: doe 135080 gives (135080 - 92 + 3 - 0) / 365 =
  // 369.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the calendar year that follows the March-based one.
  y = static_cast<Int64>(yoe) + era * 400 + (m <= 2);
}

// The value is -25569; encoding subtracts it and decoding adds it.
const Int64 kEpochShift = DaysFromCivil(1899, 12, 30);  // day 0 in days from 1970

// A date-time split into its day number and milliseconds of the day, rounded to the
// millisecond (a time that rounds up to midnight moves to the next day). False for values
// that are no date of the years 1..9999.
bool Split(TDateTime dt, Int64& day, Int64& msec) {
  // These bounds are a day wider than the real range and keep the cast to Int64 defined. The exact
  // test comes last, because rounding can still move the day.
  if (!std::isfinite(dt) || dt < static_cast<double>(kMinDay) - 1 || dt > static_cast<double>(kMaxDay) + 1)
    return false;
  day = static_cast<Int64>(std::trunc(dt));
  // The fraction counts forward from midnight even for negative values: -1.25 is day -1 at 06:00.
  msec = std::llround(std::fabs(dt - static_cast<double>(day)) * MSecsPerDay);
  if (msec >= MSecsPerDay) {
    msec -= MSecsPerDay;
    ++day;
  }
  return day >= kMinDay && day <= kMaxDay;
}

struct DateParts {
  Word year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0;
  int dayOfWeek = 0;  // 1 = Sunday
};

DateParts Decode(TDateTime dt) {
  DateParts p;
  Int64 day = 0;
  Int64 ms = 0;
  // A value that cannot be split leaves all fields 0. No real date has year 0, so callers can use
  // it to detect this.
  if (!Split(dt, day, ms)) return p;
  Int64 y = 0;
  unsigned m = 0;
  unsigned d = 0;
  CivilFromDays(day + kEpochShift, y, m, d);
  p.year = static_cast<Word>(y);
  p.month = static_cast<Word>(m);
  p.day = static_cast<Word>(d);
  // Day 0 is a Saturday: (0 + 6) % 7 + 1 is 7. Since % keeps the sign of its left side, the added
  // 7 is needed for days well before day 0.
  p.dayOfWeek = static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
  p.hour = static_cast<Word>(ms / 3600000);
  p.min = static_cast<Word>(ms / 60000 % 60);
  p.sec = static_cast<Word>(ms / 1000 % 60);
  p.msec = static_cast<Word>(ms % 1000);
  return p;
}

std::atomic<bool> gTestClockSet{false};
std::atomic<double> gTestClock{0.0};

}  // namespace

bool IsLeapYear(Word year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
  // The answer 0 also keeps the table index in range.
  if (month < 1 || month > 12) return 0;
  return MonthDays[IsLeapYear(year) ? 1 : 0][month - 1];
}

// The date is written only on success. 1 January 1970 gives 0 - (-25569) = 25569.
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
    return false;
  date = static_cast<TDateTime>(DaysFromCivil(year, month, day) - kEpochShift);
  return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
  TDateTime d = 0;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

// The result is a fraction of a day, so 06:00 is 0.25. The time is left untouched on failure.
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time) {
  if (hour > 23 || min > 59 || sec > 59 || msec > 999) return false;
  time = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
  TDateTime t = 0;
  if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError("Invalid argument to time encode");
  return t;
}

// A value outside the years 1..9999 gives 0 in all three results and no exception.
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day) {
  const DateParts p = Decode(date);
  year = p.year;
  month = p.month;
  day = p.day;
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec) {
  const DateParts p = Decode(time);
  hour = p.hour;
  min = p.min;
  sec = p.sec;
  msec = p.msec;
}

int DayOfWeek(TDateTime date) { return Decode(date).dayOfWeek; }

// Works on a single count of months, so years carry by themselves: 31 January 2024 plus 1 gives
// 2024 * 12 + 0 + 1 = 24289, which is month 2 of 2024, and the day is cut to 29. A date that
// cannot be decoded comes back unchanged; a result outside the years 1..9999 throws.
TDateTime IncMonth(TDateTime date, int numberOfMonths) {
  const DateParts p = Decode(date);
  if (p.year == 0) return date;
  const Int64 index = static_cast<Int64>(p.year) * 12 + (p.month - 1) + numberOfMonths;
  // Rounds down for negative counts too, which keeps the month below within 1..12.
  const Int64 year = index >= 0 ? index / 12 : (index - 11) / 12;
  const Word month = static_cast<Word>(index - year * 12 + 1);
  if (year < 1 || year > 9999) throw EConvertError("Invalid argument to date encode");
  const Word day = std::min<Word>(p.day, DaysInAMonth(static_cast<Word>(year), month));
  const double wholeDays = std::trunc(date);
  const TDateTime result = EncodeDate(static_cast<Word>(year), month, day);
  // Keep the time part as it was (its sign follows the date's for dates before day 0).
  const double timePart = std::fabs(date - wholeDays);
  // Day -10 with a time part of 0.25 must become -10.25, because Split uses the size of the
  // fraction and ignores its sign.
  return result >= 0 ? result + timePart : result - timePart;
}

TDateTime IncDay(TDateTime date, int numberOfDays) { return date + numberOfDays; }

void SetTestClock(TDateTime now) {
  // The value is stored before the flag, so a thread that sees the flag set also finds the value.
  gTestClock.store(now);
  gTestClockSet.store(true);
}

void ClearTestClock() { gTestClockSet.store(false); }

TDateTime Now() {
  if (gTestClockSet.load()) return gTestClock.load();
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // localtime_r fills the caller's own struct, so threads reading the clock together do not share
  // a result.
  localtime_r(&secs, &local);
  TDateTime d = 0;
  TryEncodeDate(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                static_cast<Word>(local.tm_mday), d);
  TDateTime t = 0;
  // A leap second can appear as tm_sec 60, which TryEncodeTime refuses, leaving t at 0; hence the
  // cap at 59.
  TryEncodeTime(static_cast<Word>(local.tm_hour), static_cast<Word>(local.tm_min),
                static_cast<Word>(std::min(local.tm_sec, 59)), static_cast<Word>(ms < 0 ? 0 : ms), t);
  return d + t;
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
  // One reading serves both terms, since two calls to Now could fall on either side of midnight.
  const TDateTime n = Now();
  return n - std::trunc(n);
}

// ---------------------------------------------------------------------------------------
// FormatDateTime

namespace {

// Pads with zeros but never shortens: 7 with 2 digits gives 07, 2024 with 2 stays 2024, and 0
// digits means no padding.
void AppendNumber(AnsiString& out, unsigned value, int digits) {
  AnsiString s = std::to_string(value);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
  out += s;
}

bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view word) {
  // substr throws when its start is past the end, so the position is tested first.
  return at <= s.size() && AnsiStartsText(word, s.substr(at));
}

// True when an am/pm token follows position At (outside quoted text): hours are then
// written on the 12-hour clock.
bool AmPmFollows(std::string_view f, std::size_t at) {
  for (std::size_t i = at; i < f.size();) {
    const char c = f[i];
    if (c == '"' || c == '\'') {
      // An a/p inside quotes is plain text and must not switch the clock. Without a closing quote
      // the whole rest is text, so no marker can follow.
      const std::size_t end = f.find(c, i + 1);
      if (end == std::string_view::npos) return false;
      i = end + 1;
      continue;
    }
    if (AsciiUpper(c) == 'A' &&
        (StartsWithNoCase(f, i, "AM/PM") || StartsWithNoCase(f, i, "A/P") || StartsWithNoCase(f, i, "AMPM")))
      return true;
    i += CharLen(f, i);
  }
  return false;
}

class DateFormatter {
 public:
  explicit DateFormatter(TDateTime dt) : p_(Decode(dt)) {}

  void Append(std::string_view f, AnsiString& out, int depth = 0) {
    // The top format and two nested levels produce text; without the limit a ShortDateFormat
    // containing c would recurse without end.
    if (depth > 2) return;  // formats that name each other (c inside ShortDateFormat ...)
    char lastToken = ' ';
    std::size_t i = 0;
    while (i < f.size()) {
      const std::size_t len = CharLen(f, i);
      // A two-byte character is copied whole before tokens are looked at, because its second byte
      // can have the value of a letter.
      if (len == 2) {
        out.append(f.substr(i, 2));
        i += 2;
        continue;
      }
      const char starter = f[i];
      char token = AsciiUpper(starter);
      if (token >= 'A' && token <= 'Z') {
        // An m after an hour token means minutes. Separators leave lastToken alone, so hh:mm
        // works; the token is then recorded as N, so a further m run is a month again.
        if (token == 'M' && lastToken == 'H') token = 'N';
        lastToken = token;
      }
      std::size_t count = 1;
      const auto runOf = [&](char c) {
        while (i + count < f.size() && AsciiUpper(f[i + count]) == c) ++count;
      };
      switch (token) {
        case 'Y':
          runOf('Y');
          if (count <= 2) AppendNumber(out, p_.year % 100u, 2);
          else AppendNumber(out, p_.year, 4);
          break;
        case 'E':
          runOf('E');
          // A single e gives the year unpadded, a longer run its last two digits: 2024 or 24.
          AppendNumber(out, count == 1 ? p_.year : p_.year % 100u, count == 1 ? 0 : 2);
          break;
        case 'M':
          runOf('M');
          // Month 0 comes from a value that could not be decoded. It may be printed as a number
          // but must not index the name arrays.
          if (count == 1) AppendNumber(out, p_.month, 0);
          else if (count == 2) AppendNumber(out, p_.month, 2);
          else if (p_.month >= 1) out += (count == 3 ? ShortMonthNames : LongMonthNames)[p_.month - 1u];
          break;
        case 'D':
          runOf('D');
          if (count == 1) AppendNumber(out, p_.day, 0);
          else if (count == 2) AppendNumber(out, p_.day, 2);
          else if (count == 3 || count == 4) {
            if (p_.dayOfWeek >= 1) out += (count == 3 ? ShortDayNames : LongDayNames)[p_.dayOfWeek - 1u];
          } else if (count == 5) {
            Append(ShortDateFormat, out, depth + 1);
          } else {
            Append(LongDateFormat, out, depth + 1);
          }
          break;
        case 'H': {
          runOf('H');
          unsigned h = p_.hour;
          // The search starts after this run, so only a marker later in the same format counts.
          // Hours 0 and 12 then both show as 12, and 13 as 1.
          if (AmPmFollows(f, i + count)) {
            h %= 12;
            if (h == 0) h = 12;
          }
          AppendNumber(out, h, count == 1 ? 0 : 2);
          break;
        }
        case 'N':
          // Minutes may have been written with m, so the run is counted in the letter actually
          // used.
          runOf(starter == 'm' || starter == 'M' ? 'M' : 'N');
          AppendNumber(out, p_.min, count == 1 ? 0 : 2);
          break;
        case 'S':
          runOf('S');
          AppendNumber(out, p_.sec, count == 1 ? 0 : 2);
          break;
        case 'Z':
          runOf('Z');
          // 7 milliseconds come out as 7 for z or zz and as 007 for zzz.
          AppendNumber(out, p_.msec, count < 3 ? 0 : 3);
          break;
        case 'T':
          runOf('T');
          Append(count == 1 ? ShortTimeFormat : LongTimeFormat, out, depth + 1);
          break;
        case 'C':
          runOf('C');
          Append(ShortDateFormat, out, depth + 1);
          // A value at midnight shows the date alone, and milliseconds by themselves do not bring
          // in the time.
          if (p_.hour != 0 || p_.min != 0 || p_.sec != 0) {
            out += ' ';
            Append(LongTimeFormat, out, depth + 1);
          }
          break;
        case 'A':
          if (StartsWithNoCase(f, i, "AM/PM")) {
            // The case of the token's first letter decides the case of the output.
            const bool lower = f[i] == 'a';
            out += p_.hour >= 12 ? (lower ? "pm" : "PM") : (lower ? "am" : "AM");
            count = 5;
          } else if (StartsWithNoCase(f, i, "A/P")) {
            const bool lower = f[i] == 'a';
            out += p_.hour >= 12 ? (lower ? "p" : "P") : (lower ? "a" : "A");
            count = 3;
          } else if (StartsWithNoCase(f, i, "AMPM")) {
            out += p_.hour >= 12 ? TimePMString : TimeAMString;
            count = 4;
          } else {
            out += starter;
          }
          break;
        case '/':
          // A separator of zero means none, so the slash then leaves no trace in the output.
          if (DateSeparator != '\0') out += DateSeparator;
          break;
        case ':':
          if (TimeSeparator != '\0') out += TimeSeparator;
          break;
        case '"':
        case '\'': {
          const std::size_t end = f.find(starter, i + 1);
          // Without a closing quote the text runs to the end of the format. For 'at' starting at i
          // = 0, end is 3, so two characters are written and count becomes 4.
          const std::size_t stop = end == std::string_view::npos ? f.size() : end;
          out.append(f.substr(i + 1, stop - i - 1));
          count = (end == std::string_view::npos ? f.size() : end + 1) - i;
          break;
        }
        default:
          out += starter;
          break;
      }
      i += count;
    }
  }

 private:
  DateParts p_;
};

}  // namespace

AnsiString FormatDateTime(std::string_view format, TDateTime dateTime) {
  AnsiString out;
  DateFormatter(dateTime).Append(format.empty() ? std::string_view("c") : format, out);
  return out;
}

// ddddd leads to ShortDateFormat, and tt below to LongTimeFormat, so these texts follow whatever
// those settings hold at the time of the call.
AnsiString DateToStr(TDateTime date) { return FormatDateTime("ddddd", date); }
AnsiString TimeToStr(TDateTime time) { return FormatDateTime("tt", time); }
AnsiString DateTimeToStr(TDateTime dateTime) { return FormatDateTime("c", dateTime); }

// ---------------------------------------------------------------------------------------
// Date and time reading

namespace {

enum class DateOrder { MDY, DMY, YMD };

// The first year, month or day letter decides: yyyy-mm-dd gives YMD. A format with none of them
// counts as MDY.
DateOrder GetDateOrder(std::string_view format) {
  for (std::size_t i = 0; i < format.size(); i += CharLen(format, i)) {
    switch (AsciiUpper(format[i])) {
      case 'E':
      case 'Y': return DateOrder::YMD;
      case 'M': return DateOrder::MDY;
      case 'D': return DateOrder::DMY;
      default: break;
    }
  }
  return DateOrder::MDY;
}

void SkipBlanks(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
}

// Digits after optional blanks; at most nine of them. Digits: how many were read.
bool ScanNumber(std::string_view s, std::size_t& pos, int& value, int& digits) {
  SkipBlanks(s, pos);
  std::size_t i = pos;
  int v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // Nine digits keep v within an int: 999999999 fits, while a tenth digit could overflow.
    if (i - pos >= 9) return false;
    v = v * 10 + (s[i] - '0');
    ++i;
  }
  digits = static_cast<int>(i - pos);
  if (digits == 0) return false;
  value = v;
  pos = i;
  return true;
}

// Blanks are skipped even when c is not found, so pos can move on failure too.
bool ScanChar(std::string_view s, std::size_t& pos, char c) {
  SkipBlanks(s, pos);
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

bool ScanText(std::string_view s, std::size_t& pos, std::string_view word) {
  SkipBlanks(s, pos);
  // An empty word would match anywhere, so an empty TimeAMString would turn each time into a
  // morning one.
  if (word.empty() || !StartsWithNoCase(s, pos, word)) return false;
  pos += word.size();
  return true;
}

bool ScanDate(std::string_view s, std::size_t& pos, TDateTime& date) {
  int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
  if (!ScanNumber(s, pos, n1, l1) || !ScanChar(s, pos, DateSeparator) || !ScanNumber(s, pos, n2, l2))
    return false;
  const DateOrder order = GetDateOrder(ShortDateFormat);
  int y = 0, m = 0, d = 0, yearDigits = 0;
  std::size_t save = pos;
  if (ScanChar(s, pos, DateSeparator) && ScanNumber(s, pos, n3, l3)) {
    switch (order) {
      case DateOrder::MDY: m = n1; d = n2; y = n3; yearDigits = l3; break;
      case DateOrder::DMY: d = n1; m = n2; y = n3; yearDigits = l3; break;
      case DateOrder::YMD: y = n1; m = n2; d = n3; yearDigits = l1; break;
    }
  } else {
    // Undoes a second separator that no number follows: in "5/6/" the last slash stays unread, and
    // the caller's test for the end then fails.
    pos = save;
    Word cy = 0, cm = 0, cd = 0;
    // With only two numbers the year is today's, test clock included, and YMD order is read as
    // month, then day.
    DecodeDate(Date(), cy, cm, cd);
    y = cy;
    yearDigits = 4;
    if (order == DateOrder::DMY) {
      d = n1;
      m = n2;
    } else {
      m = n1;
      d = n2;
    }
  }
  // The digit count matters as well as the value, so 0030 is the year 30.
  if (yearDigits <= 2 && y <= 99) {
    Word cy = 0, cm = 0, cd = 0;
    DecodeDate(Date(), cy, cm, cd);
    // Places the year in the hundred years starting at base. With the year 2024 and a window of
    // 50, base is 1974: 80 becomes 1980, while 30 becomes 1930, lies before base and moves to
    // 2030.
    const int base = cy - TwoDigitYearCenturyWindow;
    y += base / 100 * 100;
    if (TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
  }
  // Tested before the casts to Word, where 65537 would wrap to 1. TryEncodeDate then checks the
  // day against the month's real length.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  return TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), date);
}

bool ScanTime(std::string_view s, std::size_t& pos, TDateTime& time) {
  int h = 0, m = 0, sec = 0, ms = 0, digits = 0;
  if (!ScanNumber(s, pos, h, digits)) return false;
  // Everything after the hour is optional, so "7 PM" is a complete time and gives 19:00.
  if (ScanChar(s, pos, TimeSeparator)) {
    if (!ScanNumber(s, pos, m, digits)) return false;
    if (ScanChar(s, pos, TimeSeparator)) {
      if (!ScanNumber(s, pos, sec, digits)) return false;
      if (ScanChar(s, pos, DecimalSeparator) && !ScanNumber(s, pos, ms, digits)) return false;
    }
  }
  int ampm = 0;  // 1 am, 2 pm
  if (ScanText(s, pos, TimeAMString) || ScanText(s, pos, "AM")) ampm = 1;
  else if (ScanText(s, pos, TimePMString) || ScanText(s, pos, "PM")) ampm = 2;
  if (ampm != 0) {
    // A marker demands a 12-hour value: 12 am becomes 0, 12 pm stays 12, and 13 pm is refused.
    if (h < 1 || h > 12) return false;
    if (ampm == 1 && h == 12) h = 0;
    else if (ampm == 2 && h < 12) h += 12;
  }
  if (h > 23 || m > 59 || sec > 59 || ms > 999) return false;
  return TryEncodeTime(static_cast<Word>(h), static_cast<Word>(m), static_cast<Word>(sec),
                       static_cast<Word>(ms), time);
}

// pos is a copy, so the test does not move the caller's position.
bool AtEnd(std::string_view s, std::size_t pos) {
  SkipBlanks(s, pos);
  return pos >= s.size();
}

}  // namespace

bool TryStrToDate(std::string_view s, TDateTime& value) {
  std::size_t pos = 0;
  TDateTime d = 0;
  // Text left over after the date fails the whole read, and value is assigned only after both
  // tests pass.
  if (!ScanDate(s, pos, d) || !AtEnd(s, pos)) return false;
  value = d;
  return true;
}

TDateTime StrToDate(std::string_view s) { return ReadOrRaise<TDateTime>(s, TryStrToDate, "date"); }
TDateTime StrToDateDef(std::string_view s, TDateTime defaultValue) {
  return ReadOrDefault(s, TryStrToDate, defaultValue);
}

bool TryStrToTime(std::string_view s, TDateTime& value) {
  std::size_t pos = 0;
  TDateTime t = 0;
  if (!ScanTime(s, pos, t) || !AtEnd(s, pos)) return false;
  value = t;
  return true;
}

TDateTime StrToTime(std::string_view s) { return ReadOrRaise<TDateTime>(s, TryStrToTime, "time"); }

bool TryStrToDateTime(std::string_view s, TDateTime& value) {
  std::size_t pos = 0;
  TDateTime d = 0;
  // A text that does not begin with a date is read again from its first character as a time.
  if (!ScanDate(s, pos, d)) return TryStrToTime(s, value);
  TDateTime t = 0;
  if (!AtEnd(s, pos) && !(ScanTime(s, pos, t) && AtEnd(s, pos))) return false;
  // Before day 0 the time is subtracted to match Split: day -2 at 06:00 is -2.25.
  value = d >= 0 ? d + t : d - t;
  return true;
}

TDateTime StrToDateTime(std::string_view s) {
  return ReadOrRaise<TDateTime>(s, TryStrToDateTime, "date and time");
}
