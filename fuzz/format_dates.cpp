// Feeds outside text to Format, the number and date readers, FormatDateTime, FormatFloat and
// the date-style readers of LibStrs. Conversion errors are expected; nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "support/LibStrsDates.h"

namespace {

// The input is "control byte, then up to three texts separated by NUL bytes".
struct Input {
  std::uint8_t control = 0;
  std::string_view parts[3];
};

// The parts are views into data, not copies, so they are valid only while the caller's buffer is.
// The bytes 05 61 00 62 give control 5 and the parts "a", "b" and "". Anything after a third NUL
// is dropped.
Input Split(const std::uint8_t* data, std::size_t size) {
  Input in;
  if (size == 0) return in;
  in.control = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  for (auto& part : in.parts) {
    // Without a NUL left, nul is npos, so this part takes all that remains and the later parts
    // stay empty.
    const std::size_t nul = rest.find('\0');
    part = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }
  return in;
}

// Swallows EConvertError alone; another exception type leaves the fuzz entry and ends the run.
// Calls made outside it must not throw at all.
template <class F>
void Guarded(F f) {
  try {
    f();
  } catch (const EConvertError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const Input in = Split(data, size);
  static const int kCodePages[] = {936, 950, 437};
  SetSystemCodePage(kCodePages[in.control % 3]);
  // The settings are globals, so they are reset before the flags below change them; otherwise one
  // input's separators would leak into the next.
  RestoreDefaultFormatSettings();
  // Indexing an empty view is undefined, hence the fallback.
  if (in.control & 0x04) DateSeparator = in.parts[2].empty() ? '-' : in.parts[2][0];
  if (in.control & 0x08) ShortDateFormat = AnsiString(in.parts[1]);
  if (in.control & 0x10) DecimalSeparator = ',';

  const AnsiString text(in.parts[0]);
  const WideString wide = u"\u786E\u5B9A";
  const void* pointer = &in;
  Guarded([&] {
    Format(text, {42, Int64{-7}, 3.25, AnsiString("abc"), "c-string", wide, 'z', pointer, true, -1, 5, 2});
  });
  Guarded([&] { Format(text, {}); });
  Guarded([&] { StrToDate(text); });
  Guarded([&] { StrToDateTime(text); });
  Guarded([&] { StrToTime(text); });
  Guarded([&] { StrToInt64(text); });
  Extended value = 0;
  TryStrToFloat(text, value);
  int code = 0;
  Val(text, value, code);
  FormatDateTime(text, 45352.378);
  FormatDateTime(text, -693593.5);
  FormatFloat(text, -1234.5678);
  FormatFloat(text, 0);

  const AnsiString sep(in.parts[1]);
  const int style = static_cast<int>(in.control >> 5) + 1;  // 1..8: valid and invalid styles
  const TDateTime parsed = ParseDateByStyle(text, style, sep);
  FormatDateByStyle(style, sep, parsed);
  FormatYearMonthByStyle(style, sep, parsed);
  CompactToDate(text);
  IsValidCompactDate(text);
  // The control byte is read as signed here: 0xFF is -1 and gives -1000 months, while 0x7F gives
  // 127000.
  AddToCompactDate(text, "M", static_cast<int>(static_cast<std::int8_t>(in.control)) * 1000);
  AddToCompactDate(text, "D", -static_cast<int>(in.control) * 100000);
  AnsiPos(sep, text);
  // sep is empty when the input has no second text, so an empty search pattern is exercised too.
  StringReplace(text, sep, "x", {rfReplaceAll, rfIgnoreCase});
  LastDelimiter(sep, text);
  AnsiUpperCase(text);
  return 0;
}
