// Code-page conversion of 1 MB of GB2312 text through the platform, against ICU's converter
// called directly, in the same run. Each benchmark times both for every iteration and
// reports the platform's time, ICU's time and their ratio (platform / ICU; the platform
// must stay within 1.25).
#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/rtl/codepage.h"

namespace {

// About 1 MB of GB2312: Chinese report texts with ASCII digits, blanks and line breaks.
const AnsiString& Gb2312Text() {
  static const AnsiString text = [] {
    const AnsiString piece = DesignText("部门级别会计报表 科目余额 2024年03月01日 借方 12,345.67 贷方 89.00\r\n");
    AnsiString s;
    s.reserve(1 << 20);
    while (s.size() + piece.size() <= (1u << 20)) s += piece;
    return s;
  }();
  return text;
}

struct IcuConverter {
  IcuConverter() {
    UErrorCode status = U_ZERO_ERROR;
    c = ucnv_open("windows-936-2000", &status);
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

template <class Platform, class Icu>
void Compare(benchmark::State& state, Platform platform, Icu icu) {
  using Clock = std::chrono::steady_clock;
  double platformSeconds = 0, icuSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(platform());
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(icu());
    auto t2 = Clock::now();
    const double p = std::chrono::duration<double>(t1 - t0).count();
    platformSeconds += p;
    icuSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(p);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["platform_ms"] = platformSeconds / n * 1e3;
  state.counters["icu_ms"] = icuSeconds / n * 1e3;
  state.counters["ratio"] = icuSeconds > 0 ? platformSeconds / icuSeconds : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Gb2312Text().size()));
}

void BM_NarrowToWide(benchmark::State& state) {
  const AnsiString& gb = Gb2312Text();
  IcuConverter icu;
  Compare(
      state, [&] { return CodePageToUtf16(gb, 936); }, [&] { return IcuToUnicode(icu.c, gb); });
}

void BM_WideToNarrow(benchmark::State& state) {
  const std::u16string wide = CodePageToUtf16(Gb2312Text(), 936);
  IcuConverter icu;
  Compare(
      state, [&] { return Utf16ToCodePage(wide, 936); }, [&] { return IcuFromUnicode(icu.c, wide); });
}

}  // namespace

BENCHMARK(BM_NarrowToWide)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideToNarrow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
