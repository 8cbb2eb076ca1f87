// Fuzzes the application server object with what a client sends: frames off a stream, as the
// daemon reads them, each call dispatched into the members of one server object over a
// scratch store of its own (a new database for every input), then the store printed as
// kvappserver --list and --show print it. Nothing may crash, hang or leak; a fault (the class
// library's exceptions, EOleException among them) is an answer like any other.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "peers/appserver/dmTalvik.h"
#include "platform/data/wire.h"

namespace {

namespace fs = std::filesystem;

// The scratch store's folder, of this process's own and removed at its end: in memory
// (/dev/shm) where there is one, since every input makes a new database, else below TMPDIR
// or /tmp.
struct KvScratch {
  KvScratch() {
    const char* tmp = getenv("TMPDIR");
    std::error_code ec;
    const fs::path base = tmp ? fs::path(tmp) : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::path("/tmp");
    Folder = (base / "kv-fuzz-appserver-XXXXXX").string();
    if (!mkdtemp(Folder.data())) std::abort();
    Store = Folder + "/appserver.db";
  }
  ~KvScratch() {
    std::error_code ec;
    fs::remove_all(Folder, ec);
  }
  std::string Folder, Store;
};

const std::string& ScratchStore() {
  static const KvScratch scratch;
  return scratch.Store;
}

// One call into the object: by-reference arguments as the daemon passes them, the answer
// encoded as it would be sent.
void Dispatch(IKvDispatch* disp, const KvWireCall& call) {
  std::vector<Variant> values(call.Args.begin(), call.Args.end());
  std::vector<Variant> args(call.Args.begin(), call.Args.end());
  for (const int i : call.ByRef) args.at(static_cast<std::size_t>(i)) = VarByRef(values.at(static_cast<std::size_t>(i)));
  try {
    const Variant result = disp->Invoke(call.Member, call.Kind, args);
    KvEncodeReply(result, args, call.ByRef);
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fds[2];
  if (size > 60000 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
  (void)!::write(fds[0], data, size);
  ::close(fds[0]);
  const std::string& db = ScratchStore();
  for (const char* end : {"", "-journal", "-wal", "-shm"}) ::unlink((db + end).c_str());
  {
    auto store = std::make_shared<KvAppStore>(db);
    // One user's object, as the daemon makes one for each connection.
    Variant obj(static_cast<IDispatch*>(new TdmTalvik(store, "queue", true)));
    IKvDispatch* disp = VarToDispatch(obj);
    KvWireStream in(fds[1]);
    try {
      for (int i = 0; i < 16; ++i) {
        auto [kind, payload] = in.ReadFrame(1 << 16, 100, 100);
        if (kind == KvFrameKind::Call) Dispatch(disp, KvDecodeCall(payload));
      }
    } catch (const Exception&) {
    }
    KvListStore(*store);
    for (const KvJobRecord& job : store->Jobs()) KvShowJob(*store, job.Job);
  }
  return 0;
}
