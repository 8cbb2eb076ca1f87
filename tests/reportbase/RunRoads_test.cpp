// The local runs: a job's name, and the wait window.
#include <gtest/gtest.h>

#include "reportbase/BaseRpt.h"

namespace {

// The first eight characters are kept and shorter names are not padded: ABCDEFGHIJ loses IJ, while
// an empty job is left with just the suffix. ERROR is treated like any other name.
TEST(RunRoads, AJobsNameIsItsFirstEightCharactersAndTheSuffix0001) {
  const struct {
    const char* job;
    const char* name;
  } cases[] = {{"", "0001"}, {"ABC", "ABC0001"}, {"ABCDEFGH", "ABCDEFGH0001"}, {"ABCDEFGHIJ", "ABCDEFGH0001"},
               {"ERROR", "ERROR0001"}};
  for (const auto& c : cases) EXPECT_EQ(JobNameOf(c.job), c.name) << c.job;
}

}  // namespace

// The wait window of a run, on a report options form of its own.
#include "controls/KVForm.h"
#include "data/KvAppTestbed.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/stdctrls.h"
#include "reportbase/RunningWinCF.h"

namespace {

TEST(RunRoads, TheWaitWindowExistsOnlyWhileShownAndAnimatesWhenRunning) {
  KvAppTestbed machine;
  // The form has no owner and is deleted by hand at the end of the test.
  TfrmBaseRpt* form = NewForm<TfrmBaseRpt>(nullptr);
  form->ShowRunningWindow(true);
  TfrmRunningWinC* window = form->RunningWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Owner(), form);
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->ClientWidth(), 158);
  EXPECT_EQ(window->ClientHeight(), 51);
  EXPECT_EQ(window->BorderStyle(), bsNone);
  EXPECT_EQ(window->Color(), clAqua);
  ASSERT_NE(window->Label1, nullptr);
  ASSERT_NE(window->Animate1, nullptr);
  EXPECT_EQ(window->Label1->Caption(), window->Caption());
  // Showing the window does not start the animation; SetRunning does.
  EXPECT_FALSE(window->Animate1->Active());
  window->SetRunning(true);
  EXPECT_TRUE(window->Animate1->Active());
  // Shown again, the same window.
  form->ShowRunningWindow(true);
  EXPECT_EQ(form->RunningWindow, window);
  // The count is taken while the window is open, so one component fewer afterwards proves that
  // hiding frees the window and does not merely make it invisible.
  const int owned = form->ComponentCount();
  form->ShowRunningWindow(false);
  EXPECT_EQ(form->RunningWindow, nullptr);
  EXPECT_EQ(form->ComponentCount(), owned - 1);
  // Hiding again, with RunningWindow already null, must do no harm.
  form->ShowRunningWindow(false);
  delete form;
}

}  // namespace
