// TSocketConnection: the connection to the application server over TCP.
//
// Address and Port name the daemon, ServerName the server object it hosts. Writing
// Connected := True opens the stream and greets the daemon within the connect time-out
// (appserver.connect-timeout), proving with the installation's key (appserver.key-file)
// when the daemon asks for it; Connected := False closes it. AppServer is then the remote
// server object as an automation object: every late-bound call on it goes over the wire
// (platform/data/wire.h), by-reference arguments are written back, and any failure (a fault
// the server raised, a lost stream, an answer that does not come within appserver.call-
// timeout, a malformed frame) raises EOleException. A broken stream leaves the connection
// disconnected. When the daemon has ended an idle connection, the next call opens a new
// one first (nothing of that call had been sent). For a server created in this process, AppServer can be assigned directly
// (SetAppServer); no socket is then involved.
//
// SupportCallbacks and ObjectBroker are kept as the class library keeps them; this
// connection makes no callbacks and uses no broker.
#pragma once

#include <memory>

#include "platform/classes/classes.h"
#include "platform/rtl/variant.h"


struct KvRemoteLink;

class KV_API TSocketConnection : public TComponent {
  KV_CLASS(TSocketConnection, TComponent)

 public:
  explicit TSocketConnection(TComponent* AOwner);
  ~TSocketConnection() override;

  AnsiString FAddress;
  Integer FPort = 211;
  AnsiString FServerName;
  AnsiString FServerGUID;
  bool FSupportCallbacks = true;
  TComponent* FObjectBroker = nullptr;

  const AnsiString& Address() const { return FAddress; }
  void SetAddress(const AnsiString& v) { FAddress = v; }
  Integer Port() const { return FPort; }
  void SetPort(Integer v) { FPort = v; }
  const AnsiString& ServerName() const { return FServerName; }
  void SetServerName(const AnsiString& v) { FServerName = v; }
  TComponent* ObjectBroker() const { return FObjectBroker; }
  void SetObjectBroker(TComponent* broker);

  bool Connected() const;
  // True connects (raises ESocketConnectionError when it cannot), False disconnects.
  void SetConnected(bool value);
  // The server object: the remote one while connected, or the one assigned.
  Variant AppServer() const;
  void SetAppServer(const Variant& server) { FLocalServer = server; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 private:
  void Open();
  void Close();
  std::shared_ptr<KvRemoteLink> FLink;
  Variant FRemote;       // the dispatch object over FLink
  Variant FLocalServer;  // assigned in process
  bool FStreamedConnected = false;
};
