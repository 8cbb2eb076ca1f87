// Pictures drawn from character maps: each row of a map is a text, each character one pixel,
// looked up in a palette of its own ('.' and any character the palette does not name are the
// picture's background). The suite's glyph library, the class library's stock button glyphs
// and the standard look of small controls are drawn this way, so that every picture is ours
// and can be read in the source.
//
//   const char* const kTick[] = {"..k", ".k.", "k.."};
//   KvDrawArt(bmp, 0, 0, kTick, 3, [](char c) { return c == 'k' ? clBlack : clNone; });
#pragma once

#include <functional>

#include "platform/graphics/graphics.h"

// The colour of a map character; clNone leaves the pixel as it is.
using KvArtPalette = std::function<TColor(char)>;

// Paints a map of height rows with its top-left corner at (x, y).
KV_API void KvDrawArt(TBitmap* bitmap, Integer x, Integer y, const char* const* rows, Integer height,
                      const KvArtPalette& palette);

// A glyph strip of two square images of size x size: the picture on background, then its
// disabled image (the picture's shape in the button shadow colour with the highlight colour
// one pixel right and down where the shape ends). The bottom-left pixel of the strip is the
// background, which buttons leave out when they draw it.
KV_API void KvDrawArtGlyphStrip(TBitmap* bitmap, const char* const* rows, Integer size, TColor background,
                                const KvArtPalette& palette);
