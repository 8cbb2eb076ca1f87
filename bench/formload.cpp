// Loading a window's components from their stored description, against creating the same
// platform controls and setting the same properties by code (checked first: both trees,
// written out as descriptions, are the same), interleaved in one run, at 200,
// 800 and 1,600 components. The controls are the platform's real ones (panels holding labels,
// edits, check boxes and buttons) with Chinese captions, as a report window has. Each
// iteration times the load, the construction by code and a load of 200 one after the other;
// the counters are the ratio of load to construction (goal: at most 3 from the binary stream)
// and the cost per component against that at 200 (goal: flat as the size grows).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/classes/filer.h"
#include "platform/classes/formtext.h"
#include "platform/classes/streams.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"

namespace {

// A panel and its nine controls: ten components.
constexpr int kPerPanel = 10;

const char* const kKinds[] = {"TLabel", "TEdit", "TCheckBox", "TLabel", "TEdit", "TButton", "TLabel", "TEdit", "TCheckBox"};

AnsiString Caption(int n) { return DesignText("会计科目") + std::to_string(n); }
AnsiString Hint(int n) { return DesignText("请输入部门级别") + std::to_string(n); }

// The description text in the class library's syntax, with the captions as #nnn escapes of
// their GB2312 bytes (as the class library writes them).
std::string Quoted(const AnsiString& s) {
  std::string out;
  bool open = false;
  for (unsigned char ch : s) {
    if (ch >= 0x20 && ch < 0x80 && ch != '\'') {
      if (!open) out += '\'', open = true;
      out += static_cast<char>(ch);
    } else {
      if (open) out += '\'', open = false;
      out += '#' + std::to_string(ch);
    }
  }
  if (open) out += '\'';
  return out.empty() ? "''" : out;
}

std::string DescriptionText(int components) {
  std::string t = "object pnlRoot: TPanel\n  Width = 800\n  Height = 600\n";
  int n = 0;
  for (int p = 0; n < components; ++p) {
    t += "  object pnl" + std::to_string(p) + ": TPanel\n    Left = 8\n    Top = " + std::to_string(p * 30) +
         "\n    Width = 600\n    Height = 28\n    Caption = " + Quoted(Caption(n)) + "\n";
    ++n;
    for (int c = 0; c < kPerPanel - 1; ++c, ++n) {
      const std::string kind = kKinds[c];
      t += "    object ctl" + std::to_string(n) + ": " + kind + "\n      Left = " + std::to_string(c * 60) +
           "\n      Top = 4\n      Width = 56\n      Height = 21\n      Hint = " + Quoted(Hint(n)) + "\n";
      if (kind != "TEdit") t += "      Caption = " + Quoted(Caption(n)) + "\n";
      else t += "      Text = " + Quoted(Caption(n)) + "\n";
      t += "    end\n";
    }
    t += "  end\n";
  }
  return t + "end\n";
}

std::string DescriptionBinary(int components) {
  TMemoryStream s;
  ObjectTextToBinary(DescriptionText(components), &s);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

template <class T>
T* Make(TPanel* root, TWinControl* parent, int n, int c) {
  auto* ctl = new T(root);
  ctl->SetName("ctl" + std::to_string(n));
  ctl->SetParent(parent);
  ctl->SetBounds(c * 60, 4, 56, 21);
  ctl->SetHint(Hint(n));
  return ctl;
}

void BuildByCode(int components, TPanel& root) {
  root.SetName("pnlRoot");
  root.SetBounds(root.Left(), root.Top(), 800, 600);
  int n = 0;
  for (int p = 0; n < components; ++p) {
    auto* panel = new TPanel(&root);
    panel->SetName("pnl" + std::to_string(p));
    panel->SetParent(&root);
    panel->SetBounds(8, p * 30, 600, 28);
    panel->SetCaption(Caption(n));
    ++n;
    for (int c = 0; c < kPerPanel - 1; ++c, ++n) {
      const std::string kind = kKinds[c];
      if (kind == "TLabel") Make<TLabel>(&root, panel, n, c)->SetCaption(Caption(n));
      else if (kind == "TEdit") Make<TEdit>(&root, panel, n, c)->SetText(Caption(n));
      else if (kind == "TCheckBox") Make<TCheckBox>(&root, panel, n, c)->SetCaption(Caption(n));
      else Make<TButton>(&root, panel, n, c)->SetCaption(Caption(n));
    }
  }
}

void BuildByCode(int components) {
  TPanel root(nullptr);
  BuildByCode(components, root);
  benchmark::DoNotOptimize(root.ComponentCount());
}

// Loads a description of n components (the load of the stream or text made for n).
using KvLoad = void (*)(const std::string& description);

using KvLoadInto = void (*)(const std::string& description, TPanel& root);

void LoadBinaryInto(const std::string& binary, TPanel& root) {
  TMemoryStream s;
  s.Write(binary.data(), static_cast<Longint>(binary.size()));
  s.SetPosition(0);
  ReadComponentFromStream(&s, &root);
}

void LoadTextInto(const std::string& text, TPanel& root) { ReadComponentFromText(text, &root); }

template <KvLoadInto Into>
void Load(const std::string& description) {
  TPanel root(nullptr);
  Into(description, root);
  benchmark::DoNotOptimize(root.ComponentCount());
}

// The tree a load makes is the one the code builds: both written out as descriptions (every
// component with its class, name, parent and stored properties, in order) are the same.
bool SameTree(int components, const std::string& description, KvLoadInto into) {
  TPanel loaded(nullptr), built(nullptr);
  into(description, loaded);
  BuildByCode(components, built);
  return loaded.ComponentCount() == built.ComponentCount() && loaded.ComponentCount() >= components &&
         ComponentToText(&loaded) == ComponentToText(&built);
}

// Each iteration loads n components, builds n by code and loads 200: "load/code" is the
// ratio to direct construction, "per_component/200" the cost of loading one component at
// this size against one at 200 (1 when the cost per component stays flat).
void Compare(benchmark::State& state, std::string (*describe)(int), KvLoadInto into, KvLoad load) {
  using Clock = std::chrono::steady_clock;
  const int components = static_cast<int>(state.range(0));
  const std::string description = describe(components);
  const std::string small = describe(200);
  if (!SameTree(components, description, into)) {
    state.SkipWithError("the loaded tree differs from the one built by code");
    return;
  }
  double loadSeconds = 0, codeSeconds = 0, smallSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    load(description);
    const auto t1 = Clock::now();
    BuildByCode(components);
    const auto t2 = Clock::now();
    load(small);
    const auto t3 = Clock::now();
    loadSeconds += std::chrono::duration<double>(t1 - t0).count();
    codeSeconds += std::chrono::duration<double>(t2 - t1).count();
    smallSeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  state.counters["components"] = components;
  state.counters["load/code"] = codeSeconds > 0 ? loadSeconds / codeSeconds : 0;
  state.counters["per_component/200"] =
      smallSeconds > 0 ? (loadSeconds / components) / (smallSeconds / 200) : 0;
}

void BM_LoadFromBinary(benchmark::State& state) {
  Compare(state, DescriptionBinary, LoadBinaryInto, Load<LoadBinaryInto>);
}

void BM_LoadFromText(benchmark::State& state) { Compare(state, DescriptionText, LoadTextInto, Load<LoadTextInto>); }

}  // namespace

BENCHMARK(BM_LoadFromBinary)->Arg(200)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFromText)->Arg(200)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
