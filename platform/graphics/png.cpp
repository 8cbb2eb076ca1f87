// PNG reading and writing through libpng's simplified interface.
#include "platform/graphics/png.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/os/files.h"

// The pixels are copied into a tightly packed RGB buffer, three bytes each, which is why the calls
// below pass a row stride of 0. Pixel (2, 1) of a picture 4 wide starts at byte (1 * 4 + 2) * 3 =
// 18.
std::string SavePngToBytes(const TBitmap& bitmap) {
  if (bitmap.Empty()) throw EInvalidGraphic("Cannot write an empty bitmap as a PNG picture");
  const auto w = static_cast<std::size_t>(bitmap.Width()), h = static_cast<std::size_t>(bitmap.Height());
  std::vector<png_byte> rgb(w * h * 3);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint32_t* row = bitmap.ScanLine(static_cast<Integer>(y));
    for (std::size_t x = 0; x < w; ++x) {
      const auto c = static_cast<TColor>(row[x]);
      png_byte* p = &rgb[(y * w + x) * 3];
      p[0] = GetRValue(c);
      p[1] = GetGValue(c);
      p[2] = GetBValue(c);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no memory given, this call only works out the size; the second one writes into a buffer
  // of that size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
    throw EInvalidGraphic(std::string("PNG picture not written: ") + image.message);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr))
    throw EInvalidGraphic(std::string("PNG picture not written: ") + image.message);
  // The second call sets size to the number of bytes it wrote, so any surplus is cut off.
  out.resize(size);
  return out;
}

void SavePngToFile(const TBitmap& bitmap, const AnsiString& fileName) {
  // Encoding comes first, so a bitmap that cannot be encoded raises before the file is touched.
  const std::string bytes = SavePngToBytes(bitmap);
  if (!WriteFileBytes(fileName, bytes))
    throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

void LoadPngFromBytes(TBitmap& bitmap, std::string_view bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    throw EInvalidGraphic(std::string("PNG picture is not valid: ") + image.message);
  // The size is checked before the pixel buffer is allocated. The limit is 2^26 pixels: 8192 x
  // 8192 still loads, 8192 x 8193 does not. The product is taken in 64 bits so that it cannot
  // wrap.
  if (static_cast<Int64>(image.width) * image.height > (Int64{1} << 26) || image.width == 0 ||
      image.height == 0) {
    png_image_free(&image);
    throw EInvalidGraphic("PNG picture is not valid: too large");
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on the format; libpng then converts what it
  // reads to it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    throw EInvalidGraphic(std::string("PNG picture is not valid: ") + image.message);
  }
  // Decoding goes to a local bitmap, and the caller's is assigned only at the end, once nothing
  // more can fail in libpng.
  TBitmap result(static_cast<Integer>(image.width), static_cast<Integer>(image.height));
  for (png_uint_32 y = 0; y < image.height; ++y) {
    std::uint32_t* row = result.ScanLine(static_cast<Integer>(y));
    for (png_uint_32 x = 0; x < image.width; ++x) {
      const png_byte* p = &rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
      row[x] = static_cast<std::uint32_t>(RGB(p[0], p[1], p[2]));
    }
  }
  result.SetPixelFormat(pf24bit);
  bitmap.Assign(&result);
}

void LoadPngFromFile(TBitmap& bitmap, const AnsiString& fileName) {
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) throw EFOpenError("Cannot open file \"" + fileName + "\"");
  LoadPngFromBytes(bitmap, bytes);
}
