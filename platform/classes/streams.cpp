// Streams of bytes: TStream and the in-memory streams.
#include "platform/classes/streams.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/exceptions.h"

TStream::~TStream() = default;

Int64 TStream::Size() {
  // The size is measured by seeking to the end, so the old position is saved first and restored
  // afterwards.
  const Int64 pos = Seek(0, soCurrent);
  const Int64 size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(Int64 newSize) { Seek(newSize, soBeginning); }

void TStream::ReadBuffer(void* buffer, Longint count) {
  // A short transfer raises only after the bytes have moved, so the stream's position may have
  // advanced. A count of 0 never touches buffer.
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, Longint count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

Int64 TStream::CopyFrom(TStream* source, Int64 count) {
  if (!source) throw EStreamError("Stream read error");
  if (count == 0) {
    // Both the rewind and the size are needed: the whole source is wanted, wherever its position
    // stood. An empty source copies nothing and answers 0.
    source->SetPosition(0);
    count = source->Size();
  }
  constexpr Longint kChunk = 64 * 1024;
  std::vector<char> buffer(static_cast<size_t>(std::min<Int64>(count, kChunk)));
  Int64 done = 0;
  while (done < count) {
    // For 150000 bytes the pieces are 65536, 65536 and 18928. An error in a later piece leaves the
    // earlier ones written.
    const Longint n = static_cast<Longint>(std::min<Int64>(count - done, kChunk));
    source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    done += n;
  }
  return done;
}

TMemoryStream::~TMemoryStream() = default;

Longint TMemoryStream::Write(const void* buffer, Longint count) {
  if (count <= 0) return 0;
  const Int64 end = FPosition + count;
  // Only growth resizes. With 4 bytes and position 6, writing 3 gives end 9, and bytes 4 and 5
  // become zero; a write inside the content keeps the tail.
  if (end > Size()) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
  FPosition = end;
  return count;
}

Int64 TMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
  Int64 base = 0;
  if (origin == soCurrent) base = FPosition;
  if (origin == soEnd) base = Size();
  // A position before the beginning is refused and leaves the position as it was; one
  // beyond the end is allowed (a later write fills the gap with zeros).
  if (base + offset >= 0) FPosition = base + offset;
  return FPosition;
}

void TMemoryStream::SetSize(Int64 newSize) {
  if (newSize < 0) throw EStreamError("Out of memory while expanding memory stream");
  FData.resize(static_cast<size_t>(newSize));
  // Shrinking pulls the position back to the new end; growing adds zeros and leaves it alone.
  if (FPosition > newSize) FPosition = newSize;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
  stream->SetPosition(0);
  const Int64 count = stream->Size();
  std::vector<char> data(static_cast<size_t>(count));
  if (count) stream->ReadBuffer(data.data(), static_cast<Longint>(count));
  // The content is replaced only after the read succeeded, so an error keeps the old bytes.
  FData = std::move(data);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream* stream) {
  if (!FData.empty()) stream->WriteBuffer(FData.data(), static_cast<Longint>(FData.size()));
}

TStringStream::TStringStream(std::string_view s) : TMemoryStream() { FData.assign(s.begin(), s.end()); }
TStringStream::~TStringStream() = default;

AnsiString TStringStream::ReadString(Longint count) {
  // The length is cut to what remains: 10 bytes at position 7 with count 5 give 3. A negative
  // count or a position past the end gives an empty string.
  AnsiString s(static_cast<size_t>(std::max<Longint>(0, std::min<Int64>(count, Size() - FPosition))), '\0');
  if (!s.empty()) Read(s.data(), static_cast<Longint>(s.size()));
  return s;
}

void TStringStream::WriteString(std::string_view s) {
  if (!s.empty()) Write(s.data(), static_cast<Longint>(s.size()));
}
