// The library start-up (see LibStartup.h).
#include "framework/LibStartup.h"

#include <cstdio>
#include <cstdlib>

void TraceStartup(const char* what, const char* unit) {
  const char* file = std::getenv("KV_STARTUP_TRACE");
  if (!file || !*file) return;
  if (std::FILE* f = std::fopen(file, "a")) {
    std::fprintf(f, "%s %s\n", what, unit);
    std::fclose(f);
  }
}

void RunUnitInitializations(std::span<const TUnitInit> units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    try {
      TraceStartup("initialization", units[i].Name);
      if (units[i].Initialization) units[i].Initialization();
    } catch (...) {
      for (std::size_t j = i; j-- > 0;) {
        try {
          TraceStartup("finalization", units[j].Name);
          if (units[j].Finalization) units[j].Finalization();
        } catch (...) {
        }
      }
      throw;
    }
  }
}

void RunUnitFinalizations(std::span<const TUnitInit> units) {
  for (std::size_t i = units.size(); i-- > 0;) {
    try {
      TraceStartup("finalization", units[i].Name);
      if (units[i].Finalization) units[i].Finalization();
    } catch (...) {
    }
  }
}
