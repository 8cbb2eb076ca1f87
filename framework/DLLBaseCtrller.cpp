// DLLBaseCtrller: the base controller's own operations and the library's export.
#include "framework/DLLBaseCtrller.h"

#include "platform/rtl/exceptions.h"

TDLLControllerClass DLLControllerClass = nullptr;

KV_IMPLEMENT_CLASS_UNREGISTERED(TDLLBaseController) {}

TDLLBaseController::~TDLLBaseController() = default;

void TDLLBaseController::DoFormCreated(TObject* Sender) { DoEvent(ceFormCreated, Sender); }

void TDLLBaseController::DoFormShow(TObject* Sender) { DoEvent(ceFormShown, Sender); }

void TDLLBaseController::DoFormHide(TObject* Sender) { DoEvent(ceFormHidden, Sender); }

void TDLLBaseController::DoFormDestroy(TObject* Sender) { DoEvent(ceFormDestroyed, Sender); }

void TDLLBaseController::DoReservedEvent(TObject* Sender) { DoEvent(ceReserved, Sender); }

// The host always hears of the controller itself as the sender, whoever raised the event.
void TDLLBaseController::DoEvent(Integer EventCode, TObject* /*Sender*/) {
  if (OnHostEvent) OnHostEvent(EventCode, this);
}

void TDLLBaseController::ReservedHook() {}

extern "C" TDLLBaseController* GetController() {
  if (!DLLControllerClass)
    throw Exception("KVT DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible");
  return static_cast<TDLLBaseController*>(DLLControllerClass->Create());
}
