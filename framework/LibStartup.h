// The library start-up: the units' initialisations in dependency order when the library is
// loaded, and their finalisations in reverse order when it is unloaded.
//
// A unit that has start-up work gives a pair of routines; the library's main block lists the
// units it is made of, lowest first, and the main block's own start-up code runs after all
// of them. Each unit's initialisation runs once, however often it is reached.
#pragma once

#include <span>

#include "platform/rtl/types.h"

struct TUnitInit {
  const char* Name;
  void (*Initialization)();
  void (*Finalization)();
};

// Runs the initialisations of the units in order; stops at the first that raises, after
// finalising the ones already run in reverse order, and passes the exception on.
KV_API void RunUnitInitializations(std::span<const TUnitInit> units);
// Runs the finalisations of the units in reverse order; an exception in one is dropped so
// that the others still run.
KV_API void RunUnitFinalizations(std::span<const TUnitInit> units);
