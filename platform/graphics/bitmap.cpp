// Pictures: TGraphic, TBitmap with its BMP reader and writer, TIcon and TPicture.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include "platform/classes/filer.h"
#include "platform/classes/resources.h"
#include "platform/classes/streams.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/rtl/sysutils.h"

namespace {

// Holds pictures as rows of 32-bit pixel values, top row first, and converts them to and from BMP
// data. Files, streams, resources and stored properties all lead to LoadFromBmp, which builds a
// complete picture aside before it touches the bitmap, and SaveToBmp is the way back. TIcon wraps
// a bitmap that is drawn with a transparent colour, and TPicture owns one graphic of either kind.
// Changes of size, format or content end in Changed, which notifies the listener; single pixel
// writes do not. Large pixel buffers are recycled through a list kept for each thread.
constexpr Int64 kMaxPixels = Int64{1} << 26;  // 64 M pixels: larger pictures are refused
// A run-length encoded file is a few bytes for any size it claims: such pictures are bounded
// more tightly (4 M pixels, 2048 x 2048), so that a tiny file cannot make the reader build,
// draw and write hundreds of megabytes.
constexpr Int64 kMaxEncodedPixels = Int64{1} << 22;
const char* const kInvalidBitmap = "Bitmap image is not valid";

[[noreturn]] void InvalidBitmap() { throw EInvalidGraphic(kInvalidBitmap); }

// Reads little-endian and checks the range itself, so header fields can be fetched without a check
// at each call: a truncated header raises EInvalidGraphic.
std::uint32_t U16(std::string_view b, std::size_t at) {
  if (at + 2 > b.size()) InvalidBitmap();
  return static_cast<Byte>(b[at]) | (static_cast<Byte>(b[at + 1]) << 8);
}
std::uint32_t U32(std::string_view b, std::size_t at) {
  if (at + 4 > b.size()) InvalidBitmap();
  return U16(b, at) | (U16(b, at + 2) << 16);
}
// Low byte first, the mirror of U16: 3780 is 0x0EC4 and is written as C4 0E.
void Put16(std::string& b, std::uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The pixel value of a colour (low 24 bits of the resolved colour).
std::uint32_t PixelOf(TColor c) { return static_cast<std::uint32_t>(ColorToRGB(c)) & 0xFFFFFFu; }

// A colour of a 32-bit bitfield pixel: the masked bits scaled to 0..255.
Byte Channel(std::uint32_t v, std::uint32_t mask) {
  // Without this return the loop below would never end, since a zero mask has no lowest bit to
  // find.
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    v >>= 1;
    ++shift;
  }
  v &= mask;
  if (mask == 0xFF) return static_cast<Byte>(v);
  // Half the mask is added to round to the nearest value: with mask 0x7C00 the pixel 0x4000 shifts
  // down to 16 of 31 and gives (16 * 255 + 15) / 31 = 132. The 64-bit product keeps wide masks
  // from overflowing.
  return static_cast<Byte>((static_cast<std::uint64_t>(v) * 255 + mask / 2) / mask);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TGraphic
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TGraphic) {}

TGraphic::~TGraphic() = default;

void TGraphic::SetTransparent(bool value) {
  // Setting the value it already has neither marks the graphic modified nor calls the listener.
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

void TGraphic::Changed() {
  FModified = true;
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const AnsiString& fileName) {
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes))
    throw EFOpenError("Cannot open file \"" + fileName + "\"");
  LoadFromBytes(bytes);
}

void TGraphic::SaveToFile(const AnsiString& fileName) {
  // The bytes are made before the file is touched, so a failure while encoding leaves an existing
  // file as it was.
  std::string bytes = SaveToBytes();
  if (!WriteFileBytes(fileName, bytes))
    throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

// ---------------------------------------------------------------------------------------
// TBitmap
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TBitmap) {
  r.Prop("Transparent", &TBitmap::Transparent, &TBitmap::SetTransparent).Default(false);
  r.Prop("TransparentColor", &TBitmap::TransparentColor, &TBitmap::SetTransparentColor)
      .TypeName("TColor")
      .Stored(false);
  r.Prop("TransparentMode", &TBitmap::TransparentMode, &TBitmap::SetTransparentMode)
      .Default(tmAuto);
}

namespace {

// The pixel buffers of bitmaps freed on this thread, kept for the next bitmaps of their size:
// painting a window makes a bitmap of each control and of the whole window again on every
// picture, and a buffer taken anew costs the system's fresh pages each time.
constexpr std::size_t kSparePixelsMin = 1 << 14;    // smaller buffers come cheaply anyway
// These limits count pixels of four bytes: buffers from 64 KiB to 16 MiB are kept.
constexpr std::size_t kSparePixelsMax = 1 << 22;    // a larger one is not kept
// With the largest buffer size this allows up to 256 MiB of spare memory for one thread.
constexpr std::size_t kSpareBuffers = 16;
// Being local to the thread, the list needs no lock; a bitmap destroyed on another thread leaves
// its buffer to that thread.
thread_local std::vector<std::vector<std::uint32_t>> tSparePixels;

// Asks the system for every page of a buffer about to be written whole, in one call: a fresh
// buffer's pages would otherwise each cost a fault of their own as the white reaches them.
// Memory the process already holds (its first whole page is there) is left as it is: asking
// for pages that are there costs a walk over them for nothing. Where the system refuses
// (before Linux 5.14), the pages come one fault at a time as before.
void PopulatePages(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The start is rounded up and the end down, so only pages wholly inside the buffer are asked
  // for. With pages of 4096 bytes, 20000 bytes at address 5000 give the range 8192 to 24576.
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
  unsigned char present = 0;
  // A buffer without one whole page has nothing to ask for. If mincore fails, the pages are taken
  // as not present and the request is made.
  if (end <= begin || (mincore(reinterpret_cast<void*>(begin), page, &present) == 0 && (present & 1))) return;
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

// A buffer of Count white pixels.
std::vector<std::uint32_t> WhitePixels(std::size_t count) {
  if (count < kSparePixelsMin) return std::vector<std::uint32_t>(count, 0xFFFFFFu);
  auto& spare = tSparePixels;
  // Picks the tightest fit: for 18000 pixels, a spare of 20000 is taken before one of 50000, which
  // stays for a larger bitmap.
  auto best = spare.end();
  for (auto it = spare.begin(); it != spare.end(); ++it)
    if (it->capacity() >= count && (best == spare.end() || it->capacity() < best->capacity())) best = it;
  if (best == spare.end()) {
    std::vector<std::uint32_t> pixels;
    // reserve obtains the memory without writing to it, so the pages can be populated first;
    // assign then fills it without allocating again.
    pixels.reserve(count);
    PopulatePages(pixels.data(), count * sizeof(std::uint32_t));
    pixels.assign(count, 0xFFFFFFu);
    return pixels;
  }
  // The buffer must be moved out before erase, which destroys the list entry and invalidates the
  // iterator.
  std::vector<std::uint32_t> pixels = std::move(*best);
  spare.erase(best);
  // Overwrites whatever the previous bitmap left, and stays within the capacity that was just
  // checked.
  pixels.assign(count, 0xFFFFFFu);
  return pixels;
}

void KeepPixels(std::vector<std::uint32_t>&& pixels) {
  // A buffer turned away here is not moved from: it stays with the caller, which frees it by
  // destroying or replacing it. A bitmap without pixels has capacity zero and ends here.
  if (pixels.capacity() < kSparePixelsMin || pixels.capacity() > kSparePixelsMax) return;
  auto& spare = tSparePixels;
  if (spare.size() >= kSpareBuffers) spare.erase(spare.begin());  // the oldest goes
  spare.push_back(std::move(pixels));
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(Integer width, Integer height) { SetSize(width, height); }

TBitmap::~TBitmap() { KeepPixels(std::move(FPixels)); }

void TBitmap::SetSize(Integer width, Integer height) {
  // Negative sizes count as zero, so a bitmap can be emptied but never has a negative dimension.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  // The product is taken in 64 bits, as two Integer sizes could overflow before the limit is
  // tested.
  if (static_cast<Int64>(width) * height > kMaxPixels)
    throw EOutOfResources("Out of system resources");
  // New pixels are white; the part both sizes share keeps its picture.
  std::vector<std::uint32_t> pixels = WhitePixels(static_cast<std::size_t>(width) * height);
  // The common area is anchored at the top left: going from 10 x 10 to 20 x 5 keeps ten columns of
  // the first five rows and leaves the rest white.
  const Integer w = std::min(width, FWidth), h = std::min(height, FHeight);
  for (Integer y = 0; y < h; ++y)
    std::copy_n(FPixels.begin() + static_cast<std::ptrdiff_t>(y) * FWidth, w,
                pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  // The old buffer may go to the spare list only now, after its rows have been copied and the new
  // buffer exists; an allocation that fails earlier leaves the bitmap unchanged.
  KeepPixels(std::move(FPixels));
  FPixels = std::move(pixels);
  FWidth = width;
  FHeight = height;
  Changed();
}

void TBitmap::KvCrop(const TRect& r) {
  const Integer width = std::max(r.Width(), 0), height = std::max(r.Height(), 0);
  // A rectangle reaching outside the picture cannot be cut in place, as it may be larger than the
  // picture; it gets a new buffer in which the parts outside stay white.
  if (r.Left < 0 || r.Top < 0 || r.Left + width > FWidth || r.Top + height > FHeight) {
    if (static_cast<Int64>(width) * height > kMaxPixels) throw EOutOfResources("Out of system resources");
    std::vector<std::uint32_t> pixels = WhitePixels(static_cast<std::size_t>(width) * height);
    // The loops start at the first place that has a source: with r.Top = -3 the first three rows
    // are skipped and row 3 takes source row 0.
    for (Integer y = std::max(0, -r.Top); y < height && r.Top + y < FHeight; ++y)
      for (Integer x = std::max(0, -r.Left); x < width && r.Left + x < FWidth; ++x)
        pixels[static_cast<std::size_t>(y) * width + x] = FPixels[static_cast<std::size_t>(r.Top + y) * FWidth + r.Left + x];
    KeepPixels(std::move(FPixels));
    FPixels = std::move(pixels);
    FWidth = width;
    FHeight = height;
    Changed();
    return;
  }
  // Each row moves to a place no later than its own, so the rows still to move stay whole.
  for (Integer y = 0; y < height; ++y) {
    const auto from = FPixels.begin() + static_cast<std::ptrdiff_t>(r.Top + y) * FWidth + r.Left;
    std::copy(from, from + width, FPixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  // The area is no larger than before, so this only drops the tail: nothing is allocated and the
  // buffer keeps its capacity.
  FPixels.resize(static_cast<std::size_t>(width) * height);
  FWidth = width;
  FHeight = height;
  Changed();
}

void TBitmap::SetWidth(Integer value) { SetSize(value, FHeight); }
void TBitmap::SetHeight(Integer value) { SetSize(FWidth, value); }

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == FPixelFormat) return;
  // The format is mostly a label that decides how the picture is saved; pixels stay 32-bit values
  // in memory. Only pf1bit rewrites them, and leaving it again does not bring the colours back.
  FPixelFormat = value;
  if (value == pf1bit)
    // Colour to monochrome as the system converts it: the background colour (white) stays
    // white, every other colour becomes black.
    for (auto& p : FPixels) p = p == 0xFFFFFFu ? 0xFFFFFFu : 0u;
  Changed();
}

void TBitmap::SetMonochrome(bool value) {
  // Turning monochrome off affects only a bitmap that is monochrome; a picture in another format
  // keeps that format.
  if (value) SetPixelFormat(pf1bit);
  else if (FPixelFormat == pf1bit) SetPixelFormat(pfDevice);
}

TColor TBitmap::TransparentColor() const {
  // In automatic mode, or with no colour chosen, the bottom-left pixel decides, so painting over
  // that corner changes which colour is left out.
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  return Pixel(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor value) {
  if (value == FTransparentColor) return;
  FTransparentColor = value;
  // Choosing a colour also switches to fixed mode, and choosing clDefault returns to automatic.
  FTransparentMode = value == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == FTransparentMode) return;
  // Going to fixed mode without a chosen colour freezes the present bottom-left pixel, so later
  // painting there no longer matters. An empty bitmap has no such pixel and keeps clDefault.
  if (value == tmAuto) FTransparentColor = clDefault;
  else if (FTransparentColor == clDefault) FTransparentColor = TransparentColor();
  FTransparentMode = value;
  Changed();
}

TCanvas* TBitmap::Canvas() {
  // The canvas is made on first use and belongs to the bitmap; its target is a plain pointer back,
  // so it must not be used after the bitmap is gone.
  if (!FCanvas) {
    FCanvas = std::make_unique<TCanvas>();
    FCanvas->FTarget = this;
  }
  return FCanvas.get();
}

TColor TBitmap::Pixel(Integer x, Integer y) const {
  // clNone tells a place outside the picture from a real colour, which is at most 0xFFFFFF when
  // written through SetPixel.
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return clNone;
  return static_cast<TColor>(FPixels[static_cast<std::size_t>(y) * FWidth + x]);
}

void TBitmap::SetPixel(Integer x, Integer y, TColor color) {
  // Places outside are ignored, so callers may draw across the edges without clipping first.
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  std::uint32_t p = PixelOf(color);
  // Keeps a monochrome bitmap to black and white: any colour but pure white becomes black, as in
  // SetPixelFormat.
  if (FPixelFormat == pf1bit) p = p == 0xFFFFFFu ? p : 0u;
  FPixels[static_cast<std::size_t>(y) * FWidth + x] = p;
}

std::uint32_t* TBitmap::ScanLine(Integer row) {
  if (row < 0 || row >= FHeight) throw EInvalidGraphicOperation("Scan line index out of range");
  // Row 0 is the top row. The pointer goes stale when the bitmap is resized or loaded, and writes
  // through it neither call Changed nor apply the monochrome rule.
  return FPixels.data() + static_cast<std::size_t>(row) * FWidth;
}

const std::uint32_t* TBitmap::ScanLine(Integer row) const {
  // The cast only shares the range check and the address calculation; nothing is written.
  return const_cast<TBitmap*>(this)->ScanLine(row);
}

void TBitmap::Mask(TColor transparentColor) {
  const std::uint32_t key = PixelOf(transparentColor);
  for (auto& p : FPixels) p = p == key ? 0xFFFFFFu : 0u;
  // The format is set directly because the pixels are already black and white; SetPixelFormat
  // would walk over them again.
  FPixelFormat = pf1bit;
  Changed();
}

std::unique_ptr<TBitmap> TBitmap::CreateMask(TColor transparentColor) const {
  auto mask = std::make_unique<TBitmap>();
  // The members are copied directly, so the mask is a separate bitmap and the source keeps its
  // colours.
  mask->FWidth = FWidth;
  mask->FHeight = FHeight;
  mask->FPixels = FPixels;
  mask->Mask(transparentColor);
  return mask;
}

void TBitmap::Assign(TPersistent* source) {
  if (!source) {
    SetSize(0, 0);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(source)) {
    // Assigning a bitmap to itself changes nothing and notifies nobody.
    if (b == this) return;
    FWidth = b->FWidth;
    FHeight = b->FHeight;
    FPixels = b->FPixels;
    FPixelFormat = b->FPixelFormat;
    FTransparentMode = b->FTransparentMode;
    FTransparentColor = b->FTransparentColor;
    // If the flag differs, this already calls the listener, and the Changed below calls it again.
    // The other fields are copied first, so even the first call sees the new picture.
    TGraphic::SetTransparent(b->Transparent());
    Changed();
    return;
  }
  if (auto* i = dynamic_cast<TIcon*>(source)) {
    Assign(i->Bitmap());
    return;
  }
  if (auto* p = dynamic_cast<TPicture*>(source)) {
    // A picture without a graphic passes null, which empties this bitmap.
    Assign(p->Graphic());
    return;
  }
  TGraphic::Assign(source);
}

void TBitmap::DrawOn(TCanvas* canvas, const TRect& r) {
  // A transparent bitmap is always copied with cmSrcCopy and its colour key; the canvas's own copy
  // mode counts only for an opaque one.
  if (Transparent())
    canvas->Blit(r, this, {0, 0, FWidth, FHeight}, cmSrcCopy,
                 {true, PixelOf(TransparentColor())});
  else
    canvas->Blit(r, this, {0, 0, FWidth, FHeight}, canvas->CopyMode());
}

// The BMP reader: the file header, an information header of any known size (core, 40, 52,
// 56, 108 or 124 bytes), a palette for 1, 4 and 8 bits, bit fields for 16 and 32 bits,
// uncompressed or run-length encoded pixels. Anything broken raises EInvalidGraphic and
// leaves the bitmap as it was.
void TBitmap::LoadFromBmp(std::string_view b) {
  // 26 bytes are the 14 of the file header and the 12 of the smallest information header.
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') InvalidBitmap();
  const std::uint32_t offBits = U32(b, 10);
  const std::uint32_t hdr = U32(b, 14);
  Int64 width = 0, height = 0;
  std::uint32_t bpp = 0, compression = 0, clrUsed = 0;
  std::size_t paletteAt = 14 + hdr;
  std::size_t paletteEntry = 4;
  std::uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
  // The core header has 16-bit sizes and palette entries of three bytes, without the fourth that
  // later headers pad them with.
  if (hdr == 12) {
    width = U16(b, 18);
    height = static_cast<std::int16_t>(U16(b, 20));
    bpp = U16(b, 24);
    paletteEntry = 3;
  } else if (hdr == 40 || hdr == 52 || hdr == 56 || hdr == 108 || hdr == 124) {
    width = static_cast<std::int32_t>(U32(b, 18));
    height = static_cast<std::int32_t>(U32(b, 22));
    bpp = U16(b, 28);
    compression = U32(b, 30);
    clrUsed = U32(b, 46);
    if (compression == 3) {
      // The masks lie at byte 54 in either case: a 40-byte header is followed by them, a longer
      // one contains them.
      const std::size_t at = 14 + 40;
      masks[0] = U32(b, at);
      masks[1] = U32(b, at + 4);
      masks[2] = U32(b, at + 8);
      // Only masks outside the header push the palette back; with a longer header its length
      // already covers them.
      if (hdr == 40) paletteAt += 12;
    } else if (bpp == 16) {
      // Without masks, 16-bit pixels have five bits for each colour; 32-bit pixels keep the
      // eight-bit masks set above.
      masks[0] = 0x7C00;
      masks[1] = 0x03E0;
      masks[2] = 0x001F;
    }
  } else {
    InvalidBitmap();
  }
  // A negative height marks rows stored from the top. It is held in 64 bits, so even the smallest
  // 32-bit value can be negated.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width * height > kMaxPixels) InvalidBitmap();
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) InvalidBitmap();
  // Run-length encoding goes only with its own depth and with bottom-up rows, and bit fields only
  // with 16 or 32 bits.
  if (compression > 3 || (compression == 1 && bpp != 8) || (compression == 2 && bpp != 4) ||
      (compression == 3 && bpp != 16 && bpp != 32) || (topDown && (compression == 1 || compression == 2)))
    InvalidBitmap();
  if ((compression == 1 || compression == 2) && width * height > kMaxEncodedPixels) InvalidBitmap();
  if (offBits > b.size()) InvalidBitmap();

  std::vector<std::uint32_t> palette;
  if (bpp <= 8) {
    // Zero means a full palette, and a larger count is cut to what the depth can address: at 4
    // bits both 0 and 300 give 16.
    std::size_t count = clrUsed ? clrUsed : (std::size_t{1} << bpp);
    count = std::min<std::size_t>(count, std::size_t{1} << bpp);
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t at = paletteAt + i * paletteEntry;
      if (at + 3 > offBits) break;  // a short palette: the remaining entries are black
      palette.push_back(RGB(static_cast<Byte>(b[at + 2]), static_cast<Byte>(b[at + 1]),
                            static_cast<Byte>(b[at])));
    }
    // Padding to the full size lets the pixel loops index the palette without a check, since an
    // index of bpp bits cannot pass its end.
    palette.resize(std::size_t{1} << bpp, 0);
  }

  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  // The picture is built here, and the members are set only after the last check has passed.
  std::vector<std::uint32_t> pixels(w * h, 0);
  // Maps a row of the file to a row in memory: with three bottom-up rows, file row 0 is memory row
  // 2.
  auto rowOf = [&](std::size_t fileRow) { return topDown ? fileRow : h - 1 - fileRow; };
  std::string_view data = b.substr(offBits);

  if (compression == 1 || compression == 2) {
    // Run-length encoding: pixels not reached stay palette index 0.
    std::fill(pixels.begin(), pixels.end(), palette[0]);
    std::size_t x = 0, y = 0, i = 0;
    auto put = [&](unsigned index) {
      // Pixels past the edge are dropped but still advance x, so a run that is too long does not
      // spill into the next row.
      if (x < w && y < h) pixels[rowOf(y) * w + x] = palette[index & ((1u << bpp) - 1)];
      ++x;
    };
    // Data that ends without an end mark is accepted; places not reached keep the colour set
    // above.
    while (i + 1 < data.size()) {
      const Byte n = static_cast<Byte>(data[i]), v = static_cast<Byte>(data[i + 1]);
      i += 2;
      if (n > 0) {
        // At 4 bits a run alternates between the two halves of its byte: count 5 with value 0x12
        // gives 1, 2, 1, 2, 1.
        for (unsigned k = 0; k < n; ++k)
          put(compression == 1 ? v : ((k & 1) ? (v & 0x0F) : (v >> 4)));
      } else if (v == 0) {
        x = 0;
        ++y;
      } else if (v == 1) {
        break;
      } else if (v == 2) {
        // An offset moves the position right and on by whole rows without painting, so it needs
        // two more bytes.
        if (i + 1 >= data.size()) InvalidBitmap();
        x += static_cast<Byte>(data[i]);
        y += static_cast<Byte>(data[i + 1]);
        i += 2;
      } else {
        // A literal block of v pixels needs v bytes at 8 bits, or half as many rounded up at 4
        // bits: five pixels take three bytes.
        const std::size_t bytes = compression == 1 ? v : (v + 1u) / 2;
        if (i + bytes > data.size()) InvalidBitmap();
        for (unsigned k = 0; k < v; ++k) {
          Byte byte = static_cast<Byte>(data[i + (compression == 1 ? k : k / 2)]);
          put(compression == 1 ? byte : ((k & 1) ? (byte & 0x0F) : (byte >> 4)));
        }
        // Literal blocks are padded to an even length, so those three bytes advance by four. This
        // may step one past the data, which the loop condition handles.
        i += (bytes + 1) & ~std::size_t{1};
      }
      if (y >= h) break;
    }
  } else {
    // Rows are padded to multiples of four bytes: five pixels at 24 bits fill 15 bytes, and the
    // stride is ((120 + 31) / 32) * 4 = 16.
    const std::size_t stride = ((w * bpp + 31) / 32) * 4;
    // The last row may lack its padding: two such rows need 16 + 15 = 31 bytes, not 32. This one
    // check covers every read in the loop.
    if (data.size() < stride * (h - 1) + (w * bpp + 7) / 8) InvalidBitmap();
    for (std::size_t fy = 0; fy < h; ++fy) {
      const auto* row = reinterpret_cast<const Byte*>(data.data()) + fy * stride;
      std::uint32_t* out = pixels.data() + rowOf(fy) * w;
      for (std::size_t x = 0; x < w; ++x) {
        switch (bpp) {
          // The leftmost pixel is in the highest bit, so x = 0 shifts by 7.
          case 1: out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
          case 4: out[x] = palette[(x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4)]; break;
          case 8: out[x] = palette[row[x]]; break;
          case 16: {
            std::uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
            out[x] = RGB(Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]));
            break;
          }
          // The file stores blue, green, red.
          case 24: out[x] = RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
          case 32: {
            // The top byte is made unsigned before the shift, because shifting it as an int could
            // reach the sign bit.
            std::uint32_t v = row[x * 4] | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16) |
                              (static_cast<std::uint32_t>(row[x * 4 + 3]) << 24);
            out[x] = RGB(Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]));
            break;
          }
        }
      }
    }
  }

  FWidth = static_cast<Integer>(w);
  FHeight = static_cast<Integer>(h);
  FPixels = std::move(pixels);
  switch (bpp) {
    case 1: FPixelFormat = pf1bit; break;
    case 4: FPixelFormat = pf4bit; break;
    case 8: FPixelFormat = pf8bit; break;
    // Only bit fields with a six-bit green mask count as pf16bit; other 16-bit files are taken as
    // pf15bit.
    case 16: FPixelFormat = compression == 3 && masks[1] == 0x07E0 ? pf16bit : pf15bit; break;
    case 24: FPixelFormat = pf24bit; break;
    default: FPixelFormat = pf32bit; break;
  }
  // pf1bit promises black and white pixels. A 1-bit file with other palette colours, or with the
  // two swapped, is marked pf4bit so that saving writes its palette.
  if (FPixelFormat == pf1bit && !(palette[0] == 0 && palette[1] == 0xFFFFFFu)) FPixelFormat = pf4bit;
  Changed();
}

// The BMP writer: 1 bit for monochrome pictures, 4 or 8 bits with a palette when the picture's
// colours fit, 32 bits for pf32bit, else 24 bits; bottom-up rows.
std::string TBitmap::SaveToBmp() const {
  std::uint32_t bpp = 24;
  std::vector<std::uint32_t> palette;
  std::map<std::uint32_t, std::uint32_t> index;
  if (FPixelFormat == pf1bit) {
    bpp = 1;
    palette = {0, 0xFFFFFFu};
    // Black must be index 0 and white index 1, matching the palette order and the bit set for each
    // pixel below.
    index = {{0u, 0u}, {0xFFFFFFu, 1u}};
  } else if (FPixelFormat == pf4bit || FPixelFormat == pf8bit) {
    const std::size_t cap = FPixelFormat == pf4bit ? 16 : 256;
    for (std::uint32_t p : FPixels) {
      if (index.count(p)) continue;
      // A new colour at the limit ends the count and stays out of the index, so the test below
      // fails. A pf4bit picture with 17 colours is therefore written at 24 bits rather than losing
      // one.
      if (index.size() == cap) break;
      index[p] = static_cast<std::uint32_t>(palette.size());
      palette.push_back(p);
    }
    bool fits = std::all_of(FPixels.begin(), FPixels.end(), [&](std::uint32_t p) { return index.count(p) > 0; });
    if (fits) bpp = FPixelFormat == pf4bit ? 4 : 8;
    else palette.clear();
    // The unused entries are written as black, so the palette has the full length for its depth.
    if (fits) palette.resize(std::size_t{1} << bpp, 0);
  } else if (FPixelFormat == pf32bit) {
    bpp = 32;
  }
  const std::size_t w = static_cast<std::size_t>(FWidth), h = static_cast<std::size_t>(FHeight);
  const std::size_t stride = ((w * bpp + 31) / 32) * 4;
  // Pixels begin after both headers and the palette: at byte 54 without one, at 54 + 16 * 4 = 118
  // with 16 colours.
  const std::uint32_t offBits = 14 + 40 + static_cast<std::uint32_t>(palette.size() * 4);
  const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * h);
  std::string out;
  out.reserve(offBits + imageSize);
  out += "BM";
  Put32(out, offBits + imageSize);
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  // A positive height tells readers that the rows run from the bottom up, which the row loop below
  // must follow.
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, bpp);
  Put32(out, 0);  // uncompressed
  Put32(out, imageSize);
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  Put32(out, static_cast<std::uint32_t>(palette.size()));
  Put32(out, 0);
  for (std::uint32_t c : palette) {
    out += static_cast<char>(GetBValue(static_cast<TColor>(c)));
    out += static_cast<char>(GetGValue(static_cast<TColor>(c)));
    out += static_cast<char>(GetRValue(static_cast<TColor>(c)));
    out += '\0';
  }
  std::string row(stride, '\0');
  for (std::size_t fy = 0; fy < h; ++fy) {
    // The 1-bit and 4-bit cases combine pixels into a byte with OR, so the previous row must be
    // cleared; this also keeps the padding zero.
    std::fill(row.begin(), row.end(), '\0');
    const std::uint32_t* in = FPixels.data() + (h - 1 - fy) * w;
    for (std::size_t x = 0; x < w; ++x) {
      const auto c = static_cast<TColor>(in[x]);
      switch (bpp) {
        case 1:
          if (index[in[x]]) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
          break;
        case 4:
          // The even pixel takes the high half of the byte: indexes 3 and 10 become 0x3A.
          row[x / 2] = static_cast<char>(row[x / 2] | (index[in[x]] << ((x & 1) ? 0 : 4)));
          break;
        case 8: row[x] = static_cast<char>(index[in[x]]); break;
        default: {
          // At 32 bits the fourth byte of a pixel is not set here and stays zero from the clearing
          // above.
          const std::size_t n = bpp / 8;
          row[x * n] = static_cast<char>(GetBValue(c));
          row[x * n + 1] = static_cast<char>(GetGValue(c));
          row[x * n + 2] = static_cast<char>(GetRValue(c));
          break;
        }
      }
    }
    out += row;
  }
  return out;
}

void TBitmap::LoadFromBytes(const std::string& bytes) { LoadFromBmp(bytes); }
std::string TBitmap::SaveToBytes() { return SaveToBmp(); }

void TBitmap::LoadFromStream(TStream* stream) {
  if (!stream) throw EInvalidGraphic(kInvalidBitmap);
  // The file header tells the picture's size, so a bitmap inside a longer stream is read
  // exactly; a size that does not fit the stream reads to its end.
  char head[14];
  stream->ReadBuffer(head, sizeof head);
  std::string bytes(head, sizeof head);
  // Taken after the file header has been read, so it counts only what follows those 14 bytes.
  const Int64 rest = stream->Size() - stream->Position();
  // The size field covers the whole file, header included: 118 there means 104 bytes still to
  // read.
  Int64 size = static_cast<Int64>(U32(bytes, 2)) - 14;
  if (size <= 0 || size > rest) size = rest;
  if (size < 0 || size > (Int64{1} << 31)) InvalidBitmap();
  bytes.resize(14 + static_cast<std::size_t>(size));
  if (size > 0) stream->ReadBuffer(bytes.data() + 14, static_cast<Longint>(size));
  LoadFromBmp(bytes);
}

void TBitmap::SaveToStream(TStream* stream) {
  // Saving to no stream does nothing, whereas loading from none raises.
  if (!stream) return;
  std::string bytes = SaveToBmp();
  stream->WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
}

// ---------------------------------------------------------------------------------------
// TIcon
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TIcon) {}

TIcon::TIcon() {
  // Icons start transparent. The base setter goes through Changed, so the modified mark is cleared
  // afterwards to leave a new icon unmodified.
  TGraphic::SetTransparent(true);
  SetModified(false);
}

TIcon::~TIcon() = default;

void TIcon::Assign(TPersistent* source) {
  if (auto* i = dynamic_cast<TIcon*>(source)) {
    // The inner bitmap has its own change event, so the icon must report the change itself. A null
    // source matches neither branch and goes to the base class, unlike in TBitmap, where it
    // empties the picture.
    FBitmap.Assign(&i->FBitmap);
    Changed();
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(source)) {
    FBitmap.Assign(b);
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

void TIcon::DrawOn(TCanvas* canvas, const TRect& r) {
  // The colour key is always used here, whatever the icon's Transparent flag says.
  canvas->Blit(r, &FBitmap, {0, 0, FBitmap.Width(), FBitmap.Height()}, cmSrcCopy,
               {true, PixelOf(FBitmap.TransparentColor())});
}

void TIcon::LoadFromBytes(const std::string& bytes) {
  // If the data is refused, the inner bitmap stays as it was and no change is reported.
  FBitmap.LoadFromBmp(bytes);
  Changed();
}
std::string TIcon::SaveToBytes() { return FBitmap.SaveToBmp(); }
void TIcon::LoadFromStream(TStream* stream) {
  FBitmap.LoadFromStream(stream);
  Changed();
}
void TIcon::SaveToStream(TStream* stream) { FBitmap.SaveToStream(stream); }

// ---------------------------------------------------------------------------------------
// TPicture
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TPicture) {}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(TGraphic* value) {
  // The picture keeps a copy and never takes the object it is given, which stays with the caller.
  // Null removes the graphic.
  if (!value) {
    FGraphic.reset();
  } else if (dynamic_cast<TIcon*>(value)) {
    auto icon = std::make_unique<TIcon>();
    icon->Assign(value);
    // The old graphic is released only after the copy is complete, so value may be the picture's
    // own graphic.
    FGraphic = std::move(icon);
  } else {
    // Anything that is not an icon becomes a bitmap. If Assign raises for a kind it cannot
    // convert, the present graphic remains.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(value);
    FGraphic = std::move(bitmap);
  }
  Changed();
}

void TPicture::Assign(TPersistent* source) {
  if (!source) {
    SetGraphic(nullptr);
  } else if (auto* p = dynamic_cast<TPicture*>(source)) {
    SetGraphic(p->Graphic());
  } else if (auto* g = dynamic_cast<TGraphic*>(source)) {
    SetGraphic(g);
  } else {
    TPersistent::Assign(source);
  }
}

TBitmap* TPicture::Bitmap() {
  // Asking for the bitmap can change the picture: an icon, or no graphic, is replaced by an empty
  // bitmap and the change is reported. The picture owns the result, which lasts until its graphic
  // is replaced.
  if (auto* b = dynamic_cast<TBitmap*>(FGraphic.get())) return b;
  FGraphic = std::make_unique<TBitmap>();
  Changed();
  return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
  // Works as Bitmap does, the other way round: a bitmap held until now is discarded for an empty
  // icon.
  if (auto* i = dynamic_cast<TIcon*>(FGraphic.get())) return i;
  FGraphic = std::make_unique<TIcon>();
  Changed();
  return static_cast<TIcon*>(FGraphic.get());
}

void TPicture::LoadFromFile(const AnsiString& fileName) {
  // The extension alone selects the reader, in any case of letters: "a.Bmp" and "A.BMP" are
  // treated alike.
  const AnsiString ext = UpperCase(ExtractFileExt(fileName));
  std::unique_ptr<TGraphic> g;
  if (ext == ".BMP") {
    g = std::make_unique<TBitmap>();
    g->LoadFromFile(fileName);
  } else if (ext == ".ICO") {
    g = std::make_unique<TIcon>();
    g->LoadFromFile(fileName);
  } else if (ext == ".PNG") {
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) throw EFOpenError("Cannot open file \"" + fileName + "\"");
    // A PNG file is decoded into an ordinary bitmap, so nothing later tells where the picture came
    // from.
    auto b = std::make_unique<TBitmap>();
    LoadPngFromBytes(*b, bytes);
    g = std::move(b);
  } else {
    throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
  }
  // Reached only when loading succeeded; until then the picture keeps its previous graphic.
  FGraphic = std::move(g);
  Changed();
}

void TPicture::SaveToFile(const AnsiString& fileName) {
  // The graphic's class decides the format, not the extension. Without a graphic no file is made
  // and no error raised.
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

// ---------------------------------------------------------------------------------------
// Stored data and resources
// ---------------------------------------------------------------------------------------
void TGraphic::DefineProperties(TFiler* filer) {
  TPersistent::DefineProperties(filer);
  // An empty graphic is not written: the BMP reader refuses a picture of zero size, so it could
  // not be read back.
  filer->DefineBinaryProperty(
      "Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, !Empty());
}

void TBitmap::ReadData(TStream* stream) {
  Byte len[4];
  stream->ReadBuffer(len, 4);
  // The length is little-endian and held in 64 bits, so a top byte of 0x80 or more does not make
  // it negative.
  const Int64 size = len[0] | (len[1] << 8) | (len[2] << 16) | (static_cast<Int64>(len[3]) << 24);
  // Tested before the buffer is made, so a false length cannot ask for more memory than the stream
  // has data.
  if (size > stream->Size() - stream->Position()) InvalidBitmap();
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (size > 0) stream->ReadBuffer(bytes.data(), static_cast<Longint>(size));
  LoadFromBmp(bytes);
}

void TBitmap::WriteData(TStream* stream) {
  const std::string bytes = SaveToBmp();
  const auto n = static_cast<std::uint32_t>(bytes.size());
  // The length goes first, low byte first, because ReadData must know where the picture ends
  // inside a longer stream.
  const Byte len[4] = {static_cast<Byte>(n), static_cast<Byte>(n >> 8), static_cast<Byte>(n >> 16),
                       static_cast<Byte>(n >> 24)};
  stream->WriteBuffer(len, 4);
  stream->WriteBuffer(bytes.data(), static_cast<Longint>(n));
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const AnsiString& name) {
  HRSRC res = FindResource(instance, name.c_str(), RT_BITMAP);
  if (!res) throw EResNotFound("Resource " + name + " not found");
  const auto* data = static_cast<const char*>(LockResource(LoadResource(instance, res)));
  std::string bytes(data, SizeofResource(instance, res));
  if (bytes.size() >= 4 && bytes.compare(0, 2, "BM") != 0) {
    // A bitmap resource of the system's own kind has no file header: make one.
    const std::uint32_t hdr = U32(bytes, 0);
    std::uint32_t colours = 0;
    if (hdr >= 40 && bytes.size() >= 36) {
      const std::uint32_t bpp = U16(bytes, 14);
      colours = U32(bytes, 32);
      // Zero means the full palette for the depth: 16 entries at 4 bits put the pixels at 14 + 40
      // + 16 * 4 = 118.
      if (colours == 0 && bpp <= 8) colours = 1u << bpp;
      // Three masks of four bytes take the room of three palette entries: a 16-bit picture without
      // a palette then begins at 14 + 40 + 12 = 66.
      if (U32(bytes, 16) == 3 && hdr == 40) colours += 3;  // bit-field masks
    } else if (hdr == 12 && bytes.size() >= 12) {
      const std::uint32_t bpp = U16(bytes, 10);
      colours = bpp <= 8 ? (1u << bpp) * 3 / 4 : 0;  // three-byte entries
    }
    std::string head = "BM";
    // The made-up header need only be right in its mark and its pixel offset: LoadFromBmp does not
    // look at the size field.
    Put32(head, static_cast<std::uint32_t>(14 + bytes.size()));
    Put32(head, 0);
    Put32(head, 14 + hdr + colours * 4);
    bytes = head + bytes;
  }
  LoadFromBmp(bytes);
}

void TPicture::DefineProperties(TFiler* filer) {
  TPersistent::DefineProperties(filer);
  filer->DefineBinaryProperty(
      "Data",
      [this](TStream* s) {
        // The data starts with a class name, its length in one byte (7 for "TBitmap"), so that the
        // reader knows which graphic to make before reading its content.
        Byte len = 0;
        s->ReadBuffer(&len, 1);
        std::string name(len, '\0');
        if (len) s->ReadBuffer(name.data(), len);
        std::unique_ptr<TGraphic> g;
        if (SameText(name, "TBitmap")) g = std::make_unique<TBitmap>();
        else if (SameText(name, "TIcon")) g = std::make_unique<TIcon>();
        else throw EInvalidGraphic("Unknown picture class " + name);
        // The new graphic is filled before it replaces the old one, so broken data leaves the
        // picture unchanged.
        g->ReadData(s);
        FGraphic = std::move(g);
        Changed();
      },
      [this](TStream* s) {
        // The writer uses FGraphic without a test; it relies on the condition given last, which
        // offers the data only for a graphic that exists and is not empty.
        const AnsiString& name = FGraphic->ClassName();
        const Byte len = static_cast<Byte>(name.size());
        s->WriteBuffer(&len, 1);
        s->WriteBuffer(name.data(), len);
        FGraphic->WriteData(s);
      },
      FGraphic && !FGraphic->Empty());
}
