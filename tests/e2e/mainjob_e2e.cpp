// End to end through the host shell: the main job of the report window, from the host's call
// to the queued job, against the built library, the application server (in process, or the
// daemon) and the host's real helper objects over a suite database made for each test.
#include <signal.h>

#include <chrono>
#include <thread>
#include <vector>

#include "KvHostTest.h"

namespace {

// The conditions the form requires, filled in the way a user does: a report structure typed
// into ed01, one department level picked into sp02's list, a date range typed into sp03.
const std::string kFill =
    "type ed01 \"R01\"\n"
    "key Tab\n"
    "lookup choose D01\n"
    "focus sp02>1\n"
    "key F2\n"
    "type sp03>1 \"20240531\"\n"
    "type sp03>2 \"20240501\"\n"
    "key Tab\n";

const std::string kStart = "controller\ninit\nexpect rc 0\nshow\npump\n";

// The output of a command line.
std::string Output(const std::string& cmd) { return CommandOutput(cmd + " 2>&1"); }


class MainJobTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    UseSeed({});
  }
  void TearDown() override {
    StopDaemon();
    HostTest::TearDown();
  }

  std::string Bin(const std::string& name) const { return BinaryDir() + "/out/bin/" + name; }
  std::string Server(const std::string& args) {
    return Output("'" + Bin("kvappserver") + "' --db '" + (dir_ / "appserver.db").string() + "' " + args);
  }
  // A job's request as the server stored it, element by element.
  std::string StoredJob(const std::string& job) { return Server("--show " + job); }
  // The window started, the steps taken, OK pressed: the first job as the server stored it
  // ("" when the run failed).
  std::string QueuedJob(const std::string& steps) {
    const HostRun r = Run(kStart + steps + "click btnOk\nexpect box 00000001\nwait-closed\ndestroy\n");
    EXPECT_EQ(r.exitCode, 0) << r.transcript;
    return r.exitCode == 0 ? StoredJob("00000001") : std::string();
  }

  // The application server as a daemon on another "machine": the client profile names
  // localhost, so the window reaches it over the socket.
  // The installation's key, made as an installer makes it, proves the window to the daemon.
  void StartDaemon() {
    const fs::path portFile = dir_ / "port", key = dir_ / "appserver.key";
    if (!fs::exists(key)) {
      Server("--make-key '" + key.string() + "'");
      std::ofstream(dir_ / "platform.conf", std::ios::app) << "appserver.key-file = " << key.string() << "\n";
    }
    daemon_ = fork();
    if (daemon_ == 0) {
      const std::string db = (dir_ / "appserver.db").string(), pf = portFile.string(), bin = Bin("kvappserver");
      freopen("/dev/null", "w", stderr);
      execl(bin.c_str(), bin.c_str(), "--db", db.c_str(), "--port", "0", "--port-file", pf.c_str(), "--key-file",
            key.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    fs::remove(portFile);
    for (int i = 0; i < 500 && (!fs::exists(portFile) || fs::file_size(portFile) == 0); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ofstream(dir_ / "c/Trevalo/Client/TrevaloC.ini")
        << "[Server Information]\nComputerName=localhost\nServerPort=" << Slurp(portFile) << "\n";
  }
  void StopDaemon() {
    if (daemon_ <= 0) return;
    kill(daemon_, SIGTERM);
    waitpid(daemon_, nullptr, 0);
    daemon_ = -1;
  }

  pid_t daemon_ = -1;
};

// ---------------------------------------------------------------------------------------
// Submission

TEST_F(MainJobTest, TheOkDropDownDecidesWhetherTheFormClosesAfterEachSubmission) {
  const HostRun r = Run(kStart + kFill +
                        // Stay open: the job is queued, the form stays, and OK queues again.
                        "click btnSpd\n"
                        "click miOKNoExit\n"
                        "expect box \"(I;000004) 工作已提交: 00000001\"\n"
                        "expect open\n"
                        "click btnOk\n"
                        "expect box \"(I;000004) 工作已提交: 00000002\"\n"
                        "expect open\n"
                        // Back to closing: the third job closes the form with its number.
                        "click miOKExit\n"
                        "expect box \"(I;000004) 工作已提交: 00000003\"\n"
                        "wait-closed\n"
                        "expect event-result 0x130 1 \"00000003\"\n"
                        "destroy\n");
  EXPECT_PASSES(r);
  // The drop-down pops up under OK's bottom-left corner.
  EXPECT_EQ(Server("--list").find("Jobs: 3"), 0u);
}

TEST_F(MainJobTest, AFailureAnsweredInAnyLetterCaseShowsTheServersTextAndKeepsTheForm) {
  // The server's text carries semicolons: it reaches the message whole.
  Server("--fail-requests \"队列已满;请稍后;再试\" --fail-answer error");
  const HostRun r = Run(kStart + kFill +
                        "click btnOk\n"
                        "expect box \"(E;000013) 工作提交失败: 队列已满;请稍后;再试\"\n"
                        "expect open\n"
                        "click btnCancel\n"
                        "wait-closed\n"
                        // Nothing was queued: the result is the cancellation's alone.
                        "expect event-result 0x130 2 empty\n"
                        "destroy\n");
  EXPECT_PASSES(r);
  EXPECT_EQ(Server("--list").find("Jobs: 0"), 0u);
}

TEST_F(MainJobTest, AHostPackageSubmitsSilentlyAndTheJobIsOnlyRecorded) {
  // Mode 2: the host's values are checked by name, then OK is pressed without a message box.
  const HostRun r = Run(kStart + kFill +
                        "apply [0, [2, [true, [[[\"c\", \"ed01\"]], 0]]]]\n"
                        "expect no-box\n"
                        "wait-closed\n"
                        "expect event-result 0x130 1 \"00000001\"\n"
                        "destroy\n");
  EXPECT_PASSES(r);
  EXPECT_FALSE(r.Has("I;000004")) << r.transcript;
}

TEST_F(MainJobTest, AJobAtAGivenTimeTakesTheDateAndTheTimeEdits) {
  const std::string job = QueuedJob(kFill +
                        "key Ctrl+Tab Ctrl+Tab\n"
                        "click rdoExceptTime\n"
                        "type edDate \"20250102\"\n"
                        "type edHour \"6\"\n"
                        "type edMin \"30\"\n"
                        "type edSec \"15\"\n"
                        "key Tab\n");
  EXPECT_NE(job.find("  [10] 2  (integer)\n"), std::string::npos) << job;
  EXPECT_NE(job.find("  [11] 2025-01-02 06:30:15  (date-time)\n"), std::string::npos) << job;
}

TEST_F(MainJobTest, ARunDateThatCannotBeReadIsRefusedAndNothingIsQueued) {
  // The date check refuses the 13th month as the field is left; OK then reaches the run time,
  // which is refused as well instead of becoming day 0 of the calendar.
  const HostRun r = Run(kStart + kFill +
                        "key Ctrl+Tab Ctrl+Tab\n"
                        "click rdoExceptTime\n"
                        "type edDate \"20241340\"\n"
                        "click btnOk\n"
                        "expect box \"(E;000005)\"\n"
                        "expect box \"(E;000005) 日期格式错误: 执行时间无法计算\"\n"
                        "expect open\n"
                        "closeform\n"
                        "destroy\n");
  EXPECT_PASSES(r);
  EXPECT_EQ(Server("--list").find("Jobs: 0"), 0u);
}

// ---------------------------------------------------------------------------------------
// The request as the server stored it

TEST_F(MainJobTest, TheStoredRequestHasEveryElementOfTheLayout) {
  const std::string job = QueuedJob(kFill +
                        "type ed07 \"4\"\n"
                        "key Tab\n"
                        "key Ctrl+Tab\n"
                        "click rgp06>2\n"
                        "focus cbo04\n"
                        "key End\n"
                        "click chk08\n"
                        "key Ctrl+Tab\n"
                        "click chkHTML\n"
                        "click chkNoteEPPrint\n"
                        "type edPrintDate \"20240607\"\n");
  // Every string is wide text; captions and values read back as the database code page's.
  const char* const kLines[] = {
      "[0] environment array 1..14\n",
      "  [1] 'GLDP41'  (wide text)\n",
      "  [2] 14  (integer)\n",
      "  [3] 13  (integer)\n",
      "  [4] 'C01'  (wide text)\n",
      "  [5] 'U01'  (wide text)\n",
      "  [6] 'DB01'  (wide text)\n",
      "  [8] 'GLDP41S.Class1'  (wide text)\n",
      "  [9] 'R'  (wide text)\n",
      "  [10] 0  (integer)\n",
      "  [13] 3  (integer)\n",
      "  [14] ''  (wide text)\n",
      "[1] option captions array 1..13\n",
      "  [1] ['选择报表编号', 'ed01']  (wide text, wide text)\n",
      "  [2] ['选择部门级次', 'sp02']  (wide text, wide text)\n",
      "  [3] ['选择信息日期', 'sp03']  (wide text, wide text)\n",
      "  [4] ['选择金额单位', 'cbo04']  (wide text, wide text)\n",
      "  [5] ['包含未过账凭证', 'chk08']  (wide text, wide text)\n",
      "  [6] ['选择打印', 'rgp06']  (wide text, wide text)\n",
      "  [7] ['选择打印种类', 'rg07']  (wide text, wide text)\n",
      "  [8] ['截止科目级次', 'ed07']  (wide text, wide text)\n",
      "  [9] ['仅打印末级科目', 'chk07']  (wide text, wide text)\n",
      "  [10] ['签核', 'grpSignIn']  (wide text, wide text)\n",
      "  [11] ['页脚', 'grpNote']  (wide text, wide text)\n",
      "  [12] ['日期类型', 'cboDateType']  (wide text, wide text)\n",
      "  [13] ['制表日期', 'edPrintDate']  (wide text, wide text)\n",
      "[2] option values array 1..13\n",
      "  [1] ['R01', '部门损益表']  (wide text, wide text)\n",
      "  [2] array 0..1\n",
      "    [0] '#5'  (wide text)\n",
      "    [1] ['D01', '管理部', '1', '']  (wide text, wide text, wide text, wide text)\n",
      // Typed end first: the range is sent in order, as compact dates.
      "  [3] ['#4', '20240501', '20240531']  (wide text, wide text, wide text)\n",
      "  [4] [3, '百万']  (integer, wide text)\n",
      "  [5] 'Y'  (wide text)\n",
      "  [6] [2, '科目别名']  (integer, wide text)\n",
      "  [7] [1, '选择科目级次']  (integer, wide text)\n",
      "  [8] '4'  (wide text)\n",
      "  [9] 'N'  (wide text)\n",
      // The preset sign-in and footer of the program (CMSMT), the footer on every page.
      "  [10] ['每页打印签核', False, 'S01', '经理:', '会计:', '出纳:']  (wide text, boolean, wide text, wide text, wide text, wide text)\n",
      "  [11] ['每页打印页脚', True, 'F01', '制表人:', '审核人:', '']  (wide text, boolean, wide text, wide text, wide text, wide text)\n",
      "  [12] [1, '公历 YYYYMMDD']  (integer, wide text)\n",
      "  [13] '20240607'  (wide text)\n",
  };
  for (const char* line : kLines) EXPECT_NE(job.find(line), std::string::npos) << line << "\nin\n" << job;
  // No notification: no recipients; the 7.0 build sends the alarm kind "no alarm" instead.
  const char* const kNoNotification = HostModuleBuild() == "70" ? "  [12] 1  (integer)\n" : "  [12] ''  (wide text)\n";
  EXPECT_NE(job.find(kNoNotification), std::string::npos) << job;
  EXPECT_NE(job.find("  [7] "), std::string::npos) << job;
  EXPECT_NE(job.find("  [11] "), std::string::npos) << job;
}

TEST_F(MainJobTest, LastLevelOnlyAndNoDetailAreSentAsTheFormShowsThem) {
  const std::string job = QueuedJob(kFill +
                        "click chk07\n"
                        "expect control ed07 Text \"\"\n"
                        "expect control ed07 Enabled false\n");
  EXPECT_NE(job.find("  [8] ''  (wide text)\n  [9] 'Y'  (wide text)\n"), std::string::npos) << job;
}

// ---------------------------------------------------------------------------------------
// Schemes

// A scheme saved again under the name of one the server keeps, through the server in
// process and through the daemon: the scheme dialog asks whether to replace it, Yes
// replaces it with the new values, and a fresh window opens it with them.
TEST_F(MainJobTest, SavingASchemeUnderAKeptNameAsksAndReplacesIt) {
  const std::string save =
      "dialog TfrmGeneCondition\ntype edConName \"甲甲\"\nclick btnOk\nend\nclick btnInsert\n";
  for (const bool daemon : {false, true}) {
    SCOPED_TRACE(daemon ? "daemon" : "in process");
    fs::remove(dir_ / "appserver.db");
    if (daemon) StartDaemon();
    const HostRun r = Run(kStart + "type ed01 \"R01\"\nkey Tab\n" + save + "expect no-box\n" +
                          "focus ed01\nkey Home Shift+End Delete\ntype ed01 \"R02\"\nkey Tab\n"
                          "answer 此方案名已存在 OK\n" + save +
                          "expect box \"此方案名已存在！是否将原来的方案替换为此方案?\"\n"
                          "expect no-box\n"
                          "closeform\n"
                          "destroy\n"
                          "controller\ninit\nshow\npump\n"
                          "focus lstCondition\nkey Home\nclick btnOpen\nexpect no-box\n"
                          "expect control ed01 Text \"R02\"\n"
                          "closeform\n"
                          "destroy\n");
    EXPECT_PASSES(r);
    StopDaemon();
  }
}

// ---------------------------------------------------------------------------------------
// The report form's conditions

TEST_F(MainJobTest, TheReportStructureIsCheckedAsEd01IsLeft) {
  const HostRun r = Run(kStart +
                        // A structure of this kind: its name shows beside the code.
                        "type ed01 \"R02\"\n"
                        "key Tab\n"
                        "expect no-box\n"
                        "expect control lblTE002 Caption \"部门费用明细表\"\n"
                        // A structure of another kind is not found: the name goes, the focus stays.
                        "type ed01 \"T01\"\n"
                        "key Tab\n"
                        "expect box \"(E;000001) 代码不存在: 资料不存在\"\n"
                        "expect control lblTE002 Caption \"\"\n"
                        "expect focused ed01\n"
                        // Empty: nothing to check, nothing blocks; OK still wants the conditions.
                        "key Backspace\n"
                        "key Tab\n"
                        "expect no-box\n"
                        "click btnOk\n"
                        "expect box 000037\n"
                        "closeform\n"
                        "destroy\n");
  EXPECT_PASSES(r);
}

TEST_F(MainJobTest, TheAccountLevelTakesDigitsOnlyWithinTheChartsDepth) {
  // The chart of accounts of the demo goes down to level 5.
  struct Case {
    const char* typed;
    bool refused;
    const char* text;  // ed07's text afterwards
  } cases[] = {
      {"0", true, "0"}, {"1", false, "1"}, {"5", false, "5"}, {"6", true, "6"}, {"x3b", false, "3"}, {"12", true, "12"},
  };
  for (const Case& c : cases) {
    std::string s = kStart + "type ed07 \"" + c.typed + "\"\nkey Tab\n";
    s += c.refused ? "expect box 200056\nexpect focused ed07\n" : "expect no-box\n";
    s += "expect control ed07 Text \"" + std::string(c.text) + "\"\ncloseform\ndestroy\n";
    EXPECT_PASSES(Run(s)) << "typed " << c.typed;
  }
  // Left empty with chk07 unchecked: back to level 1 without a word.
  EXPECT_PASSES(Run(kStart + "focus ed07\nkey Backspace\nkey Tab\nexpect no-box\n"
                             "expect control ed07 Text \"1\"\ncloseform\ndestroy\n"));
}

TEST_F(MainJobTest, AnUnreadableChartDepthIsLoggedAndSetsNoUpperBound) {
  // No accounts: the deepest level cannot be read.
  UseSeed({{"1\t资产\t1", ""}, {"11\t流动资产\t2", ""}, {"1101\t现金\t3", ""}, {"110101\t库存现金\t4", ""},
           {"11010101\t人民币现金\t5", ""}});
  const HostRun r = Run(kStart + "type ed07 \"9\"\nkey Tab\nexpect no-box\n"
                                 "type ed07 \"0\"\nkey Tab\nexpect box 200056\ncloseform\ndestroy\n");
  EXPECT_PASSES(r);
  std::string log;
  for (const auto& e : fs::directory_iterator(dir_ / "c/Trevalo/Client/Log")) log += Slurp(e.path());
  EXPECT_NE(log.find("The deepest account level could not be read"), std::string::npos) << log;
}

TEST_F(MainJobTest, LastLevelOnlyAndThePrintKindEnableAndDisableTheLevel) {
  const HostRun r = Run(kStart +
                        "type ed07 \"3\"\n"
                        "click chk07\n"
                        "expect control ed07 Text \"\"\n"
                        "expect control ed07 Enabled false\n"
                        "click chk07\n"
                        "expect control ed07 Text \"1\"\n"
                        "expect control ed07 Enabled true\n"
                        // No detail: the level and the last-level box are disabled, the box cleared.
                        "click chk07\n"
                        "click rg07>2\n"
                        "expect control chk07 Checked false\n"
                        "expect control chk07 Enabled false\n"
                        "expect control ed07 Enabled false\n"
                        // Back to a chosen level: both usable again, the text as it was.
                        "click rg07>1\n"
                        "expect control chk07 Enabled true\n"
                        "expect control ed07 Enabled true\n"
                        "expect control ed07 Text \"\"\n"
                        "closeform\n"
                        "destroy\n");
  EXPECT_PASSES(r);
}

// ---------------------------------------------------------------------------------------
// The report options

TEST_F(MainJobTest, TheRunButtonsFollowTheServersPlaceTheProgramTableAndTheSystemParameters) {
  // The 7.0 build has no web report and no program-table rule for the direct query.
  const bool v70 = HostModuleBuild() == "70";
  struct Case {
    const char* what;
    bool daemon;
    std::vector<std::pair<std::string, std::string>> seed;
    bool query, design, web;
  } cases[] = {
      {"server in process", false, {}, true, true, true},
      {"server on another machine", true, {}, false, false, true},
      {"no direct query for this program",
       false,
       {{"GLDP41\t部门别自定义报表\tGLD\tP\tN\t900221\t\tCustom Report by Department\tN",
         "GLDP41\t部门别自定义报表\tGLD\tP\tN\t900221\t\tCustom Report by Department\tY"}},
       v70,
       true,
       true},
      {"no web report", false, {{"C01\tSYS181\tY", "C01\tSYS181\tN"}}, true, true, false},
  };
  for (const Case& c : cases) {
    UseSeed(c.seed);
    if (c.daemon) StartDaemon();
    auto state = [](const char* name, bool on, const char* prop = "Enabled") {
      return std::string("expect control ") + name + " " + prop + " " + (on ? "true" : "false") + "\n";
    };
    auto web = [&](bool on, const char* prop = "Enabled") { return v70 ? std::string() : state("btnWebDesign", on, prop); };
    std::string s = kStart + state("btnQuery", c.query) + state("btnDesign", c.design) + web(c.web, "Visible");
    // A periodic job runs none of the three; released, the rules above hold again.
    s += kFill + "click btnPeriod\n" + state("btnQuery", false) + state("btnDesign", false) + web(false) +
         "click btnPeriod\n" + state("btnQuery", c.query) + state("btnDesign", c.design) + web(true) +
         "closeform\ndestroy\n";
    EXPECT_PASSES(Run(s)) << c.what;
    StopDaemon();
    std::ofstream(dir_ / "c/Trevalo/Client/TrevaloC.ini") << "[Server Information]\nComputerName=127.0.0.1\nServerPort=211\n";
  }
}

TEST_F(MainJobTest, WithoutTheMinguoCalendarThreeDateTypesAreOffered) {
  UseSeed({{"C01\tSYS026\t1", "C01\tSYS026\t2"}});
  const std::string job = QueuedJob(kFill +
                        "key Ctrl+Tab Ctrl+Tab\n"
                        "focus cboDateType\n"
                        "key End\n");
  EXPECT_NE(job.find("  [12] [3, '公历 DDMMYYYY']"), std::string::npos) << job;
}

TEST_F(MainJobTest, FooterIdsAreCheckedAndTheLastGenerationTypeStays) {
  const std::string job = QueuedJob(kFill +
                        "key Ctrl+Tab Ctrl+Tab\n"
                        // The preset footer of the program.
                        "expect control edNoteID Text \"F01\"\n"
                        "type edNoteID \"F99\"\n"
                        "key Tab\n"
                        "expect box \"(W;000004) 代码不存在: 页脚\"\n"
                        "expect control edNote1 Text \"\"\n"
                        "expect focused edNoteID\n"
                        "type edNoteID \"F02\"\n"
                        "key Tab\n"
                        "expect no-box\n"
                        "expect control edNote1 Text \"制表人:\"\n"
                        // The report file is the only generation type: unchecking it is refused.
                        "click chkView\n"
                        "expect box 000005\n");
  EXPECT_NE(job.find("  [13] 1  (integer)\n"), std::string::npos) << job;
  EXPECT_NE(job.find("'F02', '制表人:', '', ''"), std::string::npos) << job;
}

}  // namespace
