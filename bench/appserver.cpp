// The application server's costs through the kvappserver daemon on loopback, as ratios of
// quantities measured side by side, round after round in turns of order; each counter is the
// median of the rounds' ratios, with its lowest and highest beside it (_min, _max):
//   call_vs_raw: the cheapest late-bound call (SQLType) through the socket connection, against
//     a raw loopback round trip of the same bytes (the call's frame out, the reply's frame
//     back) through an echoing peer in a process of its own.
//   job_vs_raw: queueing a job (Request, stored in SQLite) against a raw round trip of the
//     job's own frames (its call frame out, its reply frame back). Goal: at most 1.5.
//   reads_8_vs_1: members that only read (GetPower, LoadTable, AS_GetRecords) called by 8
//     clients at once, each over its own connection: calls per second against one client's.
//     Goal: at least 4.
//   jobs_8_vs_1: jobs queued by 8 clients at once, against one client's jobs per second.
//     Goal: at least 1.5.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/comobj.h"
#include "platform/data/sconnect.h"
#include "platform/data/wire.h"
#include "platform/os/config.h"

namespace {

using Clock = std::chrono::steady_clock;

Variant Request(const std::string& user) {
  Variant env = VarArrayCreate({1, 14}, varVariant);
  const Variant e[] = {"GLDP41", 14, 13, "C01", Variant(AnsiString(user)), "DEMO", 46000.5, "GLDP41S.Class1",
                       "R", 0, 46000.5, "N", 1, ""};
  for (int i = 0; i < 14; ++i) env.PutElement({i + 1}, e[i]);
  Variant caps = VarArrayCreate({1, 13}, varVariant), vals = VarArrayCreate({1, 13}, varVariant);
  for (int i = 1; i <= 13; ++i) {
    caps.PutElement({i}, VarArrayOf({"caption", "ed01"}));
    vals.PutElement({i}, VarArrayOf({"\x04", "20240101", "20241231"}));
  }
  return VarArrayOf({env, caps, vals});
}

// Seconds per operation of f, over n runs.
template <class F>
double PerOp(int n, F&& f) {
  const auto start = Clock::now();
  for (int i = 0; i < n; ++i) f();
  return std::chrono::duration<double>(Clock::now() - start).count() / n;
}

// Reads exactly n bytes; false when the stream ends.
bool ReadAll(int fd, char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t r = recv(fd, p, n, 0);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// The echoing peer, a process of its own: for each frame it reads whole it sends back the
// reply frame that its first payload byte names (0: the bare call's, 1: the job's).
class EchoPeer {
 public:
  EchoPeer(const std::string& bareReply, const std::string& jobReply) {
    FListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(FListen, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    listen(FListen, 1);
    socklen_t len = sizeof sa;
    getsockname(FListen, reinterpret_cast<sockaddr*>(&sa), &len);
    Port = ntohs(sa.sin_port);
    FPid = fork();
    if (FPid == 0) {
      const int s = accept(FListen, nullptr, nullptr);
      int one = 1;
      setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      std::string buf;
      char head[kKvFrameHeaderSize];
      while (ReadAll(s, head, sizeof head)) {
        const KvFrameHeader h = KvParseFrameHeader(reinterpret_cast<unsigned char*>(head), 1 << 20);
        buf.resize(h.Length);
        if (!ReadAll(s, buf.data(), buf.size())) break;
        const std::string& reply = !buf.empty() && buf[0] == '\x01' ? jobReply : bareReply;
        send(s, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
      _exit(0);
    }
    close(FListen);
  }
  ~EchoPeer() {
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  int Port = 0;

 private:
  int FListen = -1;
  pid_t FPid = -1;
};

// A frame whose payload's first byte tells the peer which reply to send.
std::string Tagged(KvFrameKind kind, std::string payload, char tag) {
  payload[0] = tag;
  return KvFrameHeaderBytes(kind, payload.size()) + payload;
}

// The daemon, with the installation's key, in a folder of its own.
class Daemon {
 public:
  Daemon() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvbench-appserver-XXXXXX").string();
    FRoot = mkdtemp(tmpl.data());
    const std::string key = FRoot + "/appserver.key", portFile = FRoot + "/port";
    std::system(("'" KV_BENCH_DAEMON "' --make-key '" + key + "'").c_str());
    PlatformConfig config = *CurrentPlatformConfig();
    config.AppServerKeyFile = key;
    SetPlatformConfig(config);
    FPid = fork();
    if (FPid == 0) {
      freopen("/dev/null", "w", stderr);
      execl(KV_BENCH_DAEMON, "kvappserver", "--db", (FRoot + "/db").c_str(), "--port", "0", "--port-file",
            portFile.c_str(), "--key-file", key.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 500 && Port < 0; ++i) {
      std::ifstream in(portFile);
      if (!(in >> Port)) {
        Port = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  }
  ~Daemon() {
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
    std::filesystem::remove_all(FRoot);
  }
  std::unique_ptr<TSocketConnection> Connect() const {
    auto c = std::make_unique<TSocketConnection>(nullptr);
    c->SetAddress("localhost");
    c->SetPort(Port);
    c->SetServerName("TalvikS.dmTalvik");
    c->SetConnected(true);
    return c;
  }
  int Port = -1;

 private:
  std::string FRoot;
  pid_t FPid = -1;
};

// Calls per second of `clients` clients at once, each over its own connection, each making
// `calls` calls of call(server, client number).
template <class F>
double CallsPerSecond(const std::vector<std::unique_ptr<TSocketConnection>>& conns, int clients, int calls, F&& call) {
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int t = 0; t < clients; ++t)
    threads.emplace_back([&, t] {
      const Variant server = conns[static_cast<std::size_t>(t)]->AppServer();
      for (int i = 0; i < calls; ++i) call(server, t);
    });
  for (auto& th : threads) th.join();
  return clients * calls / std::chrono::duration<double>(Clock::now() - start).count();
}

struct Spread {
  std::vector<double> Values;
  void Put(benchmark::State& state, const char* name) {
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    state.counters[name] = n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
    state.counters[std::string(name) + "_min"] = Values.front();
    state.counters[std::string(name) + "_max"] = Values.back();
  }
};

void BM_AppServer(benchmark::State& state) {
  Daemon daemon;
  if (daemon.Port < 0) {
    state.SkipWithError("the daemon did not start");
    return;
  }
  constexpr int kClients = 8;
  std::vector<std::unique_ptr<TSocketConnection>> conns;
  for (int t = 0; t < kClients; ++t) conns.push_back(daemon.Connect());
  std::vector<Variant> requests;
  for (int t = 0; t < kClients; ++t) {
    requests.push_back(Request("U" + std::to_string(t)));
    const Variant server = conns[static_cast<std::size_t>(t)]->AppServer();
    OleFunction(server, "InsertConTable",
                {VarArrayOf({"Plan", Variant(AnsiString("U" + std::to_string(t))), "20240101", "GLDP41", "ed01.text;",
                             "x\r\n", true})});
  }
  const Variant server = conns[0]->AppServer();

  // The raw side: the very frames of the bare call and of the job, and their replies.
  const std::string job = std::string(VarToStr(OleFunction(server, "Request", {requests[0]})));
  const std::string bareCall = Tagged(KvFrameKind::Call, KvEncodeCall("SQLType", TDispKind::Method, {}), '\x00');
  const std::string jobCall = Tagged(KvFrameKind::Call, KvEncodeCall("Request", TDispKind::Method, {requests[0]}), '\x01');
  const std::string bareReplyPayload = KvEncodeReply(Variant(static_cast<Byte>(1)), {}, {});
  const std::string jobReplyPayload = KvEncodeReply(Variant(AnsiString(job)), {}, {});
  EchoPeer peer(KvFrameHeaderBytes(KvFrameKind::Reply, bareReplyPayload.size()) + bareReplyPayload,
                KvFrameHeaderBytes(KvFrameKind::Reply, jobReplyPayload.size()) + jobReplyPayload);
  KvWireStream raw = KvWireStream::Connect("127.0.0.1", peer.Port, 2000);
  auto rawTrip = [&](const std::string& frame) {
    send(raw.Fd(), frame.data(), frame.size(), MSG_NOSIGNAL);
    benchmark::DoNotOptimize(raw.ReadFrame(1 << 20, 5000, 5000));
  };
  auto read = [](const Variant& s, int t) {
    const Variant user = Variant(AnsiString("U" + std::to_string(t)));
    benchmark::DoNotOptimize(OleFunction(s, "GetPower", {VarArrayOf({"DB01", user, "GLDP41", ""})}));
    OleFunction(s, "LoadTable", {VarArrayOf({user, "GLDP41"})});
    benchmark::DoNotOptimize(OleFunction(s, "AS_GetRecords", {"pvdConSave"}));
  };
  auto queue = [&](const Variant& s, int t) {
    benchmark::DoNotOptimize(OleFunction(s, "Request", {requests[static_cast<std::size_t>(t)]}));
  };

  Spread callVsRaw, jobVsRaw, reads, jobs;
  int round = 0;
  for (auto _ : state) {
    // Each quantity and its baseline in turns of order.
    const bool rawFirst = round++ % 2 == 0;
    double rawBare = 0, call = 0, rawJob = 0, queued = 0;
    for (int pass = 0; pass < 2; ++pass) {
      if ((pass == 0) == rawFirst) {
        rawBare = PerOp(300, [&] { rawTrip(bareCall); });
        rawJob = PerOp(200, [&] { rawTrip(jobCall); });
      } else {
        call = PerOp(300, [&] { benchmark::DoNotOptimize(OleFunction(server, "SQLType")); });
        queued = PerOp(200, [&] { queue(server, 0); });
      }
    }
    callVsRaw.Values.push_back(call / rawBare);
    jobVsRaw.Values.push_back(queued / rawJob);
    double one = 0, eight = 0, jobsOne = 0, jobsEight = 0;
    for (int pass = 0; pass < 2; ++pass) {
      if ((pass == 0) == rawFirst) {
        one = CallsPerSecond(conns, 1, 300, read);
        jobsOne = CallsPerSecond(conns, 1, 300, queue);
      } else {
        eight = CallsPerSecond(conns, kClients, 300, read);
        jobsEight = CallsPerSecond(conns, kClients, 300, queue);
      }
    }
    reads.Values.push_back(eight / one);
    jobs.Values.push_back(jobsEight / jobsOne);
  }
  callVsRaw.Put(state, "call_vs_raw");
  jobVsRaw.Put(state, "job_vs_raw");
  reads.Put(state, "reads_8_vs_1");
  jobs.Put(state, "jobs_8_vs_1");
  raw.Close();
  for (auto& c : conns) c->SetConnected(false);
}
BENCHMARK(BM_AppServer)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
