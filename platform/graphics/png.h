// PNG pictures: writing any bitmap as a PNG file (8-bit RGB) and reading PNG files into a
// bitmap (any colour type and depth libpng reads; alpha is dropped onto white).
#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/graphics.h"

// The PNG bytes of a bitmap. Raises EInvalidGraphic for an empty bitmap.
KV_API std::string SavePngToBytes(const TBitmap& bitmap);
// Writes the bitmap as a PNG file (Windows or native path); EFCreateError when it cannot.
KV_API void SavePngToFile(const TBitmap& bitmap, const AnsiString& fileName);
// Replaces the bitmap's picture by the PNG's (pf24bit). A broken PNG raises EInvalidGraphic
// and leaves the bitmap as it was.
KV_API void LoadPngFromBytes(TBitmap& bitmap, std::string_view bytes);
KV_API void LoadPngFromFile(TBitmap& bitmap, const AnsiString& fileName);
