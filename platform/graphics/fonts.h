// Real text: the faces a font names, found through fontconfig, and their glyphs, rendered
// with FreeType. Every canvas measures and draws text through here, so a text is measured
// with the same face, size and style that draws it, headless or on a display.
//
// Which face draws a font. The module names the faces of the system it was written for
// ("宋体", "Tahoma", "MS Sans Serif" ...), which are not installed here. The substitution
// table maps each such name to an installed face (a fontconfig family), chosen so that the
// metrics stay close: the Chinese faces to a face whose Latin characters are half and whose
// Han characters are full width, the Latin faces to faces of about their width (Tahoma's
// lowercase letters are half an em wide on average, as DejaVu Sans Condensed's are; DejaVu
// Sans is a tenth wider, as Verdana is). An entry may also give the ascent and descent of the
// original face's cell (in ems), so that a line of text is as high as it was (SimSun's cell
// is exactly one em; WenQuanYi's own is 1.26).
//
//   face the module names                        installed face             cell (em)
//   宋体 SimSun 新宋体 NSimSun 宋體 细明体 細明體   WenQuanYi Zen Hei Mono     0.859 0.141
//   新细明体 新細明體 MingLiU PMingLiU 黑体 SimHei
//   楷体_GB2312 仿宋_GB2312 标楷体 標楷體
//   Tahoma, MS Sans Serif, Microsoft Sans Serif,   DejaVu Sans Condensed      its own
//   Arial, System, MS Shell Dlg
//   Verdana                                        DejaVu Sans                its own
//   Courier New, Courier, Fixedsys, Terminal       DejaVu Sans Mono           its own
//   Times New Roman, MS Serif                      DejaVu Serif               its own
//
// The platform configuration adds or replaces entries ("font.<face> = <family> [/ ascent
// descent]", see platform/os/config.h). A face the table does not name is drawn as "宋体"
// when the font's character set is GB2312 or BIG5 or its name is not plain ASCII, and as
// "MS Sans Serif" otherwise. Names are compared ignoring the case of Latin letters; a name
// in GB2312 or BIG5 bytes (as a form description gives it) matches its entry.
//
// A face of the table that is not installed is an error (EFontNotInstalled, naming the face
// and the Debian package that has it): the platform never falls back to some other face in
// silence, since every layout would move. scripts/deps.sh installs the packages
// (fonts-wqy-zenhei, fonts-dejavu-core, fonts-dejavu-extra).
//
// Characters a face lacks are drawn by the Chinese face of the table (WenQuanYi Zen Hei Mono)
// at the same size; a character neither face has is drawn as the face's missing-glyph box.
//
// Metrics (the class library's rules for a font's Height):
//   - Height < 0 is the character height: the face is set to -Height pixels per em;
//     Height > 0 is the cell height: the size whose cell is Height pixels; Height 0 is the
//     character height 13;
//   - the cell: Ascent = round(ascent * em), Descent = round(descent * em), with the cell of
//     the table entry or the face's own (its Windows ascent and descent); TextHeight of any
//     text is Ascent + Descent, and every line of DrawText is that high;
//   - the width of a text is the sum of its characters' advances (hinted, whole pixels, no
//     kerning); CR and LF and the other control characters take no room;
//   - fsBold uses the face's bold when it is installed, else emboldens the outlines and makes
//     every character one pixel wider; fsItalic uses the italic or slants the outlines;
//   - bytes are characters of the font's code page: GB2312_CHARSET is 936, CHINESEBIG5_CHARSET
//     950, OEM_CHARSET 437, every other character set the system ANSI code page. A lead byte
//     at the end of a text is one single-byte character;
//   - glyphs are grey-scale anti-aliased and blended onto what lies below them in the font
//     colour; fsUnderline (and a DrawText accelerator) draws the row(s) UnderlineTop ..
//     UnderlineTop + LineThickness - 1 of the cell, fsStrikeOut the rows from StrikeOutTop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"

KV_DECLARE_EXCEPTION(EFontNotInstalled, EInvalidGraphic);

// One entry of the substitution table.
struct KV_API KvFontSubstitute {
  std::string Face;    // the face the module names (UTF-8)
  std::string Family;  // the installed face (fontconfig family)
  double Ascent = 0;   // the named face's cell in ems; 0: the installed face's own
  double Descent = 0;
};

// The platform's own table (the configuration's entries come before it).
KV_API const std::vector<KvFontSubstitute>& KvBuiltinFontSubstitutes();

// What draws a font: the installed face, its file, and what is synthesised.
struct KV_API KvFontFace {
  std::string Face;    // the table entry that matched (UTF-8)
  std::string Family;  // the installed family
  std::string File;    // the font file
  int Index = 0;       // the face's index in the file
  bool SyntheticBold = false;
  bool SyntheticItalic = false;
};
KV_API KvFontFace KvFontFaceOf(const TFont& font);

// The metrics of a font, in pixels (the system's TEXTMETRIC where it has a field).
struct KV_API KvTextMetrics {
  Integer Height = 0;           // cell height: Ascent + Descent
  Integer Ascent = 0;           // from the top of the cell to the baseline
  Integer Descent = 0;
  Integer InternalLeading = 0;  // Height - EmHeight
  Integer EmHeight = 0;         // pixels per em
  Integer AveCharWidth = 0;     // the advance of "x"
  Integer MaxCharWidth = 0;     // the advance of a full-width (Han) character
  Integer UnderlineTop = 0;     // the first row of the underline, from the top of the cell
  Integer StrikeOutTop = 0;     // the first row of the strike-out line
  Integer LineThickness = 1;    // rows of either line
};
KV_API KvTextMetrics GetTextMetricsOf(const TFont& font);

// The code page a font's bytes are characters of.
KV_API int FontCodePage(const TFont& font);

namespace kv_graphics {

// One character of a byte string: its bytes (a double-byte character is two).
struct Ch {
  std::size_t Pos;
  std::size_t Len;
};
// The characters of a text in a code page.
std::vector<Ch> SplitChars(std::string_view text, int codePage);
// The advance of one character (its bytes) in a font.
Integer CharWidth(const TFont& font, std::string_view ch);

// A block of a text's ink: Width x Rows pixels from (X, Y), each of a coverage 0..255 (row by
// row; none: every pixel 255, as the rows of a line are).
struct GlyphInk {
  Integer X;
  Integer Y;
  Integer Width;
  Integer Rows;
  const unsigned char* Coverage;
};
// Draws a text with its top-left cell corner at (x, y): put(block) for each character's glyph,
// then for its underline and strike-out rows, in that order. underlineIndex (in characters)
// underlines one character when the font is not underlined itself.
using GlyphPut = std::function<void(const GlyphInk& ink)>;
void RenderText(const TFont& font, std::string_view text, Integer x, Integer y, Integer underlineIndex,
                const GlyphPut& put);

}  // namespace kv_graphics
