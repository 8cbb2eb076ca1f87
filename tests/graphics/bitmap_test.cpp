// Bitmaps in the BMP and PNG formats: round trips, the formats of stored pictures, and
// broken files that must be refused without harm.
#include <gtest/gtest.h>

#include "platform/classes/resources.h"
#include "platform/classes/streams.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"

namespace {

// A small picture using n distinct colours (n <= 6).
std::unique_ptr<TBitmap> Sample(int n, TPixelFormat format) {
  // The table has six entries and is indexed by (x + y) % n, so n must stay between 1 and 6. On a
  // 7 x 3 bitmap the sum runs from 0 to 8, which means each of the first n colours really occurs.
  const TColor colours[] = {clBlack, clWhite, clRed, clLime, clBlue, static_cast<TColor>(0x00AFFFFF)};
  auto b = std::make_unique<TBitmap>(7, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) b->SetPixel(x, y, colours[(x + y) % n]);
  // The format is set after the pixels, so the colours are already in place when a palette format
  // is asked for.
  b->SetPixelFormat(format);
  return b;
}

// The sizes are asserted first because the loop reads b at the coordinates of a. ASSERT leaves
// only this helper, so the calling test goes on after a mismatch.
void ExpectSamePixels(const TBitmap& a, const TBitmap& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
}

// Each char goes through Byte first, since a negative char would spread its sign bits over the
// higher bytes. The top byte is widened to 32 unsigned bits before the shift by 24. The caller
// must make sure that at + 3 lies inside the string.
std::uint32_t Le32(const std::string& s, std::size_t at) {
  return static_cast<Byte>(s[at]) | static_cast<Byte>(s[at + 1]) << 8 |
         static_cast<Byte>(s[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<Byte>(s[at + 3])) << 24;
}

// A 16-colour BMP written by hand, 3 x 2, bottom-up: row 0 (top) red, blue, red; row 1 black.
std::string FourBitBmp() {
  std::string b = "BM";
  auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto put16 = [&](std::uint32_t v) { b += static_cast<char>(v & 0xFF); b += static_cast<char>(v >> 8); };
  // File header, info header and sixteen palette entries of four bytes: 14 + 40 + 64 = 118. A row
  // of 3 pixels takes 12 bits and is padded to 4 bytes, so two rows add 8 and the file is 126
  // bytes long.
  const std::uint32_t off = 14 + 40 + 16 * 4;
  put32(off + 8);
  put32(0);
  put32(off);
  put32(40);
  put32(3);
  put32(2);
  put16(1);
  put16(4);
  put32(0);
  put32(8);
  put32(0);
  put32(0);
  put32(16);
  put32(0);
  for (int i = 0; i < 16; ++i) {
    // The low byte of bgr is red and bits 16 to 23 are blue. Entry 1 is therefore stored as 00 00
    // FF 00 and entry 2 as FF 00 00 00; the other entries are black.
    const std::uint32_t bgr = i == 1 ? 0x000000FF /* red: B G R order */ : i == 2 ? 0x00FF0000 : 0;
    b += static_cast<char>((bgr >> 16) & 0xFF);  // blue
    b += static_cast<char>((bgr >> 8) & 0xFF);
    b += static_cast<char>(bgr & 0xFF);  // red
    b += '\0';
  }
  // The explicit length keeps the zero bytes, at which a plain C string would end. Each byte holds
  // two pixels, high half first: 12 10 reads as 1, 2, 1 and one unused half.
  b += std::string("\x00\x00\x00\x00", 4);  // bottom row: black (index 0)
  b += std::string("\x12\x10\x00\x00", 4);  // top row: 1, 2, 1
  return b;
}

}  // namespace

TEST(BmpFormat, RoundTripKeepsPixelsForEveryStoredFormat) {
  struct Case {
    int Colours;
    TPixelFormat Format;
    std::uint16_t Bits;
  } cases[] = {
      {2, pf1bit, 1}, {6, pf4bit, 4}, {6, pf8bit, 8}, {6, pf24bit, 24}, {6, pf32bit, 32},
      {6, pfDevice, 24},
  };
  for (const Case& k : cases) {
    auto b = Sample(k.Colours, k.Format);
    const std::string bytes = b->SaveToBmp();
    // Byte 28 is the low byte of the bit count: 14 bytes of file header plus offset 14 in the info
    // header. Byte 2 starts the file's own total length.
    EXPECT_EQ(static_cast<Byte>(bytes[28]), k.Bits) << k.Format;
    EXPECT_EQ(Le32(bytes, 2), bytes.size());
    TBitmap back;
    back.LoadFromBmp(bytes);
    ExpectSamePixels(*b, back);
    // A device-dependent bitmap is stored with 24 bits, so it comes back as pf24bit and not as
    // pfDevice.
    EXPECT_EQ(back.PixelFormat(), k.Format == pfDevice ? pf24bit : k.Format);
  }
}

TEST(BmpFormat, TooManyColoursForThePaletteFallBackTo24Bits) {
  TBitmap b(20, 1);
  // Twenty distinct reds, 0 to 190 in steps of 10, are more than the 16 entries a 4-bit palette
  // can hold. The writer must widen the format rather than lose colours.
  for (int x = 0; x < 20; ++x) b.SetPixel(x, 0, RGB(x * 10, 0, 0));
  b.SetPixelFormat(pf4bit);
  const std::string bytes = b.SaveToBmp();
  EXPECT_EQ(static_cast<Byte>(bytes[28]), 24);
  TBitmap back;
  back.LoadFromBmp(bytes);
  ExpectSamePixels(b, back);
}

TEST(BmpFormat, ReadsSixteenColourPicturesBottomUp) {
  TBitmap b;
  b.LoadFromBmp(FourBitBmp());
  ASSERT_EQ(b.Width(), 3);
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(b.PixelFormat(), pf4bit);
  EXPECT_EQ(b.Pixel(0, 0), clRed);
  EXPECT_EQ(b.Pixel(1, 0), clBlue);
  EXPECT_EQ(b.Pixel(2, 0), clRed);
  EXPECT_EQ(b.Pixel(0, 1), clBlack);
  EXPECT_EQ(b.TransparentColor(), clBlack);  // the bottom-left pixel
}

TEST(BmpFormat, BrokenFilesAreRefusedAndTheBitmapKept) {
  const std::string good = Sample(6, pf24bit)->SaveToBmp();
  // Overwrites as many bytes as it is given, so the length stays the same and each patched case is
  // wrong in a single header field.
  auto patched = [&](std::size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  const std::string cases[] = {
      "",
      "BM",
      good.substr(0, 40),                                   // header cut short
      good.substr(0, good.size() - 10),                     // pixels cut short
      patched(0, "XX"),                                     // no signature
      patched(14, std::string("\x07\x00\x00\x00", 4)),      // unknown header size
      patched(18, std::string("\x00\x00\x00\x00", 4)),      // width 0
      patched(18, std::string("\xFF\xFF\xFF\x7F", 4)),      // absurd width
      patched(28, std::string("\x03\x00", 2)),              // 3 bits a pixel
      patched(30, std::string("\x01\x00\x00\x00", 4)),      // RLE8 with 24 bits
      patched(10, std::string("\xFF\xFF\x00\x00", 4)),      // pixels beyond the end
  };
  // Every case starts with a fresh 2 x 2 bitmap holding a red pixel. Size and pixel must survive
  // the exception, so a loader may not touch the bitmap before the whole input has been checked.
  // The message prints the length because the bytes are binary.
  for (const std::string& bytes : cases) {
    TBitmap b(2, 2);
    b.SetPixel(0, 0, clRed);
    EXPECT_THROW(b.LoadFromBmp(bytes), EInvalidGraphic) << bytes.size();
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Pixel(0, 0), clRed);
  }
}

TEST(BmpFormat, RunLengthEncodedPicturesDecode) {
  // 4 x 2, 8 bits RLE: bottom row "run of 4 x index 1", top row "absolute 1 2 then end".
  std::string b = "BM";
  auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto put16 = [&](std::uint32_t v) { b += static_cast<char>(v & 0xFF); b += static_cast<char>(v >> 8); };
  // Traced in pairs: 04 01 is four pixels of index 1, 00 00 ends the row, 00 03 announces three
  // literal pixels 01 02 01 followed by a padding byte, and 00 01 ends the picture. The top row's
  // fourth pixel is never written.
  const std::string data = std::string("\x04\x01\x00\x00\x00\x03\x01\x02\x01\x00\x00\x01", 12);
  const std::uint32_t off = 14 + 40 + 3 * 4;
  put32(off + static_cast<std::uint32_t>(data.size()));
  put32(0);
  put32(off);
  put32(40);
  put32(4);
  put32(2);
  put16(1);
  put16(8);
  put32(1);
  put32(static_cast<std::uint32_t>(data.size()));
  put32(0);
  put32(0);
  // Three palette entries are declared, matching the 3 * 4 bytes counted in off. With a wrong
  // count the pixel offset and the palette would disagree.
  put32(3);
  put32(0);
  b += std::string("\x00\x00\x00\x00", 4);  // black
  b += std::string("\x00\x00\xFF\x00", 4);  // red
  b += std::string("\xFF\x00\x00\x00", 4);  // blue
  b += data;
  TBitmap bmp;
  bmp.LoadFromBmp(b);
  EXPECT_EQ(bmp.Pixel(0, 1), clRed);
  EXPECT_EQ(bmp.Pixel(3, 1), clRed);
  EXPECT_EQ(bmp.Pixel(0, 0), clRed);
  EXPECT_EQ(bmp.Pixel(1, 0), clBlue);
  EXPECT_EQ(bmp.Pixel(2, 0), clRed);
  EXPECT_EQ(bmp.Pixel(3, 0), clBlack);  // not reached: index 0

  // A few encoded bytes claiming 16,777,220 x 2 pixels are refused, not decoded into 128 MB.
  std::string huge = b;
  // Bytes 18 to 21 hold the width; 04 00 00 01 in little-endian order is 0x01000004, that is
  // 16,777,220.
  huge.replace(18, 4, std::string("\x04\x00\x00\x01", 4));
  TBitmap kept(3, 3);
  EXPECT_THROW(kept.LoadFromBmp(huge), EInvalidGraphic);
  EXPECT_EQ(kept.Width(), 3);
}

TEST(BmpFormat, StreamsReadExactlyOnePicture) {
  auto b = Sample(6, pf24bit);
  TMemoryStream s;
  b->SaveToStream(&s);
  const Int64 end = s.Position();
  s.WriteBuffer("tail", 4);  // something else follows in the stream
  s.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(&s);
  // The position must come back to where the picture ended, leaving the four bytes of "tail" for
  // the next reader.
  EXPECT_EQ(s.Position(), end);
  ExpectSamePixels(*b, back);
}

TEST(PngFormat, RoundTripAndBrokenInput) {
  auto b = Sample(6, pf24bit);
  const std::string png = SavePngToBytes(*b);
  // A PNG signature is eight bytes long, with the letters PNG at offsets 1 to 3, so a real file
  // must be longer than that.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  TBitmap back;
  LoadPngFromBytes(back, png);
  ExpectSamePixels(*b, back);

  TBitmap keep(1, 1);
  keep.SetPixel(0, 0, clRed);
  EXPECT_THROW(LoadPngFromBytes(keep, "not a png"), EInvalidGraphic);
  // Half a file still has a valid signature, so this reaches the decoder itself, and the target
  // must keep its pixel even then.
  EXPECT_THROW(LoadPngFromBytes(keep, png.substr(0, png.size() / 2)), EInvalidGraphic);
  EXPECT_EQ(keep.Pixel(0, 0), clRed);
  TBitmap empty;
  EXPECT_THROW(SavePngToBytes(empty), EInvalidGraphic);
}

TEST(Picture, HoldsACopyOfTheGraphicAndConvertsOnDemand) {
  auto b = Sample(2, pf1bit);
  TPicture p;
  p.Assign(b.get());
  ASSERT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
  EXPECT_NE(p.Graphic(), b.get());
  EXPECT_EQ(p.Width(), 7);
  // The conversion drops the bitmap held so far, hence the width of 0. The returned icon belongs
  // to the picture: what is assigned to it here is what fromIcon later receives through p.
  TIcon* icon = p.Icon();  // a picture asked for an icon becomes one
  EXPECT_EQ(icon->Width(), 0);
  icon->Assign(b.get());
  EXPECT_TRUE(icon->Transparent());
  TBitmap fromIcon;
  fromIcon.Assign(&p);
  ExpectSamePixels(*b, fromIcon);
}

TEST(BmpFormat, StoredDataCarriesItsLength) {
  auto b = Sample(6, pf24bit);
  TMemoryStream s;
  b->WriteData(&s);
  // The four extra bytes are the length written ahead of the BMP data.
  EXPECT_EQ(s.Size(), static_cast<Int64>(b->SaveToBmp().size() + 4));
  s.SetPosition(0);
  TBitmap back;
  back.ReadData(&s);
  ExpectSamePixels(*b, back);
  // A length beyond the stream is refused.
  TStringStream bad(std::string("\xFF\xFF\x00\x00BM", 6));
  // The prefix FF FF 00 00 claims 65,535 bytes while only the two letters BM follow.
  EXPECT_THROW(back.ReadData(&bad), EInvalidGraphic);
}

TEST(BmpFormat, BitmapResourcesLoadByNameWithOrWithoutFileHeader) {
  // The strings are static because the entries hold bare pointers into their buffers; they must
  // outlive the entries and the module.
  static const std::string file = FourBitBmp();
  static const std::string dib = file.substr(14);  // the system's own resource form
  static const KvResourceEntry entries[] = {
      {"CHECKED", "BITMAP", reinterpret_cast<const unsigned char*>(file.data()), file.size()},
      {"UNCHECKED", "BITMAP", reinterpret_cast<const unsigned char*>(dib.data()), dib.size()},
  };
  // The module is not passed to the loader: constructing it is enough for its entries to be found.
  // The lower-case "checked" shows that names match without regard to case.
  KvResourceModule module(entries, 2);
  for (const char* name : {"checked", "UNCHECKED"}) {
    TBitmap b;
    b.LoadFromResourceName(nullptr, name);
    EXPECT_EQ(b.Width(), 3) << name;
    EXPECT_EQ(b.Pixel(1, 0), clBlue) << name;
  }
  TBitmap none;
  EXPECT_THROW(none.LoadFromResourceName(nullptr, "GRAYED"), EResNotFound);
}
