// The library start-up: the units' initialisations in order, undone when one fails.
#include "support/LibStartup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

TEST(LibStartup, UnitsStartInOrderAndAFailedStartIsUndone) {
  // The lambdas capture nothing, so they can reach this log only because it is static; it
  // therefore outlives a run and is cleared before each use.
  static std::string log;
  log.clear();
  const std::vector<KvUnitInit> units = {
      {"A", [] { log += "+A"; }, [] { log += "-A"; }},
      {"B", [] { log += "+B"; }, [] { log += "-B"; }},
      {"C", [] { log += "+C"; }, [] { log += "-C"; }},
  };
  RunUnitInitializations(units);
  RunUnitFinalizations(units);
  EXPECT_EQ(log, "+A+B+C-C-B-A");

  log.clear();
  const std::vector<KvUnitInit> failing = {
      {"A", [] { log += "+A"; }, [] { log += "-A"; }},
      {"B", [] { log += "+B"; throw Exception("B failed"); }, [] { log += "-B"; }},
      {"C", [] { log += "+C"; }, [] { log += "-C"; }},
  };
  EXPECT_THROW(RunUnitInitializations(failing), Exception);
  // B logs its start before throwing, yet only A, which had finished starting, is finalized; C is
  // never reached, and the exception still gets to the caller.
  EXPECT_EQ(log, "+A+B-A");
}
