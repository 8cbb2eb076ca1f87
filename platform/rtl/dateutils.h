// The class library's date and time routines.
//
// TDateTime counts days since 30 December 1899 (day 0); the fraction is the time of day.
// Before day 0 the whole part counts back and the fraction still adds time (-1.25 is
// 29 December 1899, 06:00). Years run from 1 to 9999 in the Gregorian calendar.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/types.h"

constexpr Word HoursPerDay = 24;
constexpr Word MinsPerDay = 24 * 60;
constexpr Integer SecsPerDay = 24 * 60 * 60;
constexpr Integer MSecsPerDay = SecsPerDay * 1000;
// Days from 1 January 0001 to 30 December 1899.
constexpr Integer DateDelta = 693594;

// Days of each month, [leap year][month - 1].
KV_API extern const Word MonthDays[2][12];

KV_API bool IsLeapYear(Word year);
// Days of the month, 0 for a month outside 1..12.
KV_API Word DaysInAMonth(Word year, Word month);

// EncodeDate raises EConvertError "Invalid argument to date encode" for a date that does not
// exist; EncodeTime "Invalid argument to time encode" (hours 0..23, minutes and seconds 0..59,
// milliseconds 0..999).
KV_API TDateTime EncodeDate(Word year, Word month, Word day);
KV_API bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
KV_API TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
KV_API bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
// Outside the years 1..9999 DecodeDate gives 0, 0, 0.
KV_API void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
// Milliseconds are rounded to the nearest one.
KV_API void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec);
// 1 = Sunday ... 7 = Saturday.
KV_API int DayOfWeek(TDateTime date);

// Adds months, keeping the time; the day is lowered to the new month's last day when needed.
KV_API TDateTime IncMonth(TDateTime date, int numberOfMonths = 1);
KV_API TDateTime IncDay(TDateTime date, int numberOfDays = 1);

// The clock: today, the time of day (with milliseconds) and both, local time.
KV_API TDateTime Date();
KV_API TDateTime Time();
KV_API TDateTime Now();
// Tests stop the clock at a given moment; ClearTestClock lets it run again.
KV_API void SetTestClock(TDateTime now);
KV_API void ClearTestClock();

// The class library's date-time format, tokens case-insensitive:
//   c       ShortDateFormat, then " " and LongTimeFormat unless the time is 0
//   d dd    day 1..31, two digits;  ddd dddd  short and long day name
//   ddddd   ShortDateFormat;  dddddd  LongDateFormat
//   e ee    year of the era (here the Gregorian year), ee with two digits
//   m mm    month 1..12, two digits (minutes when right after h or hh);  mmm mmmm  names
//   yy yyyy year in two or four digits (y and yyy as yy and yyyy)
//   h hh    hour (0..23, 1..12 when an am/pm token follows), two digits
//   n nn    minute;  s ss  second;  z zzz  millisecond, three digits for zzz
//   t tt    ShortTimeFormat, LongTimeFormat
//   am/pm   "am" or "pm" in the case written;  a/p  "a" or "p";  ampm  TimeAMString/TimePMString
//   /       DateSeparator;  :  TimeSeparator
//   "x" 'x' literal text; any other character stands for itself
// An empty format means "c".
KV_API AnsiString FormatDateTime(std::string_view format, TDateTime dateTime);
KV_API AnsiString DateToStr(TDateTime date);
KV_API AnsiString TimeToStr(TDateTime time);
KV_API AnsiString DateTimeToStr(TDateTime dateTime);

// Date reading: up to three numbers separated by DateSeparator, in the order of
// ShortDateFormat (year, month, day or month, day, year or day, month, year). Two numbers are
// month and day (day and month, ...) of the current year. A year of one or two digits falls
// into the century window. Blanks around the numbers are skipped. StrToDate raises
// EConvertError "'<text>' is not a valid date".
KV_API TDateTime StrToDate(std::string_view s);
KV_API TDateTime StrToDateDef(std::string_view s, TDateTime defaultValue);
KV_API bool TryStrToDate(std::string_view s, TDateTime& value);
// Time reading: hour[:minute[:second[.millisecond]]] with TimeSeparator, an optional AM/PM
// (TimeAMString/TimePMString or "AM"/"PM") after it. EConvertError "'<text>' is not a valid time".
KV_API TDateTime StrToTime(std::string_view s);
KV_API bool TryStrToTime(std::string_view s, TDateTime& value);
// A date, optionally followed by blanks and a time. EConvertError
// "'<text>' is not a valid date and time".
KV_API TDateTime StrToDateTime(std::string_view s);
KV_API bool TryStrToDateTime(std::string_view s, TDateTime& value);
