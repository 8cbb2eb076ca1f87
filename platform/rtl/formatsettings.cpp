// The process-wide format settings and their defaults.
#include "platform/rtl/formatsettings.h"

namespace {

// Defines the process-wide format settings with their defaults and can put them all back. The
// format texts, currency text and name tables are constants used both by the globals' initializers
// and by the restore routine, so for these start-up and restored values agree. The locale's date
// separator is kept apart from DateSeparator, behind its own getter and setter.
constexpr const char* kShortDateFormat = "yyyy/m/d";
constexpr const char* kLongDateFormat = "dddd, mmmm d, yyyy";
// Minutes are "nn" because "m" means month unless it follows an hour; 09:05:07 gives "9:05" here
// and "09:05:07" in the long format.
constexpr const char* kShortTimeFormat = "h:nn";
constexpr const char* kLongTimeFormat = "hh:nn:ss";
constexpr const char* kCurrencyString = "$";

constexpr std::array<const char*, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kLongMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// Copies the literals into owned strings, since the name tables can be changed at run time; N
// keeps both arrays the same length.
template <std::size_t N>
std::array<AnsiString, N> Names(const std::array<const char*, N>& names) {
  std::array<AnsiString, N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = names[i];
  return r;
}

// The local static is built on the first call, so it is ready even during another file's static
// initialization. The returned reference lets callers assign to it.
AnsiString& LocaleDateSeparator() {
  static AnsiString separator = "/";
  return separator;
}

}  // namespace

char DateSeparator = '/';
char TimeSeparator = ':';
// Also sets the order in which StrToDate reads the numbers: year, month, day by default.
AnsiString ShortDateFormat = kShortDateFormat;
AnsiString LongDateFormat = kLongDateFormat;
AnsiString ShortTimeFormat = kShortTimeFormat;
AnsiString LongTimeFormat = kLongTimeFormat;
AnsiString TimeAMString = "AM";
AnsiString TimePMString = "PM";
char DecimalSeparator = '.';
char ThousandSeparator = ',';
AnsiString CurrencyString = kCurrencyString;
std::array<AnsiString, 12> ShortMonthNames = Names(kShortMonths);
std::array<AnsiString, 12> LongMonthNames = Names(kLongMonths);
std::array<AnsiString, 7> ShortDayNames = Names(kShortDays);
std::array<AnsiString, 7> LongDayNames = Names(kLongDays);
// In 2024 the window is 1974 to 2073, so "73" reads as 2073 and "74" as 1974.
Word TwoDigitYearCenturyWindow = 50;

// The separators, AM/PM texts and century window are literals repeated from the definitions above;
// change both places together.
void RestoreDefaultFormatSettings() {
  DateSeparator = '/';
  TimeSeparator = ':';
  ShortDateFormat = kShortDateFormat;
  LongDateFormat = kLongDateFormat;
  ShortTimeFormat = kShortTimeFormat;
  LongTimeFormat = kLongTimeFormat;
  TimeAMString = "AM";
  TimePMString = "PM";
  DecimalSeparator = '.';
  ThousandSeparator = ',';
  CurrencyString = kCurrencyString;
  ShortMonthNames = Names(kShortMonths);
  LongMonthNames = Names(kLongMonths);
  ShortDayNames = Names(kShortDays);
  LongDayNames = Names(kLongDays);
  TwoDigitYearCenturyWindow = 50;
  LocaleDateSeparator() = "/";
}

AnsiString GetThreadLocaleDateSeparator() { return LocaleDateSeparator(); }

// DateSeparator is left as it is. Empty text is replaced here, so the getter never returns an
// empty separator.
void SetThreadLocaleDateSeparator(AnsiString separator) {
  LocaleDateSeparator() = separator.empty() ? AnsiString("/") : std::move(separator);
}
