// The wire protocol between a socket connection (TSocketConnection) and the application
// server daemon (kvappserver).
//
// Transport: one TCP stream per connection. Everything on it is a frame:
//
//   offset 0  2 bytes  magic "KV"
//          2  1 byte   protocol version (kKvWireVersion, 1)
//          3  1 byte   frame kind (KvFrameKind)
//          4  4 bytes  payload length, unsigned, big-endian
//          8  ...      payload: one MessagePack value
//
// A reader checks magic, version, kind and length before it allocates anything: a length
// above the configured maximum (appserver.max-frame, 1 MiB by default) or a payload that is
// not exactly one well-formed value of the kind's shape ends the connection. The receiving
// side of a bad frame answers it with a Fault frame when it still can, then closes.
//
// Conversation: the client opens with Hello [version, server object name]. A daemon that
// holds the installation's key (see KvReadAppServerKey) challenges it first: Challenge
// [nonce (bin, 32 random bytes)], which the client answers with Proof [tag (bin)], the
// HMAC-SHA-512-256 (libsodium's crypto_auth) under the key of "kvappserver proof", the nonce
// and the server object name (KvProofTag); the key itself never travels. The daemon then
// answers HelloOk [version], or Fault (an unknown server object, a wrong proof). Then the
// client sends Call frames and waits for one Reply or Fault for each, in order:
//
//   Call   [member name (str), kind (0 method, 1 property get, 2 property put),
//           [argument values...], [indexes of the by-reference arguments...]]
//   Reply  [result value, [[index, new value of that by-reference argument]...]]
//   Fault  [message (str), error code (int), source (str)]
//
// Values: a Variant is one MessagePack value.
//   nil                     Empty (Unassigned)
//   true/false              Boolean
//   integer                 Integer (32 bits; anything wider is refused)
//   float 64                Double
//   ext  1, 0 bytes         Null
//   ext  2, 2 bytes         Smallint (big-endian two's complement)
//   ext  3, 1 byte          Byte
//   ext  4, 8 bytes         Int64
//   ext  5, 4 bytes         Single (IEEE, big-endian)
//   ext  6, 8 bytes         Currency (its value times 10000, Int64)
//   ext  7, 8 bytes         Date (the day number as an IEEE double, big-endian)
//   ext  8, 2 + n bytes     narrow string: its code page (big-endian), then its bytes
//   ext  9, 2n bytes        wide string: UTF-16 code units, little-endian (lone surrogates
//                           travel as they are)
//   array [header, e...]    Variant array; header = [element type, low1, high1, low2,
//                           high2, ...]; the elements follow with the last index varying
//                           fastest. At most 64 dimensions, 16 levels of nesting, and never
//                           more elements than the frame has bytes.
// Decoding a frame may cost at most KvDecodeBudget(its length): kKvDecodeCostBase plus
// kKvDecodeCostPerByte for each byte, never more than kKvDecodeCostCeiling. Each value counts
// kKvDecodeCostPerValue (its node, its place in its array and the Variant it becomes) and
// each text its bytes (four times for a narrow text, which may arrive as a wide one); a frame beyond the budget is refused like a
// malformed one, with a fault, before it has cost more.
// A by-reference argument travels as the value it refers to. Automation objects and other
// kinds cannot be sent: encoding them raises KvWireError.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/comobj.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

constexpr std::uint8_t kKvWireVersion = 1;
constexpr std::size_t kKvFrameHeaderSize = 8;
constexpr std::size_t kKvDecodeCostPerValue = 128;
constexpr std::size_t kKvDecodeCostPerByte = 8;
constexpr std::size_t kKvDecodeCostBase = std::size_t{1} << 20;
constexpr std::size_t kKvDecodeCostCeiling = std::size_t{16} << 20;

enum class KvFrameKind : std::uint8_t { Hello = 1, HelloOk = 2, Call = 3, Reply = 4, Fault = 5, Challenge = 6, Proof = 7 };

// A malformed frame or value, a broken or timed-out stream.
class KV_API KvWireError : public Exception {
 public:
  using Exception::Exception;
  ~KvWireError() override;
  const char* ClassName() const noexcept override;
};

// What decoding a frame of frameBytes bytes may cost (see above).
KV_API std::size_t KvDecodeBudget(std::size_t frameBytes);

// Nothing arrived within the time a read waits for a frame to begin.
class KV_API KvWireIdle : public KvWireError {
 public:
  using KvWireError::KvWireError;
  ~KvWireIdle() override;
  const char* ClassName() const noexcept override;
};

// One Variant as a MessagePack value, and back. Decoding reads exactly the whole buffer.
KV_API std::string KvEncodeValue(const Variant& value);
KV_API Variant KvDecodeValue(std::string_view bytes);

struct KvFrameHeader {
  KvFrameKind Kind = KvFrameKind::Call;
  std::uint32_t Length = 0;
};
// The frame header of a payload.
KV_API std::string KvFrameHeaderBytes(KvFrameKind kind, std::size_t length);
// Reads and checks 8 header bytes: raises KvWireError on a bad magic, version, kind, or a
// length above maxPayload.
KV_API KvFrameHeader KvParseFrameHeader(const unsigned char* bytes, std::size_t maxPayload);

struct KvWireCall {
  AnsiString Member;
  TDispKind Kind = TDispKind::Method;
  std::vector<Variant> Args;   // by-reference arguments as their values
  std::vector<int> ByRef;      // indexes into Args
};
struct KvWireReply {
  Variant Result;
  std::vector<std::pair<int, Variant>> ByRef;
};
struct KvWireFault {
  AnsiString Message;
  std::int32_t Code = 0;
  AnsiString Source;
};

KV_API std::string KvEncodeHello(const AnsiString& serverName);
KV_API AnsiString KvDecodeHello(std::string_view payload);  // the server object name
KV_API std::string KvEncodeHelloOk();
KV_API void KvDecodeHelloOk(std::string_view payload);
// A call's payload; by-reference arguments (VarByRef) are listed in ByRef.
KV_API std::string KvEncodeCall(const AnsiString& member, TDispKind kind,
                                const std::vector<Variant>& args);
KV_API KvWireCall KvDecodeCall(std::string_view payload);
KV_API std::string KvEncodeReply(const Variant& result, const std::vector<Variant>& args,
                                 const std::vector<int>& byRef);
KV_API KvWireReply KvDecodeReply(std::string_view payload);
KV_API std::string KvEncodeFault(const KvWireFault& fault);
KV_API KvWireFault KvDecodeFault(std::string_view payload);

// The installation's application server key: 32 random bytes, kept as the base64 text of
// them on one line in a file that only its owner (and the owner's group) may read.
constexpr std::size_t kKvKeyBytes = 32;
constexpr std::size_t kKvNonceBytes = 32;
// Reads a key file; raises KvWireError when it is missing, holds no key, or others than
// its owner and the owner's group may read or write it.
KV_API std::string KvReadAppServerKey(const std::string& nativeFileName);
// Makes a new key file (mode 0600; an existing file is never overwritten); raises KvWireError.
KV_API void KvMakeAppServerKey(const std::string& nativeFileName);
// The key the platform configuration names (appserver.key-file); empty when it names none.
KV_API std::string KvConfiguredAppServerKey();
KV_API std::string KvNewNonce();
KV_API std::string KvProofTag(std::string_view key, std::string_view nonce, const AnsiString& serverName);
KV_API bool KvCheckProof(std::string_view key, std::string_view nonce, const AnsiString& serverName,
                         std::string_view tag);
KV_API std::string KvEncodeChallenge(std::string_view nonce);
KV_API std::string KvDecodeChallenge(std::string_view payload);  // the nonce
KV_API std::string KvEncodeProof(std::string_view tag);
KV_API std::string KvDecodeProof(std::string_view payload);  // the tag

// A connected TCP stream (owning its descriptor).
class KV_API KvWireStream {
 public:
  KvWireStream() = default;
  explicit KvWireStream(int fd) : FFd(fd) {}
  KvWireStream(KvWireStream&& o) noexcept : FFd(std::exchange(o.FFd, -1)) {}
  KvWireStream& operator=(KvWireStream&& o) noexcept;
  ~KvWireStream() { Close(); }

  // Connects to host:port within timeoutMs; the host is a name or a numeric address,
  // blanks around it ignored. Raises KvWireError (the reason in its text).
  static KvWireStream Connect(const AnsiString& host, int port, int timeoutMs);

  bool IsOpen() const { return FFd >= 0; }
  int Fd() const { return FFd; }
  void Close();

  // Writes one frame within timeoutMs.
  void WriteFrame(KvFrameKind kind, std::string_view payload, int timeoutMs);
  // Reads one frame: waits up to firstByteTimeoutMs for it to begin (-1: forever; the wait
  // also ends when *stop becomes true, given one), then up to frameTimeoutMs for the rest.
  // Raises KvWireError on a closed stream, a time-out (KvWireIdle when the frame did not
  // begin in time), or a frame the header check refuses.
  std::pair<KvFrameKind, std::string> ReadFrame(std::size_t maxPayload, int firstByteTimeoutMs,
                                                int frameTimeoutMs,
                                                const std::atomic<bool>* stop = nullptr);

 private:
  void ReadExactly(unsigned char* dst, std::size_t n, int timeoutMs);
  int FFd = -1;
};

// The limits in force (platform configuration).
KV_API int KvConnectTimeoutMs();
KV_API int KvCallTimeoutMs();
KV_API std::size_t KvMaxFrame();
