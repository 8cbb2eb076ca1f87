// A form's whole cycle against loading it: creating a form of 200 controls from its
// description, showing it, processing the messages that showing posts, hiding and freeing
// it, against creating the same form from the same description and freeing it without
// showing it. Each iteration times the two one after the other, so the ratio (the counter
// "cycle/load") compares them under the same conditions; "controls" counts the controls
// the form really holds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/classes/formtext.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

namespace {

// 20 panels, each holding a label, 5 edits, a button, a check box and a combo box: 200
// controls, the panels included.
std::string Description() {
  std::string t = "object frmCycle: TForm\n  Left = 0\n  Top = 0\n  Width = 800\n  Height = 600\n";
  int n = 0;
  auto control = [&](const std::string& cls, const std::string& body) {
    t += "    object ctl" + std::to_string(n++) + ": " + cls + "\n" + body + "    end\n";
  };
  for (int p = 0; p < 20; ++p) {
    t += "  object pnl" + std::to_string(p) + ": TPanel\n    Left = 0\n    Top = " + std::to_string(p * 28) +
         "\n    Width = 780\n    Height = 28\n";
    control("TLabel", "      Caption = 'Field " + std::to_string(p) + "'\n");
    for (int e = 0; e < 5; ++e)
      control("TEdit", "      Left = " + std::to_string(80 + e * 100) +
                           "\n      Top = 2\n      Width = 90\n      Height = 21\n      Text = 'value'\n");
    control("TButton", "      Left = 590\n      Top = 2\n      Width = 55\n      Height = 23\n      Caption = 'Go'\n");
    control("TCheckBox", "      Left = 660\n      Top = 2\n");
    control("TComboBox", "      Left = 700\n      Top = 2\n      Width = 60\n");
    t += "  end\n";
  }
  return t + "end\n";
}

TForm* Load(const std::string& text) {
  auto* f = NewForm<TForm>(nullptr, KvCreateNew);
  ReadComponentFromText(text, f);
  return f;
}

int CountControls(const TWinControl* c) {
  int n = 0;
  for (int i = 0; i < c->ControlCount(); ++i) {
    ++n;
    if (const auto* w = dynamic_cast<const TWinControl*>(c->Controls(i))) n += CountControls(w);
  }
  return n;
}

void BM_FormCycle(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string text = Description();
  {
    std::unique_ptr<TForm> f(Load(text));
    state.counters["controls"] = CountControls(f.get());
  }
  double cycle = 0, load = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    TForm* f = Load(text);
    f->Show();
    Application->ProcessMessages();
    f->Hide();
    delete f;
    const auto t1 = Clock::now();
    TForm* g = Load(text);
    delete g;
    const auto t2 = Clock::now();
    cycle += std::chrono::duration<double>(t1 - t0).count();
    load += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["cycle/load"] = load > 0 ? cycle / load : 0;
}

BENCHMARK(BM_FormCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
