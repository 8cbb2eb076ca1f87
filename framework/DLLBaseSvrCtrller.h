// DLLBaseSvrCtrller: the controller a companion server module hands out, shared by the report
// module and its companion "<program id>S.DLL".
//
// The companion's export "GetSvrController" (no arguments) makes a new controller; the caller
// runs a job with Execute, reads the result or error text of the last Execute with
// GetErrorText, and frees the controller through its virtual destructor. The destructor comes
// first in the table of virtual operations, GetErrorText third and Execute fourth.
#pragma once

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

class TDLLBaseSvrController {
 public:
  virtual ~TDLLBaseSvrController() = default;
  // The result or error text of the last Execute; empty when there is none.
  virtual WideString GetErrorText() = 0;
  // Runs the job the server job parameters describe; failures raise.
  virtual void Execute(const Variant& ServerJobParams) = 0;
};

// The export's type.
using TGetSvrController = TDLLBaseSvrController* (*)();
inline constexpr const char* GetSvrControllerName = "GetSvrController";
