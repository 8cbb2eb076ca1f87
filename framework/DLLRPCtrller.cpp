// DLLRPCtrller: the report module's controller.
#include "framework/DLLRPCtrller.h"

#include "platform/classes/typinfo.h"
#include "platform/os/config.h"
#include "platform/os/dynlib.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "support/LibStartup.h"

TfrmBaseGeneClass frmBaseGeneClass = nullptr;

KV_IMPLEMENT_CLASS_UNREGISTERED(TDLLRPCtrller) {}

namespace {
bool gInitialized = false;

// The full path of this library's file, as the platform names it. It is resolved once while
// the library is loaded, not on every Initialize; again only when the platform configuration
// is replaced, because its drive folders name the path.
AnsiString OwnModuleFileName() {
  static std::shared_ptr<const PlatformConfig> resolvedUnder;
  static AnsiString name;
  std::shared_ptr<const PlatformConfig> config = CurrentPlatformConfig();
  if (name.empty() || resolvedUnder != config) {
    char buffer[261] = {};
    HMODULE self = GetModuleHandleOfAddress(reinterpret_cast<const void*>(&OwnModuleFileName));
    GetModuleFileName(self, buffer, sizeof buffer);
    name = buffer;
    resolvedUnder = std::move(config);
  }
  return name;
}
}  // namespace

void DLLRPCtrllerInitialization() {
  TraceStartup("initialization", "DLLRPCtrller");
  if (gInitialized) return;
  gInitialized = true;
  DLLControllerClass = TDLLRPCtrller::StaticClass();
}

void DLLRPCtrllerFinalization() {
  TraceStartup("finalization", "DLLRPCtrller");
  if (!gInitialized) return;
  gInitialized = false;
}

TDLLRPCtrller::~TDLLRPCtrller() {
  // A host may delete the controller from inside its ceFormDestroyed callback: the
  // destruction that raised it must not touch the controller afterwards.
  if (FDeleted) *FDeleted = true;
  if (Form) CloseForm();
}

WideString TDLLRPCtrller::GetVersion() {
  return Form ? AnsiToWide(Form->VersionStamp) : WideString();
}

bool TDLLRPCtrller::GetFormVisible() { return Form && Form->Visible(); }

void TDLLRPCtrller::SetFormVisible(bool Value) {
  if (!Form) return;
  Form->SetVisible(Value);
  if (!Value) return;
  if (Form->WindowState() == wsMinimized) Form->SetWindowState(wsNormal);
  SetForegroundWindow(Form->Handle());
}

HWND TDLLRPCtrller::GetFormHandle() { return Form ? Form->Handle() : 0; }

Integer TDLLRPCtrller::Initialize(Variant Params) {
  Integer result = -1;
  if (!Form) {
    if (!frmBaseGeneClass)
      throw Exception("KVT DLL Internal Error :\rNot Assign \"frmBaseGeneClass\" varible");
    auto* form = dynamic_cast<TfrmBaseGene*>(CreateFormOfClass(frmBaseGeneClass, nullptr));
    if (!form)
      throw Exception("KVT DLL Internal Error :\rNot Assign \"frmBaseGeneClass\" varible");
    Form = form;
    Form->SetModuleFileName(OwnModuleFileName());
    Form->SystemObject = SystemObject;
    DoFormCreated(this);
  }
  // The hooks go on once per form, so that no hook ever calls itself.
  if (Form && FHookedForm != Form) {
    FHookedForm = Form;
    SavedOnShow = Form->OnShow;
    SavedOnHide = Form->OnHide;
    SavedOnDestroy = Form->OnDestroy;
    Form->OnShow = TNotifyEvent(this, &TDLLRPCtrller::DoFormShow);
    Form->OnHide = TNotifyEvent(this, &TDLLRPCtrller::DoFormHide);
    Form->OnDestroy = TNotifyEvent(this, &TDLLRPCtrller::DoFormDestroy);
  }
  if (Form && Form->Initialize(Params)) result = 0;
  return result;
}

Integer TDLLRPCtrller::ApplyParams(const Variant& Params) {
  if (!Form || VarIsNull(Params) || !VarIsArray(Params)) return -1;
  try {
    Form->ApplyHostParams(VarArrayOf({true, Params.GetElement({1})}));
    return 0;
  } catch (...) {
    return -1;
  }
}

Integer TDLLRPCtrller::HandleHostEvent(Integer EventType, Integer /*Reserved*/,
                                       const Variant& Param) {
  if (!Form || (EventType != 5 && EventType != 9)) return -1;
  try {
    Form->ApplyHostParams(VarArrayOf({false, Param}));
    return 0;
  } catch (...) {
    return -1;
  }
}

Variant TDLLRPCtrller::ShowFormModal() {
  if (!Form) return Variant(static_cast<int>(mrCancel));
  TModalResult result = mrNone;
  try {
    result = Form->ShowModal();
  } catch (...) {
    FreeFormClosedWhileModal();
    throw;
  }
  FreeFormClosedWhileModal();
  return Variant(static_cast<int>(result));
}

void TDLLRPCtrller::CloseForm() {
  if (!Form || Form->ComponentState().Contains(csDestroying)) return;
  if (Form->FormState().Contains(fsModal)) {
    // The modal loop still runs on the form: the loop is ended and the controller lets go of
    // the form at once (the host sees it closed), and ShowFormModal frees it once the loop
    // has let go of it.
    FClosedWhileModal = Form.Get();
    Form->SetModalResult(mrCancel);
    Form = nullptr;
    return;
  }
  delete Form;
}

void TDLLRPCtrller::FreeFormClosedWhileModal() {
  if (TfrmBaseGene* form = FClosedWhileModal; form && !form->FormState().Contains(fsModal) &&
                                              !form->ComponentState().Contains(csDestroying))
    delete form;
}

Integer TDLLRPCtrller::GetFormInfo(Variant& Info) {
  if (!Form) return -1;
  Info = VarArrayOf({Form->UserId, Form->CompanyId, Form->ProgramId, Form->ProgramTitle});
  return 0;
}

bool TDLLRPCtrller::IsFormClosed() { return Form == nullptr; }

void TDLLRPCtrller::DoFormShow(TObject* Sender) {
  if (SavedOnShow) SavedOnShow(Sender);
  TDLLBaseController::DoFormShow(Sender);
}

void TDLLRPCtrller::DoFormHide(TObject* Sender) {
  if (SavedOnHide) SavedOnHide(Sender);
  TDLLBaseController::DoFormHide(Sender);
}

// The results are copied first, so that the host can read them when it hears of the
// destruction; the form's own handler then releases what the form holds.
void TDLLRPCtrller::DoFormDestroy(TObject* Sender) {
  bool deleted = false;
  bool* outer = FDeleted;
  FDeleted = &deleted;
  // The form going is the one the controller holds, or the one CloseForm let go of while
  // it was modal.
  TfrmBaseGene* form = Sender == FClosedWhileModal.Get() ? FClosedWhileModal.Get() : Form.Get();
  if (form) {
    ResultCode = form->ResultCode;
    ResultValue = form->ResultValue;
    if (SavedOnDestroy) SavedOnDestroy(Sender);
    TDLLBaseController::DoFormDestroy(Sender);
  }
  if (deleted) {
    // The host deleted the controller in its callback; tell an enclosing call too.
    if (outer) *outer = true;
    return;
  }
  FDeleted = outer;
  if (form == FClosedWhileModal.Get()) FClosedWhileModal = nullptr;
  if (form == Form.Get()) Form = nullptr;
  if (form == FHookedForm.Get()) FHookedForm = nullptr;
}
