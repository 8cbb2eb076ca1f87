// DLLRPCtrller: TDLLRPCtrller, the controller of a report module, and the report form class
// it creates.
//
// The controller creates one form of the class in frmBaseGeneClass on its first Initialize,
// hooks the form's OnShow, OnHide and OnDestroy to report the form's life to the host, and
// translates the host's calls into calls on that form. It owns the form: destroying the
// controller destroys a form that still exists.
#pragma once

#include "framework/BaseGene.h"
#include "framework/DLLBaseCtrller.h"

class KV_API TDLLRPCtrller : public TDLLBaseController {
  KV_CLASS(TDLLRPCtrller, TDLLBaseController)

 public:
  // The report form; empty until the first Initialize and again after its OnDestroy.
  KvComponentRef<TfrmBaseGene> Form;
  // The form's own handlers as they were before the controller hooked them.
  TNotifyEvent SavedOnShow;
  TNotifyEvent SavedOnHide;
  TNotifyEvent SavedOnDestroy;

  TDLLRPCtrller() = default;
  ~TDLLRPCtrller() override;

  WideString GetVersion() override;
  bool GetFormVisible() override;
  void SetFormVisible(bool Value) override;
  HWND GetFormHandle() override;
  Integer Initialize(Variant Params) override;
  Integer ApplyParams(const Variant& Params) override;
  Integer HandleHostEvent(Integer EventType, Integer Reserved, const Variant& Param) override;
  Variant ShowFormModal() override;
  void CloseForm() override;
  Integer GetFormInfo(Variant& Info) override;
  bool IsFormClosed() override;

  void DoFormShow(TObject* Sender) override;
  void DoFormHide(TObject* Sender) override;
  void DoFormDestroy(TObject* Sender) override;

 private:
  // Frees the form CloseForm let go of while it was shown modally.
  void FreeFormClosedWhileModal();

  // The form whose events are hooked; a later Initialize on the same form leaves the hooks.
  KvComponentRef<TfrmBaseGene> FHookedForm;
  // The form CloseForm let go of while its modal loop ran: the controller holds no form
  // from then on, and this one is freed once the loop has ended.
  KvComponentRef<TfrmBaseGene> FClosedWhileModal;
  // Set while the form's destruction calls the host: the destructor marks it, so that the
  // call returns without touching a controller the host deleted.
  bool* FDeleted = nullptr;
};

// The class GetController creates (defined by the contract's unit, DLLBaseCtrller.cpp);
// unset until this unit's initialisation runs. It belongs to the module: the host contract
// (DLLBaseCtrller.h) does not declare it, since a host reaches nothing but the export.
extern TDLLControllerClass DLLControllerClass;

// The concrete report form class the controller creates; unset until the library's main
// start-up code binds this module's report form.
extern TfrmBaseGeneClass frmBaseGeneClass;

// The unit's initialisation: registers TDLLRPCtrller as the class GetController creates.
// It runs once, however often it is reached.
void DLLRPCtrllerInitialization();
void DLLRPCtrllerFinalization();
