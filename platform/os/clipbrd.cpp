/*
 * Keeps memory blocks and a clipboard inside the process, behind Windows-style functions. A handle
 * is the block's data pointer itself, and gBlocks records its size and lock count. The clipboard
 * maps each format to such a handle and owns it: clearing or replacing an entry frees the block.
 * One mutex guards the three maps, and the helpers ending in Locked expect the caller to hold it.
 */
#include "platform/os/clipbrd.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace {

struct Block {
  std::size_t Size = 0;
  int Locks = 0;
};

std::mutex gMutex;
std::map<void*, Block> gBlocks;          // data pointer -> block
std::map<Word, HGLOBAL> gFormats;        // the clipboard's contents
std::map<std::string, Word> gRegistered; // registered format names (upper case)

// A pointer that is not in gBlocks is ignored, so ClearLocked frees a handle stored under two
// formats only once.
void FreeLocked(HGLOBAL mem) {
  const auto it = gBlocks.find(mem);
  if (it == gBlocks.end()) return;
  gBlocks.erase(it);
  std::free(mem);
}

void ClearLocked() {
  for (const auto& [format, mem] : gFormats) FreeLocked(mem);
  gFormats.clear();
}

}  // namespace

HGLOBAL GlobalAlloc(Cardinal flags, std::size_t bytes) {
  // malloc(0) may return null, so at least one byte is requested; the recorded size stays 0.
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) return nullptr;
  if (flags & GMEM_ZEROINIT) std::memset(p, 0, bytes ? bytes : 1);
  std::lock_guard lock(gMutex);
  gBlocks[p] = Block{bytes, 0};
  return p;
}

void* GlobalLock(HGLOBAL mem) {
  std::lock_guard lock(gMutex);
  const auto it = gBlocks.find(mem);
  if (it == gBlocks.end()) return nullptr;
  ++it->second.Locks;
  return mem;
}

bool GlobalUnlock(HGLOBAL mem) {
  std::lock_guard lock(gMutex);
  const auto it = gBlocks.find(mem);
  if (it == gBlocks.end() || it->second.Locks == 0) return false;
  // False also reports that the last lock is gone: going from 2 locks to 1 answers true, from 1 to
  // 0 false.
  return --it->second.Locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  std::lock_guard lock(gMutex);
  // Handing the handle back signals failure; success answers nullptr.
  if (gBlocks.find(mem) == gBlocks.end()) return mem;
  // The clipboard's entries for this block go first, so no format is left pointing at freed
  // memory.
  for (auto it = gFormats.begin(); it != gFormats.end();) {
    if (it->second == mem) it = gFormats.erase(it);
    else ++it;
  }
  FreeLocked(mem);
  return nullptr;
}

std::size_t GlobalSize(HGLOBAL mem) {
  std::lock_guard lock(gMutex);
  const auto it = gBlocks.find(mem);
  return it == gBlocks.end() ? 0 : it->second.Size;
}

Word RegisterClipboardFormat(const AnsiString& name) {
  if (name.empty()) return 0;
  std::string key = name;
  for (auto& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  std::lock_guard lock(gMutex);
  const auto it = gRegistered.find(key);
  if (it != gRegistered.end()) return it->second;
  // Names are never removed, so the count gives each new one an unused number: the first gets
  // 0xC000, the third 0xC002.
  const Word format = static_cast<Word>(0xC000 + gRegistered.size());
  gRegistered[key] = format;
  return format;
}

// Opening is only counted; the methods below do not check it.
void TClipboard::Open() { ++FOpenCount; }
void TClipboard::Close() {
  if (FOpenCount > 0) --FOpenCount;
}

void TClipboard::Clear() {
  std::lock_guard lock(gMutex);
  ClearLocked();
}

bool TClipboard::HasFormat(Word format) const {
  std::lock_guard lock(gMutex);
  return gFormats.count(format) != 0;
}

AnsiString TClipboard::AsText() const {
  std::lock_guard lock(gMutex);
  const auto it = gFormats.find(CF_TEXT);
  if (it == gFormats.end()) return {};
  const auto b = gBlocks.find(it->second);
  if (b == gBlocks.end()) return {};
  const char* p = static_cast<const char*>(it->second);
  // strnlen stops at the block's end when the text has no terminator.
  return AnsiString(p, strnlen(p, b->second.Size));
}

void TClipboard::SetAsText(const AnsiString& text) {
  // Allocated before the lock is taken, because GlobalAlloc locks the same non-recursive mutex.
  HGLOBAL mem = GlobalAlloc(GHND, text.size() + 1);
  if (!mem) return;
  std::memcpy(mem, text.c_str(), text.size() + 1);
  std::lock_guard lock(gMutex);
  ClearLocked();
  gFormats[CF_TEXT] = mem;
}

HGLOBAL TClipboard::GetAsHandle(Word format) const {
  std::lock_guard lock(gMutex);
  const auto it = gFormats.find(format);
  return it == gFormats.end() ? nullptr : it->second;
}

void TClipboard::SetAsHandle(Word format, HGLOBAL handle) {
  std::lock_guard lock(gMutex);
  const auto it = gFormats.find(format);
  // Storing the same handle again must not free it. A null handle removes the format.
  if (it != gFormats.end() && it->second != handle) FreeLocked(it->second);
  if (handle) gFormats[format] = handle;
  else gFormats.erase(format);
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}
