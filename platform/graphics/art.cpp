// Pictures drawn from character maps.
#include "platform/graphics/art.h"

#include <cstring>

// Turns character maps into pixels by asking a palette function for each character's colour. The
// strip painter fills a double-width bitmap, draws the picture on the left through the plain
// painter, then derives the right half from the map itself.
void KvDrawArt(TBitmap* bitmap, Integer x, Integer y, const char* const* rows, Integer height,
               const KvArtPalette& palette) {
  if (!bitmap) return;
  for (Integer row = 0; row < height; ++row) {
    const Integer width = static_cast<Integer>(std::strlen(rows[row]));
    for (Integer col = 0; col < width; ++col) {
      const char c = rows[row][col];
      if (c == '.') continue;
      const TColor color = palette(c);
      if (color != clNone) bitmap->SetPixel(x + col, y + row, color);
    }
  }
}

void KvDrawArtGlyphStrip(TBitmap* bitmap, const char* const* rows, Integer size, TColor background,
                         const KvArtPalette& palette) {
  if (!bitmap) return;
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(2 * size, size);
  for (Integer y = 0; y < size; ++y)
    for (Integer x = 0; x < 2 * size; ++x) bitmap->SetPixel(x, y, background);
  KvDrawArt(bitmap, 0, 0, rows, size, palette);
  // Rows may be shorter than size: a place past the end of its row counts as background.
  auto ink = [&](Integer x, Integer y) {
    if (x >= size || y >= size || x >= static_cast<Integer>(std::strlen(rows[y]))) return false;
    return rows[y][x] != '.' && palette(rows[y][x]) != clNone;
  };
  for (Integer y = 0; y < size; ++y) {
    for (Integer x = 0; x < size; ++x) {
      if (!ink(x, y)) continue;
      // White goes only where the map has no ink, so it never covers a grey pixel, whichever is
      // drawn first.
      if (x + 1 < size && y + 1 < size && !ink(x + 1, y + 1)) bitmap->SetPixel(size + x + 1, y + 1, clWhite);
      bitmap->SetPixel(size + x, y, 0x00808080);
    }
  }
}
