// The socket connection against the kvappserver daemon: calls, faults that must give errors
// and never hang, garbage on either side, and many clients at once.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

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
  // Garbage spoils the greeting, so connecting fails. The other three greet properly and fail only
  // at the first call: no answer, a header with a huge length, or 2 bytes of a promised 100.
  enum Mode { Silent, OversizedReply, CutShortReply, Garbage };
  explicit FakeServer(Mode mode) {
    FFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    // The port stays 0 from the initialiser, so bind picks a free one and getsockname below reads
    // it back. Tests running side by side cannot collide on a fixed number.
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FFd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(FFd, 4);
    socklen_t len = sizeof sa;
    ::getsockname(FFd, reinterpret_cast<sockaddr*>(&sa), &len);
    Port = ntohs(sa.sin_port);
    // The thread starts last, when the socket already listens and Port is set. A client may
    // connect as soon as the constructor returns, since the backlog holds it until accept runs.
    FThread = std::thread([this, mode] {
      const int c = ::accept(FFd, nullptr, nullptr);
      // The destructor's shutdown of the listener wakes an accept that never got a client. Leaving
      // here lets the join finish.
      if (c < 0) return;
      char buf[4096];
      if (mode == Garbage) {
        ::send(c, "HTTP/1.0 200 OK\r\n\r\n", 19, MSG_NOSIGNAL);
      } else {
        ::recv(c, buf, sizeof buf, 0);  // the greeting
        const std::string ok = KvFrameHeaderBytes(KvFrameKind::HelloOk, KvEncodeHelloOk().size()) + KvEncodeHelloOk();
        ::send(c, ok.data(), ok.size(), MSG_NOSIGNAL);
        ::recv(c, buf, sizeof buf, 0);  // the call
        // Silent matches neither branch and goes straight to the loop below, which keeps the
        // socket open without a word until the client leaves or FStop is set.
        if (mode == OversizedReply) {
          const std::string h = KvFrameHeaderBytes(KvFrameKind::Reply, 0x7FFFFFFF);
          ::send(c, h.data(), h.size(), MSG_NOSIGNAL);
        } else if (mode == CutShortReply) {
          // After the 2 bytes the sending side is shut, so the client meets the end of the stream
          // inside the frame instead of waiting for the other 98.
          const std::string h = KvFrameHeaderBytes(KvFrameKind::Reply, 100) + "\x92\xc0";
          ::send(c, h.data(), h.size(), MSG_NOSIGNAL);
          ::shutdown(c, SHUT_WR);
        }
      }
      while (!FStop && ::recv(c, buf, sizeof buf, MSG_DONTWAIT) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::close(c);
    });
  }
  // The flag and the shutdown come before the join, because the thread may be in its loop or still
  // in accept. The join must finish before the members the thread uses are destroyed.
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
  // Element 2, the values, becomes an array holding a single Null, while the environment and
  // captions stay valid.
  withNull.Element({2}).operator=(VarArrayOf({Null}));
  Variant shortEnv = SampleRequest();
  // The environment shrinks to 1 element where a proper request has 14.
  shortEnv.PutElement({0}, VarArrayOf({"GLDP41"}));
  for (const Variant& bad : {Variant("text"), VarArrayOf({1, 2}), withNull, shortEnv}) {
    // A refused request is an ordinary answer, not an exception, and ErrorDescript on the same
    // server object then gives the reason.
    EXPECT_EQ(VarToStr(OleFunction(server, "Request", {bad})), "ERROR");
    EXPECT_NE(VarToStr(OleFunction(server, "ErrorDescript")), "");
  }
  // The switch is thrown while the client is connected, and its next request already meets it,
  // with the given text as the reason.
  bed.Command("--fail-requests 'The queue is closed'");
  EXPECT_EQ(VarToStr(OleFunction(server, "Request", {SampleRequest()})), "ERROR");
  EXPECT_EQ(VarToStr(OleFunction(server, "ErrorDescript")), "The queue is closed");
  bed.Command("--accept-requests");
  EXPECT_NE(VarToStr(OleFunction(server, "Request", {SampleRequest()})), "ERROR");
  // Position 0 means that the listing starts with this count. Of the six requests only the last
  // was accepted, so the five refused ones stored nothing.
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

TEST(SocketConnection, TheDaemonSurvivesBrokenClients) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0);
  const std::string hello = KvEncodeHello("TalvikS.dmTalvik");
  // A valid greeting goes before most of the broken frames, so that they reach the code that reads
  // calls and are not refused at the greeting.
  const std::string greeting = KvFrameHeaderBytes(KvFrameKind::Hello, hello.size()) + hello;
  struct Case {
    const char* what;
    std::string bytes;
    bool fault;  // the daemon answers with a fault before closing
  };
  // Bytes that are wrong in themselves must be answered with a fault. Where the stream merely
  // ends, in a frame or after the greeting, no fault is required.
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
    // These are the first four bytes of a fault's frame header: magic, version and kind. They are
    // searched for anywhere, because an answer to a valid greeting may come before them.
    if (k.fault) EXPECT_NE(answer.find(std::string("KV\x01\x05", 4)), std::string::npos) << k.what;
    EXPECT_TRUE(bed.DaemonRunning()) << k.what;
    // A well-behaved client after each broken one shows that the daemon still serves, not just
    // that its process exists.
    auto c = Connect(bed.Port);
    EXPECT_EQ(OleFunction(c->AppServer(), "SQLType").AsInteger(), 1) << k.what;
  }
  // SIGTERM stops it cleanly.
  const int status = bed.StopDaemon();
  // The exit code has a meaning only after a normal exit, so WIFEXITED is asked first. Death by a
  // signal fails the check.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(bed.DaemonLog().find("stopped"), std::string::npos);
}

TEST(SocketConnection, ManyClientsAtOnceLoseNothing) {
  KvAppTestbed bed("");
  ASSERT_GT(bed.StartDaemon(), 0);
  constexpr int kClients = 50, kRequests = 100;
  // The outer vector gets its full size before the threads start and each thread appends only to
  // its own list, so no lock is needed.
  std::vector<std::vector<std::string>> jobs(kClients);
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kClients; ++t)
    threads.emplace_back([&, t] {
      // An exception leaving a thread's function would end the whole test program, so it is
      // counted here and checked after the joins.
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
  // 50 clients with 100 requests each must give 5000 different numbers. A number handed out twice
  // would make the set smaller.
  EXPECT_EQ(unique.size(), static_cast<std::size_t>(kClients * kRequests));
  // Restarted, the daemon still has every job, each once.
  bed.StopDaemon();
  ASSERT_GT(bed.StartDaemon(), 0);
  const std::string list = bed.Command("--list");
  // The 5000 is kClients * kRequests written out, so it has to change along with them.
  EXPECT_EQ(list.find("Jobs: 5000\n"), 0u) << list.substr(0, 200);
  for (const std::string& j : {*unique.begin(), *unique.rbegin()}) {
    // The space after the number keeps it from matching a longer one that begins with the same
    // digits. The second search starts one past the first hit, so it finds only a repeat.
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
