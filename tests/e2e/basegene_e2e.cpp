// End to end through the host shell: the base function form's date check on leaving a
// field and its silence towards Cancel, and host parameter packages checked by name.
#include "KvHostTest.h"

namespace {
class BaseGeneHostTest : public HostTest {};
}  // namespace

TEST_F(BaseGeneHostTest, AWrongDateIsRefusedOnLeavingAndNothingIsCheckedTowardsCancel) {
  const HostRun r = Run(
      "controller\n"
      "init\n"
      "show\n"
      // The system options are the third page, after the report's own two.
      "key Ctrl+Tab Ctrl+Tab\n"
      "type edPrintDate \"20240230\"\n"
      "key Tab\n"
      "expect box 000005\n"
      "expect open\n"
      "focus btnCancel\n"
      "expect no-box\n"
      "click btnCancel\n"
      "wait-closed\n"
      "expect event-result 0x130 2 empty\n"
      "destroy\n");
  EXPECT_PASSES(r);
}

TEST_F(BaseGeneHostTest, HostPackagesNamingUnknownControlsAreRefused) {
  const HostRun r = Run(
      "controller\n"
      "init\n"
      "apply [0, [1, [true, [[[\"c\", \"NoSuchControl\"]], 0]]]]\n"
      "expect box 000014\n"
      "apply [0, [0, [true, [[[\"c\", \"edPrintDate\"]], 0]]]]\n"
      "expect no-box\n"
      "expect open\n"
      "destroy\n");
  EXPECT_PASSES(r);
}
