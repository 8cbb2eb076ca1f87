// GridUtils: clipboard transfers in chunks and the owning object list.
#include "controls/GridUtils.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/exceptions.h"
#include "support/LibStartup.h"

namespace {

// Copies streams to and from the clipboard through one global memory block, and keeps a fixed
// array of object lists for the rest of the program. Both transfers hold the clipboard open with a
// scope guard, so an early return still closes it. The lists exist between GridUtilsInitialization
// and GridUtilsFinalization; callers borrow the pointers and must drop them before finalization.
constexpr Longint kChunk = 32768;

std::array<std::unique_ptr<TObjectList>, GridUtilsObjectListCount> gLists;

// Opens the clipboard for one transfer and closes it again, whatever happens.
struct KvOpenClipboard {
  KvOpenClipboard() { Clipboard().Open(); }
  ~KvOpenClipboard() { Clipboard().Close(); }
  KvOpenClipboard(const KvOpenClipboard&) = delete;
  KvOpenClipboard& operator=(const KvOpenClipboard&) = delete;
};

}  // namespace

void StreamToClipboard(TStream* Stream, Word Format) {
  KvOpenClipboard open;
  const Int64 size = Stream->Size();
  // One byte more than the stream holds the closing zero: 70000 bytes need a block of 70001,
  // filled by reads of 32768, 32768 and 4464.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<std::size_t>(size) + 1);
  if (!block) return;
  auto* dest = static_cast<char*>(GlobalLock(block));
  Stream->SetPosition(0);
  Int64 done = 0;
  while (done < size) {
    const Longint want = static_cast<Longint>(std::min<Int64>(kChunk, size - done));
    const Longint got = Stream->Read(dest + done, want);
    // A stream that ends early is no error: the zero goes after the bytes really read.
    if (got <= 0) break;
    done += got;
  }
  dest[done] = 0;
  GlobalUnlock(block);
  Clipboard().Clear();
  // Once the clipboard accepts the block the system owns it, so it is not freed here.
  Clipboard().SetAsHandle(Format, block);
}

// The block's text ends at its first zero byte (a block may be larger than its text).
void ClipboardToStream(TStream* Stream, Word Format) {
  KvOpenClipboard open;
  HGLOBAL block = Clipboard().GetAsHandle(Format);
  if (!block) return;
  const std::size_t size = GlobalSize(block);
  if (size == 0) return;
  const auto* src = static_cast<const char*>(GlobalLock(block));
  // The search stops at size, so a block without a zero byte is not read past its end.
  const std::size_t length = src ? strnlen(src, size) : 0;
  for (std::size_t done = 0; done < length;) {
    const auto n = static_cast<Longint>(std::min<std::size_t>(kChunk, length - done));
    Stream->WriteBuffer(src + done, n);
    done += static_cast<std::size_t>(n);
  }
  GlobalUnlock(block);
}

TObjectList* GridUtilsObjectList(Integer Index) {
  if (Index < 0 || Index >= GridUtilsObjectListCount) return nullptr;
  return gLists[static_cast<std::size_t>(Index)].get();
}

void GridUtilsInitialization() {
  TraceStartup("initialization", "GridUtils");
  for (auto& list : gLists) list = std::make_unique<TObjectList>();
}

void GridUtilsFinalization() {
  TraceStartup("finalization", "GridUtils");
  for (auto& list : gLists) list.reset();
}
