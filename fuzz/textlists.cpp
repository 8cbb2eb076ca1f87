// Fuzzes the text readers of string lists, Variants, delimited fields and schedule dates:
// none may crash, hang or read out of bounds; the class library's exceptions are fine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/classes/stringlist.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "support/LibStrsFields.h"
#include "support/LibStrsSchedule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The first byte chooses the separator, the rest is split in two texts at the first '|'.
  const char sep = size ? static_cast<char>(data[0]) : ',';
  const std::string body = size ? input.substr(1) : input;
  const size_t bar = body.find('|');
  const std::string a = body.substr(0, bar);
  const std::string b = bar == std::string::npos ? std::string() : body.substr(bar + 1);

  TStringList list;
  list.SetText(body);
  list.SetCommaText(body);
  const AnsiString comma = list.CommaText();
  TStringList back;
  back.SetCommaText(comma);
  if (back.CommaText() != comma) __builtin_trap();  // quoting must read back the same
  list.SetDelimiter(sep);
  list.SetDelimitedText(body);
  (void)list.Values(a);
  (void)list.IndexOfName(b);

  try {
    (void)Variant(a).AsDouble();
  } catch (const EVariantError&) {
  }
  try {
    (void)Variant(a).AsInteger();
  } catch (const EVariantError&) {
  }
  try {
    (void)Variant(b).AsDateTime();
  } catch (const EVariantError&) {
  }
  try {
    (void)(Variant(a) + Variant(b)).AsString();
    (void)(Variant(a) + Variant(1));
  } catch (const EVariantError&) {
  }
  try {
    (void)(Variant(a) < Variant(2.5));
  } catch (const EVariantError&) {
  }

  const AnsiString sepText(1, sep);
  for (int n = 0; n < 4; ++n) (void)ExtractField(body, sepText, n);
  (void)CountFields(body, sepText);
  AnsiString rest = body;
  (void)SplitHead(rest, b);
  if (a.size() < 64 && b.size() < 64 && body.size() < 512) (void)ReplaceAll(body, a, b, true);

  // Schedule records: a definition and a record list made of the input's pieces.
  const Variant def = VarArrayOf({static_cast<int>(static_cast<uint8_t>(sep) % 4),
                                  VarArrayOf({a, b, static_cast<int>(size % 6), static_cast<int>(size % 7)})});
  (void)NextScheduleDate(a, def);
  (void)NextScheduleDate("20240306", def);
  Variant values = VarArrayCreate({1, 2}, varVariant);
  values[1] = VarArrayOf({"\x04", a, b});
  values[2] = b;
  Variant args = VarArrayCreate({1, 3}, varVariant);
  args[1] = values;
  args[3] = VarArrayOf({2, AnsiString(a), AnsiString(b)});
  (void)ComputeScheduleDates(args, "20240415");
  try {
    (void)ShiftPeriodDate(a, b, "1", "2", "0");
    (void)ShiftWeekDate(a, b, "1");
  } catch (const EConvertError&) {
  }
  return 0;
}
