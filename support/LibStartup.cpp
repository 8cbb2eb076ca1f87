// The library start-up (see LibStartup.h).
#include "support/LibStartup.h"

void RunUnitInitializations(std::span<const KvUnitInit> units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    try {
      if (units[i].Initialization) units[i].Initialization();
    } catch (...) {
      for (std::size_t j = i; j-- > 0;) {
        try {
          if (units[j].Finalization) units[j].Finalization();
        } catch (...) {
        }
      }
      throw;
    }
  }
}

void RunUnitFinalizations(std::span<const KvUnitInit> units) {
  for (std::size_t i = units.size(); i-- > 0;) {
    try {
      if (units[i].Finalization) units[i].Finalization();
    } catch (...) {
    }
  }
}
