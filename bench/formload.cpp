// Loading a form description of about 200 components: from its text (parse, convert to the
// binary stream, read) and from the binary stream alone, against creating the same
// components and setting the same properties by code, in the same run. Each benchmark
// times both for every iteration and reports the load time per form, the time by code and
// their ratio (load / by code).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/classes/classes.h"
#include "platform/classes/filer.h"
#include "platform/classes/formtext.h"
#include "platform/classes/typinfo.h"

namespace {

enum TBnAlign { baNone, baLeft, baClient };
}  // namespace
KV_ENUM(TBnAlign, baNone, baLeft, baClient)

namespace {

class TBnControl : public TComponent {
  KV_CLASS(TBnControl, TComponent)
 public:
  explicit TBnControl(TComponent* owner) : TComponent(owner) {}
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* p) override { FParent = p; }
  AnsiString FCaption;
  AnsiString FHint;
  Integer FLeft = 0, FTop = 0, FWidth = 64, FHeight = 24, FColor = 0;
  TBnAlign FAlign = baNone;
  bool FVisible = true;
  TNotifyEvent OnClick;
  TComponent* FParent = nullptr;
};

class TBnForm : public TComponent {
  KV_CLASS(TBnForm, TComponent)
 public:
  explicit TBnForm(TComponent* owner) : TComponent(owner) {}
  ~TBnForm() override {
    Destroying();
    DestroyComponents();
  }
  void Click(TObject*) {}
  AnsiString FCaption;
};

}  // namespace

KV_IMPLEMENT_CLASS(TBnControl) {
  r.Prop("Caption", &TBnControl::FCaption);
  r.Prop("Hint", &TBnControl::FHint);
  r.Prop("Left", &TBnControl::FLeft);
  r.Prop("Top", &TBnControl::FTop);
  r.Prop("Width", &TBnControl::FWidth).Default(64);
  r.Prop("Height", &TBnControl::FHeight).Default(24);
  r.Prop("Color", &TBnControl::FColor).TypeName("TColor");
  r.Prop("Align", &TBnControl::FAlign).Default(baNone);
  r.Prop("Visible", &TBnControl::FVisible).Default(true);
  r.Prop("OnClick", &TBnControl::OnClick);
}
KV_IMPLEMENT_CLASS(TBnForm) {
  r.Prop("Caption", &TBnForm::FCaption);
  r.Method("Click", &TBnForm::Click);
}

namespace {

constexpr int kComponents = 200;

// 20 panels of 9 controls each (200 components with the panels), as a report window has.
const std::string& FormText() {
  static const std::string text = [] {
    std::string t = "object frmBench: TBnForm\n  Caption = 'Bench'\n";
    int n = 0;
    for (int p = 0; p < 20; ++p) {
      t += "  object pnl" + std::to_string(p) + ": TBnControl\n    Left = 8\n    Top = " +
           std::to_string(p * 30) + "\n    Width = 600\n    Align = baLeft\n";
      ++n;
      for (int c = 0; c < 9; ++c, ++n) {
        t += "    object ctl" + std::to_string(n) + ": TBnControl\n" +
             "      Caption = 'Field " + std::to_string(n) + "'\n" +
             "      Hint = 'Hint text " + std::to_string(n) + "'\n" +
             "      Left = " + std::to_string(c * 60) + "\n" +
             "      Top = 4\n      Width = 56\n      Color = clBtnFace\n" +
             (c % 3 == 0 ? "      OnClick = Click\n" : "") + "    end\n";
      }
      t += "  end\n";
    }
    t += "end\n";
    return t;
  }();
  return text;
}

const std::string& FormBinary() {
  static const std::string binary = [] {
    TMemoryStream s;
    ObjectTextToBinary(FormText(), &s);
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
  }();
  return binary;
}

void BuildByCode() {
  TBnForm form(nullptr);
  form.SetName("frmBench");
  form.FCaption = "Bench";
  int n = 0;
  for (int p = 0; p < 20; ++p) {
    auto* panel = new TBnControl(&form);
    panel->SetName("pnl" + std::to_string(p));
    panel->FParent = &form;
    panel->FLeft = 8;
    panel->FTop = p * 30;
    panel->FWidth = 600;
    panel->FAlign = baLeft;
    ++n;
    for (int c = 0; c < 9; ++c, ++n) {
      auto* ctl = new TBnControl(&form);
      ctl->SetName("ctl" + std::to_string(n));
      ctl->FParent = panel;
      ctl->FCaption = "Field " + std::to_string(n);
      ctl->FHint = "Hint text " + std::to_string(n);
      ctl->FLeft = c * 60;
      ctl->FTop = 4;
      ctl->FWidth = 56;
      ctl->FColor = static_cast<Integer>(0x8000000F);
      if (c % 3 == 0) ctl->OnClick = TNotifyEvent(&form, &TBnForm::Click);
      ctl->Loaded();
    }
    panel->Loaded();
  }
  benchmark::DoNotOptimize(form.ComponentCount());
}

template <class Load>
void Compare(benchmark::State& state, Load load) {
  using Clock = std::chrono::steady_clock;
  double loadSeconds = 0, codeSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    load();
    auto t1 = Clock::now();
    BuildByCode();
    auto t2 = Clock::now();
    loadSeconds += std::chrono::duration<double>(t1 - t0).count();
    codeSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["load_us"] = loadSeconds / n * 1e6;
  state.counters["by_code_us"] = codeSeconds / n * 1e6;
  state.counters["load/by_code"] = codeSeconds > 0 ? loadSeconds / codeSeconds : 0;
  state.counters["components"] = kComponents;
}

void BM_LoadFromText(benchmark::State& state) {
  Compare(state, [] {
    TBnForm form(nullptr);
    ReadComponentFromText(FormText(), &form);
    benchmark::DoNotOptimize(form.ComponentCount());
  });
}

void BM_LoadFromBinary(benchmark::State& state) {
  Compare(state, [] {
    TMemoryStream s;
    s.Write(FormBinary().data(), static_cast<Longint>(FormBinary().size()));
    s.SetPosition(0);
    TBnForm form(nullptr);
    ReadComponentFromStream(&s, &form);
    benchmark::DoNotOptimize(form.ComponentCount());
  });
}

void BM_TextToBinaryOnly(benchmark::State& state) {
  Compare(state, [] {
    TMemoryStream s;
    ObjectTextToBinary(FormText(), &s);
    benchmark::DoNotOptimize(s.Size());
  });
}

}  // namespace

BENCHMARK(BM_LoadFromText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFromBinary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextToBinaryOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
