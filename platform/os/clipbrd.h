// An in-process clipboard and the global memory blocks it holds.
//
// One clipboard per process (there is no desktop to share it with). A block from GlobalAlloc
// is a plain heap block; a handle placed on the clipboard with SetAsHandle belongs to the
// clipboard from then on (it frees the block when the format is replaced or the clipboard is
// cleared), as SetClipboardData does. Formats: CF_TEXT and those RegisterClipboardFormat gives.
#pragma once

#include <cstddef>
#include <string>

#include "platform/rtl/types.h"

using HGLOBAL = void*;
constexpr Word CF_TEXT = 1;
constexpr Word CF_BITMAP = 2;
constexpr Word CF_OEMTEXT = 7;
constexpr Word CF_UNICODETEXT = 13;
constexpr Cardinal GMEM_FIXED = 0x0000;
constexpr Cardinal GMEM_MOVEABLE = 0x0002;
constexpr Cardinal GMEM_ZEROINIT = 0x0040;
constexpr Cardinal GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A block of Bytes bytes (zero-filled with GMEM_ZEROINIT); nullptr when it cannot be had.
KV_API HGLOBAL GlobalAlloc(Cardinal flags, std::size_t bytes);
// The block's memory (the handle is the block; locks are counted and do not move it).
KV_API void* GlobalLock(HGLOBAL mem);
KV_API bool GlobalUnlock(HGLOBAL mem);
// Frees a block; nullptr when done, the handle when it was not a block.
KV_API HGLOBAL GlobalFree(HGLOBAL mem);
KV_API std::size_t GlobalSize(HGLOBAL mem);

// A format number (from 0xC000 upward) for a name; the same name gives the same number.
KV_API Word RegisterClipboardFormat(const AnsiString& name);

class KV_API TClipboard {
 public:
  // Opening is counted; a clipboard opened twice is closed by the second Close.
  void Open();
  void Close();
  void Clear();
  bool HasFormat(Word format) const;
  // CF_TEXT as a text (up to its zero byte); setting it replaces the whole clipboard.
  AnsiString AsText() const;
  void SetAsText(const AnsiString& text);
  // The block held under Format (owned by the clipboard); nullptr when none.
  HGLOBAL GetAsHandle(Word format) const;
  // Places a block under Format; the clipboard owns it from then on.
  void SetAsHandle(Word format, HGLOBAL handle);

 private:
  int FOpenCount = 0;
};

// The process's clipboard.
KV_API TClipboard& Clipboard();
