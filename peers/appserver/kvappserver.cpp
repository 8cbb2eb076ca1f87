// kvappserver: the application server daemon. It hosts the server object
// "TalvikS.dmTalvik" behind the wire protocol (platform/data/wire.h), one object per client
// connection, over the SQLite store of the application server.
//
//   kvappserver [--db FILE] [--port N] [--address A] [--port-file FILE] [--key-file FILE]
//               [--idle-timeout SECONDS]
//       serves until SIGTERM or SIGINT. It listens on 127.0.0.1 unless --address names
//       another address. --port 0 takes a free port; --port-file writes the port taken.
//       With the installation's key (--key-file, else the platform configuration's
//       appserver.key-file) every client must prove with it that it belongs to the
//       installation before any member runs; without a key the daemon listens on loopback
//       only. Each connection acts for one user: the first member that names a user binds
//       it, and a member naming another user is refused. A connection with no call for
//       --idle-timeout seconds (default 300; 0: never) is ended; the client's next call
//       opens a new one.
//       Connections are served side by side, each over a database connection of its own;
//       queued jobs are committed in groups (a job is answered once it is committed), every
//       other change in its own transaction. One line per call goes to the standard
//       error (time, client, member, outcome, duration; never an argument's value).
//   kvappserver [--db FILE] --list
//       prints the stored jobs (with their status history) and condition schemes.
//   kvappserver [--db FILE] --show JOB
//       prints one job's request element by element, each with its type.
//   Both print the control bytes of stored texts as "#<code>" ("#3", "#27"), never raw.
//   kvappserver [--db FILE] --fail-requests TEXT [--fail-answer ANSWER] | --accept-requests
//       switches Request and Request1 to answer "ERROR" (or ANSWER, another spelling of
//       it) with TEXT as the error description, or back to normal.
//   kvappserver [--db FILE] --set-rights USER PROGRAM FLAGS [LIMITED]
//       stores a user's rights for a program ("*" for every program).
//   kvappserver --make-key FILE
//       makes a new installation key in a new file only its owner may read.
//   kvappserver --help
//       prints the usage on the standard output.
// The database file defaults to KvAppStore::DefaultFileName(): $KV_APPSERVER_DB, else
// kvappserver.db in the user's own state folder ($XDG_STATE_HOME/kvappserver, else
// ~/.local/state/kvappserver).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <list>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include "dmTalvik.h"
#include "platform/data/wire.h"
#include "platform/os/config.h"
#include "platform/os/usage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"

namespace {

// Set by the signal handler, read by every connection's thread (a lock-free atomic, safe in
// a signal handler).
std::atomic<bool> gStop{false};
constexpr int kMaxClients = 256;
constexpr int kDefaultIdleSeconds = 300;

void OnSignal(int) { gStop = true; }

// One line to the standard error in one write, so that the lines of connections served
// side by side neither mix nor wait for each other.
void Log(const std::string& line) {
  const std::string text = std::string(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now())) + " " + line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void Refuse(KvWireStream& s, const AnsiString& why) {
  try {
    s.WriteFrame(KvFrameKind::Fault, KvEncodeFault({why, E_FAIL, "kvappserver"}), 1000);
  } catch (const Exception&) {
  }
}

// What every connection is served with.
struct ServeOptions {
  std::string Key;      // the installation's key; empty: clients are not asked to prove
  int IdleMs = 300000;  // a connection with no call for this long is ended (0: never)
};

// Greets a client: checks the server object it asks for and, with a key, its proof that it
// belongs to the installation. False when it was refused (and told why).
bool Greet(KvWireStream& stream, const std::string& peer, const ServeOptions& options) {
  const int frameTimeout = KvCallTimeoutMs();
  auto [kind, payload] = stream.ReadFrame(KvMaxFrame(), KvConnectTimeoutMs(), frameTimeout, &gStop);
  if (kind != KvFrameKind::Hello) throw KvWireError("The conversation must begin with a greeting");
  const AnsiString server = KvDecodeHello(payload);
  if (!SameText(server, kTalvikProgId)) {
    Log(peer + " refused: unknown server object " + std::string(server));
    Refuse(stream, "Unknown server object " + server);
    return false;
  }
  if (!options.Key.empty()) {
    const std::string nonce = KvNewNonce();
    stream.WriteFrame(KvFrameKind::Challenge, KvEncodeChallenge(nonce), frameTimeout);
    auto [k, p] = stream.ReadFrame(KvMaxFrame(), KvConnectTimeoutMs(), frameTimeout, &gStop);
    if (k != KvFrameKind::Proof || !KvCheckProof(options.Key, nonce, server, KvDecodeProof(p))) {
      Log(peer + " refused: no proof of the installation's key");
      Refuse(stream, "The client did not prove that it belongs to the installation");
      return false;
    }
  }
  stream.WriteFrame(KvFrameKind::HelloOk, KvEncodeHelloOk(), frameTimeout);
  return true;
}

// Serves one connection over a store connection of its own, so that connections are served
// side by side; their queued jobs are committed in groups by the shared committer.
void Serve(KvWireStream stream, std::string peer, const std::string& db, std::shared_ptr<KvJobCommitter> committer,
           const ServeOptions& options) {
  const std::size_t maxFrame = KvMaxFrame();
  const int frameTimeout = KvCallTimeoutMs();
  try {
    if (!Greet(stream, peer, options)) return;
    auto store = std::make_shared<KvAppStore>(db);
    store->ShareJobCommitter(std::move(committer));
    Log(peer + " connected");
    Variant obj(static_cast<IDispatch*>(new TdmTalvik(store, "queue", true)));
    IKvDispatch* disp = VarToDispatch(obj);
    for (;;) {
      std::pair<KvFrameKind, std::string> frame;
      try {
        frame = stream.ReadFrame(maxFrame, options.IdleMs > 0 ? options.IdleMs : -1, frameTimeout, &gStop);
      } catch (const KvWireIdle&) {
        Log(peer + " ended: idle");
        Refuse(stream, Format("The connection was idle for %d s", {options.IdleMs / 1000}));
        return;
      }
      auto& [k, p] = frame;
      if (k != KvFrameKind::Call) throw KvWireError("A call was expected");
      KvWireCall call = KvDecodeCall(p);
      const auto start = std::chrono::steady_clock::now();
      std::vector<Variant> values(call.Args.size());
      std::vector<Variant> args(call.Args.size());
      for (std::size_t i = 0; i < args.size(); ++i) args[i] = call.Args[i];
      for (int i : call.ByRef) {
        values[static_cast<std::size_t>(i)] = call.Args[static_cast<std::size_t>(i)];
        args[static_cast<std::size_t>(i)] = VarByRef(values[static_cast<std::size_t>(i)]);
      }
      std::string reply;
      KvFrameKind replyKind = KvFrameKind::Reply;
      std::string outcome = "ok";
      try {
        const Variant result = disp->Invoke(call.Member, call.Kind, args);
        reply = KvEncodeReply(result, args, call.ByRef);
      } catch (const EOleException& e) {
        replyKind = KvFrameKind::Fault;
        reply = KvEncodeFault({e.Message(), e.ErrorCode, e.Source});
        outcome = "fault";
      } catch (const Exception& e) {
        replyKind = KvFrameKind::Fault;
        reply = KvEncodeFault({e.Message(), E_FAIL, "TdmTalvik"});
        outcome = "fault";
      }
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      Log(peer + " " + std::string(call.Member) + " " + outcome + " " + std::string(Format("%.2f ms", {ms})));
      stream.WriteFrame(replyKind, reply, frameTimeout);
    }
  } catch (const KvWireError& e) {
    if (!gStop && std::strcmp(e.Message().c_str(), "The connection was closed by the other side") != 0) {
      Log(peer + " dropped: " + std::string(e.Message()));
      Refuse(stream, e.Message());
    } else {
      Log(peer + " disconnected");
    }
  } catch (const std::exception& e) {
    Log(peer + " dropped: " + e.what());
  }
}

int RunDaemon(const std::string& db, const std::string& address, int port, const std::string& portFile,
              const ServeOptions& options) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  if (::inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) {
    std::cerr << "kvappserver: not an IPv4 address: " << address << "\n";
    return 2;
  }
  // Without a key every local user could call, so only local users may reach it.
  if (options.Key.empty() && (ntohl(sa.sin_addr.s_addr) >> 24) != 127) {
    std::cerr << "kvappserver: listening on " << address
              << " (beyond loopback) needs the installation's key: --key-file or appserver.key-file\n";
    return 2;
  }
  auto committer = std::make_shared<KvJobCommitter>(std::make_shared<KvAppStore>(db));
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 128) != 0) {
    std::cerr << "kvappserver: cannot listen on " << address << ":" << port << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  socklen_t len = sizeof sa;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  const int bound = ntohs(sa.sin_port);
  if (!portFile.empty()) {
    const std::string tmp = portFile + ".tmp";
    std::ofstream(tmp) << bound << "\n";
    std::rename(tmp.c_str(), portFile.c_str());
  }
  Log("listening on " + address + ":" + std::to_string(bound) + ", database " + db +
      (options.Key.empty() ? ", no key: clients are not asked to prove they belong to the installation" : ""));

  struct Client {
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> Done;
  };
  std::list<Client> clients;
  KvWireStream listener(fd);
  while (!gStop) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    sockaddr_in ca{};
    socklen_t cl = sizeof ca;
    const int c = ::accept4(fd, reinterpret_cast<sockaddr*>(&ca), &cl, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) continue;
    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char ip[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &ca.sin_addr, ip, sizeof ip);
    std::string peer = std::string(ip) + ":" + std::to_string(ntohs(ca.sin_port));
    clients.remove_if([](Client& cl) {
      if (!cl.Done->load()) return false;
      cl.Thread.join();
      return true;
    });
    KvWireStream s(c);
    if (clients.size() >= kMaxClients) {
      Log(peer + " refused: too many clients");
      Refuse(s, "The application server is busy");
      continue;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    clients.push_back({std::thread([s = std::move(s), peer, &db, committer, done, &options]() mutable {
                         Serve(std::move(s), peer, db, committer, options);
                         done->store(true);
                       }),
                       done});
  }
  listener.Close();
  for (auto& c : clients) c.Thread.join();
  Log("stopped");
  return 0;
}

}  // namespace

constexpr const char* kUsage =
    "usage: kvappserver [--db FILE] [--port N] [--address A] [--port-file FILE] [--key-file FILE]\n"
    "                   [--idle-timeout SECONDS]\n"
    "       kvappserver [--db FILE] --list | --show JOB\n"
    "       kvappserver [--db FILE] --fail-requests TEXT [--fail-answer ANSWER] | --accept-requests\n"
    "       kvappserver [--db FILE] --set-rights USER PROGRAM FLAGS [LIMITED]\n"
    "       kvappserver --make-key FILE\n";

int main(int argc, char** argv) {
  // SQLite counts every allocation under one process-wide lock unless told not to, so the
  // connections served side by side would wait for each other on every read; nothing here
  // reads the counts. It must be said before SQLite's first use.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  std::string db, address = "127.0.0.1", portFile, keyFile, newKeyFile;
  int port = 2110;
  int idleSeconds = kDefaultIdleSeconds;
  enum class Action { Serve, List, Show, Fail, Accept, Rights, MakeKey } action = Action::Serve;
  std::string failText, failAnswer, showJob;
  std::vector<std::string> rights;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) std::exit(KvUsageError("kvappserver", a + " needs a value", kUsage));
      return argv[++i];
    };
    if (KvIsHelpOption(a)) return KvShowHelp(kUsage);
    if (a == "--db") db = next();
    else if (a == "--port") port = std::atoi(next().c_str());
    else if (a == "--address") address = next();
    else if (a == "--port-file") portFile = next();
    else if (a == "--key-file") keyFile = next();
    else if (a == "--make-key") { action = Action::MakeKey; newKeyFile = next(); }
    else if (a == "--idle-timeout") {
      const std::string v = next();
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < 0 || n > 86400 * 365)
        return KvUsageError("kvappserver", "--idle-timeout takes a number of seconds (0: never)", kUsage);
      idleSeconds = static_cast<int>(n);
    }
    else if (a == "--list") action = Action::List;
    else if (a == "--show") { action = Action::Show; showJob = next(); }
    else if (a == "--fail-requests") { action = Action::Fail; failText = next(); }
    else if (a == "--fail-answer") failAnswer = next();
    else if (a == "--accept-requests") action = Action::Accept;
    else if (a == "--set-rights") {
      action = Action::Rights;
      while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) rights.push_back(argv[++i]);
    } else {
      return KvUsageError("kvappserver", "unknown option " + a, kUsage);
    }
  }
  try {
    if (action == Action::MakeKey) {
      KvMakeAppServerKey(newKeyFile);
      return 0;
    }
    if (db.empty()) db = KvAppStore::DefaultFileName();
    switch (action) {
      case Action::MakeKey: break;
      case Action::List: {
        KvAppStore store(db);
        std::cout << KvListStore(store);
        return 0;
      }
      case Action::Show: {
        KvAppStore store(db);
        const std::string text = KvShowJob(store, showJob);
        if (text.empty()) {
          std::cerr << "kvappserver: no job " << showJob << "\n";
          return 1;
        }
        std::cout << text;
        return 0;
      }
      case Action::Fail:
      case Action::Accept: {
        KvAppStore store(db);
        store.SetSetting("fail-requests", action == Action::Fail ? failText : "");
        store.SetSetting("fail-answer", action == Action::Fail ? failAnswer : "");
        return 0;
      }
      case Action::Rights: {
        if (rights.size() < 3)
          return KvUsageError("kvappserver", "--set-rights takes USER PROGRAM FLAGS [LIMITED]", kUsage);
        KvAppStore store(db);
        KvRightsRecord r;
        r.Flags = rights[2];
        if (rights.size() > 3) r.Limited = rights[3];
        store.SetRights(rights[0], rights[1], r);
        return 0;
      }
      case Action::Serve: break;
    }
    struct sigaction sa{};
    sa.sa_handler = OnSignal;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    ServeOptions options;
    if (keyFile.empty()) keyFile = CurrentPlatformConfig()->AppServerKeyFile;
    if (!keyFile.empty()) options.Key = KvReadAppServerKey(keyFile);
    options.IdleMs = idleSeconds * 1000;
    return RunDaemon(db, address, port, portFile, options);
  } catch (const std::exception& e) {
    std::cerr << "kvappserver: " << e.what() << "\n";
    return 1;
  }
}
