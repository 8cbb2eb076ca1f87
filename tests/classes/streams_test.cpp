/*
 * Checks memory and string streams for positions, sizes, copies and errors on short transfers.
 * Each test walks one stream through a chain of calls, so an expected value depends on the
 * position the earlier calls left behind. FullStream stands in for a device that accepts too
 * little and drives the error path of WriteBuffer.
 */
#include "platform/classes/streams.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace {

TEST(MemoryStream, ReadWriteSeekAndSize) {
  TMemoryStream ms;
  ms.WriteBuffer("hello", 5);
  EXPECT_EQ(ms.Size(), 5);
  EXPECT_EQ(ms.Position(), 5);
  EXPECT_EQ(ms.Seek(-2, soEnd), 3);
  char buf[8] = {};
  EXPECT_EQ(ms.Read(buf, 8), 2);
  EXPECT_EQ(std::string(buf, 2), "lo");
  EXPECT_EQ(ms.Read(buf, 8), 0);
  EXPECT_EQ(ms.Seek(-10, soCurrent), 5);  // before the beginning: the position stays
  ms.SetPosition(7);
  ms.WriteBuffer("!", 1);  // beyond the end: the gap is zeros
  EXPECT_EQ(ms.Size(), 8);
  EXPECT_EQ(std::string(static_cast<const char*>(ms.Memory()), 8), std::string("hello\0\0!", 8));
  ms.SetSize(2);
  EXPECT_EQ(ms.Position(), 2);
  ms.SetPosition(0);
  EXPECT_THROW(ms.ReadBuffer(buf, 3), EReadError);
  ms.Clear();
  EXPECT_EQ(ms.Size(), 0);
}

TEST(MemoryStream, CopyFromAndLoadSave) {
  TStringStream source("abcdef");
  source.SetPosition(2);
  TMemoryStream dest;
  EXPECT_EQ(dest.CopyFrom(&source, 3), 3);
  EXPECT_EQ(std::string(static_cast<const char*>(dest.Memory()), 3), "cde");
  // The copy above moved the source from 2 to 5, so only "f" is left and five bytes cannot be
  // read.
  EXPECT_THROW(dest.CopyFrom(&source, 5), EReadError);
  EXPECT_EQ(dest.CopyFrom(&source, 0), 6);  // 0: the whole source from its beginning

  TMemoryStream loaded;
  loaded.LoadFromStream(&source);
  EXPECT_EQ(loaded.Size(), 6);
  EXPECT_EQ(loaded.Position(), 0);
  TStringStream out;
  loaded.SaveToStream(&out);
  EXPECT_EQ(out.DataString(), "abcdef");
}

TEST(StringStream, ReadsAndWritesTexts) {
  TStringStream s("12345");
  EXPECT_EQ(s.ReadString(2), "12");
  EXPECT_EQ(s.ReadString(10), "345");
  EXPECT_EQ(s.ReadString(1), "");
  s.SetPosition(1);
  s.WriteString("xy");
  EXPECT_EQ(s.DataString(), "1xy45");
}

// A stream that refuses to write: WriteBuffer must report it.
class FullStream : public TStream {
 public:
  Longint Read(void*, Longint) override { return 0; }
  // Accepts one byte of a longer request, so a write of 2 falls short, while writes of 1 or 0
  // count as complete.
  Longint Write(const void*, Longint count) override { return count > 1 ? 1 : count; }
  Int64 Seek(Int64, TSeekOrigin) override { return 0; }
};

TEST(Stream, ShortWritesRaise) {
  FullStream s;
  EXPECT_THROW(s.WriteBuffer("ab", 2), EWriteError);
  EXPECT_NO_THROW(s.WriteBuffer("a", 1));
  EXPECT_NO_THROW(s.WriteBuffer(nullptr, 0));
}

}  // namespace
