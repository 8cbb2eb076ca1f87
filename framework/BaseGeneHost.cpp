// BaseGene: the host's parameter packages. The host can name the form's condition
// controls and ask it to run without further input; the names are checked against the
// form's components, and the run uses the values the controls hold.
#include "framework/BaseGene.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/stdctrls.h"
#include "support/CodeConverter.h"

// ---------------------------------------------------------------------------------------
// Host parameter packages

bool TfrmBaseGene::ApplyHostValues(Variant /*Values*/) { return false; }

bool TfrmBaseGene::RunHostAction(Integer /*Mode*/) { return true; }

namespace {
bool IsFilledArray(const Variant& v) { return VarIsArray(v) && !VarIsNull(v) && !VarIsEmpty(v); }

// True when the class of obj or one of its ancestors has that name.
bool IsOfClassNamed(const TObject* obj, const char* className) {
  for (TClass c = obj->ClassType(); c; c = c->ClassParent())
    if (c->ClassNameIs(className)) return true;
  return false;
}
}  // namespace

void TfrmBaseGene::ApplyHostParams(const Variant& Wrapper) {
  const Variant p = Wrapper.GetElement({1});
  HostParams = p;
  if (!IsFilledArray(p)) return;
  const Variant mode = p.GetElement({0});
  ShowSubmitMessage = mode == Variant(0) || mode == Variant(1);
  AutoRun = false;
  bool accepted = false;
  const Variant values = p.GetElement({1});
  if (IsFilledArray(values)) {
    NamedValues = values.GetElement({0}).AsBoolean();
    const Variant v = values.GetElement({1});
    if (IsFilledArray(v)) accepted = NamedValues ? CheckNamedValues(v) : ApplyHostValues(v);
    AutoRun = accepted && mode != Variant(0);
  }
  // A package can come before the form was ever shown: its texts are converted now.
  if (!Converted) {
    ConvertFormOnce();
    if (GetSystemCodePage() == "950" && KvConverter()) SetCaptionTitle(KvConverter()->GbToBig5(CaptionTitle));
  }
  if (mode > Variant(2) && accepted) {
    RunHostAction(mode.AsInteger());
  } else if (AutoRun) {
    if (TButton* ok = OkButton()) ok->Click();
  }
}

bool TfrmBaseGene::CheckNamedValues(const Variant& Values) {
  if (VarIsEmpty(Values) || VarIsNull(Values)) return false;
  bool ok = false;
  try {
    const Variant entries = Values.GetElement({0});
    const int low = VarArrayLowBound(entries, 1);
    const int high = VarArrayHighBound(entries, 1);
    ok = high >= low;
    for (int i = low; ok && i <= high; ++i) {
      const AnsiString name = VarToStr(entries.GetElement({i}).GetElement({1}));
      TComponent* c = FindComponent(name);
      ok = c && (IsOfClassNamed(c, "TSelectPanel") || IsOfClassNamed(c, "TCustomComboBox") ||
                 IsPublishedProp(c, "ItemIndex") || IsPublishedProp(c, "Checked") ||
                 IsPublishedProp(c, "Text") || IsPublishedProp(c, "Lines"));
    }
  } catch (const Exception&) {
    ok = false;
  }
  if (!ok) ReportMessage("W;000014");
  return ok;
}

