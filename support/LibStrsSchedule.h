// LibStrs: schedule dates of periodic jobs.
//
// Dates are compact texts "YYYYMMDD", year-months "YYYYMM". A period definition is the
// Variant array [kind, parameters] of the options form: kind 0 every N days (N); kind 1
// every N weeks on a weekday ([N, weekday 0 Sunday .. 6 Saturday]); kind 2 every N months
// on a day ([0, N, day]) or on the n-th weekday ([1, N, n 0..3 first to fourth or 4 last,
// weekday]); kind 3 every N hours. Counts may be texts of numbers. A dynamic date field
// record is a #3-separated text telling how one date condition moves with the run date:
// range records ("0", name, ChangeBegin, BeginCount, BeginUnit, BeginMode, BeginDays,
// ChangeEnd, EndCount, EndUnit, EndMode, EndDays, DateKind, OptionIndex) and single
// records ("1", name, Change, Count, Unit, Mode, Days, DateKind, OptionIndex). Units: "0"
// weeks, any other months; modes: "0" plus the days, "1" the first day, "2" the last day of
// the week or month reached. Weeks run from Sunday to Saturday.
#pragma once

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

// The first run date on or after Start for the definition; empty when none can be given
// (an hourly or unknown kind, a malformed definition, a start that is no compact date, an
// n-th value above 4, an interval below 1 for the n-th weekday). Never raises.
AnsiString NextScheduleDate(const AnsiString& Start, const Variant& Definition);
// Args [1..3]: [1] the request's condition values, [2] the period information (not read),
// [3] the sent dynamic date field list ([0] the count, [1..n] the records). Answers a copy
// of the values with every changing date moved relative to First, or an empty text when a
// record cannot be placed. Never raises.
Variant ComputeScheduleDates(const Variant& Args, const AnsiString& First);
// Date moved by Count weeks or months (Unit) and placed by Mode (plus Days, first or last
// day). A year-month (shorter than seven characters) moves by Count months only. Raises
// EConvertError for a count, mode or day text that is not an integer; a Date that is no
// compact date gives an empty text.
AnsiString ShiftPeriodDate(const AnsiString& Date, const AnsiString& Count, const AnsiString& Unit,
                           const AnsiString& Mode, const AnsiString& Days);
// Date plus Count weeks, then the Sunday (Anchor "1") or else the Saturday of that week.
AnsiString ShiftWeekDate(const AnsiString& Date, const AnsiString& Count, const AnsiString& Anchor);
