// The library start-up: the units' initialisations in dependency order when the library is
// loaded, and their finalisations in reverse order when it is unloaded.
//
// This is the only way a unit of the module starts and stops: a unit that has start-up work
// gives a pair of routines, and the library's main block (report/GLDP41C.cpp) lists the units
// it is made of, lowest first, and runs its own start-up code after all of them. No unit
// starts itself from a static object. The table's declarations sit in the lowest folder of
// the module, below every unit that has start-up work. (Class registration is not unit start-up: each class's
// metaclass is data of the library that implements it, see platform/classes/typinfo.h.)
//
// Diagnosis: when the environment variable KV_STARTUP_TRACE names a file, every call of a
// unit's initialisation or finalisation appends one line to it ("initialization <unit>",
// "finalization <unit>"; each routine calls TraceStartup first), and the main block adds
// "main <library>" after its own start-up, so that the start-up of a loaded library can be
// seen from outside.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <span>

struct KvUnitInit {
  const char* Name;
  void (*Initialization)();
  void (*Finalization)();
};

// Runs the initialisations of the units in order; stops at the first that raises, after
// finalising the ones already run in reverse order, and passes the exception on.
void RunUnitInitializations(std::span<const KvUnitInit> units);
// Runs the finalisations of the units in reverse order; an exception in one is dropped so
// that the others still run.
void RunUnitFinalizations(std::span<const KvUnitInit> units);
// Appends a line to the start-up trace (nothing when no trace is asked for).
inline void TraceStartup(const char* what, const char* unit) {
  const char* file = std::getenv("KV_STARTUP_TRACE");
  if (!file || !*file) return;
  if (std::FILE* f = std::fopen(file, "a")) {
    std::fprintf(f, "%s %s\n", what, unit);
    std::fclose(f);
  }
}
