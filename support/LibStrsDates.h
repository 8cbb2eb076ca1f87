// LibStrs: date styles, compact dates and date arithmetic.
//
// Date values are the platform's TDateTime; the value 0 stands for "no date" throughout.
// Compact dates are "YYYYMMDD" texts (year-months "YYYYMM"), which compare as texts in date
// order. A date style is a number 1..5 with a separator text:
//   1 year/month/day   2 month/day/year   3 day/month/year   (Gregorian)
//   4 Minguo year (at least two digits)/month/day   5 Minguo year (at least three digits)
// where the Minguo year is the Gregorian year - 1911. Output uses only the first character of
// the separator text; input splits at the whole text. No routine here raises.
#pragma once

#include "platform/rtl/types.h"

class Variant;

// The date in the style, "" for the date 0 or a style outside 1..5.
AnsiString FormatDateByStyle(int Style, const AnsiString& SepText, TDateTime Date);
// The year and month in the style (styles 2 and 3 both month first), "" as above.
AnsiString FormatYearMonthByStyle(int Style, const AnsiString& SepText, TDateTime Date);
// A date typed in the style; a day past the month's end rolls into the next month.
// 0 when the text is no date.
TDateTime ParseDateByStyle(const AnsiString& Text, int Style, const AnsiString& Sep);
// The date of an eight-character compact date, 0 when the text is none.
TDateTime CompactToDate(const AnsiString& Text);
// True for an empty text, or for a text whose year, month and day form a real date and that
// lies from "17530101" to "99991231" compared as text (the 7.0 build leaves out the range).
bool IsValidCompactDate(const AnsiString& Text);
// The compact date V (a text of either string kind, or a date value) moved by N days
// (Unit "D") or N months (Unit "M", the day lowered to the month's end when needed); Unit
// ignores case. "" for a start that is no date or an unknown unit.
AnsiString AddToCompactDate(const Variant& V, const AnsiString& Unit, int N);
// The same for a compact text and for a date value.
AnsiString AddToCompactDate(const AnsiString& V, const AnsiString& Unit, int N);
AnsiString AddToCompactDate(const char* V, const AnsiString& Unit, int N);
AnsiString AddToCompactDate(TDateTime V, const AnsiString& Unit, int N);
// Days of the month in the Gregorian calendar, 0 for a month outside 1..12.
int DaysInMonth(int Year, int Month);
