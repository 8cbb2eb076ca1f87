// BaseGene: the base function form's start, life cycle, coded messages and host packages.
#include "framework/BaseGene.h"

#include "platform/classes/typinfo.h"

#include <algorithm>
#include <array>

#include "platform/com/comobj.h"
#include "platform/os/paths.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/stdctrls.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmBaseGene) {
  r.Method("FormCreate", &TfrmBaseGene::FormCreate);
  r.Method("FormShow", &TfrmBaseGene::FormShow);
  r.Method("FormClose", &TfrmBaseGene::FormClose);
  r.Method("FormDestroy", &TfrmBaseGene::FormDestroy);
  r.Method("FormKeyDown", &TfrmBaseGene::FormKeyDown);
  r.Method("btnOkClick", &TfrmBaseGene::btnOkClick);
  r.Method("btnCancelClick", &TfrmBaseGene::btnCancelClick);
}

TfrmBaseGene::TfrmBaseGene(TComponent* AOwner) : TKVForm(AOwner) {}

TfrmBaseGene::~TfrmBaseGene() = default;

// ---------------------------------------------------------------------------------------
// Creation and destruction

void TfrmBaseGene::FormCreate(TObject* Sender) {
  TKVForm::FormCreate(Sender);
  // Process-wide settings the module changes and does not restore.
  if (GetACP() == 950) {
    const AnsiString sep = GetThreadLocaleDateSeparator();
    DateSeparator = sep.empty() ? '/' : sep[0];
  }
  Application->SetHintHidePause(500000);
  VersionStamp = "870401-0.00.00";
  CompanyId.clear();
  ProgramId.clear();
  ProgramTitle.clear();
  ShowSubmitMessage = true;
}

void TfrmBaseGene::FormShow(TObject* Sender) {
  TKVForm::FormShow(Sender);
  SetCaption(CaptionTitle + "[" + CompanyName + "]");
  ConvertFormOnce();
}

// Closing the form frees it; the controller hears of it through OnDestroy.
void TfrmBaseGene::FormClose(TObject* /*Sender*/, TCloseAction& Action) { Action = caFree; }

void TfrmBaseGene::FormDestroy(TObject* /*Sender*/) { SystemObject = Unassigned; }

void TfrmBaseGene::FormKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
  if (Key == VK_ESCAPE) Close();
}

void TfrmBaseGene::btnOkClick(TObject* /*Sender*/) {}

void TfrmBaseGene::btnCancelClick(TObject* /*Sender*/) { Close(); }

TButton* TfrmBaseGene::OkButton() const { return dynamic_cast<TButton*>(FindComponent("btnOk")); }

// ---------------------------------------------------------------------------------------
// Identity

void TfrmBaseGene::SetModuleFileName(const AnsiString& Path) {
  ModuleFileName = Path;
  // Built into a program of its own, the form starts itself with the test parameters.
  if (!IsDllMode()) Initialize(VarArrayOf({"796", "QaTest60", "QaTest60"}));
}

bool TfrmBaseGene::IsDllMode() const {
  return SameText(ExtractFileExt(ExtractFileName(ModuleFileName)), ".Dll");
}

AnsiString TfrmBaseGene::ModuleProgramId() const {
  const AnsiString name = ExtractFileName(ModuleFileName);
  const int n = static_cast<int>(name.size()) - static_cast<int>(ExtractFileExt(name).size()) -
                (IsDllMode() ? 1 : 2);
  return Copy(name, 1, std::max(n, 6));
}

void TfrmBaseGene::SetProgramId(const AnsiString& Id) {
  ProgramId = UpperCase(Id);
  ServerClass = ProgramId + "S.Class1";
  CaptionTitle = ProgramTitle;
}

void TfrmBaseGene::SetCompanyId(const AnsiString& Id) { CompanyId = Id; }

void TfrmBaseGene::ReadInitParams(const Variant& Params) {
  // A shorter array leaves the fields after the missing element as they were.
  try {
    UserId = VarToStr(Params.GetElement({0}));
    SetCompanyId(VarToStr(Params.GetElement({1})));
    DbName = VarToStr(Params.GetElement({2}));
  } catch (const Exception&) {
  }
}

void TfrmBaseGene::SetOptionCount(Integer Count) {
  OptionCount = Count + (BaseOptionCount < OptionCount ? 0 : BaseOptionCount);
}

void TfrmBaseGene::SetCaptionTitle(const AnsiString& Title) {
  AnsiString t = Title;
  if (!IsDllMode()) t += DesignText("[您现在运行的是Exe版本!]");
  CaptionTitle = t;
  SetCaption(CaptionTitle + "[" + CompanyName + "]");
}

// ---------------------------------------------------------------------------------------
// The start

void TfrmBaseGene::InitProgramSettings() {
  ReportKind = "R";
  EnvCount = 9;
  SetProgramId(ModuleProgramId());
  Features = 0;
  SetOptionCount(0);
}

void TfrmBaseGene::LoadSystemInfo() {
  VersionType = OlePropertyGet(SystemObject, "VersionType").AsInteger();
  try {
    ProductID = OlePropertyGet(SystemObject, "ProductID").AsInteger();
  } catch (const Exception&) {
    ProductID = 3;
  }
  InitProgramSettings();
}

bool TfrmBaseGene::Initialize(Variant Params) {
  // A form starts once. The flag is set before anything else, so that neither an empty
  // company code nor a start that failed half-way lets a second call run the start again.
  if (Started) return false;
  Started = true;
  bool result = true;
  // A failed start asks for the form to be closed. The request is posted when the start
  // is over, so that the message loop of a later message box of the same start cannot
  // deliver it and free the form while it is still starting; the host's loop delivers it
  // after Initialize has returned.
  bool closeRequested = false;
  try {
    BaseOptionCount = 1;
    AddErrorText("");
    if (auto* ed = dynamic_cast<TControl*>(FindComponent("edPrintDate"))) ed->SetText("");
    HostParams = Null;
    NamedValues = true;
    AutoRun = false;
    const int high = VarIsArray(Params) ? VarArrayHighBound(Params, 1) : -1;
    HostWindow = high >= 3 ? static_cast<HWND>(Params.GetElement({3}).AsInt64()) : 0;
    if (high > 3) {
      InitExtra = Params.GetElement({4});
    } else {
      // The start goes on, but it has failed: the host hears -1.
      ReportMessage("E;000038");
      closeRequested = true;
      result = false;
    }
    SetVisible(false);
    ReadInitParams(Params);
    LoadSystemInfo();
    // The form's name carries the program: characters 4 to 6 of the name are the first three
    // of the program id.
    if (!SameText(Copy(Name(), 4, 3), Copy(ProgramId, 1, 3))) {
      ReportMessage("E;000036");
      closeRequested = true;
      result = false;
    }
  } catch (const Exception& e) {
    AddErrorText(e.Message());
    result = false;
  }
  if (closeRequested) PostMessage(Handle(), WM_CLOSE, 0, 0);
  return result;
}

void TfrmBaseGene::ReservedHook() {}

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

// ---------------------------------------------------------------------------------------
// Coded messages

AnsiString TfrmBaseGene::GetMessageText(const AnsiString& Type, const AnsiString& Id) {
  if (VarIsEmpty(SystemObject))
    return Format("Can not Get Message\rType= %s, ID= %s ", {Type, Id});
  return VarToStr(OleFunction(SystemObject, "GetMessage", {Variant(Type), Variant(Id)}));
}

void TfrmBaseGene::AddErrorText(const AnsiString& Text) {
  const AnsiString t = Trim(Text);
  if (t.empty()) {
    MessageTexts.clear();
    return;
  }
  if (AnsiPos(t, MessageTexts) == 0) MessageTexts += t + "; ";
}

void TfrmBaseGene::ReportMessage(const AnsiString& MessageRef) {
  if (MessageRef.empty()) return;
  // Fields are split off one at a time at ";": the type letter, the id, then the parameters.
  auto nextField = [](AnsiString& rest) {
    const int p = AnsiPos(";", rest);
    AnsiString field = p ? Copy(rest, 1, p - 1) : rest;
    rest = p ? Copy(rest, p + 1, static_cast<int>(rest.size())) : AnsiString();
    return field;
  };
  AnsiString rest = MessageRef;
  const AnsiString type = nextField(rest);
  AnsiString id = nextField(rest);
  const bool shown = StrToIntDef(id, 0) > 0;
  std::array<AnsiString, 10> params;
  std::size_t count = 0;
  do {
    if (count == params.size()) throw EConvertError("Too many message parameters: " + MessageRef);
    params[count++] = nextField(rest);
  } while (!rest.empty());
  if (!shown && !id.empty()) id.erase(0, 1);

  AnsiString text = GetMessageText(type, id);
  try {
    std::vector<TVarRec> args(params.begin(), params.end());
    text = Format(text, std::span<const TVarRec>(args));
  } catch (const Exception&) {
    AnsiString listed = text + "\r";
    for (const AnsiString& p : params) listed += p + ";";
    text = listed;
  }
  if (AnsiPos(text, MessageTexts) == 0) MessageTexts += text + "; ";
  if (!shown) return;

  TMsgDlgType kind = mtCustom;
  if (type == "C" || type == "D" || type == "W") kind = mtWarning;
  else if (type == "E") kind = mtError;
  else if (type == "I") kind = mtInformation;
  else if (type == "Q") kind = mtConfirmation;
  std::unique_ptr<TForm> box(CreateMessageDialog(text, kind, TMsgDlgButtons{mbOK}));
  box->SetCaption(Caption());
  box->ShowModal();
}
