// The pictures of the stored form descriptions, drawn from character maps
// (platform/graphics/art.h) as the suite's glyph library draws its own: the scheme pane's
// images (the base function form's ImageList1, 18 x 18, and ImageList2, 24 x 24), the glyphs
// of its OK and Cancel buttons (the 7.0 OK glyph with its disabled image beside it), and the options form's two OK glyphs (close after OK, stay
// open) with the menu items that show the same choice.
//
// The form descriptions hold these pictures as their binary properties; kvformart
// (forms/art/kvformart.cpp) writes them there from the maps below and checks that they are
// still the same, so the maps stay the one source of every picture.
//
//   ImageList1  0 a condition scheme (a page of conditions)   1 save (a disk)
//               2 open (an open folder)   3 delete (a red cross)   4 the view (four icons)
//               (the 7.0 options form's list adds 5 close after OK and 6 stay open)
//   ImageList2  0 a condition scheme
//   The report window's buttons: a magnifying glass (direct query), a pencil over a page
//   (design), a globe (web report), a calendar page (periodic job), the drop-down arrow.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/classes/streams.h"
#include "platform/graphics/art.h"
#include "platform/graphics/imglist.h"

namespace kv_formart {

using TArt = std::vector<const char*>;

// The pictures' background: left out when they are drawn (a glyph's bottom-left pixel, an
// image list's mask colour); no picture uses it.
constexpr TColor kBack = 0x00008080;

inline TColor ArtColor(char c) {
  switch (c) {
    case 'k': return clBlack;
    case 'w': return clWhite;
    case 'g': return 0x00808080;  // grey
    case 's': return 0x00C0C0C0;  // silver
    case 'r': return 0x000000C0;  // red
    case 'b': return 0x00A00000;  // blue
    case 'c': return 0x00F0C080;  // light blue
    case 'e': return 0x00008000;  // green
    case 'y': return 0x0060E0F8;  // light yellow
    case 'o': return 0x0000B0E0;  // folder yellow
    default: return clNone;
  }
}

inline const TArt& SchemeArt() {
  static const TArt art = {
      "..................", "...kkkkkkkkk......", "...kwwwwwwwkk.....", "...kwwwwwwwkwk....",
      "...kwbbwgggkkkk...", "...kwbbwwwwwwwk...", "...kwwwwwwwwwwk...", "...kweewgggggwk...",
      "...kweewwwwwwwk...", "...kwwwwwwwwwwk...", "...kwrrwgggggwk...", "...kwrrwwwwwwwk...",
      "...kwwwwwwwwwwk...", "...kwoowgggggwk...", "...kwoowwwwwwwk...", "...kwwwwwwwwwwk...",
      "...kkkkkkkkkkkkk..", ".................."};
  return art;
}
inline const TArt& SaveArt() {
  static const TArt art = {
      "..................", "..kkkkkkkkkkkkkk..", "..kbkwwwwwwwwkbk..", "..kbkwwwwwwwwkbk..",
      "..kbkwggggggwkbk..", "..kbkwwwwwwwwkbk..", "..kbkwggggggwkbk..", "..kbkwwwwwwwwkbk..",
      "..kbbkkkkkkkkbbk..", "..kbbbbbbbbbbbbk..", "..kbbbkkkkkkkbbk..", "..kbbbkssskkkbbk..",
      "..kbbbkssskkkbbk..", "..kbbbkssskkkbbk..", "...kkkkkkkkkkkkk..", "..................",
      "..................", ".................."};
  return art;
}
inline const TArt& OpenArt() {
  static const TArt art = {
      "..................", "..................", "..................", "..kkkk............",
      ".kyyyyk...........", ".kyyyyykkkkkkk....", ".kyyyyyyyyyyyk....", ".kyyyyyyyyyyyk....",
      ".kyyykkkkkkkkkkkk.", ".kyykoooooooooook.", ".kyykooooooooook..", ".kykoooooooooook..",
      ".kykooooooooook...", ".kkoooooooooook...", ".kkkkkkkkkkkkk....", "..................",
      "..................", ".................."};
  return art;
}
inline const TArt& CrossArt() {
  static const TArt art = {
      "..................", "..................", "...rr........rr...", "...rrr......rrr...",
      "....rrr....rrr....", ".....rrr..rrr.....", "......rrrrrr......", ".......rrrr.......",
      ".......rrrr.......", "......rrrrrr......", ".....rrr..rrr.....", "....rrr....rrr....",
      "...rrr......rrr...", "...rr........rr...", "..................", "..................",
      "..................", ".................."};
  return art;
}
inline const TArt& ViewArt() {
  static const TArt art = {
      "..................", "..................", "..kkkkkk..kkkkkk..", "..kbbbbk..kbbbbk..",
      "..kbccbk..kbccbk..", "..kbccbk..kbccbk..", "..kbbbbk..kbbbbk..", "..kkkkkk..kkkkkk..",
      "..................", "..................", "..kkkkkk..kkkkkk..", "..kbbbbk..kbbbbk..",
      "..kbccbk..kbccbk..", "..kbccbk..kbccbk..", "..kbbbbk..kbbbbk..", "..kkkkkk..kkkkkk..",
      "..................", ".................."};
  return art;
}
// A green tick: the base form's OK.
inline const TArt& TickArt() {
  static const TArt art = {
      "..................", "..................", "..................", "..................",
      "..............ee..", ".............eee..", "............eee...", "...........eee....",
      "..ee......eee.....", "..eee....eee......", "...eee..eee.......", "....eeeeee........",
      ".....eeee.........", "......ee..........", "..................", "..................",
      "..................", ".................."};
  return art;
}
// The tick under a small window with a red cross: OK, then the window closes.
inline const TArt& OkCloseArt() {
  static const TArt art = {
      "..................", "..........kkkkkkk.", "..........kbbbbbk.", "..........kwwwwwk.",
      "..........kwrwrwk.", "..........kwwrwwk.", "..........kwrwrwk.", "..........kkkkkkk.",
      ".............ee...", "............eee...", "...........eee....", "..ee......eee.....",
      "..eee....eee......", "...eee..eee.......", "....eeeeee........", ".....eeee.........",
      "......ee..........", ".................."};
  return art;
}
// The tick under a small window that stays: OK, and the window stays open.
inline const TArt& OkStayArt() {
  static const TArt art = {
      "..................", "..........kkkkkkk.", "..........kbbbbbk.", "..........kwwwwwk.",
      "..........kwgggwk.", "..........kwwwwwk.", "..........kwgggwk.", "..........kkkkkkk.",
      ".............ee...", "............eee...", "...........eee....", "..ee......eee.....",
      "..eee....eee......", "...eee..eee.......", "....eeeeee........", ".....eeee.........",
      "......ee..........", ".................."};
  return art;
}
inline const TArt& LargeSchemeArt() {
  static const TArt art = {
      "........................", "....kkkkkkkkkkkk........", "....kwwwwwwwwwwkk.......",
      "....kwwwwwwwwwwkwk......", "....kwwwwwwwwwwkwwk.....", "....kwbbbwggggwkkkkk....",
      "....kwbbbwwwwwwwwwwk....", "....kwbbbwggggggggwk....", "....kwwwwwwwwwwwwwwk....",
      "....kweeewggggggggwk....", "....kweeewwwwwwwwwwk....", "....kweeewggggggggwk....",
      "....kwwwwwwwwwwwwwwk....", "....kwrrrwggggggggwk....", "....kwrrrwwwwwwwwwwk....",
      "....kwrrrwggggggggwk....", "....kwwwwwwwwwwwwwwk....", "....kwooowggggggggwk....",
      "....kwooowwwwwwwwwwk....", "....kwooowggggggggwk....", "....kwwwwwwwwwwwwwwk....",
      "....kkkkkkkkkkkkkkkk....", "........................", "........................"};
  return art;
}

// A magnifying glass: the direct query.
inline const TArt& QueryArt() {
  static const TArt art = {
      "................", "....kkkk........", "...kwwcck.......", "..kwccccck......",
      "..kcccccck......", "..kcccccck......", "..kcccccck......", "...kcccckk......",
      "....kkkkkkk.....", ".........kkk....", "..........kkk...", "...........kkk..",
      "............kkk.", ".............kk.", "................", "................"};
  return art;
}
// A pencil over a page: the report designer.
inline const TArt& DesignArt() {
  static const TArt art = {
      "................", ".kkkkkkkkk......", ".kwwwwwwwk...kk.", ".kwgggggwk..kok.",
      ".kwwwwwwwk.kook.", ".kwgggggwkkook..", ".kwwwwwwwkook...", ".kwggggwkook....",
      ".kwwwwwkook.....", ".kwgggkook......", ".kwwwkyok.......", ".kwwwkyyk.......",
      ".kwwkkkkwk......", ".kwwwwwwwk......", ".kkkkkkkkk......", "................"};
  return art;
}
// A globe: the report on the web.
inline const TArt& WebArt() {
  static const TArt art = {
      "................", ".....kkkkkk.....", "...kkbeebbbkk...", "..kbeeeebbbbbk..",
      "..kbeeeebbeeek..", ".kbbbeeebbeeeek.", ".kbbbbeebbeeeek.", ".kbbbbbbbbbeeek.",
      ".kbbbbbeebbbeek.", ".kbbbbbeeebbbbk.", ".kbbbbbeeebbbbk.", "..kbbbbeebbbbk..",
      "..kbbbbeebbbbk..", "...kkbbbbbbkk...", ".....kkkkkk.....", "................"};
  return art;
}
// A calendar page with one day marked: the periodic job.
inline const TArt& PeriodArt() {
  static const TArt art = {
      "................", "..k..k..k..k....", ".kkkkkkkkkkkkk..", ".krkrrkrrkrrrk..",
      ".krrrrrrrrrrrk..", ".kkkkkkkkkkkkk..", ".kwwwwwwwwwwwk..", ".kwgwgwgwgwgwk..",
      ".kwwwwwwwwwwwk..", ".kwgwgwgwgwrwk..", ".kwwwwwwwwwwwk..", ".kwgwgwgwgwgwk..",
      ".kwwwwwwwwwwwk..", ".kkkkkkkkkkkkk..", "................", "................"};
  return art;
}
// The drop-down arrow beside the OK.
inline const TArt& DropArt() {
  static const TArt art = {
      ".......", ".......", "kkkkkkk", ".kkkkk.",
      "..kkk..", "...k...", "......."};
  return art;
}

// A map drawn on the background, size x size; a map of another size is a fault of this file.
inline Integer SquareSize(const TArt& art) {
  const Integer size = static_cast<Integer>(art.size());
  for (const char* row : art)
    if (static_cast<Integer>(std::string(row).size()) != size)
      throw std::logic_error("a picture map is not square: " + std::string(row));
  return size;
}

// The map's picture, less inset rows and columns on each side (a smaller picture drawn from
// a map whose edges are blank).
inline std::unique_ptr<TBitmap> Picture(const TArt& art, Integer inset = 0) {
  const Integer size = SquareSize(art);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(size, size);
  bitmap->Canvas()->SetRecording(false);
  for (Integer y = 0; y < size; ++y)
    for (Integer x = 0; x < size; ++x) bitmap->SetPixel(x, y, kBack);
  KvDrawArt(bitmap.get(), 0, 0, art.data(), size, ArtColor);
  if (inset == 0) return bitmap;
  const Integer inner = size - 2 * inset;
  auto cut = std::make_unique<TBitmap>();
  cut->SetPixelFormat(pf24bit);
  cut->SetSize(inner, inner);
  cut->Canvas()->SetRecording(false);
  cut->Canvas()->CopyRect(Rect(0, 0, inner, inner), bitmap->Canvas(), Rect(inset, inset, inset + inner, inset + inner));
  return cut;
}

// One picture of a form description: a component's binary property, with the maps it is
// drawn from (several for an image list, one for a glyph or a menu item's bitmap).
struct TFormPicture {
  const char* File;       // the description, relative to the source tree
  const char* Component;  // the component's name
  const char* Property;   // "Bitmap" of an image list, "Glyph.Data", "Bitmap.Data"
  std::vector<const TArt*> Images;
  // A glyph stored with its disabled image beside it (platform/graphics/art.h).
  bool WithDisabled = false;
  // Rows and columns left out on each side of a glyph's map (Picture).
  Integer Inset = 0;
};

inline const std::vector<TFormPicture>& FormPictures() {
  static const std::vector<const TArt*> schemePane = {&SchemeArt(), &SaveArt(), &OpenArt(), &CrossArt(), &ViewArt()};
  static const std::vector<TFormPicture> pictures = [] {
    std::vector<TFormPicture> p;
    for (const char* base : {"forms/TfrmBaseGene.dfm", "build70/forms/TfrmBaseGene.dfm"}) {
      p.push_back({base, "ImageList1", "Bitmap", schemePane});
      p.push_back({base, "ImageList2", "Bitmap", {&LargeSchemeArt()}});
    }
    // The 9.0 OK and Cancel and the OK choice are 16 x 16 (the 18 x 18 maps less their blank
    // edges), so that "后台处理" fits beside its picture; the 7.0 OK keeps its image list's size.
    p.push_back({"forms/TfrmBaseGene.dfm", "btnOk", "Glyph.Data", {&TickArt()}, false, 1});
    p.push_back({"forms/TfrmBaseGene.dfm", "btnCancel", "Glyph.Data", {&CrossArt()}, false, 1});
    p.push_back({"build70/forms/TfrmBaseGene.dfm", "btnOk", "Glyph.Data", {&TickArt()}, true});
    p.push_back({"forms/TfrmBaseOpt.dfm", "btnOK01", "Glyph.Data", {&OkStayArt()}, false, 1});
    p.push_back({"forms/TfrmBaseOpt.dfm", "btnOK02", "Glyph.Data", {&OkCloseArt()}, false, 1});
    p.push_back({"forms/TfrmBaseOpt.dfm", "miOKExit", "Bitmap.Data", {&OkCloseArt()}, false, 1});
    p.push_back({"forms/TfrmBaseOpt.dfm", "miOKNoExit", "Bitmap.Data", {&OkStayArt()}, false, 1});
    // The report window's run buttons and the options form's periodic toggle and drop-down
    // arrow, in both builds; the 7.0 ones with their disabled images, as the 7.0 OK (its base
    // form gives none).
    for (bool b70 : {false, true}) {
      const char* report = b70 ? "build70/forms/TfrmBaseRpt.dfm" : "forms/TfrmBaseRpt.dfm";
      const char* options = b70 ? "build70/forms/TfrmBaseOpt.dfm" : "forms/TfrmBaseOpt.dfm";
      p.push_back({report, "btnQuery", "Glyph.Data", {&QueryArt()}, b70});
      p.push_back({report, "btnDesign", "Glyph.Data", {&DesignArt()}, b70});
      if (!b70) p.push_back({report, "btnWebDesign", "Glyph.Data", {&WebArt()}});
      p.push_back({options, "btnPeriod", "Glyph.Data", {&PeriodArt()}, b70});
      p.push_back({options, "btnSpd", "Glyph.Data", {&DropArt()}, b70});
    }
    std::vector<const TArt*> withOk = schemePane;
    withOk.push_back(&OkCloseArt());
    withOk.push_back(&OkStayArt());
    p.push_back({"build70/forms/TfrmBaseOpt.dfm", "ImageList1", "Bitmap", withOk});
    return p;
  }();
  return pictures;
}

// The bytes of the picture's binary property, as the form description stores them.
inline std::string PropertyData(const TFormPicture& picture) {
  TMemoryStream out;
  if (std::string(picture.Property) == "Bitmap") {
    TImageList list(nullptr);
    const Integer size = static_cast<Integer>(picture.Images.front()->size());
    list.SetWidth(size);
    list.SetHeight(size);
    for (const TArt* art : picture.Images) {
      auto image = Picture(*art);
      list.AddMasked(image.get(), kBack);
    }
    list.WriteData(&out);
  } else if (picture.WithDisabled) {
    const TArt& art = *picture.Images.front();
    TBitmap strip;
    strip.Canvas()->SetRecording(false);
    KvDrawArtGlyphStrip(&strip, art.data(), SquareSize(art), kBack, ArtColor);
    strip.WriteData(&out);
  } else {
    Picture(*picture.Images.front(), picture.Inset)->WriteData(&out);
  }
  return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

}  // namespace kv_formart
