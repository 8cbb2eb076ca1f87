// The process-wide format settings of the class library.
//
// One set for the whole process, shared by the host and every module (they live in the
// platform library). They are plain globals that code changes at run time and does not
// restore; the routines of sysutils.h and dateutils.h read them on every call.
//
// Defaults (a Chinese-locale desktop with the usual separators):
//   DateSeparator '/', TimeSeparator ':', ShortDateFormat "yyyy/m/d",
//   LongDateFormat "dddd, mmmm d, yyyy", ShortTimeFormat "h:nn", LongTimeFormat "hh:nn:ss",
//   TimeAMString "AM", TimePMString "PM", DecimalSeparator '.', ThousandSeparator ',',
//   CurrencyString "$"; month and day names in English.
// In a format text "/" stands for DateSeparator and ":" for TimeSeparator, so the formats keep
// "/" and ":" whatever the separators are.
#pragma once

#include <array>

#include "platform/rtl/types.h"

KV_API extern char DateSeparator;
KV_API extern char TimeSeparator;
KV_API extern AnsiString ShortDateFormat;
KV_API extern AnsiString LongDateFormat;
KV_API extern AnsiString ShortTimeFormat;
KV_API extern AnsiString LongTimeFormat;
KV_API extern AnsiString TimeAMString;
KV_API extern AnsiString TimePMString;
KV_API extern char DecimalSeparator;
KV_API extern char ThousandSeparator;
KV_API extern AnsiString CurrencyString;
// Index 0 is January / Sunday, as month - 1 and DayOfWeek - 1.
KV_API extern std::array<AnsiString, 12> ShortMonthNames;
KV_API extern std::array<AnsiString, 12> LongMonthNames;
KV_API extern std::array<AnsiString, 7> ShortDayNames;
KV_API extern std::array<AnsiString, 7> LongDayNames;
// Two-digit years read by StrToDate fall into the 100 years that begin this many years before
// the current year (the class library's TwoDigitYearCenturyWindow; 0: the current century).
KV_API extern Word TwoDigitYearCenturyWindow;

// Puts every setting above back to its default (tests).
KV_API void RestoreDefaultFormatSettings();

// The date separator of the thread locale (locale item 29), "/" when the locale gives none.
// The base form copies it into DateSeparator on a code-page-950 system.
KV_API AnsiString GetThreadLocaleDateSeparator();
// Sets the thread locale's date separator answer (installation configuration and tests);
// an empty text brings back the default "/".
KV_API void SetThreadLocaleDateSeparator(AnsiString separator);
