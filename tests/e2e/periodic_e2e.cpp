// End to end through the host shell: periodic jobs of the report window, from the periodic
// page to the job the application server stores, against the built library and the server
// created in process. Each job is read back from the server's database as it was stored:
// its run time, its period information, its dynamic date fields and its dates moved to the
// first run, which follow the schedule rules (the first run on or after the start date that
// fits the cycle; a moving date counted from the first run).
#include <ctime>
#include <string>
#include <vector>

#include "KvHostTest.h"

namespace {

// The report's required conditions, filled in.
const std::string kConditions =
    "controller\ninit\nexpect rc 0\nshow\npump\n"
    "type ed01 \"R01\"\nkey Tab\n"
    "lookup choose D01\nfocus sp02>1\nkey F2\n"
    "type sp03>1 \"20240501\"\ntype sp03>2 \"20240531\"\nkey Tab\n"
    "expect no-box\n";

// The periodic page opened, the run time 07:05 and the start date set.
std::string PeriodicFrom(const std::string& start) {
  return kConditions + "click btnPeriod\n" + "type sePeriodHour \"7\"\ntype sePeriodMin \"5\"\n" +
         "focus meStartDate\nkey Home Shift+End Delete\ntype meStartDate \"" + start + "\"\nkey Tab\n";
}

// The combo box's item Index chosen with the arrow keys from the first.
std::string Choose(const std::string& combo, int index) {
  std::string s = "focus " + combo + "\nkey Home";
  for (int i = 0; i < index; ++i) s += " Down";
  return s + "\n";
}

class PeriodicJobTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    UseSeed({});
  }
  // A job as the server stored it, element by element.
  std::string StoredJob(const std::string& job) {
    return CommandOutput("'" + BinaryDir() + "/out/bin/kvappserver' --db '" + (dir_ / "appserver.db").string() +
                         "' --show " + job + " 2>&1");
  }
  // The steps run, OK pressed: the job the server stored ("" when the run failed).
  std::string Submitted(const std::string& steps) {
    fs::remove(dir_ / "appserver.db");  // each job is the first of its database
    const HostRun r = Run(steps + "click btnOk\nexpect box 00000001\nwait-closed\ndestroy\n");
    EXPECT_PASSES(r);
    return r.exitCode == 0 ? StoredJob("00000001") : std::string();
  }
  static void ExpectLines(const std::string& job, const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& line : lines)
      EXPECT_NE(job.find(line), std::string::npos) << what << ": no line\n" << line << "\nin\n" << job;
  }
};

// ---------------------------------------------------------------------------------------
// The schedule

TEST_F(PeriodicJobTest, EveryKindOfScheduleIsStoredWithItsFirstRunAndItsEnd) {
  struct Case {
    const char* what;
    std::string steps;
    std::vector<std::string> lines;
  } cases[] = {
      {"every 3 days from Wednesday 2024/03/06, no end",
       PeriodicFrom("20240306") + "type meDay \"3\"\n",
       {"  [11] 2024-03-06 07:05:00  (date-time)\n",
        "  [2] [0, '3']  (integer, wide text)\n  [3] ['20240306', 0]  (wide text, integer)\n"}},
      {"every 2 weeks on Friday from Wednesday 2024/03/06, 10 runs",
       PeriodicFrom("20240306") + "click rdoEveryWeek\ntype meWeek \"2\"\n" + Choose("cboDayofWeek", 5) +
           "click rbCycleRang_2\ntype meCycleRang_2 \"10\"\n",
       {"  [11] 2024-03-15 07:05:00  (date-time)\n",
        "  [2] array 0..1\n    [0] 1  (integer)\n    [1] ['2', 5]  (wide text, integer)\n"
        "  [3] ['20240306', 1, '10']  (wide text, integer, wide text)\n"}},
      {"every week on Wednesday from Thursday 2024/03/07, until 2024/12/31",
       PeriodicFrom("20240307") + "click rdoEveryWeek\n" + Choose("cboDayofWeek", 3) +
           "type meEndDate \"20241231\"\nkey Tab\n",
       {"  [11] 2024-03-13 07:05:00  (date-time)\n",
        "    [1] ['1', 3]  (wide text, integer)\n  [3] ['20240307', 2, '20241231']  (wide text, integer, wide text)\n"}},
      {"every month on day 31 from 2024/02/10: February's last day",
       PeriodicFrom("20240210") + "click rdoEveryMonth\ntype meMonth_D \"31\"\n",
       {"  [11] 2024-02-29 07:05:00  (date-time)\n",
        "    [0] 2  (integer)\n    [1] [0, '1', '31']  (integer, wide text, wide text)\n"}},
      {"every 2 months on day 20 from 2024/03/20",
       PeriodicFrom("20240320") + "click rdoEveryMonth\ntype meMonth_M1 \"2\"\ntype meMonth_D \"20\"\n",
       {"  [11] 2024-04-20 07:05:00  (date-time)\n", "    [1] [0, '2', '20']  (integer, wide text, wide text)\n"}},
      {"every month on day 5 from 2024/03/20: the day has passed",
       PeriodicFrom("20240320") + "click rdoEveryMonth\ntype meMonth_D \"5\"\n",
       {"  [11] 2024-04-05 07:05:00  (date-time)\n"}},
      {"the last Friday of every month from Saturday 2024/03/30, until 2024/12/31",
       PeriodicFrom("20240330") + "click rdoEveryMonth\nclick rdomonth_2\n" + Choose("cbo1Month_M2", 4) +
           Choose("cbo2Month_M2", 5) + "type meEndDate \"20241231\"\nkey Tab\n",
       {"  [11] 2024-04-26 07:05:00  (date-time)\n",
        "    [1] [1, '1', 4, 5]  (integer, wide text, integer, integer)\n"
        "  [3] ['20240330', 2, '20241231']  (wide text, integer, wide text)\n"}},
      {"the first Monday of every month from 2024/03/01",
       PeriodicFrom("20240301") + "click rdoEveryMonth\nclick rdomonth_2\n" + Choose("cbo2Month_M2", 1),
       {"  [11] 2024-03-04 07:05:00  (date-time)\n", "    [1] [1, '1', 0, 1]  (integer, wide text, integer, integer)\n"}},
      {"the second Sunday of every 2 months from 2024/03/20, 3 runs",
       PeriodicFrom("20240320") + "click rdoEveryMonth\nclick rdomonth_2\ntype meMonth_M2 \"2\"\n" +
           Choose("cbo1Month_M2", 1) + "type meCycleRang_2 \"3\"\n",
       {"  [11] 2024-04-14 07:05:00  (date-time)\n", "    [1] [1, '2', 1, 0]  (integer, wide text, integer, integer)\n",
        "  [3] ['20240320', 1, '3']  (wide text, integer, wide text)\n"}},
  };
  for (const Case& c : cases) {
    const std::string job = Submitted(c.steps);
    // Every periodic job: the report kind in lower case, a given run time, five parts.
    ExpectLines(job,
                {"  [9] 'r'  (wide text)\n", "  [10] 2  (integer)\n", "[3] period information array 0..3\n",
                 "  [0] 'Y'  (wide text)\n  [1] '07:05'  (wide text)\n", "[4] dynamic date fields array 0..1\n"},
                c.what);
    ExpectLines(job, c.lines, c.what);
    // Dates that do not move are sent as entered.
    ExpectLines(job, {"  [3] ['#4', '20240501', '20240531']  (wide text, wide text, wide text)\n"}, c.what);
  }
}

TEST_F(PeriodicJobTest, AnHourlyJobRunsFromItsSubmissionOrNotAtAll) {
  if (HostModuleBuild() == "70") GTEST_SKIP() << "the 7.0 build has no hourly cycle";
  const std::string job =
      Submitted(PeriodicFrom("20240306") + "click rbEveryHour\ntype edEveryHour \"1.5\"\nclick spChangeDate_B\n");
  ExpectLines(job, {"  [2] [3, 1.5]  (integer, real)\n"}, "every 1.5 hours");
  // The job first runs when it is submitted: its dates move from today.
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
  ExpectLines(job, {std::string("  [11] ") + today}, "every 1.5 hours");
  std::strftime(today, sizeof today, "%Y%m%d", std::localtime(&now));
  ExpectLines(job, {std::string("  [3] ['#4', '") + today + "', '20240531']"}, "every 1.5 hours");
}

// ---------------------------------------------------------------------------------------
// The dynamic date fields of sp03

TEST_F(PeriodicJobTest, TheDateRangeMovesWithTheFirstRunByEachUnitAndMode) {
  // Every day from Monday 2024/04/15: the first run is that day.
  struct Case {
    const char* what;
    std::string steps;
    const char* record;  // as sent, with the option index of sp03
    const char* range;
  } cases[] = {
      {"the begin is the run date", "click spChangeDate_B\n", "0#3sp03#3Y#30#30#30#30#3N#30#30#30#30#3D#33",
       "'20240415', '20240531'"},
      {"the month before: its last day to the last day of the run's month",
       "click spChangeDate_B\ntype seDay_B1 \"-1\"\n" + Choose("cboDay_B1", 1) + Choose("cboDay_B2", 2) +
           "click spChangeDate_E\n" + Choose("cboDay_E1", 1) + Choose("cboDay_E2", 2),
       "0#3sp03#3Y#3-1#31#32#30#3Y#30#31#32#30#3D#33", "'20240331', '20240430'"},
      {"a week back to the Saturday of the run's week",
       "click spChangeDate_B\ntype seDay_B1 \"-1\"\nclick spChangeDate_E\n" + Choose("cboDay_E2", 2),
       "0#3sp03#3Y#3-1#30#30#30#3Y#30#30#32#30#3D#33", "'20240408', '20240420'"},
      {"the Sunday of the run's week to a month on less a day",
       "click spChangeDate_B\n" + Choose("cboDay_B2", 1) + "click spChangeDate_E\ntype seDay_E1 \"1\"\n" +
           Choose("cboDay_E1", 1) + "type seDay_E2 \"-1\"\n",
       "0#3sp03#3Y#30#30#31#30#3Y#31#31#30#3-1#3D#33", "'20240414', '20240514'"},
      {"a month on and three days more, the end as entered",
       "click spChangeDate_B\ntype seDay_B1 \"1\"\n" + Choose("cboDay_B1", 1) + "type seDay_B2 \"3\"\n",
       "0#3sp03#3Y#31#31#30#33#3N#30#30#30#30#3D#33", "'20240518', '20240531'"},
  };
  for (const Case& c : cases) {
    const std::string job = Submitted(PeriodicFrom("20240415") + c.steps + "key Tab\n");
    ExpectLines(job,
                {"[4] dynamic date fields array 0..1\n  [0] 1  (integer)\n  [1] '" + std::string(c.record) +
                     "'  (wide text)\n",
                 "  [3] ['#4', " + std::string(c.range) + "]  (wide text, wide text, wide text)\n"},
                c.what);
  }
}

TEST_F(PeriodicJobTest, ARecordSentTwiceCarriesTheOptionIndexOnce) {
  const HostRun r = Run(PeriodicFrom("20240415") + "click spChangeDate_B\nkey Tab\n" +
                        "click btnSpd\nclick miOKNoExit\nexpect box 00000001\nexpect open\n"
                        "click btnOk\nexpect box 00000002\nclick btnCancel\nwait-closed\ndestroy\n");
  EXPECT_PASSES(r);
  for (const char* job : {"00000001", "00000002"}) {
    const std::string stored = StoredJob(job);
    ExpectLines(stored, {"  [1] '0#3sp03#3Y#30#30#30#30#3N#30#30#30#30#3D#33'  (wide text)\n"}, job);
    EXPECT_EQ(stored.find("#33#33"), std::string::npos) << stored;
  }
}

// ---------------------------------------------------------------------------------------
// What is refused

TEST_F(PeriodicJobTest, WithARequiredConditionEmptyThePeriodicToggleStaysUp) {
  EXPECT_PASSES(Run("controller\ninit\nexpect rc 0\nshow\npump\n"
                    "click btnPeriod\n"
                    "expect box 000037\n"
                    "expect control btnPeriod Down false\n"
                    "expect control tsPeriodOption TabVisible false\n"
                    "closeform\ndestroy\n"));
}

TEST_F(PeriodicJobTest, AnEndDateBeforeTheStartIsRefusedAsItIsLeft) {
  EXPECT_PASSES(Run(PeriodicFrom("20240310") +
                    "type meEndDate \"20240309\"\nkey Tab\n"
                    "expect box \"(E;100082)\"\n"
                    "expect focused meEndDate\n"
                    "closeform\ndestroy\n"));
}

}  // namespace
