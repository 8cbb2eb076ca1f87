// DLLBaseCtrller: the controller class reference and the library's export.
#include "framework/DLLBaseCtrller.h"

#include "platform/rtl/exceptions.h"

TDLLControllerClass DLLControllerClass = nullptr;

extern "C" TDLLBaseController* GetController() {
  if (!DLLControllerClass)
    throw Exception("KVT DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible");
  return static_cast<TDLLBaseController*>(DLLControllerClass->Create());
}
