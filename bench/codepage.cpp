// The module's code-page routines against ICU's converter opened once and called directly,
// in the same run, on the 936, 950 and 437 code pages (the system code page set to the same):
// - CodePageToWide and WideToCodePage on short fields (what the module converts: captions,
//   codes, names, dates and amounts, 5 to 40 characters each) and on a 1 MB text;
// - VarArrayWideToCodePage and VarArrayCodePageToWide on arrays shaped like a request (texts,
//   numbers and a date, a nested array of condition texts and a two-dimensional block of
//   rows). The arrays keep their texts as OLE strings, so each text element takes two
//   conversions, which ICU does just the same way: to the code page's bytes and back through
//   the system code page for the first, the other way round for the second.
// Each iteration times the module's routine and ICU over the same input, one after the other,
// the order alternating from one iteration to the next; the outputs are compared before
// timing and after the last iteration. The counter "ratio" is the module's time over ICU's
// (goal: at most 1.25).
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

// Texts every code page holds, of 5 to 40 characters: Simplified Chinese for 936,
// Traditional for 950, English for 437.
std::vector<const char*> FieldTexts(int codePage) {
  if (codePage == 936)
    return {"部门级别会计报表", "科目余额表", "2024年03月01日", "借方金额合计", "12,345.67", "管理部门",
            "C0001", "包含未过账凭证", "打印科目别名", "末级科目", "万元", "报表结构编号 RS-0001",
            "按部门级别汇总的本期发生额与期末余额"};
  if (codePage == 950)
    return {"部門級別會計報表", "科目餘額表", "2024年03月01日", "借方金額合計", "12,345.67", "管理部門",
            "C0001", "包含未過賬憑證", "列印科目別名", "末級科目", "萬元", "報表結構編號 RS-0001",
            "按部門級別匯總的本期發生額與期末餘額"};
  return {"Department level report", "Balance", "2024/03/01", "Debit", "12,345.67", "Admin", "C0001",
          "Include unposted vouchers", "Print alias", "Last level", "Thousand", "Report structure RS-0001",
          "Sums of the period and closing balances by department"};
}

std::vector<AnsiString> Fields(int codePage) {
  std::vector<AnsiString> fields;
  for (int i = 0; i < 40; ++i)
    for (const char* u : FieldTexts(codePage)) fields.push_back(Utf8ToCodePage(u, codePage));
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

AnsiString IcuFromUnicode(UConverter* c, std::u16string_view w) {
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

// Runs both sides once per iteration, the order alternating, timing each; the counter
// "ratio" is the module's time over ICU's.
template <class A, class B>
void Alternate(benchmark::State& state, A& runModule, B& runIcu) {
  using Clock = std::chrono::steady_clock;
  double moduleSeconds = 0, icuSeconds = 0;
  auto timed = [](double& seconds, auto& run) {
    const auto t0 = Clock::now();
    run();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  };
  bool moduleFirst = true;
  for (auto _ : state) {
    if (moduleFirst) {
      timed(moduleSeconds, runModule);
      timed(icuSeconds, runIcu);
    } else {
      timed(icuSeconds, runIcu);
      timed(moduleSeconds, runModule);
    }
    moduleFirst = !moduleFirst;
  }
  state.counters["ratio"] = icuSeconds > 0 ? moduleSeconds / icuSeconds : 0;
}

// Converts every input with the module's routine and with ICU, timing each side, in turns
// of order.
template <class In, class Out, class Module, class Icu>
void Compare(benchmark::State& state, const std::vector<In>& inputs, Module module, Icu icu, const char* what,
             size_t bytes) {
  std::vector<Out> mine(inputs.size()), theirs(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) Check(module(inputs[i]) == icu(inputs[i]), what);
  auto runModule = [&] {
    for (size_t i = 0; i < inputs.size(); ++i) mine[i] = module(inputs[i]);
    benchmark::DoNotOptimize(mine.data());
  };
  auto runIcu = [&] {
    for (size_t i = 0; i < inputs.size(); ++i) theirs[i] = icu(inputs[i]);
    benchmark::DoNotOptimize(theirs.data());
  };
  Alternate(state, runModule, runIcu);
  Check(mine == theirs, what);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

template <class In>
size_t BytesOf(const std::vector<In>& inputs) {
  size_t bytes = 0;
  for (const In& in : inputs) bytes += in.size() * sizeof(typename In::value_type);
  return bytes;
}

// Arguments: code page, 0 for short fields or 1 for the 1 MB text.
std::vector<AnsiString> Inputs(const benchmark::State& state) {
  const int codePage = static_cast<int>(state.range(0));
  return state.range(1) ? LongText(codePage) : Fields(codePage);
}

void BM_CodePageToWide(benchmark::State& state) {
  const int codePage = static_cast<int>(state.range(0));
  SetSystemCodePage(codePage);
  IcuConverter icu(codePage);
  Compare<AnsiString, WideString>(
      state, Inputs(state), [&](const AnsiString& s) { return CodePageToWide(s, codePage); },
      [&](const AnsiString& s) { return IcuToUnicode(icu.c, s); }, "CodePageToWide", BytesOf(Inputs(state)));
}

void BM_WideToCodePage(benchmark::State& state) {
  const int codePage = static_cast<int>(state.range(0));
  SetSystemCodePage(codePage);
  IcuConverter icu(codePage);
  std::vector<WideString> wide;
  for (const AnsiString& s : Inputs(state)) wide.push_back(IcuToUnicode(icu.c, s));
  Compare<WideString, AnsiString>(
      state, wide, [&](const WideString& w) { return WideToCodePage(w, codePage); },
      [&](const WideString& w) { return IcuFromUnicode(icu.c, w); }, "WideToCodePage", BytesOf(wide));
}

// A request's array: texts, numbers and a date, a nested array of condition texts and a
// two-dimensional block of rows, the texts wide (OLE strings) as a request holds them.
Variant RequestArray(int codePage, IcuConverter& icu) {
  const std::vector<const char*> texts = FieldTexts(codePage);
  auto text = [&](size_t i) { return Variant(IcuToUnicode(icu.c, Utf8ToCodePage(texts[i % texts.size()], codePage))); };
  std::vector<Variant> conditions;
  for (size_t i = 0; i < 12; ++i) conditions.push_back(text(i + 3));
  Variant rows = VarArrayCreate({0, 5, 0, 3}, varVariant);
  for (int r = 0; r <= 5; ++r)
    for (int c = 0; c <= 3; ++c) rows.PutElement({r, c}, c == 3 ? Variant(r * 100 + c) : text(static_cast<size_t>(r + c)));
  std::vector<Variant> request;
  for (size_t i = 0; i < 16; ++i) request.push_back(text(i));
  request.push_back(Variant(2024));
  request.push_back(Variant(12345.67));
  request.push_back(Variant(true));
  request.push_back(VarFromDateTime(45352.0));
  request.push_back(VarArrayOf(conditions));
  request.push_back(rows);
  return VarArrayOf(request);
}

// The OLE-string elements of an array, walked as the routines walk it (nested arrays of one
// dimension, the elements of two), each read where the array keeps it and given to Convert;
// others are left out.
template <class Convert>
void ForEachText(const Variant& a, std::vector<WideString>& out, Convert convert) {
  if (VarArrayDimCount(a) == 1) {
    for (int i = VarArrayLowBound(a, 1); i <= VarArrayHighBound(a, 1); ++i) {
      const Variant& e = a.ElementAt(i);
      if (VarIsArray(e)) ForEachText(e, out, convert);
      else if (VarType(e) == varOleStr) out.push_back(convert(e.OleStrView()));
    }
  } else {
    for (int i = VarArrayLowBound(a, 1); i <= VarArrayHighBound(a, 1); ++i)
      for (int j = VarArrayLowBound(a, 2); j <= VarArrayHighBound(a, 2); ++j) {
        const Variant& e = a.ElementAt({i, j});
        if (VarType(e) == varOleStr) out.push_back(convert(e.OleStrView()));
      }
  }
}

// The module's array routine against ICU making the same texts; 40 requests a turn.
template <class Routine, class IcuText>
void CompareArrays(benchmark::State& state, Routine routine, IcuText icuText, const char* what) {
  const int codePage = static_cast<int>(state.range(0));
  SetSystemCodePage(codePage);
  IcuConverter icu(codePage);
  const std::vector<Variant> requests(40, RequestArray(codePage, icu));
  auto texts = [](const Variant& a) {
    std::vector<WideString> out;
    ForEachText(a, out, [](std::u16string_view w) { return WideString(w); });
    return out;
  };
  size_t bytes = 0;
  for (const WideString& w : texts(requests[0])) bytes += w.size() * 2;
  // The module's texts, read back from the array it made, are what ICU makes.
  auto module = [&](const Variant& a) { return texts(routine(a, codePage)); };
  auto raw = [&](const Variant& a) {
    std::vector<WideString> out;
    ForEachText(a, out, [&](std::u16string_view w) { return icuText(icu.c, w); });
    return out;
  };
  Check(module(requests[0]) == raw(requests[0]), what);
  std::vector<Variant> mine(requests.size());
  std::vector<std::vector<WideString>> theirs(requests.size());
  auto runModule = [&] {
    for (size_t i = 0; i < requests.size(); ++i) mine[i] = routine(requests[i], codePage);
    benchmark::DoNotOptimize(mine.data());
  };
  auto runIcu = [&] {
    for (size_t i = 0; i < requests.size(); ++i) theirs[i] = raw(requests[i]);
    benchmark::DoNotOptimize(theirs.data());
  };
  Alternate(state, runModule, runIcu);
  Check(texts(mine.back()) == theirs.back(), what);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * requests.size()));
}

void BM_VarArrayWideToCodePage(benchmark::State& state) {
  // To the code page's bytes, kept as the wide text the system code page reads from them.
  CompareArrays(state, VarArrayWideToCodePage, [](UConverter* c, std::u16string_view w) {
    return IcuToUnicode(c, IcuFromUnicode(c, w));
  }, "VarArrayWideToCodePage");
}

void BM_VarArrayCodePageToWide(benchmark::State& state) {
  // The system code page's bytes of each text, read in the code page.
  CompareArrays(state, VarArrayCodePageToWide, [](UConverter* c, std::u16string_view w) {
    return IcuToUnicode(c, IcuFromUnicode(c, w));
  }, "VarArrayCodePageToWide");
}

void Args(benchmark::internal::Benchmark* b) {
  for (int cp : {936, 950, 437})
    for (int longText : {0, 1}) b->Args({cp, longText});
  b->ArgNames({"cp", "long"});
}

}  // namespace

BENCHMARK(BM_CodePageToWide)->Apply(Args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WideToCodePage)->Apply(Args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VarArrayWideToCodePage)->ArgName("cp")->Arg(936)->Arg(950)->Arg(437)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VarArrayCodePageToWide)->ArgName("cp")->Arg(936)->Arg(950)->Arg(437)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
