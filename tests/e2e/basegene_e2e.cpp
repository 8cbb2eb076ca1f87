// End to end through the host shell: the base function form's date check on leaving a
// field and its silence towards Cancel, and host parameter packages checked by name.
#include "KvHostTest.h"

namespace {
class BaseGeneHostTest : public HostTest {};
}  // namespace

TEST_F(BaseGeneHostTest, AWrongDateIsRefusedOnLeavingAndNothingIsCheckedTowardsCancel) {
  const std::string start =
      "controller\n"
      "init\n"
      "show\n"
      // The system options are the third page, after the report's own two.
      "key Ctrl+Tab Ctrl+Tab\n"
      "type edPrintDate \"20240230\"\n"
      "key Tab\n"
      "expect box 000005\n"
      "expect open\n"
      "focus btnCancel\n";
  // The 7.0 form checks the date towards Cancel too: the same message, and the form stays
  // open until the date is mended.
  const std::string towardsCancel = HostModuleBuild() == "70" ? "expect box 000005\n"
                                                                "expect open\n"
                                                                "type edPrintDate \"20240229\"\n"
                                                              : "expect no-box\n";
  const HostRun r = Run(start + towardsCancel +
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
