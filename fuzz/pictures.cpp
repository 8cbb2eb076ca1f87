// The picture readers: any bytes given as a BMP or PNG file either load or raise
// EInvalidGraphic, and a bitmap that loaded can be drawn and written again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TBitmap bmp;
  try {
    bmp.LoadFromBmp(bytes);
    TBitmap copy(8, 8);
    copy.Canvas()->StretchDraw({0, 0, 8, 8}, &bmp);
    (void)bmp.SaveToBmp();
  } catch (const EInvalidGraphic&) {
  }
  TBitmap png;
  try {
    LoadPngFromBytes(png, bytes);
    (void)SavePngToBytes(png);
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
