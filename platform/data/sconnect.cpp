// TSocketConnection and the remote server object it hands out.
#include "platform/data/sconnect.h"

#include <poll.h>

#include <mutex>
#include <tuple>

#include "platform/classes/typinfo.h"
#include "platform/com/comobj.h"
#include "platform/data/wire.h"
#include "platform/rtl/sysutils.h"


// The stream shared by a connection and the server object it handed out: the object may
// outlive the connection's Connected state, and then raises on every call.
struct KvRemoteLink {
  std::mutex Lock;
  KvWireStream Stream;
  AnsiString Address, ServerName;
  Integer Port = 0;
  // Never goes back to false; a reconnection makes a new link, and objects handed out for the old
  // one keep raising.
  bool Broken = false;
};

namespace {

// Opens a stream to the daemon and greets it, proving with the installation's key when the
// daemon asks; raises ESocketConnectionError.
KvWireStream Greet(const AnsiString& address, Integer port, const AnsiString& serverName) {
  try {
    const int timeout = KvConnectTimeoutMs();
    KvWireStream s = KvWireStream::Connect(address, port, timeout);
    s.WriteFrame(KvFrameKind::Hello, KvEncodeHello(serverName), timeout);
    auto [kind, payload] = s.ReadFrame(KvMaxFrame(), timeout, timeout);
    if (kind == KvFrameKind::Challenge) {
      const std::string key = KvConfiguredAppServerKey();
      if (key.empty())
        throw ESocketConnectionError(
            "The application server asks for the installation's key, and the platform configuration names none "
            "(appserver.key-file)");
      s.WriteFrame(KvFrameKind::Proof, KvEncodeProof(KvProofTag(key, KvDecodeChallenge(payload), serverName)), timeout);
      std::tie(kind, payload) = s.ReadFrame(KvMaxFrame(), timeout, timeout);
    }
    if (kind == KvFrameKind::Fault) throw ESocketConnectionError(KvDecodeFault(payload).Message);
    if (kind != KvFrameKind::HelloOk) throw KvWireError("Unexpected answer to the greeting");
    KvDecodeHelloOk(payload);
    return s;
  } catch (const KvWireError& e) {
    throw ESocketConnectionError(e.Message());
  }
}

// True when the daemon has ended the connection while no call was waiting (it closes a
// connection that stays idle too long, saying so in a fault): there is something to read,
// or the end of the stream, where nothing was asked.
bool EndedByTheDaemon(const KvWireStream& s) {
  pollfd p{s.Fd(), POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

class KvRemoteServer final : public IKvDispatch {
 public:
  explicit KvRemoteServer(std::shared_ptr<KvRemoteLink> link) : FLink(std::move(link)) {}
  long AddRef() override { return ++FRefs; }
  long Release() override {
    // The count is kept in a local because the member is gone after the delete.
    const long n = --FRefs;
    if (n == 0) delete this;
    return n;
  }
  // Member names are not known on this side, so any name is accepted and goes to the server with
  // the call.
  bool HasMember(const AnsiString&) override { return true; }

  Variant Invoke(const AnsiString& name, TDispKind kind, std::vector<Variant>& args) override {
    std::lock_guard<std::mutex> g(FLink->Lock);
    if (FLink->Broken || !FLink->Stream.IsOpen())
      throw EOleException("The connection to the application server is closed", E_FAIL, FLink->ServerName);
    if (EndedByTheDaemon(FLink->Stream)) {
      // Nothing was sent yet: a new connection takes the call.
      FLink->Stream.Close();
      try {
        FLink->Stream = Greet(FLink->Address, FLink->Port, FLink->ServerName);
      } catch (const Exception& e) {
        FLink->Broken = true;
        throw EOleException(name + ": " + e.Message(), E_FAIL, FLink->ServerName);
      }
    }
    std::pair<KvFrameKind, std::string> frame;
    try {
      FLink->Stream.WriteFrame(KvFrameKind::Call, KvEncodeCall(name, kind, args), KvCallTimeoutMs());
      frame = FLink->Stream.ReadFrame(KvMaxFrame(), KvCallTimeoutMs(), KvCallTimeoutMs());
      if (frame.first == KvFrameKind::Reply) {
        KvWireReply reply = KvDecodeReply(frame.second);
        for (auto& [i, value] : reply.ByRef)
          if (i >= 0 && static_cast<std::size_t>(i) < args.size()) args[static_cast<std::size_t>(i)].Deref() = value;
        return reply.Result;
      }
      if (frame.first != KvFrameKind::Fault) throw KvWireError("Unexpected frame from the application server");
    } catch (const KvWireError& e) {
      // The stream is out of step or gone: nothing more can be said over it.
      FLink->Broken = true;
      FLink->Stream.Close();
      throw EOleException(name + ": " + e.Message(), E_FAIL, FLink->ServerName);
    }
    KvWireFault f = KvDecodeFault(frame.second);
    throw EOleException(f.Message, f.Code ? f.Code : E_FAIL, f.Source);
  }

 private:
  ~KvRemoteServer() override = default;
  std::shared_ptr<KvRemoteLink> FLink;
  std::atomic<long> FRefs{0};
};

}  // namespace

KV_IMPLEMENT_CLASS(TSocketConnection) {
  r.Prop("Address", &TSocketConnection::FAddress);
  r.Prop("Connected", &TSocketConnection::Connected, &TSocketConnection::SetConnected).Default(false);
  r.Prop("ObjectBroker", &TSocketConnection::ObjectBroker, &TSocketConnection::SetObjectBroker);
  r.Prop("Port", &TSocketConnection::FPort).Default(211);
  r.Prop("ServerGUID", &TSocketConnection::FServerGUID);
  r.Prop("ServerName", &TSocketConnection::FServerName);
  r.Prop("SupportCallbacks", &TSocketConnection::FSupportCallbacks).Default(true);
}

TSocketConnection::TSocketConnection(TComponent* AOwner) : TComponent(AOwner) {}

TSocketConnection::~TSocketConnection() { Close(); }

void TSocketConnection::SetObjectBroker(TComponent* broker) {
  if (FObjectBroker) FObjectBroker->RemoveFreeNotification(this);
  FObjectBroker = broker;
  if (broker) broker->FreeNotification(this);
}

void TSocketConnection::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FObjectBroker) FObjectBroker = nullptr;
}

void TSocketConnection::Loaded() {
  TComponent::Loaded();
  // Carries out the connection that SetConnected put off during reading, when the address, port
  // and server name are all set.
  if (FStreamedConnected) SetConnected(true);
}

bool TSocketConnection::Connected() const {
  if (!FLink) return false;
  std::lock_guard<std::mutex> g(FLink->Lock);
  return !FLink->Broken && FLink->Stream.IsOpen();
}

void TSocketConnection::SetConnected(bool value) {
  // While properties are being read, the ones that Open needs may not have arrived, so the wish is
  // only noted.
  if (ComponentState().Contains(csReading)) {
    FStreamedConnected = value;
    return;
  }
  // A link broken by a failed call counts as not connected, so setting true again reconnects.
  if (value == Connected()) return;
  if (value) Open();
  else Close();
}

Variant TSocketConnection::AppServer() const {
  // A local server takes precedence and needs no connection. Otherwise a closed connection gives
  // Unassigned, which the dataset's Open reports as not connected.
  if (!VarIsEmpty(FLocalServer)) return FLocalServer;
  return Connected() ? FRemote : Unassigned;
}

void TSocketConnection::Open() {
  Close();
  if (Trim(FServerName).empty()) throw ESocketConnectionError("No server name was given");
  auto link = std::make_shared<KvRemoteLink>();
  link->Address = FAddress;
  link->Port = FPort;
  link->ServerName = FServerName;
  link->Stream = Greet(FAddress, FPort, FServerName);
  FLink = std::move(link);
  FRemote = Variant(static_cast<IDispatch*>(new KvRemoteServer(FLink)));
}

void TSocketConnection::Close() {
  FRemote = Unassigned;
  if (FLink) {
    std::lock_guard<std::mutex> g(FLink->Lock);
    // Server objects still held elsewhere share this link; the flag makes their next call raise.
    FLink->Broken = true;
    FLink->Stream.Close();
  }
  // Must stay outside the block above: dropping the last reference while the guard holds Lock
  // would destroy a locked mutex.
  FLink.reset();
}
