// The module's code-page routines (CodePageToWide, WideToCodePage), against ICU's converter
// opened once and called directly, in the same run: short fields (what the module converts:
// captions, codes, names) and a 1 MB text, on the 936, 950 and 437 code pages. Each
// iteration times the module's routine and ICU over the same input, one after the other; the
// outputs are compared before timing and after the last iteration. The counter "ratio" is the
// module's time over ICU's (goal: at most 1.25).
#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/codepage.h"
#include "support/LibStrsCodePage.h"

namespace {

// Texts every code page holds: Simplified Chinese for 936, Traditional for 950, English for 437.
std::vector<AnsiString> Fields(int codePage) {
  std::vector<const char*> utf8;
  if (codePage == 936)
    utf8 = {"部门级别会计报表", "科目余额", "2024年03月01日", "借方", "12,345.67", "管理部", "C01",
            "包含未过账凭证", "打印科目别名", "末级科目", "万元", "报表结构编号"};
  else if (codePage == 950)
    utf8 = {"部門級別會計報表", "科目餘額", "2024年03月01日", "借方", "12,345.67", "管理部", "C01",
            "包含未過賬憑證", "列印科目別名", "末級科目", "萬元", "報表結構編號"};
  else
    utf8 = {"Department level report", "Balance", "2024/03/01", "Debit", "12,345.67", "Admin", "C01",
            "Include unposted vouchers", "Print alias", "Last level", "Thousand", "Report structure"};
  std::vector<AnsiString> fields;
  for (int i = 0; i < 40; ++i)
    for (const char* u : utf8) fields.push_back(Utf8ToCodePage(u, codePage));
  return fields;
}

std::vector<AnsiString> LongText(int codePage) {
  AnsiString piece;
  for (const AnsiString& f : Fields(codePage)) piece += f + " ";
  piece += "\r\n";
  AnsiString s;
  s.reserve(1 << 20);
  while (s.size() + piece.size() <= (1u << 20)) s += piece;
  return {s};
}

struct IcuConverter {
  explicit IcuConverter(int codePage) {
    const char* name = codePage == 936 ? "windows-936-2000" : codePage == 950 ? "windows-950-2000" : "ibm-437_P100-1995";
    UErrorCode status = U_ZERO_ERROR;
    c = ucnv_open(name, &status);
  }
  ~IcuConverter() { ucnv_close(c); }
  UConverter* c = nullptr;
};

std::u16string IcuToUnicode(UConverter* c, const AnsiString& s) {
  std::u16string out(s.size() + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  ucnv_resetToUnicode(c);
  const int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), s.data(),
                                  static_cast<int32_t>(s.size()), &status);
  out.resize(static_cast<size_t>(n));
  return out;
}

AnsiString IcuFromUnicode(UConverter* c, const std::u16string& w) {
  AnsiString out(w.size() * 2 + 1, '\0');
  UErrorCode status = U_ZERO_ERROR;
  ucnv_resetFromUnicode(c);
  const int32_t n = ucnv_fromUChars(c, out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(w.data()), static_cast<int32_t>(w.size()), &status);
  out.resize(static_cast<size_t>(n));
  return out;
}

void Check(bool same, const char* what) {
  if (!same) {
    std::fprintf(stderr, "code-page benchmark: the module's %s differs from ICU's\n", what);
    std::abort();
  }
}

// Converts every input with the module's routine and with ICU, timing each side.
template <class In, class Out, class Module, class Icu>
void Compare(benchmark::State& state, const std::vector<In>& inputs, Module module, Icu icu, const char* what) {
  using Clock = std::chrono::steady_clock;
  std::vector<Out> mine(inputs.size()), theirs(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) Check(module(inputs[i]) == icu(inputs[i]), what);
  double moduleSeconds = 0, icuSeconds = 0;
  size_t bytes = 0;
  for (const In& in : inputs) bytes += in.size() * sizeof(typename In::value_type);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (size_t i = 0; i < inputs.size(); ++i) mine[i] = module(inputs[i]);
    const auto t1 = Clock::now();
    for (size_t i = 0; i < inputs.size(); ++i) theirs[i] = icu(inputs[i]);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(mine.data());
    benchmark::DoNotOptimize(theirs.data());
    moduleSeconds += std::chrono::duration<double>(t1 - t0).count();
    icuSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  Check(mine == theirs, what);
  state.counters["ratio"] = icuSeconds > 0 ? moduleSeconds / icuSeconds : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Arguments: code page, 0 for short fields or 1 for the 1 MB text.
std::vector<AnsiString> Inputs(const benchmark::State& state) {
  const int codePage = static_cast<int>(state.range(0));
  return state.range(1) ? LongText(codePage) : Fields(codePage);
}

void BM_CodePageToWide(benchmark::State& state) {
  const int codePage = static_cast<int>(state.range(0));
  IcuConverter icu(codePage);
  Compare<AnsiString, WideString>(
      state, Inputs(state), [&](const AnsiString& s) { return CodePageToWide(s, codePage); },
      [&](const AnsiString& s) { return IcuToUnicode(icu.c, s); }, "CodePageToWide");
}

void BM_WideToCodePage(benchmark::State& state) {
  const int codePage = static_cast<int>(state.range(0));
  IcuConverter icu(codePage);
  std::vector<WideString> wide;
  for (const AnsiString& s : Inputs(state)) wide.push_back(IcuToUnicode(icu.c, s));
  Compare<WideString, AnsiString>(
      state, wide, [&](const WideString& w) { return WideToCodePage(w, codePage); },
      [&](const WideString& w) { return IcuFromUnicode(icu.c, w); }, "WideToCodePage");
}

void Args(benchmark::internal::Benchmark* b) {
  for (int cp : {936, 950, 437})
    for (int longText : {0, 1}) b->Args({cp, longText});
  b->ArgNames({"cp", "long"});
}

}  // namespace

BENCHMARK(BM_CodePageToWide)->Apply(Args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WideToCodePage)->Apply(Args)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
