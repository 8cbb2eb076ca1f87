// Fuzzes the reader of stored condition schemes: a row's property list and value lines
// loaded into a report form's condition controls (texts, panels of each style, a combo box,
// a check box, date and year-month edits), and a panel's saved list read alone. Whatever
// the row holds, the load ends with a result, never a crash, a hang or a leak.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/SelectPnl.h"
#include "framework/BaseGene.h"
#include "platform/classes/typinfo.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/mask.h"
#include "platform/ui/stdctrls.h"

namespace {

class TfrmFzSchemes : public TfrmBaseGene {
  KV_CLASS(TfrmFzSchemes, TfrmBaseGene)

 public:
  explicit TfrmFzSchemes(TComponent* owner) : TfrmBaseGene(owner) {}
  TSelectPanel* sp02 = nullptr;
  void AfterConstruction() override {
    TfrmBaseGene::AfterConstruction();
    Add<TEdit>("ed01");
    sp02 = Add<TSelectPanel>("sp02");
    sp02->SetStyle(sp_Discrete);
    Add<TSelectPanel>("sp03");
    Add<TSelectPanel>("sp05")->SetStyle(sp_UserChoice);
    auto* combo = Add<TComboBox>("cbo04");
    for (const char* item : {"a", "b", "c"}) combo->Items()->Add(item);
    Add<TCheckBox>("chk01");
    Add<TMaskEdit>("meDay");
    Add<TMaskEdit>("meMonth");
    DateFields = "sp03,meDay";
    YearMonthFields = "meMonth";
    SchemeProperties =
        "ed01.text;sp02.style;sp03.style;sp05.style;cbo04.itemindex;chk01.checked;meDay.text;meMonth.text;"
        "ed01.font;ed01.maxlength;";
  }
  template <class T>
  T* Add(const char* name) {
    auto* c = new T(this);
    c->SetName(name);
    c->SetParent(tsOption1);
    return c;
  }
};

}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmFzSchemes) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TfrmFzSchemes* form = NewForm<TfrmFzSchemes>(nullptr);
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The first line is the property list, the rest the value lines.
  const size_t eol = input.find('\n');
  const AnsiString fields = input.substr(0, eol);
  const AnsiString values = eol == std::string::npos ? AnsiString() : AnsiString(input.substr(eol + 1));
  (void)form->LoadScheme(fields, values);
  (void)form->LoadScheme(form->SchemeProperties, values);
  (void)LoadPanelList(values, form->sp02, size ? data[0] % 5 : 2);
  (void)PanelListText(form->sp02);
  return 0;
}
