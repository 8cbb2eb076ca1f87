// End to end through the host shell: the report's local runs on this machine — the direct
// query, the report design through the queue manager and the web report in a browser —
// with the companion server module GLDP41S.DLL writing its report, the application server
// in process recording the runs, and the queue manager, the browser and the shell recording
// what they were asked.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "KvHostTest.h"
#include "common/KvLoopback.h"
#include "support/KvSigningKey.h"
#include "support/ZipWriter.h"

namespace {

// Each test prepares a machine in files under dir_ (registry, seed rows, module files), then hands
// Run one text made of kStart, kFill and its own steps. The form has to be initialised before its
// fields can be typed into, so that order is fixed. Afterwards the test reads what the run left
// behind: the transcript, the reports, the call records and the job list. Registry and seed
// changes therefore belong before Run.
const std::string kStart = "controller\ninit\nexpect rc 0\nshow\npump\n";
// The same parameters go into each run, so a report can be recognised by them: the R01 typed into
// ed01 is what the first direct query looks for as [R01 in its report.
const std::string kFill =
    "type ed01 \"R01\"\nkey Tab\nlookup choose D01\nfocus sp02>1\nkey F2\n"
    "type sp03>1 \"20240531\"\ntype sp03>2 \"20240501\"\nkey Tab\n";


// A report web site on this machine: answers every request with 200 and keeps the request
// lines it was sent.
class KvTinySite {
 public:
  // The port is known once the socket listens, so a test creates the site first and then puts
  // Port() into the seed. The thread starts last, when the descriptor it accepts on is set.
  KvTinySite() {
    fd_ = KvListenOnLoopback(port_, 8);
    thread_ = std::thread([this] {
      while (!stop_) {
        // Connections are served one at a time. A failed accept ends the loop, and that is also
        // how the destructor gets the thread out of its wait.
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) break;
        char buf[8192];
        const ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n > 0) {
          std::lock_guard lock(m_);
          const std::string req(buf, static_cast<std::size_t>(n));
          // Keeps the text before the first line break, for example "GET
          // /Server/ReportView.aspx?... HTTP/1.0". Without a line break find gives npos and substr
          // keeps the whole text received.
          requests_.push_back(req.substr(0, req.find("\r\n")));
        }
        const char reply[] = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok";
        // sizeof counts the literal's closing NUL; subtracting one keeps the body at the two bytes
        // that Content-Length announces.
        send(c, reply, sizeof reply - 1, 0);
        close(c);
      }
    });
  }
  ~KvTinySite() {
    stop_ = true;
    // On Linux, shutting down a listening socket wakes a blocked accept with an error. Setting
    // stop_ alone would leave the thread waiting for another connection and join would hang.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  int Port() const { return port_; }
  // Returns a copy made under the lock, because the thread may still be adding lines while the
  // test looks at them.
  std::vector<std::string> Requests() {
    std::lock_guard lock(m_);
    return requests_;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A port on this machine that nothing listens on.
int ClosedPort() {
  int port = 0;
  // Listening for a moment yields a port number that was free, and closing it at once means a
  // connection to it is refused. The number is not reserved afterwards.
  close(KvListenOnLoopback(port));
  return port;
}

class RunRoadsTest : public HostTest {
 public:
  // The folder c under dir_ plays the C: drive, so C:\companion.txt in the registry is
  // dir_/c/companion.txt to the test. The base SetUp runs first because everything here is written
  // below dir_.
  void SetUp() override {
    HostTest::SetUp();
    const std::string out = BinaryDir() + "/out";
    fs::create_directories(dir_ / "c/Trevalo/Server/C_PKG");
    fs::create_directories(dir_ / "c/Reports");
    fs::copy_file(out + "/companion/GLDP41S.DLL", dir_ / "c/Trevalo/Server/C_PKG/GLDP41S.DLL");
    // The folder named here is the one GLDP41S.DLL was just copied to, below the ServerPath set in
    // the registry. The two must change together or the module is not where the settings say.
    std::ofstream(dir_ / "c/Trevalo/Server/TrevaloS.ini") << "[WorkDLLPath]\r\nPath1=C_PKG\\\r\n";
    Registry("Software\\KVT\\Trevalo", "ServerPath", "C:\\Trevalo\\Server\\");
    // Plain runs use the module copied above; UpgradeRoadTest sets this value to 1 to have it
    // fetched.
    Registry("Software\\HNOV\\Tolvenor", "GoAhead", "0");
    Registry("Software\\KVT\\Companion", "ReportFolder", "C:\\Reports");
    Registry("Software\\KVT\\Companion", "CallRecord", "C:\\companion.txt");
    Registry("Software\\KVT\\Moravel", "CallRecord", "C:\\moravel.txt");
    Registry("Software\\KVT\\Browser", "CallRecord", "C:\\browser.txt");
    Registry("Software\\KVT\\Shell", "OpenRecord", "C:\\shell.txt");
    // The ProgId entries bind the queue manager and the browser to recording libraries from the
    // build output, so no installed program is started.
    ProgId("MoravelC.Class1", out + "/bin/MoravelC.dll", "KvCreateMoravel");
    ProgId("InternetExplorer.Application", out + "/bin/KvBrowser.dll", "KvCreateBrowser");
    UseSeed({});
  }
  static bool Is70() {
    // An unset variable gives a null pointer, which counts as not 7.0. Otherwise the ending of the
    // folder name decides, so a path ending in "70" is the 7.0 build.
    const char* dir = std::getenv("KV_MODULE_DIR");
    return dir && std::string(dir).ends_with("70");
  }
  // Appends instead of replacing. Tests change a default by writing the same value again after
  // SetUp and count on the later entry winning, as with an empty ReportFolder.
  void Registry(const std::string& key, const std::string& name, const std::string& value) {
    std::ofstream(dir_ / "registry.txt", std::ios::app)
        << "[HKEY_LOCAL_MACHINE\\" << key << "]\n" << name << " = sz:" << value << "\n";
  }
  void ProgId(const std::string& id, const std::string& library, const std::string& entry) {
    std::ofstream(dir_ / "registry.txt", std::ios::app)
        << "[HKEY_CLASSES_ROOT\\" << id << "\\InprocServer32]\n@ = sz:" << library << "\nEntry = sz:" << entry << "\n";
  }
  void UseSite(const std::string& address) {
    // Each pair is a text in the seed and its replacement. The first text must match the seed
    // exactly, tab included, or the site address stays as it was.
    UseSeed({{"WEB\thttp://127.0.0.1:8080", "WEB\t" + address}});
  }
  std::string Record(const std::string& name) { return Slurp(dir_ / "c" / name); }
  // Lists the jobs by running the server program on the same database file the run used. Its error
  // output is merged in, so a failure shows up in the text the test prints; if the program cannot
  // be started the result is empty.
  std::string Jobs() {
    std::string out;
    FILE* p = popen(("'" + BinaryDir() + "/out/bin/kvappserver' --db '" + (dir_ / "appserver.db").string() +
                     "' --list 2>&1").c_str(), "r");
    char buf[4096];
    std::size_t n;
    while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (p) pclose(p);
    return out;
  }
};

// ---------------------------------------------------------------------------------------
// Direct query

TEST_F(RunRoadsTest, ADirectQueryWithoutALogRunsTheModuleUnregisteredAndShowsNothingWhenItReportsNothing) {
  const HostRun r = Run(kStart + kFill + "click btnQuery\nexpect no-box\nexpect control btnQuery Enabled true\n"
                        "closeform\nwait-closed\nexpect event-result 0x130 0 empty\ndestroy\n");
  EXPECT_PASSES(r);
  // No registration: an empty job id and the job name "0001", report kind R, mode 1.
  EXPECT_TRUE(fs::exists(dir_ / "c/Reports/0001.txt")) << r.transcript;
  const std::string report = Record("Reports/0001.txt");
  // Item 0 holds the job id, empty here, while a failed registration puts ERROR in the same place.
  EXPECT_NE(report.find("0=\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("6=1\r\n7=R\r\n8=0001\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("[R01"), std::string::npos) << report;
  EXPECT_NE(Jobs().find("Jobs: 0"), std::string::npos);
}

TEST_F(RunRoadsTest, ADirectQueryWithALogRegistersTheRunAndShowsWhatTheModuleReported) {
  // The pair changes a single field of the program's row, N to Y, which turns its log on. The rest
  // of the row is repeated so that the match is exact.
  UseSeed({{"GLDP41\t部门别自定义报表\tGLD\tP\tN\t900221\t\tCustom Report by Department\tN",
            "GLDP41\t部门别自定义报表\tGLD\tP\tY\t900221\t\tCustom Report by Department\tN"}});
  Registry("Software\\KVT\\Companion", "ResultText", "3 pages");
  const HostRun r = Run(kStart + kFill + "click btnQuery\nexpect box \"3 pages\"\nexpect no-box\n"
                        "closeform\nwait-closed\ndestroy\n");
  EXPECT_PASSES(r);
  EXPECT_NE(r.Where("box information"), std::string::npos) << r.transcript;
  // The file name is the job id followed by the job name: 00000001 and 0001 give 000000010001.
  EXPECT_TRUE(fs::exists(dir_ / "c/Reports/000000010001.txt")) << r.transcript;
  EXPECT_NE(Jobs().find("Jobs: 1"), std::string::npos) << Jobs();
}

TEST_F(RunRoadsTest, ADirectQueryWhoseRegistrationFailsStillRunsTheModuleWithTheJobTextERROR) {
  UseSeed({{"GLDP41\t部门别自定义报表\tGLD\tP\tN\t900221\t\tCustom Report by Department\tN",
            "GLDP41\t部门别自定义报表\tGLD\tP\tY\t900221\t\tCustom Report by Department\tN"}});
  // The command has ended before Run starts, so the failure setting reaches the server through the
  // database file. Both must name the same appserver.db.
  const std::string fail = "'" + BinaryDir() + "/out/bin/kvappserver' --db '" + (dir_ / "appserver.db").string() +
                           "' --fail-requests 'no room' >/dev/null 2>&1";
  ASSERT_EQ(std::system(fail.c_str()), 0);
  const HostRun r = Run(kStart + kFill + "click btnQuery\nexpect no-box\ncloseform\nwait-closed\ndestroy\n");
  EXPECT_PASSES(r);
  // A direct query keeps the server's reason to itself and goes on, unlike the design and web
  // buttons, which show it and stop.
  EXPECT_FALSE(r.Has("no room")) << r.transcript;
  const std::string report = Record("Reports/ERROR0001.txt");
  // Searching backwards from position 0 can match at the start alone, so this tests that the
  // report begins with the ERROR job id.
  EXPECT_EQ(report.rfind("0=ERROR\r\n", 0), 0u) << report;
}

TEST_F(RunRoadsTest, AFailingCompanionModuleIsReportedAfterTheDirectQuery) {
  // An empty value overrides the folder from SetUp, which makes the module itself fail after it
  // was loaded.
  Registry("Software\\KVT\\Companion", "ReportFolder", "");
  const HostRun r = Run(kStart + kFill + "click btnQuery\nexpect box \"No report folder is configured\"\n"
                        "expect control btnQuery Enabled true\ncloseform\nwait-closed\ndestroy\n");
  EXPECT_PASSES(r);
}

TEST_F(RunRoadsTest, HostMode4RunsTheDirectQueryThenCloses) {
  // The 4 inside the value is the host mode. The script has no click and no closeform: the query
  // and the closing both have to come from the form.
  const HostRun r = Run(kStart + kFill + "apply [0, [4, [true, [[[\"c\", \"ed01\"]], 0]]]]\nwait-closed\ndestroy\n");
  EXPECT_TRUE(fs::exists(dir_ / "c/Reports/0001.txt")) << r.transcript;
  EXPECT_PASSES(r);
}

// ---------------------------------------------------------------------------------------
// Direct query with the companion module fetched by the upgrader from the file server, where
// the operator signed its archive with a key made for the test.

class UpgradeRoadTest : public RunRoadsTest {
 public:
  // Removes the local copy that the base SetUp installed, so a module found there after the run
  // can have come from the archive alone. Publish has to precede Sign, because the signature is
  // made over the archive's bytes.
  void SetUp() override {
    RunRoadsTest::SetUp();
    fs::remove(dir_ / "c/Trevalo/Server/C_PKG/GLDP41S.DLL");
    key_.emplace((dir_ / "operator").string());
    Registry("Software\\HNOV\\Tolvenor", "GoAhead", "1");
    Registry("Software\\HNOV\\KVDownLoad", "FileServer", "C:\\FileServer");
    Registry("Software\\HNOV\\KVDownLoad", "PublicKey", key_->PublicKey());
    // The demo seed's update descriptor names \\DEMOSRV\Trevalo\S_PKG\gldp41s.dll, stamped
    // as the archive's entry is: once unpacked the module is current.
    Publish(Slurp(BinaryDir() + "/out/companion/GLDP41S.DLL"));
    key_->Sign(Archive().string());
  }
  void Publish(const std::string& module) {
    fs::create_directories(Archive().parent_path());
    // Opening the file truncates it, so a second call replaces the archive and does not sign it
    // again. The refusal test relies on that.
    std::ofstream(Archive(), std::ios::binary) << ZipWriter().Add("GLDP41S.DLL", module).Bytes();
  }

 protected:
  // Follows the share path from the seed's descriptor in lower case below the FileServer folder,
  // with .zip added to the module's name.
  fs::path Archive() const { return dir_ / "c/FileServer/demosrv/trevalo/s_pkg/gldp41s.dll.zip"; }
  std::optional<KvSigningKey> key_;
};

TEST_F(UpgradeRoadTest, ASignedModuleIsFetchedAndRuns) {
  const HostRun r = Run(kStart + kFill + "click btnQuery\nexpect no-box\ncloseform\nwait-closed\ndestroy\n");
  EXPECT_PASSES(r);
  EXPECT_TRUE(fs::exists(dir_ / "c/Trevalo/Server/C_PKG/GLDP41S.DLL"));
  EXPECT_TRUE(fs::exists(dir_ / "c/Reports/0001.txt")) << r.transcript;
}

TEST_F(UpgradeRoadTest, AModuleAlteredAfterSigningIsRefusedAndNeverRuns) {
  Publish("not the operator's module");
  // The answer is laid down before the click, since the download question comes up while the click
  // is being handled. The doubled backslashes pass through two readers, C++ and the scenario's
  // quoting, and end as one.
  const HostRun r = Run(kStart + kFill + "answer \"DownLoad new file\" Abort\nclick btnQuery\n"
                        "expect box \"s_pkg\\\\gldp41s.dll.zip does not match\"\n"
                        "expect no-box\ncloseform\nwait-closed\ndestroy\n");
  EXPECT_PASSES(r);
  EXPECT_NE(r.Where("buttons=Abort,Retry answer=Abort"), std::string::npos) << r.transcript;
  EXPECT_FALSE(fs::exists(dir_ / "c/Trevalo/Server/C_PKG/GLDP41S.DLL"));
  EXPECT_FALSE(fs::exists(dir_ / "c/Reports/0001.txt"));
}

// ---------------------------------------------------------------------------------------
// Design through the queue manager

TEST_F(RunRoadsTest, ADesignRunRegistersRunsUpdatesTheStatusAndOpensTheReportInTheQueueManager) {
  Registry("Software\\KVT\\Companion", "ResultText", "done");
  const HostRun r = Run(kStart + kFill + "click btnDesign\nexpect no-box\n"
                        "expect control btnDesign Enabled true\ncloseform\nwait-closed\n"
                        "expect event-result 0x130 1 \"00000001\"\ndestroy\n");
  EXPECT_PASSES(r);
  const std::string opened = Record("moravel.txt");
  // The fields are the job id, the job id joined with the job name, and the user. The second is
  // also the name of the report file checked below.
  EXPECT_EQ(opened.rfind("OpenReport\t00000001\t000000010001\tU01\t", 0), 0u) << opened;
  EXPECT_TRUE(opened.ends_with("\tU01\tTrue\n")) << opened;
  EXPECT_TRUE(fs::exists(dir_ / "c/Reports/000000010001.txt"));
  const std::string jobs = Jobs();
  // Both the finished status and the module's result text must reach the job list; "done" is the
  // ResultText set at the top, which a design run shows in no box.
  EXPECT_NE(jobs.find("finished"), std::string::npos) << jobs;
  EXPECT_NE(jobs.find("done"), std::string::npos) << jobs;
}

TEST_F(RunRoadsTest, DesignRunFailures) {
  struct Case {
    const char* name;
    std::function<void(RunRoadsTest&)> setup;
    std::string box;
    // Tells how far the run came: with a missing manager there is no call record, while a manager
    // that answers 7 was asked and has written one.
    bool opened;
  };
  const std::vector<Case> cases = {
      {"queue manager missing", [](RunRoadsTest& t) { t.ProgId("MoravelC.Class1", "/nonexistent.dll", "X"); },
       "启动队列管理员失败! ", false},
      {"report not opened", [](RunRoadsTest& t) { t.Registry("Software\\KVT\\Moravel", "Answer", "7"); },
       "开启报表失败! ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a machine of its own.
    TearDown();
    SetUp();
    // Has to follow SetUp, which writes the default registry entries; the case's own entry must
    // come after them to take effect.
    c.setup(*this);
    const HostRun r = Run(kStart + kFill + "click btnDesign\nexpect box \"" + c.box +
                          "\"\nexpect no-box\nexpect control btnDesign Enabled true\ncloseform\nwait-closed\ndestroy\n");
    EXPECT_PASSES(r);
    EXPECT_EQ(fs::exists(dir_ / "c/moravel.txt"), c.opened);
  }
}

TEST_F(RunRoadsTest, AFailedRegistrationShowsTheServersReasonAndRunsNothing) {
  for (const char* button : {"btnDesign", "btnWebDesign"}) {
    if (Is70() && std::string(button) == "btnWebDesign") continue;
    SCOPED_TRACE(button);
    const std::string fail = "'" + BinaryDir() + "/out/bin/kvappserver' --db '" + (dir_ / "appserver.db").string() +
                             "' --fail-requests 'disk full; try later' >/dev/null 2>&1";
    ASSERT_EQ(std::system(fail.c_str()), 0);
    const HostRun r = Run(kStart + kFill + "click " + button + "\nexpect box \"(E;000013)\"\nexpect no-box\n"
                          "closeform\nwait-closed\nexpect event-result 0x130 0\ndestroy\n");
    EXPECT_PASSES(r);
    EXPECT_TRUE(r.Has("disk full; try later")) << r.transcript;
    // The three missing records show that the run stopped at the registration, before the module,
    // the queue manager or the browser was called.
    EXPECT_FALSE(fs::exists(dir_ / "c/companion.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "c/moravel.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "c/browser.txt"));
  }
}

// ---------------------------------------------------------------------------------------
// Web report

class WebRoadTest : public RunRoadsTest {
 protected:
  void SetUp() override {
    RunRoadsTest::SetUp();
    // A skip in SetUp keeps the test body from running, so the calls to SetUp inside SiteFailures
    // happen in builds with a web report alone.
    if (Is70()) GTEST_SKIP() << "the 7.0 build has no web report";
  }
};

TEST_F(WebRoadTest, TheWebReportIsProbedThenOpenedInTheBrowser) {
  KvTinySite site;
  UseSite("http://127.0.0.1:" + std::to_string(site.Port()));
  const HostRun r = Run(kStart + kFill + "click btnWebDesign\nexpect no-box\n"
                        "expect control btnWebDesign Enabled true\ncloseform\nwait-closed\n"
                        "expect event-result 0x130 1 \"00000001\"\ndestroy\n");
  EXPECT_PASSES(r);
  // MainTable is made of the program, the job id and the report name: GLDP41, 00000001 and
  // 000000010001. The address is cut at SendKey= because what follows differs between runs and is
  // checked separately.
  const std::string address = "http://127.0.0.1:" + std::to_string(site.Port()) +
                              "/Server/ReportView.aspx?UserID=U01&CompanyID=C01&DbName=DB01&Culture=zh-CHS"
                              "&ReportID=GLDP41&ExtName=&MainTable=GLDP4100000001000000010001&IsPageBreak='N'&SendKey=";
  const std::string browsed = Record("browser.txt");
  ASSERT_EQ(browsed.rfind("Navigate\t" + address, 0), 0u) << browsed;
  // "Navigate" and its tab take 9 characters, so the key starts at 9 plus the address length. A
  // key shorter than 14 digits would pull the next tab into the slice and fail the digit check.
  const std::string key = browsed.substr(9 + address.size(), 14);
  EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos) << key;
  EXPECT_NE(browsed.find("\tVisible=True\tLeft=0\tTop=0\tWidth=1024\tHeight=720\tMenuBar=False\tAddressBar=False"
                         "\tToolBar=False\n"), std::string::npos) << browsed;
  // One request means the probe alone reached the site: the recording browser notes the address
  // and loads nothing.
  ASSERT_EQ(site.Requests().size(), 1u);
  EXPECT_EQ(site.Requests()[0].rfind("GET /Server/ReportView.aspx?UserID=U01", 0), 0u) << site.Requests()[0];
  // The companion made the report of kind CR.
  EXPECT_NE(Record("Reports/000000010001.txt").find("7=CR\r\n"), std::string::npos);
  EXPECT_TRUE(Record("shell.txt").empty());
}

TEST_F(WebRoadTest, WithoutABrowserTheShellOpensTheAddress) {
  KvTinySite site;
  UseSite("http://127.0.0.1:" + std::to_string(site.Port()));
  // A library that cannot be loaded stands for a machine without the browser, and the form falls
  // back to the shell's open.
  ProgId("InternetExplorer.Application", "/nonexistent.dll", "X");
  const HostRun r = Run(kStart + kFill + "click btnWebDesign\nexpect no-box\ncloseform\nwait-closed\ndestroy\n");
  EXPECT_PASSES(r);
  EXPECT_EQ(Record("shell.txt").rfind("open\thttp://127.0.0.1:" + std::to_string(site.Port()) +
                                          "/Server/ReportView.aspx?UserID=U01&",
                                      0),
            0u)
      << Record("shell.txt");
  EXPECT_TRUE(Record("browser.txt").empty());
}

TEST_F(WebRoadTest, SiteFailures) {
  struct Case {
    const char* name;
    std::string site;  // empty: no site row
    std::vector<std::string> boxes;
  };
  const std::vector<Case> cases = {
      {"unreachable", "http://127.0.0.1:" + std::to_string(ClosedPort()), {"web报表网址配置不正确或无法访问！"}},
      {"not a web address", "file:///etc", {"web报表网址配置不正确或无法访问！"}},
      {"no site row", "", {"WebReportSiteUrl not Exists, Please Check the table WebReportConfig", "开启报表失败! "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a machine of its own.
    TearDown();
    SetUp();
    // Replacing the start of the row with a # leaves no WEB site in the seed, a different failure
    // from an address that is wrong.
    if (c.site.empty())
      UseSeed({{"WEB\thttp://127.0.0.1:8080", "# no site"}});
    else
      UseSite(c.site);
    std::string steps = kStart + kFill + "click btnWebDesign\n";
    // The boxes are expected in the order listed, and the no-box that follows makes an extra one
    // fail the case.
    for (const std::string& box : c.boxes) steps += "expect box \"" + box + "\"\n";
    const HostRun r = Run(steps + "expect no-box\nexpect control btnWebDesign Enabled true\ncloseform\n"
                          "wait-closed\ndestroy\n");
    EXPECT_PASSES(r);
    EXPECT_TRUE(Record("browser.txt").empty());
    EXPECT_TRUE(Record("shell.txt").empty());
  }
}

}  // namespace
