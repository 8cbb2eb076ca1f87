// The text engine: faces through fontconfig, glyphs through FreeType (see fonts.h).
#include "platform/graphics/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "platform/os/config.h"
#include "platform/rtl/codepage.h"

// Turns a font description and bytes of text into measured widths and blocks of ink. A font is
// resolved in stages: its name, character set and style pick a table entry, fontconfig finds that
// entry's file, FreeType opens it, and the face at one em size yields metrics and glyph bitmaps.
// One process-wide engine caches the result of each stage. The free functions at the end lock its
// mutex, ask for the sized font first and then decode and fetch glyphs. What the engine returns by
// reference holds only under that lock, because a changed configuration drops the resolved and
// sized fonts. Measuring and drawing share the same splitting, decoding and glyph lookup, so a
// width equals the distance the pen moves.
KV_DEFINE_EXCEPTION(EFontNotInstalled)

namespace {

// The face of a name the table does not hold.
constexpr const char* kChineseFace = "宋体";
constexpr const char* kLatinFace = "MS Sans Serif";
// The code point of a character that is not valid in its code page.
constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

const std::vector<KvFontSubstitute>& KvBuiltinFontSubstitutes() {
  static const std::vector<KvFontSubstitute> table = [] {
    std::vector<KvFontSubstitute> t;
    // SimSun's cell: ascent 220 and descent 36 of 256 units.
    const double sa = 220.0 / 256, sd = 36.0 / 256;
    for (const char* face : {"宋体", "SimSun", "新宋体", "NSimSun", "宋體", "细明体", "細明體", "新细明体",
                             "新細明體", "MingLiU", "PMingLiU", "黑体", "SimHei", "楷体_GB2312",
                             "仿宋_GB2312", "标楷体", "標楷體"})
      t.push_back({face, "WenQuanYi Zen Hei Mono", sa, sd});
    // Tahoma, the dialog faces and Arial set about 12.6 ems of lowercase Latin: DejaVu Sans
    // Condensed; DejaVu Sans itself is a tenth wider, as Verdana is.
    for (const char* face : {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Arial", "System", "MS Shell Dlg",
                             "MS Shell Dlg 2"})
      t.push_back({face, "DejaVu Sans Condensed", 0, 0});
    t.push_back({"Verdana", "DejaVu Sans", 0, 0});
    for (const char* face : {"Courier New", "Courier", "Fixedsys", "Terminal"})
      t.push_back({face, "DejaVu Sans Mono", 0, 0});
    for (const char* face : {"Times New Roman", "MS Serif"}) t.push_back({face, "DejaVu Serif", 0, 0});
    return t;
  }();
  return table;
}

// The result drives both SplitChars and Decode, so a character is cut and decoded by the same code
// page. EntryFor also uses it as the first reading of a face name that is not ASCII.
int FontCodePage(const TFont& font) {
  switch (font.Charset()) {
    case GB2312_CHARSET: return 936;
    case CHINESEBIG5_CHARSET: return 950;
    case OEM_CHARSET: return 437;
    default: return GetACP();
  }
}

namespace {

// Folds A to Z only, so the bytes of multi-byte UTF-8 characters must match exactly and the locale
// plays no part.
bool SameAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The cast matters where char is signed: bytes from 0x80 up would be negative there and pass as
// ASCII. An empty string counts as ASCII.
bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The Debian package of an installed face the table names (for the error message).
std::string PackageOf(const std::string& family) {
  if (family.rfind("WenQuanYi", 0) == 0) return "fonts-wqy-zenhei";
  // Tested before the DejaVu prefix, because "DejaVu Sans Condensed" satisfies both tests and
  // would otherwise name the core package.
  if (family.find("Condensed") != std::string::npos) return "fonts-dejavu-extra";
  if (family.rfind("DejaVu", 0) == 0) return "fonts-dejavu-core";
  return "";
}

// One rendered character in whole pixels. Coverage holds Width * Rows bytes, row by row without
// padding. The default value, no ink and no advance, stands for control characters and for glyphs
// that could not be loaded.
struct Glyph {
  Integer Advance = 0;
  Integer Left = 0;  // from the pen position to the bitmap's first column
  Integer Top = 0;   // from the baseline up to the bitmap's first row
  Integer Width = 0;
  Integer Rows = 0;
  std::vector<unsigned char> Coverage;
};

// One loaded font file face.
struct Face {
  // Released by the engine's destructor, since this struct has none of its own. Fonts of different
  // sizes share the handle, so its current pixel size is whatever the last glyph load set.
  FT_Face Ft = nullptr;
  double Ascent = 0;  // the face's own cell, in ems
  double Descent = 0;
};

// A face resolved for a font: what draws it, and its cell.
struct Resolved {
  KvFontFace Info;
  // Primary and Fallback are borrowed from FFaces, which keeps its entries until the engine ends;
  // they may point to the same face.
  Face* Primary = nullptr;
  Face* Fallback = nullptr;  // the Chinese face for characters the primary lacks
  bool FallbackBold = false;
  bool FallbackItalic = false;
  double Ascent = 0;
  double Descent = 0;
};

// A resolved face at one size.
struct Sized {
  Resolved* Of = nullptr;
  Integer Em = 0;
  KvTextMetrics Metrics;
  // References to elements of an unordered_map survive rehashing, so a glyph handed out stays
  // valid while others are added.
  std::unordered_map<char32_t, Glyph> Glyphs;
};

// Does no locking itself: the caller holds Mutex over the whole sequence of calls, from SizedOf to
// the last use of a glyph.
class Engine {
 public:
  Engine() = default;
  // The faces must go before the library, because FT_Done_FreeType also destroys the faces still
  // open in it and a later FT_Done_Face would free them twice.
  ~Engine() {
    FSized.clear();
    FResolved.clear();
    for (auto& [key, face] : FFaces)
      if (face->Ft) FT_Done_Face(face->Ft);
    FFaces.clear();
    if (FLibrary) FT_Done_FreeType(FLibrary);
    if (FConfig) FcConfigDestroy(FConfig);
  }

  std::mutex Mutex;

  // The font at its size (the caller holds the mutex).
  Sized& SizedOf(const TFont& font) {
    // Comes first because it may clear FResolved and FSized; a reference taken before it could
    // dangle.
    Refresh();
    Resolved& r = ResolvedOf(font);
    Integer em = 13;
    if (font.Height() < 0) {
      em = -font.Height();
    } else if (font.Height() > 0) {
      // The largest size whose cell is no higher than the height asked for.
      const Integer want = std::min<Integer>(font.Height(), 4096);
      const double cell = r.Ascent + r.Descent > 0 ? r.Ascent + r.Descent : 1.0;
      auto cellOf = [&](Integer e) { return CellOf(r, e); };
      // The division is only a first guess, since ascent and descent are rounded separately. With
      // SimSun's cell and a height of 32 the guess is 32, but 27.5 and 4.5 round up to 28 and 5, a
      // cell of 33. The first loop steps down to 31, whose cell is 27 + 4 = 31, and the second
      // stays there because 32 is too high.
      em = std::max<Integer>(1, static_cast<Integer>(std::lround(want / cell)));
      while (em > 1 && cellOf(em) > want) --em;
      while (cellOf(em + 1) <= want) ++em;
    }
    // Bounds the bitmap sizes for either sign of Height: -3000 gives 2048. Heights that end at the
    // same em share one cached entry.
    em = std::clamp<Integer>(em, 1, 2048);
    auto key = std::make_pair(&r, em);
    auto it = FSized.find(key);
    if (it != FSized.end()) return *it->second;
    auto s = std::make_unique<Sized>();
    s->Of = &r;
    s->Em = em;
    ComputeMetrics(*s);
    return *FSized.emplace(key, std::move(s)).first->second;
  }

  // Height, underline and strike-out are not in the key, as they do not affect which face is
  // chosen. The character set is, because it decides how the name's bytes are read and which
  // default face applies. If loading throws, nothing is stored here.
  Resolved& ResolvedOf(const TFont& font) {
    const bool bold = font.Style().Contains(fsBold), italic = font.Style().Contains(fsItalic);
    auto key = std::make_tuple(font.Name(), font.Charset(), bold, italic);
    auto it = FResolved.find(key);
    if (it != FResolved.end()) return *it->second;
    const KvFontSubstitute& entry = EntryFor(font);
    auto r = std::make_unique<Resolved>();
    r->Info.Face = entry.Face;
    r->Primary = Load(entry, bold, italic, r->Info);
    KvFontFace fallbackInfo;
    const KvFontSubstitute& chinese = Entry(kChineseFace);
    // Loaded for every font, Latin ones included, so a missing Chinese face raises
    // EFontNotInstalled even before a character needs it.
    r->Fallback = Load(chinese, bold, italic, fallbackInfo);
    r->FallbackBold = fallbackInfo.SyntheticBold;
    r->FallbackItalic = fallbackInfo.SyntheticItalic;
    // The entry's Ascent decides for both values: when it is 0, the entry's Descent is ignored too
    // and the whole cell comes from the face.
    r->Ascent = entry.Ascent > 0 ? entry.Ascent : r->Primary->Ascent;
    r->Descent = entry.Ascent > 0 ? entry.Descent : r->Primary->Descent;
    return *FResolved.emplace(key, std::move(r)).first->second;
  }

  // Must round exactly as ComputeMetrics does, or the size search would settle on a cell height
  // the metrics do not report.
  static Integer CellOf(const Resolved& r, Integer em) {
    return static_cast<Integer>(std::lround(r.Ascent * em)) + static_cast<Integer>(std::lround(r.Descent * em));
  }

  const Glyph& GlyphOf(Sized& s, char32_t cp) {
    auto it = s.Glyphs.find(cp);
    if (it != s.Glyphs.end()) return it->second;
    Glyph g;
    if (cp < 0x20 || cp == 0x7F) return s.Glyphs.emplace(cp, g).first->second;
    Resolved& r = *s.Of;
    Face* face = r.Primary;
    bool synBold = r.Info.SyntheticBold, synItalic = r.Info.SyntheticItalic;
    // Index 0 is the missing glyph. The face changes only if the Chinese face has the character;
    // otherwise index 0 stays and the primary draws its box. The synthesis flags change with the
    // face, since one may have a real bold where the other needs emboldening.
    FT_UInt index = FT_Get_Char_Index(face->Ft, cp);
    if (index == 0 && r.Fallback) {
      if (FT_UInt fi = FT_Get_Char_Index(r.Fallback->Ft, cp)) {
        face = r.Fallback;
        index = fi;
        synBold = r.FallbackBold;
        synItalic = r.FallbackItalic;
      }
    }
    FT_Face ft = face->Ft;
    // The size is set before each load because the face is shared between sizes. If either call
    // fails, the empty glyph is cached and the character takes no room.
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(s.Em)) == 0 &&
        FT_Load_Glyph(ft, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
      FT_GlyphSlot slot = ft->glyph;
      if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Outline units are 1/64 pixel, so 64 adds one pixel of width and 0 leaves the height
        // alone. The advance below grows by the same pixel.
        if (synBold) FT_Outline_EmboldenXY(&slot->outline, 64, 0);
        if (synItalic) FT_GlyphSlot_Oblique(slot);
      }
      // Rounds 26.6 fixed point to the nearest pixel: 470 (7.34 pixels) gives 502 >> 6 = 7, and
      // 480 (7.5 pixels) gives 512 >> 6 = 8.
      g.Advance = static_cast<Integer>((slot->advance.x + 32) >> 6) + (synBold ? 1 : 0);
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g.Left = slot->bitmap_left;
        g.Top = slot->bitmap_top;
        g.Width = static_cast<Integer>(bm.width);
        g.Rows = static_cast<Integer>(bm.rows);
        g.Coverage.resize(static_cast<std::size_t>(g.Width) * static_cast<std::size_t>(g.Rows));
        for (Integer y = 0; y < g.Rows; ++y)
          for (Integer x = 0; x < g.Width; ++x) {
            // Pitch is the byte distance between rows and may exceed the width, so rows are copied
            // one by one into the packed Coverage.
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            unsigned char v = 0;
            // Monochrome rows hold eight pixels a byte, leftmost in the highest bit: x = 10 tests
            // bit 0x20 of row[1].
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else v = row[x];
            g.Coverage[static_cast<std::size_t>(y * g.Width + x)] = v;
          }
      }
    }
    return s.Glyphs.emplace(cp, std::move(g)).first->second;
  }

  // The code point of one character (its bytes) in a code page.
  char32_t Decode(std::string_view ch, int codePage) {
    if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) return static_cast<unsigned char>(ch[0]);
    // Packs the code page, the bytes and the length into one key. D6 D0 in 936 (0x3A8) gives
    // 0x3A80000D6D0 with 2 in the top byte. The length keeps one-byte and two-byte keys apart,
    // since the code page's position shifts with each byte.
    std::uint64_t key = static_cast<std::uint64_t>(codePage) << 16;
    for (char c : ch) key = (key << 8) | static_cast<unsigned char>(c);
    key |= static_cast<std::uint64_t>(ch.size()) << 56;
    auto it = FDecoded.find(key);
    if (it != FDecoded.end()) return it->second;
    const WideString w = CodePageToUtf16(ch, codePage);
    char32_t cp = kReplacement;
    // Accepts exactly one code point, as a single unit or a surrogate pair: D83D DE00 gives
    // 0x10000 + 0xF400 + 0x200 = 0x1F600. Any other result, such as an empty one or a lone
    // surrogate, stays U+FFFD.
    if (w.size() == 1 && (w[0] < 0xD800 || w[0] > 0xDFFF)) cp = w[0];
    else if (w.size() == 2 && w[0] >= 0xD800 && w[0] < 0xDC00 && w[1] >= 0xDC00 && w[1] < 0xE000)
      cp = 0x10000 + ((static_cast<char32_t>(w[0]) - 0xD800) << 10) + (static_cast<char32_t>(w[1]) - 0xDC00);
    FDecoded.emplace(key, cp);
    return cp;
  }

 private:
  // Reads the table again when the configuration in force changed.
  void Refresh() {
    // Compares the configuration object, not its contents. FConfigSeen keeps the old object alive,
    // so a new one cannot appear at the same address and pass for it.
    auto config = CurrentPlatformConfig();
    if (config == FConfigSeen && !FTable.empty()) return;
    FConfigSeen = config;
    FSized.clear();
    FResolved.clear();
    FTable.clear();
    for (const auto& [face, sub] : config->FontSubstitutes)
      FTable.push_back({face, sub.Family, sub.Ascent, sub.Descent});
    // Lookups take the first match, so the configuration's entries, added above, hide built-in
    // ones of the same name.
    for (const KvFontSubstitute& s : KvBuiltinFontSubstitutes()) FTable.push_back(s);
  }

  // The reference points into FTable and lasts until the next Refresh. Both callers ask for a
  // default face, so the built-in table must keep an entry for each.
  const KvFontSubstitute& Entry(std::string_view face) {
    for (const KvFontSubstitute& s : FTable)
      if (SameAsciiCase(s.Face, face)) return s;
    throw EFontNotInstalled("The font substitution table has no entry for \"" + std::string(face) + "\"");
  }

  const KvFontSubstitute& EntryFor(const TFont& font) {
    const AnsiString& name = font.Name();
    // Candidates are tried in order, each against the whole table, so the reading in the font's
    // own code page wins wherever its entry stands. The bytes CB CE CC E5 still find "宋体" through
    // 936 when the font's own code page is another.
    std::vector<std::string> candidates;
    if (IsAscii(name)) {
      candidates.push_back(name);
    } else {
      candidates.push_back(CodePageToUtf8(name, FontCodePage(font)));
      candidates.push_back(CodePageToUtf8(name, 936));
      candidates.push_back(CodePageToUtf8(name, 950));
      candidates.push_back(name);  // a name given in UTF-8
    }
    for (const std::string& c : candidates)
      for (const KvFontSubstitute& s : FTable)
        if (SameAsciiCase(s.Face, c)) return s;
    const bool chinese = font.Charset() == GB2312_CHARSET || font.Charset() == CHINESEBIG5_CHARSET || !IsAscii(name);
    return Entry(chinese ? kChineseFace : kLatinFace);
  }

  // The installed face of an entry in a style, through fontconfig.
  Face* Load(const KvFontSubstitute& entry, bool bold, bool italic, KvFontFace& info) {
    if (!FConfig) {
      FConfig = FcInitLoadConfigAndFonts();
      if (!FConfig) throw EFontNotInstalled("fontconfig could not be initialised");
    }
    if (!FLibrary && FT_Init_FreeType(&FLibrary) != 0) {
      // Null again, so the next call retries the initialisation and the destructor has nothing to
      // release.
      FLibrary = nullptr;
      throw EFontNotInstalled("FreeType could not be initialised");
    }
    const Match& m = MatchOf(entry.Family, bold, italic);
    const std::string& file = m.File;
    const int index = m.Index;
    if (!m.Found || file.empty()) {
      const std::string package = PackageOf(entry.Family);
      throw EFontNotInstalled("The font \"" + entry.Family + "\" that draws \"" + entry.Face +
                              "\" is not installed" +
                              (package.empty() ? std::string() : " (Debian package " + package + ")") +
                              ": scripts/deps.sh installs the fonts the platform draws with");
    }
    info.Family = entry.Family;
    info.File = file;
    info.Index = index;
    Face* face = FaceOf(file, index, entry.Family);
    // What the file's face is not, the glyphs are made to be.
    info.SyntheticBold = bold && !(face->Ft->style_flags & FT_STYLE_FLAG_BOLD);
    info.SyntheticItalic = italic && !(face->Ft->style_flags & FT_STYLE_FLAG_ITALIC);
    return face;
  }

  // What fontconfig finds for a family in a style: the same for every font drawn by it (the
  // configuration is read once).
  struct Match {
    bool Found = false;  // the family found is the one asked for
    std::string File;
    int Index = 0;
  };
  // Misses are cached as well, and Refresh does not clear them, so the first answer for a family
  // and style stands for the life of the engine.
  const Match& MatchOf(const std::string& family, bool bold, bool italic) {
    auto key = std::make_tuple(family, bold, italic);
    auto it = FMatched.find(key);
    if (it != FMatched.end()) return it->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    // Both substitutions must run before FcFontMatch, which expects a pattern completed by them.
    FcConfigSubstitute(FConfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(FConfig, pattern, &result);
    FcPatternDestroy(pattern);
    Match m;
    if (match) {
      FcChar8* s = nullptr;
      // fontconfig returns the nearest font even when the family is absent, so a match alone
      // proves nothing. All its family names are compared, as a font may carry several.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        if (SameAsciiCase(reinterpret_cast<const char*>(s), family)) m.Found = true;
      // The string belongs to the pattern, so it is copied before the pattern is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) m.File = reinterpret_cast<const char*>(s);
      FcPatternGetInteger(match, FC_INDEX, 0, &m.Index);
      FcPatternDestroy(match);
    }
    return FMatched.emplace(key, std::move(m)).first->second;
  }

  // Keyed by file and index, so families and styles that lead to the same file share one open
  // face. A file that fails to open is not cached.
  Face* FaceOf(const std::string& file, int index, const std::string& family) {
    auto key = std::make_pair(file, index);
    auto it = FFaces.find(key);
    if (it != FFaces.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    if (FT_New_Face(FLibrary, file.c_str(), index, &face->Ft) != 0)
      throw EFontNotInstalled("The font file \"" + file + "\" of \"" + family + "\" cannot be read");
    const FT_Face ft = face->Ft;
    // Faces without scalable outlines can report 0 units per em; the substitute avoids dividing by
    // zero.
    const double upem = ft->units_per_EM > 0 ? ft->units_per_EM : 1000.0;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->usWinAscent > 0) {
      face->Ascent = os2->usWinAscent / upem;
      face->Descent = os2->usWinDescent / upem;
    } else {
      face->Ascent = ft->ascender / upem;
      // FreeType's descender is negative below the baseline, unlike usWinDescent, hence the sign:
      // -483 of 2048 units gives 0.236.
      face->Descent = -ft->descender / upem;
    }
    return FFaces.emplace(key, std::move(face)).first->second.get();
  }

  // Needs Of and Em set, as it already renders two glyphs through GlyphOf, which stay in the
  // cache.
  void ComputeMetrics(Sized& s) {
    KvTextMetrics& m = s.Metrics;
    const Resolved& r = *s.Of;
    m.EmHeight = s.Em;
    m.Ascent = static_cast<Integer>(std::lround(r.Ascent * s.Em));
    m.Descent = static_cast<Integer>(std::lround(r.Descent * s.Em));
    // At least 1, so that the range 0 to Height - 1 used for the strike-out is never empty.
    m.Height = std::max<Integer>(1, m.Ascent + m.Descent);
    m.InternalLeading = m.Height - s.Em;
    m.AveCharWidth = GlyphOf(s, U'x').Advance;
    // A primary without Han characters gets this width from the Chinese face, as drawing does.
    m.MaxCharWidth = GlyphOf(s, U'\u4E2D').Advance;
    const FT_Face ft = r.Primary->Ft;
    const double upem = ft->units_per_EM > 0 ? ft->units_per_EM : 1000.0;
    const double px = s.Em / upem;
    m.LineThickness = std::max<Integer>(1, static_cast<Integer>(std::lround(ft->underline_thickness * px)));
    // The underline lies below the baseline, inside the cell.
    Integer below = ft->underline_position < 0 ? static_cast<Integer>(std::lround(-ft->underline_position * px)) : 1;
    below = std::max<Integer>(1, below);
    // The font's position is the middle of the line, so half the thickness is taken off. With
    // ascent 10, height 12 and thickness 1, a distance of 2 gives row 12, which is held to 11, the
    // last row. The inner max keeps the upper bound from falling below the lower one when the
    // descent is smaller than the line.
    m.UnderlineTop = std::clamp<Integer>(m.Ascent + below - m.LineThickness / 2, m.Ascent,
                                         std::max<Integer>(m.Ascent, m.Height - m.LineThickness));
    double strike = 0.3 * s.Em;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->yStrikeoutPosition > 0)
      strike = os2->yStrikeoutPosition * px;
    // The distance is measured up from the baseline: at em 12 with ascent 10 the default 3.6
    // rounds to 4 and gives row 6.
    m.StrikeOutTop = std::clamp<Integer>(m.Ascent - static_cast<Integer>(std::lround(strike)), 0, m.Height - 1);
  }

  FT_Library FLibrary = nullptr;
  FcConfig* FConfig = nullptr;
  std::shared_ptr<const PlatformConfig> FConfigSeen;
  std::vector<KvFontSubstitute> FTable;
  // This cache, FFaces and FDecoded do not depend on the substitution table, so they outlive a
  // configuration change.
  std::map<std::tuple<std::string, bool, bool>, Match> FMatched;
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> FFaces;
  std::map<std::tuple<AnsiString, TFontCharset, bool, bool>, std::unique_ptr<Resolved>> FResolved;
  // Keyed by the address of a Resolved, so it must be cleared whenever FResolved is; a new object
  // at a reused address would otherwise find a stale size.
  std::map<std::pair<Resolved*, Integer>, std::unique_ptr<Sized>> FSized;
  std::unordered_map<std::uint64_t, char32_t> FDecoded;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

}  // namespace

KvFontFace KvFontFaceOf(const TFont& font) {
  Engine& e = TheEngine();
  std::lock_guard lock(e.Mutex);
  // Returned by value: the copy is made before the lock is released.
  return e.SizedOf(font).Of->Info;
}

KvTextMetrics GetTextMetricsOf(const TFont& font) {
  Engine& e = TheEngine();
  std::lock_guard lock(e.Mutex);
  return e.SizedOf(font).Metrics;
}

Integer TextWidthOf(const TFont& font, std::string_view text) {
  // Returns before the engine is touched, so an empty text does not raise an error for a missing
  // font.
  if (text.empty()) return 0;
  Engine& e = TheEngine();
  std::lock_guard lock(e.Mutex);
  Sized& s = e.SizedOf(font);
  const int cp = FontCodePage(font);
  Integer w = 0;
  for (const kv_graphics::Ch& c : kv_graphics::SplitChars(text, cp))
    w += e.GlyphOf(s, e.Decode(text.substr(c.Pos, c.Len), cp)).Advance;
  return w;
}

namespace kv_graphics {

std::vector<Ch> SplitChars(std::string_view text, int codePage) {
  std::vector<Ch> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    // The second byte is not checked, only that it exists. In 936 the bytes 41 D6 D0 split into
    // (0, 1) and (1, 2).
    if (i + 1 < text.size() && IsDBCSLeadByteEx(codePage, static_cast<Byte>(text[i]))) len = 2;
    out.push_back({i, len});
    i += len;
  }
  return out;
}

Integer CharWidth(const TFont& font, std::string_view ch) {
  Engine& e = TheEngine();
  std::lock_guard lock(e.Mutex);
  Sized& s = e.SizedOf(font);
  return e.GlyphOf(s, e.Decode(ch, FontCodePage(font))).Advance;
}

// The mutex is held during each put and is not recursive, so put must not call back into the
// functions here that lock it. Coverage points into the glyph cache and should be used only within
// the call.
void RenderText(const TFont& font, std::string_view text, Integer x, Integer y, Integer underlineIndex,
                const GlyphPut& put) {
  Engine& e = TheEngine();
  std::lock_guard lock(e.Mutex);
  Sized& s = e.SizedOf(font);
  const KvTextMetrics& m = s.Metrics;
  const int cp = FontCodePage(font);
  const bool underline = font.Style().Contains(fsUnderline);
  const bool strike = font.Style().Contains(fsStrikeOut);
  const Integer baseline = y + m.Ascent;
  Integer penX = x;
  Integer index = 0;
  for (const Ch& c : SplitChars(text, cp)) {
    const Glyph& g = e.GlyphOf(s, e.Decode(text.substr(c.Pos, c.Len), cp));
    // Top counts upwards, so it is subtracted: y = 100, ascent 10 and Top 9 give row 101. A space
    // has no pixels and puts nothing, but still moves the pen.
    if (g.Width > 0 && g.Rows > 0) put({penX + g.Left, baseline - g.Top, g.Width, g.Rows, g.Coverage.data()});
    // Each character draws its own piece, one advance wide from the pen, so neighbouring pieces
    // join into an unbroken line. It must run before the pen moves.
    auto line = [&](Integer top) {
      if (g.Advance > 0 && m.LineThickness > 0) put({penX, y + top, g.Advance, m.LineThickness, nullptr});
    };
    // An index outside the text, such as -1, underlines no single character.
    if (underline || index == underlineIndex) line(m.UnderlineTop);
    if (strike) line(m.StrikeOutTop);
    penX += g.Advance;
    ++index;
  }
}

}  // namespace kv_graphics
