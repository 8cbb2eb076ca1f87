// Speed buttons and bitmap buttons: the stock glyphs of the bit button kinds, our own
// pictures, each a strip of a 16 x 16 image and its disabled image (platform/graphics/art.h).
#include <map>

#include "platform/graphics/art.h"
#include "platform/ui/buttons.h"

namespace {

constexpr Integer kStockSize = 16;
// The strips' background, left out when a button draws the glyph; no picture uses it.
constexpr TColor kStockBack = 0x00008080;

TColor StockColor(char c) {
  switch (c) {
    case 'k': return clBlack;
    case 'w': return clWhite;
    case 'g': return 0x00808080;  // dark grey
    case 'e': return 0x00008000;  // green
    case 'r': return 0x000000C0;  // red
    case 'b': return 0x00A00000;  // blue
    case 'n': return 0x00205080;  // brown
    case 'y': return 0x0000D0F0;  // yellow
    default: return clNone;
  }
}

using TStockArt = const char* const[kStockSize];

// A green tick: OK and Yes.
TStockArt kTick = {
    "................", "................", "................", "............ee..", "...........eee..",
    "..........eee...", ".........eee....", "..ee....eee.....", "..eee..eee......", "...eeeeee.......",
    "....eeee........", ".....ee.........", "................", "................", "................",
    "................"};
// A red cross: Cancel.
TStockArt kCross = {
    "................", "................", "...rr......rr...", "...rrr....rrr...", "....rrr..rrr....",
    ".....rrrrrr.....", "......rrrr......", "......rrrr......", ".....rrrrrr.....", "....rrr..rrr....",
    "...rrr....rrr...", "...rr......rr...", "................", "................", "................",
    "................"};
// A red ring with a bar across: No.
TStockArt kNo = {
    "................", ".....rrrrrr.....", "...rrrrrrrrrr...", "..rrrr....rrrr..", "..rr......rrrr..",
    ".rrr.....rrrrrr.", ".rr.....rrr..rr.", ".rr....rrr...rr.", ".rr...rrr....rr.", ".rr..rrr.....rr.",
    ".rrrrrr.....rrr.", "..rrrr......rr..", "..rrrr....rrrr..", "...rrrrrrrrrr...", ".....rrrrrr.....",
    "................"};
// An open door and an arrow going out: Close.
TStockArt kDoor = {
    "................", "..kkkkkkkk......", "..kn.....k......", "..knn....k......", "..knnn...k......",
    "..knnn...k..e...", "..knnn...k..ee..", "..knnyn..keeeee.", "..knnn...k..ee..", "..knnn...k..e...",
    "..knnn...k......", "..knnn...k......", "..knnn...k......", "..kknn.kkk......", "....nn..........",
    "................"};
// A blue question mark: Help.
TStockArt kQuestion = {
    "................", ".....bbbbb......", "....bbbbbbb.....", "...bbb...bbb....", "...bb.....bb....",
    ".........bbb....", "........bbb.....", ".......bbb......", "......bbb.......", "......bb........",
    "......bb........", "................", "......bb........", "......bb........", "................",
    "................"};
// A red disc with a white cross: Abort.
TStockArt kStop = {
    "................", ".....rrrrrr.....", "...rrrrrrrrrr...", "..rrrrrrrrrrrr..", "..rrrwrrrrwrrr..",
    ".rrrrwwrrwwrrrr.", ".rrrrrwwwwrrrrr.", ".rrrrrrwwrrrrrr.", ".rrrrrwwwwrrrrr.", ".rrrrwwrrwwrrrr.",
    ".rrrrwrrrrwrrrr.", "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..", "...rrrrrrrrrr...", ".....rrrrrr.....",
    "................"};
// A green arrow turning back on itself: Retry.
TStockArt kAgain = {
    "................", "................", ".....eeeee...e..", "...eee...eee.e..", "..ee.......eee..",
    "..ee......eeee..", ".ee.....eeeeee..", ".ee.............", ".ee.............", ".ee..........ee.",
    "..ee........ee..", "..ee.......ee...", "...eee...eee....", ".....eeeee......", "................",
    "................"};
// A grey arrow jumping over a bar: Ignore.
TStockArt kSkip = {
    "................", "................", "................", "......gggg......", "....gg....gg....",
    "...g........g...", "..g..........g..", "..g.........ggg.", ".g...........g..", ".g..............",
    ".g.....kk.......", ".......kk.......", ".......kk.......", "..kkkkkkkkkkkk..", "................",
    "................"};
// Two green ticks: All.
TStockArt kTicks = {
    "................", "................", "..............e.", ".............ee.", "......e.....ee..",
    ".....ee....ee...", "....ee.e..ee....", "e..ee.ee.ee.....", "ee.e...eee......", ".eee....e.......",
    "..e.............", "................", "................", "................", "................",
    "................"};

const char* const* StockArt(TBitBtnKind kind) {
  switch (kind) {
    case bkOK:
    case bkYes: return kTick;
    case bkCancel: return kCross;
    case bkNo: return kNo;
    case bkClose: return kDoor;
    case bkHelp: return kQuestion;
    case bkAbort: return kStop;
    case bkRetry: return kAgain;
    case bkIgnore: return kSkip;
    case bkAll: return kTicks;
    default: return nullptr;
  }
}

}  // namespace

const TBitmap* KvStockGlyph(TBitBtnKind kind) {
  static std::map<TBitBtnKind, std::unique_ptr<TBitmap>> drawn;
  const char* const* art = StockArt(kind);
  if (!art) return nullptr;
  std::unique_ptr<TBitmap>& strip = drawn[kind];
  if (!strip) {
    strip = std::make_unique<TBitmap>();
    strip->Canvas()->SetRecording(false);
    KvDrawArtGlyphStrip(strip.get(), art, kStockSize, kStockBack, StockColor);
  }
  return strip.get();
}
