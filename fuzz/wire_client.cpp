// Fuzzes what a socket connection reads from the application server: the greeting's
// answer, replies with their by-reference values, and faults. Nothing may crash, hang or
// allocate beyond the frame limit; KvWireError and the class library's exceptions are fine.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "platform/data/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fds[2];
  if (size > 60000 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
  (void)!::write(fds[0], data, size);
  ::close(fds[0]);
  KvWireStream in(fds[1]);
  try {
    for (int i = 0; i < 8; ++i) {
      auto [kind, payload] = in.ReadFrame(1 << 16, 100, 100);
      if (kind == KvFrameKind::HelloOk) KvDecodeHelloOk(payload);
      else if (kind == KvFrameKind::Fault) KvDecodeFault(payload);
      else {
        KvWireReply r = KvDecodeReply(payload);
        KvEncodeValue(r.Result);
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
