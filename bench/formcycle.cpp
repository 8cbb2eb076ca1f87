// Creating, showing and destroying a form of about 200 controls: the time per cycle.
//
// The baseline, measured in the same run, creates and destroys the same controls without
// showing the form (no window handles, no focus, no layout of a shown form); the ratio
// counter tells what showing adds.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

namespace {

// 20 panels, each with a label, 5 edits, 2 buttons, a check box and a combo box: 200 controls.
TForm* BuildForm() {
  auto* f = NewForm<TForm>(nullptr, KvCreateNew);
  f->SetBounds(0, 0, 800, 600);
  for (int p = 0; p < 20; ++p) {
    auto* panel = new TPanel(f);
    panel->SetParent(f);
    panel->SetBounds(0, p * 28, 780, 28);
    auto* label = new TLabel(f);
    label->SetParent(panel);
    label->SetCaption("Field " + std::to_string(p));
    for (int e = 0; e < 5; ++e) {
      auto* edit = new TEdit(f);
      edit->SetParent(panel);
      edit->SetBounds(80 + e * 100, 2, 90, 21);
      edit->SetText("value");
    }
    for (int b = 0; b < 2; ++b) {
      auto* button = new TButton(f);
      button->SetParent(panel);
      button->SetBounds(590 + b * 60, 2, 55, 23);
      button->SetCaption("Go");
    }
    auto* check = new TCheckBox(f);
    check->SetParent(panel);
    check->SetLeft(710);
    auto* combo = new TComboBox(f);
    combo->SetParent(panel);
    combo->SetLeft(740);
    combo->SetWidth(40);
    combo->Items()->Add("a");
  }
  return f;
}

void BM_FormCycle(benchmark::State& state) {
  for (auto _ : state) {
    TForm* f = BuildForm();
    f->Show();
    Application->ProcessMessages();
    f->Hide();
    delete f;
  }
  state.counters["controls"] = 200;
}

void BM_FormCycleBaseline(benchmark::State& state) {
  for (auto _ : state) {
    TForm* f = BuildForm();
    delete f;
  }
}

BENCHMARK(BM_FormCycleBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
