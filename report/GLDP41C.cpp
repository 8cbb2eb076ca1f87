// GLDP41C: the library's main block.
//
// Loading the library runs the units' initialisations in dependency order, then binds this
// module's report form: the one assignment that ties the generic framework to TfrmGldp41.
// Unloading runs the finalisations in reverse order. This table is the only place where a
// unit of the module starts and stops (support/LibStartup.h). An exception here cannot
// reach any caller (the loader runs this code), so a failed start-up leaves the class
// references unset, and GetController and Initialize then report it.
#include "KvBuild.h"
#include "controls/GridUtils.h"
#include "framework/DLLRPCtrller.h"
#include "support/LibStartup.h"
#include "report/Gldp41.h"
#if KV_BUILD == 90
#include "support/DBFieldClasses.h"
#endif

namespace {
// The units with start-up work, in dependency order: the controller unit registers the
// class GetController creates, then the field classes are registered for streaming (a unit
// the 7.0 build does not have), then the grid utilities' object lists are made. A constant
// table: it must outlive the finalisations, which run after the library's other static
// objects are gone.
constexpr KvUnitInit kUnits[] = {
    {"DLLRPCtrller", &DLLRPCtrllerInitialization, &DLLRPCtrllerFinalization},
#if KV_BUILD == 90
    {"DBFieldClasses", &DBFieldClassesInitialization, &DBFieldClassesFinalization},
#endif
    {"GridUtils", &GridUtilsInitialization, &GridUtilsFinalization},
};

bool gStarted = false;

__attribute__((constructor)) void LibraryStartup() {
  try {
    RunUnitInitializations(kUnits);
    gStarted = true;
  } catch (...) {
    return;
  }
  frmBaseGeneClass = TfrmGldp41::StaticClass();
  TraceStartup("main", "GLDP41C");
}

__attribute__((destructor)) void LibraryShutdown() {
  if (!gStarted) return;
  gStarted = false;
  frmBaseGeneClass = nullptr;
  RunUnitFinalizations(kUnits);
}
}  // namespace
