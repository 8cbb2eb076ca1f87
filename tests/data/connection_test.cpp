// The socket connection against the kvappserver daemon: calls, faults that must give errors
// and never hang, garbage on either side, and many clients at once.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <set>
#include <thread>

#include "common/KvLoopback.h"
#include "data/KvAppTestbed.h"
#include "platform/com/comobj.h"
#include "platform/data/dbclient.h"
#include "platform/data/sconnect.h"
#include "platform/data/wire.h"

namespace {

using Clock = std::chrono::steady_clock;

// A request as the report form sends it: environment, captions and values.
Variant SampleRequest(const char* user = "U01") {
  // The environment is one-based while e is zero-based, so e[i] goes to element i + 1: "GLDP41"
  // lands in element 1 and the user in element 5.
  Variant env = VarArrayCreate({1, 14}, varVariant);
  const Variant e[] = {"GLDP41", 14, 13, "C01", user, "DEMO", VarFromDateTime(46000.5), "GLDP41S.Class1",
                       "R", 0, VarFromDateTime(46000.5), "N", 1, ""};
  for (int i = 0; i < 14; ++i) env.PutElement({i + 1}, e[i]);
  // Captions and values run in parallel: element i of one belongs to element i of the other, so
  // both need the same bounds.
  Variant caps = VarArrayCreate({1, 13}, varVariant), vals = VarArrayCreate({1, 13}, varVariant);
  for (int i = 1; i <= 13; ++i) {
    caps.PutElement({i}, VarArrayOf({Variant(WideString(u"\u6761\u4ef6")), "ed01"}));
    // The first part is the control character 4, not a digit. The listing test at the end looks
    // for it spelt as '#4'.
    vals.PutElement({i}, VarArrayOf({"\x04", "20240101", "20241231"}));
  }
  // VarArrayOf counts from 0, so the environment is element 0, the captions 1 and the values 2.
  // The bad-request test replaces parts by these positions.
  return VarArrayOf({env, caps, vals});
}

// Address, port and server name must be set before SetConnected(true), which opens the connection
// with them. A failure there leaves as ESocketConnectionError, and the unique_ptr frees the object
// on the way out.
std::unique_ptr<TSocketConnection> Connect(int port, const char* address = "127.0.0.1") {
  auto c = std::make_unique<TSocketConnection>(nullptr);
  c->SetAddress(address);
  c->SetPort(port);
  c->SetServerName("TalvikS.dmTalvik");
  c->SetConnected(true);
  return c;
}

// A listener on a free loopback port that plays a broken server on its first client.
class FakeServer {
 public:
  enum Mode { Silent, OversizedReply, CutShortReply, Garbage };
  explicit FakeServer(Mode mode) {
    FFd = KvListenOnLoopback(Port);
    FThread = std::thread([this, mode] {
      const int c = ::accept(FFd, nullptr, nullptr);
      if (c < 0) return;
      char buf[4096];
      if (mode == Garbage) {
        ::send(c, "HTTP/1.0 200 OK\r\n\r\n", 19, MSG_NOSIGNAL);
      } else {
        ::recv(c, buf, sizeof buf, 0);  // the greeting
        const std::string ok = KvFrameHeaderBytes(KvFrameKind::HelloOk, KvEncodeHelloOk().size()) + KvEncodeHelloOk();
        ::send(c, ok.data(), ok.size(), MSG_NOSIGNAL);
        ::recv(c, buf, sizeof buf, 0);  // the call
        if (mode == OversizedReply) {
          const std::string h = KvFrameHeaderBytes(KvFrameKind::Reply, 0x7FFFFFFF);
          ::send(c, h.data(), h.size(), MSG_NOSIGNAL);
        } else if (mode == CutShortReply) {
          const std::string h = KvFrameHeaderBytes(KvFrameKind::Reply, 100) + "\x92\xc0";
          ::send(c, h.data(), h.size(), MSG_NOSIGNAL);
          ::shutdown(c, SHUT_WR);
        }
      }
      while (!FStop && ::recv(c, buf, sizeof buf, MSG_DONTWAIT) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::close(c);
    });
  }
  ~FakeServer() {
    FStop = true;
    ::shutdown(FFd, SHUT_RDWR);
    ::close(FFd);
    FThread.join();
  }
  int Port = 0;

 private:
  int FFd;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

// Sends raw bytes to the daemon and reads what comes back until it closes.
std::string RawExchange(int port, const std::string& bytes) {
  // Shutting only the sending side tells the daemon that no more bytes will come, which is what
  // makes a short frame final, while its answer can still be read.
  KvWireStream s = KvWireStream::Connect("127.0.0.1", port, 2000);
  ::send(s.Fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
  ::shutdown(s.Fd(), SHUT_WR);
  std::string got;
  char buf[4096];
  // The deadline keeps a daemon that never closes from hanging the test. What had arrived by then
  // is returned all the same.
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < until) {
    // Zero means the daemon has closed. A negative result, usually no data yet, is simply tried
    // again until the deadline.
    const ssize_t n = ::recv(s.Fd(), buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0) break;
    if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    else std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return got;
}

// A stream greeted as the installation's client greets (with the proof of the key given,
// none when it is empty); the answer to the greeting's last frame.
std::pair<KvWireStream, KvFrameKind> RawGreet(int port, const std::string& key) {
  KvWireStream s = KvWireStream::Connect("127.0.0.1", port, 2000);
  s.WriteFrame(KvFrameKind::Hello, KvEncodeHello("TalvikS.dmTalvik"), 2000);
  auto [kind, payload] = s.ReadFrame(KvMaxFrame(), 2000, 2000);
  if (kind == KvFrameKind::Challenge && !key.empty()) {
    s.WriteFrame(KvFrameKind::Proof, KvEncodeProof(KvProofTag(key, KvDecodeChallenge(payload), "TalvikS.dmTalvik")),
                 2000);
    kind = s.ReadFrame(KvMaxFrame(), 2000, 2000).first;
  }
  return {std::move(s), kind};
}

// The daemon's peak resident memory, in MiB.
long DaemonPeakMiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  return -1;
}

}  // namespace

// The steps build on each other: the job number from Request is used for the status and the
// listing, and the scheme saved first is the one later read, renamed and listed.
TEST(SocketConnection, CallsTheDaemonsServerObjectAndReadsItsProvider) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0) << bed.DaemonLog();
  auto c = Connect(bed.Port, "localhost");
  ASSERT_TRUE(c->Connected());
  const Variant server = c->AppServer();
  EXPECT_EQ(OleFunction(server, "SQLType").AsInteger(), 1);
  const AnsiString job = VarToStr(OleFunction(server, "Request", {SampleRequest()}));
  // A refused request answers "ERROR", which has 5 characters, so this length check catches that
  // too.
  EXPECT_GE(job.size(), 8u);
  EXPECT_EQ(VarToStr(OleFunction(server, "UpdateStatus1", {job, "done", 46000.0})), "");
  // Schemes: saved, listed by the provider, found on the index, renamed.
  EXPECT_EQ(VarToStr(OleFunction(server, "InsertConTable",
                                 {VarArrayOf({"Plan A", "U01", "20240101", "GLDP41", "ed01.text;", "x\r\n", false})})), "");
  // The same name, user and programme with another text is refused. An empty answer means success
  // in these calls, and any other text means failure.
  EXPECT_NE(VarToStr(OleFunction(server, "InsertConTable",
                                 {VarArrayOf({"Plan A", "U01", "20240101", "GLDP41", "ed01.text;", "y\r\n", false})})), "");
  EXPECT_NE(VarToStr(OleFunction(server, "InsertConTable", {VarArrayOf({"A name of more than twenty bytes", "U01",
                                                                      "20240101", "GLDP41", "", "", false})})), "");
  // LoadTable is called before the data set opens, with the user and programme of the saved
  // scheme. The single record found below shows that neither refused insert left a row.
  OleFunction(server, "LoadTable", {VarArrayOf({"U01", "GLDP41"})});
  TClientDataSet ds(nullptr);
  ds.SetName("ClientDataSet1");
  // The data set gets a plain pointer, while c keeps ownership. Declared after c, the data set is
  // destroyed before it.
  ds.SetRemoteServer(c.get());
  ds.FProviderName = "pvdConSave";
  // FindKey matches its values in this field order: name, creator, programme. A shorter list, as
  // in the last FindKey below, gives only the leading fields.
  ds.SetIndexFieldNames("NCONDITION;CREATOR;PROGRAMME");
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), 1);
  EXPECT_TRUE(ds.FindKey({"Plan A", "U01", "GLDP41"}));
  // Still the first text, not "y\r\n": the refused duplicate did not overwrite the stored scheme.
  EXPECT_EQ(ds.FieldAsString(ds.FieldByName("VCONDITION")), "x\r\n");
  EXPECT_EQ(ds.FieldDataType(ds.FieldByName("VCONDITION")), ftMemo);
  // This renames the scheme on the server, old key first and new key second. The open data set
  // holds its own copy, so the same change is made there by the edit that follows.
  EXPECT_EQ(VarToStr(OleFunction(server, "ChangeConName", {VarArrayOf({"Plan A", "U01", "GLDP41"}),
                                                          VarArrayOf({"Plan B", "U01", "GLDP41"})})), "");
  ds.Edit();
  ds.SetFieldAsString(ds.FieldByName("NCONDITION"), "Plan B");
  ds.Post();
  EXPECT_TRUE(ds.Locate("NCONDITION", "Plan B"));
  EXPECT_FALSE(ds.FindKey({"Plan A"}));
  // The listing comes from a separate command, so it shows what the server stored, not what this
  // client remembers.
  const std::string list = bed.Command("--list");
  EXPECT_NE(list.find("job " + std::string(job)), std::string::npos) << list;
  EXPECT_NE(list.find("scheme 'Plan B'"), std::string::npos) << list;
  EXPECT_NE(list.find("finished: done"), std::string::npos) << list;
  // An unknown member is the server's fault, raised here; the connection stays.
  EXPECT_THROW(OleFunction(server, "NoSuchMember"), EOleException);
  EXPECT_TRUE(c->Connected());
  c->SetConnected(false);
  // The variant still holds the server object after the disconnect, and a call through it must
  // raise an error.
  EXPECT_THROW(OleFunction(server, "SQLType"), EOleException);
}

TEST(SocketConnection, BadRequestsAndTheFailureSwitchAnswerError) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0);
  auto c = Connect(bed.Port);
  const Variant server = c->AppServer();
  Variant withNull = SampleRequest();
  withNull.Element({2}).operator=(VarArrayOf({Null}));
  Variant shortEnv = SampleRequest();
  shortEnv.PutElement({0}, VarArrayOf({"GLDP41"}));
  for (const Variant& bad : {Variant("text"), VarArrayOf({1, 2}), withNull, shortEnv}) {
    EXPECT_EQ(VarToStr(OleFunction(server, "Request", {bad})), "ERROR");
    EXPECT_NE(VarToStr(OleFunction(server, "ErrorDescript")), "");
  }
  // The reason names the place of the first element that is not filled in.
  Variant deepNull = SampleRequest(), deepEmpty = SampleRequest();
  deepNull.Element({2}).operator[](5).operator=(VarArrayOf({"\x04", Null, Null}));
  deepEmpty.Element({1}).operator[](13).operator=(VarArrayOf({"caption", VarArrayOf({"a", Unassigned})}));
  for (const auto& [bad, reason] : {std::pair{deepNull, "request[2][5][1] is empty"},
                                    std::pair{deepEmpty, "request[1][13][1][1] is empty"}}) {
    EXPECT_EQ(VarToStr(OleFunction(server, "Request", {bad})), "ERROR");
    EXPECT_EQ(VarToStr(OleFunction(server, "ErrorDescript")), reason);
  }
  bed.Command("--fail-requests 'The queue is closed'");
  EXPECT_EQ(VarToStr(OleFunction(server, "Request", {SampleRequest()})), "ERROR");
  EXPECT_EQ(VarToStr(OleFunction(server, "ErrorDescript")), "The queue is closed");
  bed.Command("--accept-requests");
  EXPECT_NE(VarToStr(OleFunction(server, "Request", {SampleRequest()})), "ERROR");
  EXPECT_EQ(bed.Command("--list").find("Jobs: 1\n"), 0u);
}

TEST(SocketConnection, FaultsGiveErrorsAndNeverHang) {
  KvAppTestbed bed("");
  // Both timeouts are cut to 500 ms and put in force before the first connection. The 2000 ms
  // limits below leave room for a slow machine.
  bed.Config.AppServerCallTimeoutMs = 500;
  bed.Config.AppServerConnectTimeoutMs = 500;
  SetPlatformConfig(bed.Config);
  // Returns the elapsed milliseconds. An exception leaving f would skip the measurement, so the
  // callers catch it inside the lambda.
  auto quick = [](auto&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };
  // Nobody listening.
  EXPECT_LT(quick([&] { EXPECT_THROW(Connect(1), ESocketConnectionError); }), 2000);
  // A server that never answers the call: the call times out and the connection is closed.
  for (auto mode : {FakeServer::Silent, FakeServer::OversizedReply, FakeServer::CutShortReply}) {
    // Each mode needs a new server, since one serves a single client. The connection is declared
    // after it and so closes first.
    FakeServer fake(mode);
    auto c = Connect(fake.Port);
    EXPECT_LT(quick([&] { EXPECT_THROW(OleFunction(c->AppServer(), "SQLType"), EOleException); }), 2000);
    // These faults must close the connection, unlike an unknown member, which the server reports
    // while the connection stays open.
    EXPECT_FALSE(c->Connected());
  }
  // A server that greets with garbage.
  {
    FakeServer fake(FakeServer::Garbage);
    EXPECT_LT(quick([&] { EXPECT_THROW(Connect(fake.Port), ESocketConnectionError); }), 2000);
  }
  // The daemon killed in the middle of a call: the call fails at once.
  ASSERT_GT(bed.StartDaemon(), 0);
  auto c = Connect(bed.Port);
  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bed.StopDaemon(true);
  });
  // Calls go on until the daemon is killed under one of them.
  const auto elapsed = quick([&] {
    try {
      // The count only bounds the loop. To finish before the kill at 50 ms, each call would have
      // to take less than half a microsecond.
      for (int i = 0; i < 100000; ++i) OleFunction(c->AppServer(), "SQLType");
      ADD_FAILURE() << "the calls kept succeeding";
    } catch (const EOleException&) {
    }
  });
  // The thread must be joined before it goes out of scope, as destroying a joinable std::thread
  // ends the program.
  killer.join();
  EXPECT_LT(elapsed, 5000);
  EXPECT_FALSE(c->Connected());
}

// A job is acknowledged only once it is in the database: killed without a chance to write
// anything more, the daemon finds every acknowledged job again when it starts, each once.
TEST(SocketConnection, AcknowledgedJobsOutliveTheDaemonKilled) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0);
  std::set<std::string> jobs;
  {
    auto c = Connect(bed.Port);
    const Variant server = c->AppServer();
    const Variant request = SampleRequest();
    for (int i = 0; i < 400; ++i) jobs.insert(std::string(VarToStr(OleFunction(server, "Request", {request}))));
    bed.StopDaemon(true);
  }
  ASSERT_EQ(jobs.size(), 400u);
  EXPECT_EQ(jobs.count("ERROR"), 0u);
  const std::string list = bed.Command("--list");
  EXPECT_EQ(list.find("Jobs: 400\n"), 0u) << list.substr(0, 200);
  std::vector<std::string> lost;
  for (const std::string& j : jobs)
    if (list.find("job " + j + " ") == std::string::npos) lost.push_back(j);
  EXPECT_TRUE(lost.empty()) << lost.size() << " lost, the first " << (lost.empty() ? "" : lost.front());
}

TEST(SocketConnection, TheDaemonSurvivesBrokenClients) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0);
  const std::string hello = KvEncodeHello("TalvikS.dmTalvik");
  const std::string greeting = KvFrameHeaderBytes(KvFrameKind::Hello, hello.size()) + hello;
  struct Case {
    const char* what;
    std::string bytes;
    bool fault;  // the daemon answers with a fault before closing
  };
  const Case cases[] = {
      {"garbage", "GET / HTTP/1.0\r\n\r\n", true},
      {"an oversized frame", greeting + KvFrameHeaderBytes(KvFrameKind::Call, 0x7FFFFFF0), true},
      {"a frame cut short", greeting + KvFrameHeaderBytes(KvFrameKind::Call, 100) + "\x94", false},
      {"a malformed call", greeting + KvFrameHeaderBytes(KvFrameKind::Call, 3) + "\x93\xc0\xc0", true},
      {"an unknown server object", [] {
         const std::string h = KvEncodeHello("Other.Server");
         return KvFrameHeaderBytes(KvFrameKind::Hello, h.size()) + h;
       }(), true},
      {"a greeting only", greeting, false},
  };
  for (const Case& k : cases) {
    const std::string answer = RawExchange(bed.Port, k.bytes);
    if (k.fault) { EXPECT_NE(answer.find(std::string("KV\x01\x05", 4)), std::string::npos) << k.what; }
    EXPECT_TRUE(bed.DaemonRunning()) << k.what;
    auto c = Connect(bed.Port);
    EXPECT_EQ(OleFunction(c->AppServer(), "SQLType").AsInteger(), 1) << k.what;
  }
  // SIGTERM stops it cleanly.
  const int status = bed.StopDaemon();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(bed.DaemonLog().find("stopped"), std::string::npos);
}

TEST(SocketConnection, ManyClientsAtOnceLoseNothing) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0);
  constexpr int kClients = 50, kRequests = 100;
  std::vector<std::vector<std::string>> jobs(kClients);
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kClients; ++t)
    threads.emplace_back([&, t] {
      try {
        auto c = Connect(bed.Port);
        const Variant server = c->AppServer();
        const Variant req = SampleRequest(("U" + std::to_string(t)).c_str());
        for (int i = 0; i < kRequests; ++i) jobs[t].push_back(std::string(VarToStr(OleFunction(server, "Request", {req}))));
      } catch (const std::exception&) {
        ++failures;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  std::set<std::string> unique;
  for (const auto& list : jobs)
    for (const auto& j : list) {
      EXPECT_NE(j, "ERROR");
      unique.insert(j);
    }
  EXPECT_EQ(unique.size(), static_cast<std::size_t>(kClients * kRequests));
  // The write-ahead log was copied into the database and begun again as it went: it never
  // grew far past the 1000 pages from which it is checkpointed.
  EXPECT_LT(std::filesystem::file_size(bed.Db + "-wal"), 4000u * (4096 + 24));
  // Restarted, the daemon still has every job, each once.
  bed.StopDaemon();
  ASSERT_GT(bed.StartDaemon(), 0);
  const std::string list = bed.Command("--list");
  EXPECT_EQ(list.find("Jobs: 5000\n"), 0u) << list.substr(0, 200);
  for (const std::string& j : {*unique.begin(), *unique.rbegin()}) {
    const std::size_t at = list.find("job " + j + " ");
    EXPECT_NE(at, std::string::npos) << j;
    EXPECT_EQ(list.find("job " + j + " ", at + 1), std::string::npos) << j;
  }
}

// kvappserver --list prints what clients stored; a control byte in a stored text (an escape
// sequence in a computer name, a status reason or a scheme) reaches the terminal spelt out
// as --show spells it, never raw.
TEST(SocketConnection, TheListingSpellsOutTheControlBytesOfStoredTexts) {
  KvAppTestbed bed;
  // The server object is created directly here, with no socket connection, and the listing then
  // reads what it stored.
  const Variant server = CreateOleObject("TalvikS.dmTalvik");
  const AnsiString job = VarToStr(OleFunction(server, "Request1", {SampleRequest(), "PC\x1b]0;owned\x07"}));
  ASSERT_NE(job, "ERROR") << VarToStr(OleFunction(server, "ErrorDescript"));
  OleFunction(server, "UpdateStatus1", {job, "done\x1b[31m\r\nnext\x7f", 46000.0});
  EXPECT_EQ(VarToStr(OleFunction(server, "InsertConTable", {VarArrayOf({"Plan\x1b[2J", "U01", "20240101", "GLDP41",
                                                                        "sp02.style;", "sp_Range\x03\x04x\r\n",
                                                                        false})})),
            "");
  const std::string list = bed.Command("--list");
  // The unsigned type matters: where char is signed, bytes from 128 up would be negative and fail
  // the c >= 32 test.
  for (unsigned char c : list) {
    EXPECT_TRUE(c == '\n' || (c >= 32 && c != 127)) << "byte " << int(c) << " in\n" << list;
    // Stops at the first bad byte, since each failure prints the whole listing.
    if (c != '\n' && (c < 32 || c == 127)) break;
  }
  // A control byte is spelt as # and its decimal code: \x1b becomes #27 and \x7f becomes #127. A
  // stored line break turns into #13#10, while the listing's own line ends stay raw.
  for (const char* spelt : {"  computer PC#27]0;owned#7  ", "finished: done#27[31m#13#10next#127\n",
                            "scheme 'Plan#27[2J'  user U01", "  values sp_Range#3#4x#13#10\n", "['#4', '20240101'"})
    EXPECT_NE(list.find(spelt), std::string::npos) << spelt << " in\n" << list;
}

// The readable rendering of a stored request, as --list prints it: lists in brackets, a grid
// row by row, texts quoted with their control bytes spelt out, wide texts as UTF-8, dates as
// dates, Null and Unassigned by name.
TEST(SocketConnection, TheListingRendersEachKindOfValueOfARequest) {
  KvAppTestbed bed;
  const Variant server = CreateOleObject("TalvikS.dmTalvik");
  Variant grid = VarArrayCreate({0, 1, 1, 2}, varVariant);
  for (int i = 0; i <= 1; ++i)
    for (int j = 1; j <= 2; ++j) grid.PutElement({i, j}, Variant(2 * i + j));
  const Variant base = SampleRequest();
  const Variant request = VarArrayOf({base.GetElement({0}), base.GetElement({1}), base.GetElement({2}),
                                      VarArrayOf({Null, Unassigned, VarFromDateTime(46000.5), WideString(u"\u6761")}),
                                      VarArrayOf({grid, VarArrayOf({"a\x03", 7})})});
  const AnsiString job = VarToStr(OleFunction(server, "Request", {request}));
  ASSERT_NE(job, "ERROR") << VarToStr(OleFunction(server, "ErrorDescript"));
  const std::string list = bed.Command("--list");
  for (const char* line : {"\n  period [Null, Unassigned, 2025-12-09 12:00:00, '\u6761']\n",
                           "\n  dynamic dates [[[1, 2], [3, 4]], ['a#3', 7]]\n",
                           "\n  request [['GLDP41', 14, 13, 'C01', 'U01', 'DEMO', 2025-12-09 12:00:00, 'GLDP41S.Class1', "
                           "'R', 0, 2025-12-09 12:00:00, 'N', 1, ''], [['\u6761\u4ef6', 'ed01'], ['\u6761\u4ef6', 'ed01'], "})
    EXPECT_NE(list.find(line), std::string::npos) << line << " in\n" << list;
  EXPECT_NE(list.find("['#4', '20240101', '20241231']], [Null, Unassigned, "), std::string::npos) << list;
}

// Only a client that proves it holds the installation's key is served; the key itself is
// never sent. Without a key the daemon listens on loopback only.
TEST(SocketConnection, OnlyClientsWithTheInstallationsKeyAreServed) {
  KvAppTestbed bed("");
  ASSERT_FALSE(bed.Key.empty());
  ASSERT_GT(bed.StartDaemon(), 0) << bed.DaemonLog();
  const std::string key = KvReadAppServerKey(bed.Key);
  // The right key is served.
  EXPECT_EQ(OleFunction(Connect(bed.Port)->AppServer(), "SQLType").AsInteger(), 1);
  // No key, another key: refused at the greeting.
  PlatformConfig none = bed.Config;
  none.AppServerKeyFile.clear();
  SetPlatformConfig(none);
  EXPECT_THROW(Connect(bed.Port), ESocketConnectionError);
  const std::string other = bed.Root + "/other.key";
  KvMakeAppServerKey(other);
  PlatformConfig wrong = bed.Config;
  wrong.AppServerKeyFile = other;
  SetPlatformConfig(wrong);
  EXPECT_THROW(Connect(bed.Port), ESocketConnectionError);
  SetPlatformConfig(bed.Config);
  EXPECT_EQ(RawGreet(bed.Port, KvReadAppServerKey(other)).second, KvFrameKind::Fault);
  // A stranger who skips the proof and calls at once runs nothing.
  {
    KvWireStream s = KvWireStream::Connect("127.0.0.1", bed.Port, 2000);
    const std::string call = KvEncodeCall("InsertConTable", TDispKind::Method,
                                          {VarArrayOf({"Planted", "U01", "20240101", "GLDP41", "", "", false})});
    const std::string bytes = KvFrameHeaderBytes(KvFrameKind::Hello, KvEncodeHello("TalvikS.dmTalvik").size()) +
                              KvEncodeHello("TalvikS.dmTalvik") + KvFrameHeaderBytes(KvFrameKind::Call, call.size()) +
                              call;
    ::send(s.Fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    EXPECT_EQ(s.ReadFrame(KvMaxFrame(), 2000, 2000).first, KvFrameKind::Challenge);
    EXPECT_EQ(s.ReadFrame(KvMaxFrame(), 2000, 2000).first, KvFrameKind::Fault);
  }
  EXPECT_EQ(bed.Command("--list").find("Planted"), std::string::npos);
  // A key readable by every user, or a file that holds none, is refused.
  ::chmod(other.c_str(), 0644);
  EXPECT_THROW(KvReadAppServerKey(other), KvWireError);
  std::ofstream(bed.Root + "/bad.key") << "not a key\n";
  ::chmod((bed.Root + "/bad.key").c_str(), 0600);
  EXPECT_THROW(KvReadAppServerKey(bed.Root + "/bad.key"), KvWireError);
  EXPECT_THROW(KvMakeAppServerKey(bed.Key), KvWireError);  // never over an existing key
  // The daemon without a key refuses to listen beyond loopback, with a key it may.
  bed.StopDaemon();
  const std::string all = bed.Command("--key-file '' --port 0 --address 0.0.0.0");
  EXPECT_NE(all.find("needs the installation's key"), std::string::npos) << all;
}

// One connection acts for one user: a stranger who has the key but started as another user
// can neither read U01's rights and schemes, nor finish U01's job, nor delete U01's scheme.
TEST(SocketConnection, AConnectionActsForOneUser) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0) << bed.DaemonLog();
  auto owner = Connect(bed.Port);
  const Variant mine = owner->AppServer();
  const AnsiString job = VarToStr(OleFunction(mine, "Request", {SampleRequest("U01")}));
  ASSERT_NE(job, "ERROR");
  ASSERT_EQ(VarToStr(OleFunction(mine, "InsertConTable",
                                 {VarArrayOf({"Mine", "U01", "20240101", "GLDP41", "p;", "secret", false})})),
            "");
  // The owner's connection may name only U01 from now on.
  EXPECT_THROW(OleFunction(mine, "GetPower", {VarArrayOf({"DB01", "U02", "GLDP41", ""})}), EOleException);

  auto stranger = Connect(bed.Port);
  const Variant theirs = stranger->AppServer();
  OleFunction(theirs, "GetPower", {VarArrayOf({"DB01", "U02", "GLDP41", ""})});
  EXPECT_THROW(OleFunction(theirs, "GetPower", {VarArrayOf({"DB01", "U01", "GLDP41", ""})}), EOleException);
  EXPECT_THROW(OleFunction(theirs, "LoadTable", {VarArrayOf({"U01", "GLDP41"})}), EOleException);
  const Variant rows = OleFunction(theirs, "AS_GetRecords", {"pvdConSave"});
  EXPECT_EQ(VarArrayHighBound(rows.GetElement({1}), 1), -1);  // nothing of U01's
  EXPECT_THROW(OleFunction(theirs, "UpdateStatus1", {job, "done", 46000.0}), EOleException);
  EXPECT_THROW(OleFunction(theirs, "DeleteConTable", {VarArrayOf({"Mine", "U01", "GLDP41"})}), EOleException);
  EXPECT_THROW(OleFunction(theirs, "ChangeConName", {VarArrayOf({"Mine", "U01", "GLDP41"}),
                                                     VarArrayOf({"Taken", "U01", "GLDP41"})}),
               EOleException);
  EXPECT_THROW(OleFunction(theirs, "Request", {SampleRequest("U01")}), EOleException);
  EXPECT_TRUE(stranger->Connected());
  const std::string list = bed.Command("--list");
  EXPECT_NE(list.find("scheme 'Mine'  user U01"), std::string::npos) << list;
  EXPECT_EQ(list.find("finished"), std::string::npos) << list;
  EXPECT_EQ(list.find("Jobs: 1\n"), 0u) << list;
}

// Idle connections end after the set time, so clients that greet and stay silent cannot
// hold every place; the window's connection carries on with a new one.
TEST(SocketConnection, IdleConnectionsEndAndTheClientCarriesOn) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(0, {"--idle-timeout", "3"}), 0) << bed.DaemonLog();
  const std::string key = KvReadAppServerKey(bed.Key);
  const auto greeted = Clock::now();
  std::vector<KvWireStream> idle;
  for (int i = 0; i < 256; ++i) {
    auto [s, kind] = RawGreet(bed.Port, key);
    ASSERT_EQ(kind, KvFrameKind::HelloOk) << i;
    idle.push_back(std::move(s));
  }
  // Every place is taken (while the first greeted is still within its idle time).
  if (Clock::now() - greeted < std::chrono::milliseconds(2500)) {
    EXPECT_THROW(Connect(bed.Port), ESocketConnectionError);
  }
  // Each silent client is told and let go within its idle time.
  for (auto& s : idle) {
    EXPECT_EQ(s.ReadFrame(KvMaxFrame(), 8000, 2000).first, KvFrameKind::Fault);
    EXPECT_THROW(s.ReadFrame(KvMaxFrame(), 8000, 2000), KvWireError);  // then closed
  }
  EXPECT_LT(Clock::now() - greeted, std::chrono::seconds(8));
  idle.clear();
  auto c = Connect(bed.Port);
  EXPECT_EQ(OleFunction(c->AppServer(), "SQLType").AsInteger(), 1);
  // Idle past the time, the window's next call goes through a new connection.
  std::this_thread::sleep_for(std::chrono::milliseconds(3600));
  EXPECT_EQ(OleFunction(c->AppServer(), "SQLType").AsInteger(), 1);
  EXPECT_TRUE(c->Connected());
  EXPECT_NE(bed.DaemonLog().find("ended: idle"), std::string::npos);
}

// A frame that would cost the daemon far more than its bytes once decoded is refused with a
// fault before it has: twenty such clients at once leave the daemon's memory bounded.
TEST(SocketConnection, AmplifyingFramesAreRefusedAndTheDaemonsMemoryStaysBounded) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0) << bed.DaemonLog();
  const std::string key = KvReadAppServerKey(bed.Key);
  // A call of one argument: an array of nils filling a frame of just under 1 MiB.
  const std::size_t count = (std::size_t{1} << 20) - 64;
  std::string call("\x94\xa7Request\x00\x91\xdd", 12);
  for (int shift = 24; shift >= 0; shift -= 8) call += static_cast<char>(((count + 1) >> shift) & 0xFF);
  call += std::string("\x93\x0c\x00\xce", 4);
  for (int shift = 24; shift >= 0; shift -= 8) call += static_cast<char>(((count - 1) >> shift) & 0xFF);
  call += std::string(count, '\xc0');
  call += "\x90";
  ASSERT_LE(call.size(), KvMaxFrame());
  const long before = DaemonPeakMiB(bed.DaemonPid());
  std::atomic<int> faults{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < 20; ++t)
    clients.emplace_back([&] {
      auto [s, kind] = RawGreet(bed.Port, key);
      if (kind != KvFrameKind::HelloOk) return;
      for (int round = 0; round < 3; ++round) {
        s.WriteFrame(KvFrameKind::Call, call, 10000);
        auto [k, p] = s.ReadFrame(KvMaxFrame(), 10000, 10000);
        if (k != KvFrameKind::Fault) return;
        ++faults;
        if (std::string(KvDecodeFault(p).Message).find("to decode") == std::string::npos) {
          ADD_FAILURE() << KvDecodeFault(p).Message;
          return;
        }
        auto fresh = RawGreet(bed.Port, key);
        if (fresh.second != KvFrameKind::HelloOk) return;
        s = std::move(fresh.first);
      }
    });
  for (auto& t : clients) t.join();
  const long peak = DaemonPeakMiB(bed.DaemonPid());
  EXPECT_EQ(faults.load(), 60);
  RecordProperty("DaemonPeakMiB", static_cast<int>(peak));
  std::printf("daemon peak resident memory: %ld MiB before, %ld MiB after 20 amplifying clients\n", before, peak);
  // Under AddressSanitizer freed memory waits in its quarantine (256 MiB) before reuse;
  // ThreadSanitizer keeps shadow memory beside every allocation.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  constexpr long kBoundMiB = 800;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  constexpr long kBoundMiB = 800;
#else
  constexpr long kBoundMiB = 400;
#endif
#else
  constexpr long kBoundMiB = 400;
#endif
  EXPECT_LT(peak, kBoundMiB) << "MiB";
  EXPECT_TRUE(bed.DaemonRunning());
  EXPECT_EQ(OleFunction(Connect(bed.Port)->AppServer(), "SQLType").AsInteger(), 1);
}

// What the server stores it can give back: schemes that would make the user's list larger
// than a client reads are refused, so the list (and the window's start) always works.
TEST(SocketConnection, TheSchemeListAlwaysFitsInOneAnswer) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0) << bed.DaemonLog();
  auto c = Connect(bed.Port);
  const Variant server = c->AppServer();
  const std::string big(150000, 'v');
  int stored = 0;
  std::string refusal;
  for (int i = 0; i < 6; ++i) {
    const std::string answer = std::string(VarToStr(OleFunction(
        server, "InsertConTable",
        {VarArrayOf({"Big " + std::to_string(i), "U01", "20240101", "GLDP41", "p;", Variant(AnsiString(big)), false})})));
    if (answer.empty()) ++stored;
    else refusal = answer;
  }
  EXPECT_GE(stored, 2);
  EXPECT_LT(stored, 6);
  EXPECT_NE(refusal.find("more than the limit of 1048576 bytes"), std::string::npos) << refusal;
  OleFunction(server, "LoadTable", {VarArrayOf({"U01", "GLDP41"})});
  const Variant rows = OleFunction(server, "AS_GetRecords", {"pvdConSave"});
  EXPECT_EQ(VarArrayHighBound(rows.GetElement({1}), 1), stored - 1);
  // Another user's list is not touched by it.
  auto other = Connect(bed.Port);
  EXPECT_EQ(VarToStr(OleFunction(other->AppServer(), "InsertConTable",
                                 {VarArrayOf({"Big", "U02", "20240101", "GLDP41", "p;", Variant(AnsiString(big)), false})})),
            "");
}

// Extreme array bounds in a request and a run time no calendar holds get an answer, never a
// dropped connection, and nothing is stored for them.
TEST(SocketConnection, ExtremeBoundsAndImpossibleRunTimesAreAnswered) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0) << bed.DaemonLog();
  auto c = Connect(bed.Port);
  const Variant server = c->AppServer();
  for (const auto& [lo, hi] : {std::pair{INT32_MIN, INT32_MIN + 1}, std::pair{INT32_MAX - 1, INT32_MAX}}) {
    Variant req = SampleRequest();
    Variant edge = VarArrayCreate({lo, hi}, varVariant);
    edge.PutElement({lo}, "a");
    edge.PutElement({hi}, "b");
    Variant caps = req.GetElement({1});
    caps.PutElement({1}, edge);
    req.PutElement({1}, caps);
    const AnsiString answer = VarToStr(OleFunction(server, "Request", {req}));
    EXPECT_TRUE(c->Connected()) << lo;
    (void)answer;
    Variant bad = VarArrayCreate({lo, hi}, varVariant);
    EXPECT_EQ(VarToStr(OleFunction(server, "Request", {bad})), "ERROR");
  }
  for (double when : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e308, -1e308, 2958466.0, -693594.0}) {
    Variant req = SampleRequest();
    Variant env = req.GetElement({0});
    env.PutElement({11}, Variant(when));
    req.PutElement({0}, env);
    EXPECT_EQ(VarToStr(OleFunction(server, "Request", {req})), "ERROR") << when;
    EXPECT_NE(std::string(VarToStr(OleFunction(server, "ErrorDescript"))).find("run time"), std::string::npos);
  }
  const std::string list = bed.Command("--list");
  EXPECT_EQ(list.find("0000-00-00"), std::string::npos) << list;
  EXPECT_EQ(list.find("1899-12-30"), std::string::npos) << list;
  EXPECT_TRUE(bed.DaemonRunning());
}

// The store is the user's own: by default in the user's state folder (0700, the file 0600),
// and a store file someone else owns, or that group or others may write, is never used, by
// the daemon's commands nor by the server in process.
TEST(SocketConnection, TheStoreIsTheUsersOwnAndAPlantedOneIsRefused) {
  KvAppTestbed bed;
  const char* saved = getenv("XDG_STATE_HOME");
  const std::string savedState = saved ? saved : "";
  const std::string state = bed.Root + "/state";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  unsetenv("KV_APPSERVER_DB");
  {
    const Variant server = CreateOleObject("TalvikS.dmTalvik");
    EXPECT_NE(VarToStr(OleFunction(server, "Request", {SampleRequest()})), "ERROR");
  }
  const std::string db = state + "/kvappserver/kvappserver.db";
  struct stat st{};
  ASSERT_EQ(::stat(db.c_str(), &st), 0) << db;
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((state + "/kvappserver").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A store open to everyone's writing, as a stranger would plant it.
  const std::string planted = bed.Root + "/planted.db";
  std::ofstream(planted).close();
  ::chmod(planted.c_str(), 0666);
  setenv("KV_APPSERVER_DB", planted.c_str(), 1);
  EXPECT_THROW(CreateOleObject("TalvikS.dmTalvik"), Exception);
  EXPECT_NE(bed.Command("--db '" + planted + "' --list").find("may be written by other users"), std::string::npos);
  // A store of another user's (only root can make one here).
  if (::geteuid() == 0) {
    ::chmod(planted.c_str(), 0600);
    ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    EXPECT_THROW(CreateOleObject("TalvikS.dmTalvik"), Exception);
    EXPECT_NE(bed.Command("--db '" + planted + "' --list").find("belongs to another user"), std::string::npos);
  }
  EXPECT_EQ(std::filesystem::file_size(planted), 0u);  // nothing went into it
  if (saved) setenv("XDG_STATE_HOME", savedState.c_str(), 1);
  else unsetenv("XDG_STATE_HOME");
}
