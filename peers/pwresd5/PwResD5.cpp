// PwResD5.dll: the suite's shared set of button glyphs, chosen by number.
//
// Every glyph is a strip of two 16 x 16 images side by side: the normal picture, then the
// disabled one (the picture's shape embossed in the button-shadow and highlight colours).
// The pictures are drawn here from character maps (platform/graphics/art.h); the bottom-left
// pixel of each strip is the background colour, which buttons leave out when they draw the
// glyph (their transparent colour). Numbers without a picture below GetMaxBmpID load nothing.
//
//   4  clear the list (a red cross over a page)      8  lookup (a magnifying glass)
//   9  date lookup (a calendar page)                39  users to notify (two heads)
//   47 delete one entry (a red minus bar)           78  department lookup (an organisation tree)
//   81 footer and sign-off lookup (a page with lines and a magnifier)
#include <array>
#include <map>

#include "platform/graphics/art.h"

namespace {

constexpr int kSize = 16;
constexpr int kMaxGlyph = 81;
// The background (transparent) colour of every strip: olive, never used by a picture.
constexpr TColor kBack = 0x00008080;

using TGlyphArt = std::array<const char*, kSize>;

// Palette of the character maps: '.' background.
TColor ArtColor(char c) {
  switch (c) {
    case 'k': return clBlack;
    case 'w': return clWhite;
    case 'g': return 0x00808080;  // dark grey
    case 's': return 0x00C0C0C0;  // silver
    case 'r': return 0x000000C0;  // red
    case 'b': return 0x00A00000;  // blue
    case 'c': return 0x00F0C080;  // light blue glass
    case 'y': return 0x0000D0F0;  // yellow
    case 'n': return 0x00205080;  // brown
    case 'e': return 0x00008000;  // green
    default: return kBack;
  }
}

const std::map<int, TGlyphArt>& Glyphs() {
  static const std::map<int, TGlyphArt> glyphs = {
      {4,
       {"................", ".kkkkkkkkkk.....", ".kwwwwwwwwk.....", ".kwwwwwwwwk.....",
        ".kwgggggwwk.....", ".kwwwwwwwwk.....", ".kwgggrr.wrr....", ".kwwwwrrrrrr....",
        ".kwggggrrrr.....", ".kwwwwrrrrrr....", ".kwwwrrr..rrr...", ".kwwwrr....rr...",
        ".kkkkkkkkkk.....", "................", "................", "................"}},
      {8,
       {"................", "....kkkk........", "..kkccwwkk......", "..kcccccwk......",
        ".kcccccccwk.....", ".kcccccccck.....", ".kcccccccck.....", ".kcccccccck.....",
        "..kcccccck......", "..kkccccgkk.....", "....kkkk.gnn....", "..........nnn...",
        "...........nnn..", "............nnn.", ".............nn.", "................"}},
      {9,
       {"................", "..k..k..k..k....", ".rrrrrrrrrrrrr..", ".rrrrrrrrrrrrr..",
        ".kwwwwwwwwwwwk..", ".kwkkwkkwkkwwk..", ".kwwwwwwwwwwwk..", ".kwkkwkkwkkwwk..",
        ".kwwwwwwwwwwwk..", ".kwkkwkkwrrwwk..", ".kwwwwwwwrrwwk..", ".kwkkwkkwkkwwk..",
        ".kwwwwwwwwwwwk..", ".kkkkkkkkkkkkk..", "................", "................"}},
      {39,
       {"................", "....nnn.........", "...nyyyn..nnn...", "...nyyyn.nyyyn..",
        "...nyyyn.nyyyn..", "....nnn..nyyyn..", "..bbbbbbb.nnn...", ".bbbbbbbbbeeeee.",
        ".bbbbbbbbeeeeeee", ".bbbbbbbbeeeeeee", ".bbbbbbbbeeeeeee", ".bbbbbbbbeeeeeee",
        "................", "................", "................", "................"}},
      {47,
       {"................", "................", "................", "................",
        "................", "................", "..kkkkkkkkkkkk..", "..krrrrrrrrrrk..",
        "..krrrrrrrrrrk..", "..kkkkkkkkkkkk..", "................", "................",
        "................", "................", "................", "................"}},
      {78,
       {"................", "......kkkk......", "......kbbk......", "......kbbk......",
        "......kkkk......", ".......k........", "...kkkkkkkkk....", "...k...k...k....",
        ".kkkk.kkkk.kkkk.", ".keek.kyyk.kcck.", ".keek.kyyk.kcck.", ".kkkk.kkkk.kkkk.",
        "................", "................", "................", "................"}},
      {81,
       {"................", ".kkkkkkkkk......", ".kwwwwwwwk......", ".kwgggggwk......",
        ".kwwwwwwwk......", ".kwgggggwk......", ".kwwwwkkkk......", ".kwggkccwwk.....",
        ".kwwkcccccwk....", ".kwwkcccccck....", ".kkkkccccck.....", ".....kkkkknn....",
        "..........nnn...", "...........nnn..", "............nn..", "................"}},
  };
  return glyphs;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int GetMaxBmpID() { return kMaxGlyph; }

extern "C" __attribute__((visibility("default"))) bool LoadBmp(TBitmap* bitmap, int number) {
  if (!bitmap) return false;
  const auto& glyphs = Glyphs();
  auto it = glyphs.find(number);
  if (it == glyphs.end()) return false;
  KvDrawArtGlyphStrip(bitmap, it->second.data(), kSize, kBack, ArtColor);
  return true;
}
