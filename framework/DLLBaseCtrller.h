// DLLBaseCtrller: the host contract of a report module.
//
// A host knows a module library only through this declaration: the one export
// `GetController`, which hands out a controller, and the controller's public fields and
// virtual operations. The host builds against this header (and the shared platform library)
// and calls the operations through the object's table of virtual operations, so the field
// order and the operation order below are fixed: the operations take their slots in the
// order they are declared here, after the slots of the root class TObject (its destructor
// and ClassType). Never insert, remove or reorder a field or an operation. The base class's
// own operations are defined in this header, so that a host needs nothing of the module's
// but the export: no symbol, no type information.
//
// Host's order of calls, as a rule: set SystemObject and OnHostEvent; Initialize(InitParams);
// SetFormVisible(true) or ShowFormModal; optionally ApplyParams or HandleHostEvent;
// CloseForm or destroying the controller (delete, through the virtual destructor).
// GetFormInfo, GetVersion, GetFormHandle, GetFormVisible and IsFormClosed may be called at
// any time.
//
// InitParams, the start parameter array (indexes from 0): [0] user code, [1] company code,
// [2] database name, [3] host window handle (optional), [4] a required extra element that
// the form keeps and does not interpret.
#pragma once

#include "platform/classes/object.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

// The event codes a controller passes to OnHostEvent.
constexpr Integer ceFormCreated = 0x100;    // once, right after Initialize created the form
constexpr Integer ceFormShown = 0x110;      // each time the form is shown
constexpr Integer ceFormHidden = 0x120;     // each time the form is hidden
constexpr Integer ceFormDestroyed = 0x130;  // the form was destroyed; results already copied
constexpr Integer ceReserved = 0x140;       // defined, never raised

// The host's event callback, bound to an object: (EventCode, Sender). Sender is always the
// controller, never the form.
using TControllerEvent = KvEvent<void(Integer EventCode, TObject* Sender)>;

class TDLLBaseController;
// The class reference GetController instantiates.
using TDLLControllerClass = TClass;

// The contract's base class has no metaclass of its own (a metaclass would tie the host to
// the module's symbols); the controller classes derived from it in a module have theirs.
class TDLLBaseController : public TObject {
 public:
  // Public fields, in the contract's order.
  Variant SystemObject;         // the host's system object (an automation object)
  Integer ResultCode = 0;       // 1 a job was submitted or run, 2 cancelled, 0 nothing
  Variant ResultValue;          // the job text of the application server
  TControllerEvent OnHostEvent; // set by the host

  TDLLBaseController() = default;
  ~TDLLBaseController() override {}

  // Slots 0-10: implemented by the concrete controller.
  virtual WideString GetVersion() = 0;                                      // 0
  virtual bool GetFormVisible() = 0;                                        // 1
  virtual void SetFormVisible(bool Value) = 0;                              // 2
  virtual HWND GetFormHandle() = 0;                                         // 3
  virtual Integer Initialize(Variant Params) = 0;                           // 4
  virtual Integer ApplyParams(const Variant& Params) = 0;                   // 5
  virtual Integer HandleHostEvent(Integer EventType, Integer Reserved,
                                  const Variant& Param) = 0;                // 6
  virtual Variant ShowFormModal() = 0;                                      // 7
  virtual void CloseForm() = 0;                                             // 8
  virtual Integer GetFormInfo(Variant& Info) = 0;                           // 9
  virtual bool IsFormClosed() = 0;                                          // 10

  // Slots 11-17: implemented here.
  virtual void DoFormCreated(TObject* Sender);                              // 11
  virtual void DoFormShow(TObject* Sender);                                 // 12
  virtual void DoFormHide(TObject* Sender);                                 // 13
  virtual void DoFormDestroy(TObject* Sender);                              // 14
  virtual void DoReservedEvent(TObject* Sender);                            // 15
  virtual void DoEvent(Integer EventCode, TObject* Sender);                 // 16
  virtual void ReservedHook();                                              // 17
};

inline void TDLLBaseController::DoFormCreated(TObject* Sender) { DoEvent(ceFormCreated, Sender); }
inline void TDLLBaseController::DoFormShow(TObject* Sender) { DoEvent(ceFormShown, Sender); }
inline void TDLLBaseController::DoFormHide(TObject* Sender) { DoEvent(ceFormHidden, Sender); }
inline void TDLLBaseController::DoFormDestroy(TObject* Sender) { DoEvent(ceFormDestroyed, Sender); }
inline void TDLLBaseController::DoReservedEvent(TObject* Sender) { DoEvent(ceReserved, Sender); }
// The host always hears of the controller itself as the sender, whoever raised the event.
inline void TDLLBaseController::DoEvent(Integer EventCode, TObject* /*Sender*/) {
  if (OnHostEvent) OnHostEvent(EventCode, this);
}
inline void TDLLBaseController::ReservedHook() {}

// The library's export, the only name a host reaches (through GetProcAddress). Returns a new
// controller of the class the module registered (DLLControllerClass), which the host owns
// and deletes. Raises Exception "KVT DLL Internal Error :\rNot Assign
// \"DLLControllerClass\" varible" when no class is registered.
extern "C" KV_API TDLLBaseController* GetController();
// The export's type, for a host that looks it up with GetProcAddress.
using TGetControllerProc = TDLLBaseController* (*)();
