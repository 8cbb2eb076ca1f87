// Fuzzes the language-file reader: any document is applied to a small window (captions,
// hints, fonts, list lines by index, list-view columns and items, tree nodes, a combo box)
// through the attribute-path grammar, and a message is looked up in it. Any input must be
// applied or refused, never a crash, a leak or an unbounded list.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "support/LanguageController.h"

namespace {

std::string TempFile() {
  static const std::string name = [] {
    const char* dir = getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/kv-fuzz-langfile-" + std::to_string(getpid()) + ".Lng";
  }();
  return name;
}

std::unique_ptr<TForm> Window() {
  auto f = std::unique_ptr<TForm>(NewForm<TForm>(nullptr, KvCreateNew));
  f->SetName("frmFuzz");
  auto add = [&](TControl* c, const char* name) {
    c->SetName(name);
    if (auto* w = dynamic_cast<TControl*>(c)) w->SetParent(f.get());
  };
  add(new TLabel(f.get()), "lblName");
  auto* combo = new TComboBox(f.get());
  add(combo, "cboKind");
  combo->Items()->SetText("a\r\nb\r\n");
  auto* list = new TListBox(f.get());
  add(list, "lstItems");
  auto* lv = new TListView(f.get());
  add(lv, "lvRows");
  lv->Columns()->Add()->SetCaption("c");
  lv->Items()->Add()->SetCaption("i");
  auto* tv = new TTreeView(f.get());
  add(tv, "tvTree");
  tv->Items()->Add(nullptr, "n");
  add(new TMemo(f.get()), "meNote");
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(TempFile(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
  const AnsiString file = "Z:" + TempFile();
  auto f = Window();
  TLanguageController lang(f.get());
  lang.SetFileName(file);
  try {
    lang.SetActive(true);
    lang.ActiveReader()->LoadComponent(f.get());
  } catch (const LanguageControllerError&) {
  }
  (void)ReadLngMessage(file, "sKey", "default");
  return 0;
}
