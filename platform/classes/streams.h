// Streams of bytes: TStream and the in-memory streams.
//
// TStream is the abstract byte stream of the class library: Read and Write move up to count
// bytes and answer how many moved; Seek places the position; ReadBuffer and WriteBuffer
// raise EReadError / EWriteError when fewer bytes moved. TFileStream (platform/os/files.h)
// derives from it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/classes/object.h"
#include "platform/rtl/types.h"

using Longint = std::int32_t;

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
// The class library's older origin numbers (Seek(offset, 0/1/2)).
constexpr Word soFromBeginning = 0;
constexpr Word soFromCurrent = 1;
constexpr Word soFromEnd = 2;

class KV_API TStream : public TObject {
 public:
  TStream() = default;
  ~TStream() override;

  virtual Longint Read(void* buffer, Longint count) = 0;
  virtual Longint Write(const void* buffer, Longint count) = 0;
  // Moves the position; answers the new position from the beginning.
  virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;

  Int64 Position() { return Seek(0, soCurrent); }
  void SetPosition(Int64 pos) { Seek(pos, soBeginning); }
  virtual Int64 Size();
  // Changes the size; the default seeks to the new end (streams that can grow override).
  virtual void SetSize(Int64 newSize);

  // Read or write exactly count bytes, or raise EReadError "Stream read error" /
  // EWriteError "Stream write error".
  void ReadBuffer(void* buffer, Longint count);
  void WriteBuffer(const void* buffer, Longint count);
  // Copies count bytes from source (from its current position); count 0 copies the whole
  // source from its beginning. Answers the number of bytes copied.
  Int64 CopyFrom(TStream* source, Int64 count);
};

// A stream over a block of memory it owns; it grows as it is written.
class KV_API TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  ~TMemoryStream() override;

  Longint Read(void* buffer, Longint count) override { return ReadMemory(buffer, count); }
  Longint Write(const void* buffer, Longint count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() override { return static_cast<Int64>(FData.size()); }
  // What Read does, without the virtual call (the filer's reader reads a memory stream
  // through it, value by value).
  Longint ReadMemory(void* buffer, Longint count) noexcept {
    const Int64 size = static_cast<Int64>(FData.size());
    if (count <= 0 || FPosition >= size) return 0;
    const Int64 n = count < size - FPosition ? count : size - FPosition;
    std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return static_cast<Longint>(n);
  }
  void SetSize(Int64 newSize) override;

  // The bytes; valid until the stream is written beyond its size or resized.
  void* Memory() { return FData.data(); }
  const void* Memory() const { return FData.data(); }
  void Clear();
  // Replaces the content by the whole of stream (from its beginning); the position is 0.
  void LoadFromStream(TStream* stream);
  // Writes the whole content to stream.
  void SaveToStream(TStream* stream);

 protected:
  std::vector<char> FData;
  Int64 FPosition = 0;
};

// A stream over a byte string.
class KV_API TStringStream : public TMemoryStream {
 public:
  explicit TStringStream(std::string_view s = {});
  ~TStringStream() override;
  AnsiString DataString() const { return AnsiString(FData.data(), FData.size()); }
  // Up to count bytes from the position.
  AnsiString ReadString(Longint count);
  void WriteString(std::string_view s);
};
