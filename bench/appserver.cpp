// The application server's costs, as ratios measured in the same run:
//   call_vs_raw: a late-bound call through the socket connection to the kvappserver
//     daemon on loopback, against a raw loopback round trip of the same bytes (the call's
//     frame out, the reply's frame back) through an echoing peer. Goal: at most 2.
//   submit_vs_call: a job submission (Request, stored in SQLite) against a bare call.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/com/comobj.h"
#include "platform/data/sconnect.h"
#include "platform/data/wire.h"

namespace {

using Clock = std::chrono::steady_clock;

Variant Request() {
  Variant env = VarArrayCreate({1, 14}, varVariant);
  const Variant e[] = {"GLDP41", 14, 13, "C01", "U01", "DEMO", 46000.5, "GLDP41S.Class1", "R", 0, 46000.5, "N", 1, ""};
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

void BM_AppServer(benchmark::State& state) {
  const std::string dir = std::filesystem::temp_directory_path() / ("kvbench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string portFile = dir + "/port";
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stderr);
    const std::string exe = KV_BENCH_DAEMON;
    execl(exe.c_str(), "kvappserver", "--db", (dir + "/db").c_str(), "--port", "0", "--port-file", portFile.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int port = -1;
  for (int i = 0; i < 500 && port < 0; ++i) {
    std::ifstream in(portFile);
    if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  TSocketConnection c(nullptr);
  c.SetAddress("localhost");
  c.SetPort(port);
  c.SetServerName("TalvikS.dmTalvik");
  c.SetConnected(true);
  const Variant server = c.AppServer();
  const Variant req = Request();

  // The raw baseline: the same frames over a loopback pair of sockets and an echoing peer
  // that answers each call frame with a reply frame of the reply's size.
  const std::string callFrame = KvFrameHeaderBytes(KvFrameKind::Call, 0) + KvEncodeCall("SQLType", TDispKind::Method, {});
  const std::string replyPayload = KvEncodeReply(Variant(static_cast<Byte>(1)), {}, {});
  const std::string replyFrame = KvFrameHeaderBytes(KvFrameKind::Reply, replyPayload.size()) + replyPayload;
  const int lfd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(lfd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  listen(lfd, 1);
  socklen_t len = sizeof sa;
  getsockname(lfd, reinterpret_cast<sockaddr*>(&sa), &len);
  std::thread echo([&] {
    const int s = accept(lfd, nullptr, nullptr);
    int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::string buf(callFrame.size(), '\0');
    for (;;) {
      std::size_t got = 0;
      while (got < buf.size()) {
        const ssize_t n = recv(s, buf.data() + got, buf.size() - got, 0);
        if (n <= 0) {
          close(s);
          return;
        }
        got += static_cast<std::size_t>(n);
      }
      send(s, replyFrame.data(), replyFrame.size(), MSG_NOSIGNAL);
    }
  });
  KvWireStream raw = KvWireStream::Connect("127.0.0.1", ntohs(sa.sin_port), 2000);
  auto rawTrip = [&] {
    send(raw.Fd(), callFrame.data(), callFrame.size(), MSG_NOSIGNAL);
    benchmark::DoNotOptimize(raw.ReadFrame(1 << 20, 5000, 5000));
  };
  double rawT = 0, callT = 0, submitT = 0;
  for (auto _ : state) {
    rawT += PerOp(200, rawTrip);
    callT += PerOp(200, [&] { benchmark::DoNotOptimize(OleFunction(server, "SQLType")); });
    submitT += PerOp(50, [&] { benchmark::DoNotOptimize(OleFunction(server, "Request", {req})); });
  }
  state.counters["call_vs_raw"] = callT / rawT;
  state.counters["submit_vs_call"] = submitT / callT;
  raw.Close();
  echo.join();
  close(lfd);
  c.SetConnected(false);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AppServer)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
