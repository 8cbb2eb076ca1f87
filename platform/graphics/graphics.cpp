// Colours, fonts, pens, brushes and the canvas: recording and pixel drawing.
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/graphics/fonts.h"
#include "platform/graphics/raster.h"
#include "platform/rtl/codepage.h"

using namespace kv_graphics;

// Holds the colour and rectangle helpers, the font, pen and brush objects, and the canvas that
// records drawing and paints pixels. A drawing call turns the current pen, brush and font into a
// KvCanvasOp and passes it to Emit, which gives it first to the recorder and then, if the canvas
// has a target bitmap, to the raster. Larger shapes such as edges and frame controls are emitted
// once as themselves and then painted from FillRect calls with recording off. KvCanvasPart lets a
// rectangle be painted straight into the canvas's target when that gives the same result as a
// temporary bitmap. The free functions at the end find a canvas by its handle in a shared map and
// forward to it.
KV_DEFINE_EXCEPTION(EInvalidGraphic)
KV_DEFINE_EXCEPTION(EInvalidGraphicOperation)

// ---------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------
bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }

bool IsRectEmpty(const TRect& r) { return r.IsEmpty(); }

// The result is built in a local first, so dst may be the same object as a or b; ClipRect relies
// on this. Rectangles that only touch give an empty result: dst is then all zeros, not the
// inverted rectangle that max and min produced.
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) {
    dst = TRect{};
    return false;
  }
  dst = r;
  return true;
}

// An empty rectangle counts as nothing, wherever it lies, so it cannot stretch the union towards
// its own position. With both empty, dst becomes b and the result is false.
bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
  if (a.IsEmpty()) dst = b;
  else if (b.IsEmpty()) dst = a;
  else
    dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
           std::max(a.Bottom, b.Bottom)};
  return !dst.IsEmpty();
}

// Moves each side outwards, so the width grows by twice dx. Negative values shrink, which is how
// the frame code steps inwards; nothing stops the sides from crossing if the rectangle is too
// small.
bool InflateRect(TRect& r, Integer dx, Integer dy) {
  r.Left -= dx;
  r.Top -= dy;
  r.Right += dx;
  r.Bottom += dy;
  return true;
}

bool OffsetRect(TRect& r, Integer dx, Integer dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
  return true;
}

Integer MulDiv(Integer number, Integer numerator, Integer denominator) {
  // A zero denominator gives -1 instead of a division fault, so a caller cannot tell it from a
  // real result of -1.
  if (denominator == 0) return -1;
  // The product is taken in 64 bits, because two Integers multiplied can exceed the 32-bit range
  // before the division brings them back.
  Int64 p = static_cast<Int64>(number) * numerator;
  // Rounds half away from zero, as the system's MulDiv does.
  Int64 half = std::llabs(denominator) / 2;
  bool negative = (p < 0) != (denominator < 0);
  // Works on absolute values and puts the sign back afterwards, so both signs round alike.
  // MulDiv(-11, 72, 96): 792 + 48 = 840, divided by 96 is 8, result -8.
  Int64 q = (std::llabs(p) + half) / std::llabs(denominator);
  return static_cast<Integer>(negative ? -q : q);
}

// ---------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------
namespace {

// The position in the table is the Windows system colour number, so entries must not be moved:
// index 5 is the window and index 8 the window text. GetSysColor takes its upper limit from the
// table's size.
constexpr std::array<TColor, 25> kSystemPalette = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // background
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application work space
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // gray text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3-D dark shadow
    RGB(223, 223, 223),  // 3-D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
};

// The pixel value of a colour: resolved, low 24 bits.

}  // namespace

// A negative value is a system colour whose index is in the low byte; with 5 in that byte the
// result is the window entry, white. Other values are already RGB and pass through unchanged.
TColor ColorToRGB(TColor color) {
  if (color < 0) return static_cast<TColor>(GetSysColor(color & 0xFF));
  return color;
}

DWORD GetSysColor(Integer index) {
  // An index outside the table gives 0, which is also the value of black.
  if (index < 0 || index >= static_cast<Integer>(kSystemPalette.size())) return 0;
  return static_cast<DWORD>(kSystemPalette[static_cast<std::size_t>(index)]);
}

// ---------------------------------------------------------------------------------------
// Font, pen, brush
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TGraphicsObject) {}

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

KV_IMPLEMENT_CLASS(TFont) {
  r.Prop("Charset", &TFont::Charset, &TFont::SetCharset).TypeName("TFontCharset");
  r.Prop("Color", &TFont::Color, &TFont::SetColor).TypeName("TColor");
  r.Prop("Height", &TFont::Height, &TFont::SetHeight);
  r.Prop("Name", &TFont::Name, &TFont::SetName).TypeName("TFontName");
  r.Prop("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
  // Size is worked out from Height and the resolution, so it is not stored: Height alone carries
  // the value.
  r.Prop("Size", &TFont::Size, &TFont::SetSize).Stored(false);
  r.Prop("Style", &TFont::Style, &TFont::SetStyle);
}

TFont::TFont()
    : FName("MS Sans Serif"),
      FHeight(-11),
      FCharset(DEFAULT_CHARSET),
      FColor(clWindowText),
      FPitch(fpDefault),
      FPixelsPerInch(96) {}

TFont::~TFont() = default;

void TFont::Assign(TPersistent* source) {
  if (auto* f = dynamic_cast<TFont*>(source)) {
    // Equals leaves the resolution out, so it is compared here as well. Fonts that match in both
    // leave this one untouched and send no notification.
    if (Equals(*f) && FPixelsPerInch == f->FPixelsPerInch) return;
    // This font keeps its own FPixelsPerInch. A negative height is converted through the point
    // size: -11 at 96 is 8 points, which at 120 becomes -13. A height of zero or more is copied as
    // it is, whatever the resolutions.
    FName = f->FName;
    FCharset = f->FCharset;
    FColor = f->FColor;
    FStyle = f->FStyle;
    FPitch = f->FPitch;
    // The size in points is what carries over between resolutions.
    if (FPixelsPerInch != f->FPixelsPerInch && f->FHeight < 0)
      FHeight = -MulDiv(f->Size(), FPixelsPerInch, 72);
    else
      FHeight = f->FHeight;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

bool TFont::Equals(const TFont& o) const {
  return FName == o.FName && FHeight == o.FHeight && FCharset == o.FCharset &&
         FColor == o.FColor && FStyle == o.FStyle && FPitch == o.FPitch;
}

void TFont::SetName(const AnsiString& value) {
  // An empty name is ignored, so the font keeps the one it has.
  if (value.empty() || value == FName) return;
  FName = value;
  Changed();
}

void TFont::SetHeight(Integer value) { Update(FHeight, value); }

// The sign is turned round because a negative height is what stands for a size in points: at 96
// pixels per inch a height of -11 gives size 8, and SetSize(8) gives -11 again. A positive height
// therefore reads as a negative size.
Integer TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(Integer value) { SetHeight(-MulDiv(value, FPixelsPerInch, 72)); }

void TFont::SetCharset(TFontCharset value) { Update(FCharset, value); }

void TFont::SetColor(TColor value) { Update(FColor, value); }

void TFont::SetStyle(TFontStyles value) { Update(FStyle, value); }

void TFont::SetPitch(TFontPitch value) { Update(FPitch, value); }

void TFont::SetPixelsPerInch(Integer value) {
  // Changes only the ratio that Size, SetSize and Assign use. FHeight stays as it is and no
  // notification is sent, so the same height reads as another size afterwards. Zero and negative
  // values are ignored, which also keeps Size from dividing by zero.
  if (value > 0) FPixelsPerInch = value;
}

Integer TFont::PixelHeight() const { return GetTextMetricsOf(*this).Height; }

KV_IMPLEMENT_CLASS(TPen) {
  r.Prop("Color", &TPen::Color, &TPen::SetColor).TypeName("TColor").Default(clBlack);
  r.Prop("Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
  r.Prop("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
  r.Prop("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

TPen::TPen() = default;
TPen::~TPen() = default;

void TPen::Assign(TPersistent* source) {
  if (auto* p = dynamic_cast<TPen*>(source)) {
    // Copies without comparing, so Changed is sent even when both pens were equal. OnChange is not
    // copied: the handler belongs to the object, not to its look.
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

void TPen::SetColor(TColor value) { Update(FColor, value); }

void TPen::SetWidth(Integer value) {
  // A negative width is ignored and the old one stays; zero is accepted.
  if (value < 0 || value == FWidth) return;
  FWidth = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) { Update(FStyle, value); }

void TPen::SetMode(TPenMode value) { Update(FMode, value); }

KV_IMPLEMENT_CLASS(TBrush) {
  r.Prop("Color", &TBrush::Color, &TBrush::SetColor).TypeName("TColor").Default(clWhite);
  r.Prop("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

TBrush::TBrush() = default;
TBrush::~TBrush() = default;

void TBrush::Assign(TPersistent* source) {
  if (auto* b = dynamic_cast<TBrush*>(source)) {
    FColor = b->FColor;
    FStyle = b->FStyle;
    FBitmap = b->FBitmap;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

// Giving a colour to a clear brush makes it solid, even if the colour is the one it already has.
// Code that saves and restores a brush must therefore set the colour first and the style after it;
// the other way round, a clear brush would come back solid.
void TBrush::SetColor(TColor value) {
  if (value == FColor && FStyle != bsClear) return;
  FColor = value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) { Update(FStyle, value); }

void TBrush::SetBitmap(TBitmap* value) {
  FBitmap = value;
  // Sent even when the same bitmap is set again, as there is no comparison with the old one.
  Changed();
}

// ---------------------------------------------------------------------------------------
// Raster operations
// ---------------------------------------------------------------------------------------
std::uint32_t ApplyRop3(DWORD rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  // The third byte of a raster operation is its truth table: bit (P<<2 | S<<1 | D) gives the
  // result for that combination of pattern, source and destination bits.
  const unsigned table = (rop >> 16) & 0xFF;
  std::uint32_t out = 0;
  for (unsigned i = 0; i < 8; ++i) {
    // With a table byte of 0xCC, bits 2, 3, 6 and 7 are set, which are exactly the combinations
    // where S is 1, so the result is the source. With 0xF0 it is the pattern in the same way.
    if (!(table & (1u << i))) continue;
    // m has a 1 at each bit position where p, s and d hold exactly combination i. All 24 colour
    // bits are thus handled at once, and the eight masks never overlap.
    std::uint32_t m = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    out |= m;
  }
  return out & 0xFFFFFFu;
}

namespace kv_graphics {
// Combines pen colour p with the pixel d already there. Under pmNot, pmXor and pmNotXor, drawing
// the same thing twice brings the old pixel back.
std::uint32_t ApplyPenMode(TPenMode mode, std::uint32_t p, std::uint32_t d) {
  std::uint32_t r = 0;
  switch (mode) {
    case pmBlack: r = 0; break;
    case pmWhite: r = ~0u; break;
    case pmNop: r = d; break;
    case pmNot: r = ~d; break;
    case pmCopy: r = p; break;
    case pmNotCopy: r = ~p; break;
    case pmMergePenNot: r = p | ~d; break;
    case pmMaskPenNot: r = p & ~d; break;
    case pmMergeNotPen: r = ~p | d; break;
    case pmMaskNotPen: r = ~p & d; break;
    case pmMerge: r = p | d; break;
    case pmNotMerge: r = ~(p | d); break;
    case pmMask: r = p & d; break;
    case pmNotMask: r = ~(p & d); break;
    case pmXor: r = p ^ d; break;
    case pmNotXor: r = ~(p ^ d); break;
  }
  // The inversions also set the top byte, so it is cut off here; pmWhite ends as 0xFFFFFF.
  return r & 0xFFFFFFu;
}
}  // namespace kv_graphics

namespace {

std::unordered_map<HDC, TCanvas*>& HandleMap() {
  // Created on the first call, so it is ready whenever the first handle is asked for. The map does
  // not own the canvases: each one takes its entry out in its destructor.
  static std::unordered_map<HDC, TCanvas*> map;
  return map;
}
// Only counts upwards, so the handle of a destroyed canvas is not given to the next one. It starts
// above zero because zero in FHandle means that no handle has been made yet.
HDC gNextHandle = 0x5000;

}  // namespace

// ---------------------------------------------------------------------------------------
// Canvas
// ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TCanvas) {}

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()) {
  // A brush set to bsClear draws text transparently, any other brush opaquely.
  FBrush->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
}

TCanvas::~TCanvas() {
  if (FHandle) HandleMap().erase(FHandle);
}

// Runs on each notification from the brush and overwrites whatever SetBkMode set before. Code that
// changes the brush for its own use must therefore save the background mode and restore it after
// the brush.
void TCanvas::BrushChanged(TObject*) { FBkMode = FBrush->Style() == bsClear ? TRANSPARENT : OPAQUE; }

// Copies the look into the canvas's own font and does not keep the pointer; null is ignored.
// SetPen and SetBrush work alike, and since Assign leaves OnChange alone, the brush handler set in
// the constructor stays in place.
void TCanvas::SetFont(TFont* value) {
  if (value) FFont->Assign(value);
}
void TCanvas::SetPen(TPen* value) {
  if (value) FPen->Assign(value);
}
void TCanvas::SetBrush(TBrush* value) {
  if (value) FBrush->Assign(value);
}

HDC TCanvas::Handle() {
  // The handle is made on first demand, so a canvas that was never asked for one is not in the map
  // and FromHandle cannot find it.
  if (!FHandle) {
    FHandle = gNextHandle++;
    HandleMap()[FHandle] = this;
  }
  return FHandle;
}

TCanvas* TCanvas::FromHandle(HDC dc) {
  auto it = HandleMap().find(dc);
  return it == HandleMap().end() ? nullptr : it->second;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

// The drawable area in the canvas's own coordinates, which for a part start at 0,0 wherever it
// lies in the target. Without a target the area is practically unlimited, yet its width,
// 0x7FFFFFFE, still fits in a signed 32-bit integer.
TRect TCanvas::Area() const {
  if (FPart) return {0, 0, FPartSize.cx, FPartSize.cy};
  return FTarget ? TRect{0, 0, FTarget->Width(), FTarget->Height()}
                 : TRect{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};
}

// Once the rectangles have nothing in common the result stays empty. Excluded rectangles are not
// taken off, because one rectangle cannot describe a hole; callers that care must look at
// FClipExclude as well, as KvCanvasPart::Fits does.
TRect TCanvas::ClipRect() const {
  TRect r = Area();
  for (const TRect& c : FClipIntersect) IntersectRect(r, r, c);
  return r;
}

// Clip rectangles pile up: a later, larger one does not widen the area again. Only ResetClip does
// that, and it drops both lists.
void TCanvas::IntersectClipRect(const TRect& r) { FClipIntersect.push_back(r); }
void TCanvas::ExcludeClipRect(const TRect& r) { FClipExclude.push_back(r); }
void TCanvas::ResetClip() {
  FClipIntersect.clear();
  FClipExclude.clear();
}

// Copies the drawing state at the time of the call, so a recorded operation keeps its colours and
// sizes when the pen, brush or font changes later. Callers must set these before the drawing call.
KvCanvasOp TCanvas::Op(KvCanvasOpKind kind) const {
  KvCanvasOp op;
  op.Kind = kind;
  op.PenColor = FPen->Color();
  op.PenWidth = FPen->Width();
  op.BrushColor = FBrush->Color();
  op.BrushStyle = FBrush->Style();
  op.FontColor = FFont->Color();
  op.FontStyle = FFont->Style();
  op.FontHeight = FFont->Height();
  return op;
}

// Null without a target; operations are then only recorded. The raster is made at the first
// drawing and kept.
KvCanvasRaster* TCanvas::Raster() {
  if (!FTarget) return nullptr;
  if (!FRaster) FRaster = std::make_unique<KvCanvasRaster>(*this, *FTarget);
  return FRaster.get();
}

void TCanvas::WhitenPart() {
  if (!FPartWhite) return;
  // A part starts out owing its white pixels; the flag is cleared here so that they are filled
  // only once. Filling again would wipe out what has been drawn since.
  FPartWhite = false;
  // Goes row by row, as the part is only a rectangle inside the rows of the target; FOrigin moves
  // its coordinates to the right place.
  for (Integer y = 0; y < FPartSize.cy; ++y) std::fill_n(FTarget->ScanLine(FOrigin.Y + y) + FOrigin.X, FPartSize.cx, 0xFFFFFFu);
}

// The recorder comes first and stores its own copy. Then a part's outstanding white is settled,
// before the raster draws, as the operation may leave pixels uncovered or combine with those
// already there.
void TCanvas::Emit(const KvCanvasOp& op) {
  FRecorder.Render(op);
  if (FPartWhite) {
    // A plain fill of the whole part covers its white: it is not made first.
    TRect covered;
    const TBitmap* pattern = FBrush->Bitmap();
    // The white may be skipped only if the fill reaches all pixels of the part: no clear brush, no
    // pattern bitmap, no clipping, and a rectangle that contains the whole area. For a 10 by 10
    // part, {-2, -2, 12, 12} qualifies and {0, 0, 10, 9} does not. Any other operation, even a
    // MoveTo, makes the white first.
    if (op.Kind == KvCanvasOpKind::FillRect && FBrush->Style() != bsClear && (!pattern || pattern->Empty()) &&
        FClipIntersect.empty() && FClipExclude.empty() && IntersectRect(covered, op.Rect, Area()) && covered == Area())
      FPartWhite = false;
    else
      WhitenPart();
  }
  if (KvCanvasRaster* raster = Raster()) raster->Render(op);
}

void TCanvas::Blit(const TRect& dest, const TBitmap* source, const TRect& sourceRect, DWORD rop,
                   KvBlitColour skip, KvBlitColour replace) {
  // The raster operation may read the destination, so the white must be there first. This path is
  // not recorded and sends no notifications.
  WhitenPart();
  if (KvCanvasRaster* raster = Raster()) raster->Blit(dest, source, sourceRect, rop, skip, replace);
}

KvCanvasSink::~KvCanvasSink() = default;

void KvCanvasRecorder::Render(const KvCanvasOp& op) {
  if (!Enabled) return;
  Ops.push_back(op);
  // What the operation drew from lives only as long as the call.
  Ops.back().Source = nullptr;
  Ops.back().Graphic = nullptr;
}

void TCanvas::MoveTo(Integer x, Integer y) {
  Changing();
  KvCanvasOp op = Op(KvCanvasOpKind::MoveTo);
  op.Points = {{x, y}};
  Emit(op);
  FPenPos = {x, y};
  Changed();
}

void TCanvas::LineTo(Integer x, Integer y) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::LineTo);
  // The line starts at FPenPos, which moves to the new end only after the operation has been built
  // and emitted.
  op.Points = {FPenPos, {x, y}};
  Emit(op);
  FPenPos = {x, y};
  Changed();
}

namespace {
TRect BoundsOf(const std::vector<TPoint>& pts) {
  if (pts.empty()) return {};
  // Starts as an empty rectangle at the first point, and the loop then widens it. The right and
  // bottom sides lie one past the last point: the single point 3,4 gives {3, 4, 4, 5}.
  TRect r{pts[0].X, pts[0].Y, pts[0].X, pts[0].Y};
  for (const TPoint& p : pts) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X + 1);
    r.Bottom = std::max(r.Bottom, p.Y + 1);
  }
  return r;
}
}  // namespace

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::Polyline);
  op.Points = points;
  op.Rect = BoundsOf(points);
  Emit(op);
  // The pen ends at the last point, so a following LineTo continues from there. Polygon leaves the
  // pen where it was.
  if (!points.empty()) FPenPos = points.back();
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::Polygon);
  op.Points = points;
  op.Rect = BoundsOf(points);
  Emit(op);
  Changed();
}

// The drawing calls that are one rectangle and nothing else.
#define KV_RECT_CALL(Name, Kind)        \
  void TCanvas::Name(const TRect& r) {  \
    Changing();                         \
    RequiredState();                    \
    KvCanvasOp op = Op(Kind);           \
    op.Rect = r;                        \
    Emit(op);                           \
    Changed();                          \
  }
// The brush is read when the call is made, so a caller that wants another fill colour sets the
// brush before it and restores it after.
KV_RECT_CALL(FillRect, KvCanvasOpKind::FillRect)
KV_RECT_CALL(FrameRect, KvCanvasOpKind::FrameRect)
KV_RECT_CALL(InvertRect, KvCanvasOpKind::InvertRect)
// Inverts every other pixel of the outline: a second call undoes it.
KV_RECT_CALL(DrawFocusRect, KvCanvasOpKind::DrawFocusRect)
#undef KV_RECT_CALL

void TCanvas::Rectangle(Integer x1, Integer y1, Integer x2, Integer y2) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::Rectangle);
  op.Rect = {x1, y1, x2, y2};
  Emit(op);
  Changed();
}

void TCanvas::RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer, Integer) {
  // Corners are drawn square: the look of the system is not rounded anywhere it is used.
  Changing();
  KvCanvasOp op = Op(KvCanvasOpKind::RoundRect);
  op.Rect = {x1, y1, x2, y2};
  Emit(op);
  // Rectangle has its own Changing and Changed, so handlers can run nested inside the pair of this
  // method.
  Unrecorded([&] { Rectangle(x1, y1, x2, y2); });
  Changed();
}

void TCanvas::Ellipse(Integer x1, Integer y1, Integer x2, Integer y2) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::Ellipse);
  op.Rect = {x1, y1, x2, y2};
  Emit(op);
  Changed();
}

TColor TCanvas::Pixel(Integer x, Integer y) const {
  // Outside the area, or without a target, there is no colour to give. Clipping plays no part in
  // reading.
  if (!FTarget || !Area().Contains({x, y})) return clNone;
  // The target still holds its old pixels here until the white is made, so white is answered
  // without looking at them.
  if (FPartWhite) return clWhite;
  return FTarget->Pixel(x + FOrigin.X, y + FOrigin.Y);
}

void TCanvas::SetPixel(Integer x, Integer y, TColor color) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::SetPixel);
  op.Points = {{x, y}};
  op.Color = color;
  Emit(op);
  Changed();
}

Integer TCanvas::TextWidth(std::string_view text) const { return TextWidthOf(*FFont, text); }

// The height of one line of the font, whatever the text; line breaks do not add to it.
Integer TCanvas::TextHeight(std::string_view) const { return GetTextMetricsOf(*FFont).Height; }

TSize TCanvas::TextExtent(std::string_view text) const { return {TextWidth(text), TextHeight(text)}; }

void TCanvas::TextOut(Integer x, Integer y, const AnsiString& text) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::TextOut);
  const TSize ext = TextExtent(text);
  op.Points = {{x, y}};
  op.Rect = Bounds(x, y, ext.cx, ext.cy);
  op.Text = text;
  Emit(op);
  // Moves the pen to the right end of the text, so that further text can follow there. TextRect
  // does not move it.
  FPenPos = {x + ext.cx, y};
  Changed();
}

void TCanvas::TextRect(const TRect& r, Integer x, Integer y, const AnsiString& text) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::TextRect);
  op.Rect = r;
  op.Points = {{x, y}};
  op.Text = text;
  Emit(op);
  Changed();
}

namespace {

// A line of text prepared for DrawText: the characters shown and the accelerator's index.
struct TextLine {
  std::string Text;
  // -1 means that no character is underlined.
  Integer Accel = -1;  // index (in characters) of the underlined character
};

// Removes the "&" prefix characters: "&&" shows one "&", "&x" underlines x.
TextLine StripPrefix(std::string_view text, bool noPrefix, bool hidePrefix, int codePage) {
  // "Save && &Exit" becomes "Save & Exit" with Accel 7, the place of the E. The index counts
  // characters, not bytes, so a double-byte character adds one.
  TextLine out;
  if (noPrefix) {
    out.Text = text;
    return out;
  }
  Integer chars = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out.Text += '&';
        i += 2;
        ++chars;
        continue;
      }
      // Only the first single "&" sets the index. Later ones, one at the very end and those under
      // hidePrefix are dropped from the text without marking anything.
      if (i + 1 < text.size() && out.Accel < 0 && !hidePrefix) out.Accel = chars;
      ++i;
      continue;
    }
    // A lead byte takes the byte after it along as one character; at the very end of the text it
    // stands alone.
    std::size_t len = IsDBCSLeadByteEx(codePage, static_cast<Byte>(text[i])) && i + 1 < text.size() ? 2 : 1;
    out.Text.append(text.substr(i, len));
    i += len;
    ++chars;
  }
  return out;
}

}  // namespace

// Works in stages: strip prefixes, expand tabs, split into lines, shorten with dots, measure,
// place. With DT_CALCRECT it stops after measuring, having only resized r. Otherwise it emits one
// operation whose runs hold the final text and position of each line, so the raster need not
// repeat the layout.
Integer TCanvas::DrawText(std::string_view text, TRect& r, unsigned flags) {
  const bool calc = (flags & DT_CALCRECT) != 0;
  const bool single = (flags & DT_SINGLELINE) != 0;
  const KvTextMetrics metrics = GetTextMetricsOf(*FFont);
  const Integer h = metrics.Height;
  const Integer avail = r.Width();
  const int cp = FontCodePage(*FFont);
  auto SplitChars = [cp](std::string_view s) { return kv_graphics::SplitChars(s, cp); };

  TextLine all = StripPrefix(text, (flags & DT_NOPREFIX) != 0, (flags & DT_HIDEPREFIX) != 0, cp);
  if (flags & DT_EXPANDTABS) {
    // Tabs stop every eight average character widths.
    const Integer stop = 8 * metrics.AveCharWidth;
    std::string expanded;
    Integer w = 0;
    for (const Ch& c : SplitChars(all.Text)) {
      std::string_view ch = std::string_view(all.Text).substr(c.Pos, c.Len);
      if (ch == "\t") {
        // With a stop of 40, a tab at width 43 leads to 80, and one exactly at 40 also leads to
        // 80, so a tab always advances. A stop of zero leaves the width as it is and avoids a
        // division by zero.
        Integer next = stop > 0 ? (w / stop + 1) * stop : w;
        const Integer space = CharWidth(*FFont, " ");
        // Whole blanks are added until the stop is reached or passed, so w can go slightly beyond
        // it. The test on space prevents an endless loop when a blank has no width.
        while (space > 0 && w < next) {
          expanded += ' ';
          w += space;
        }
        continue;
      }
      if (ch == "\r" || ch == "\n") w = 0;
      else w += CharWidth(*FFont, ch);
      expanded.append(ch);
    }
    all.Text = std::move(expanded);
  }

  // Split into lines: hard breaks unless single-line, then word breaks.
  std::vector<TextLine> lines;
  {
    std::vector<TextLine> hard;
    if (single) {
      hard.push_back(all);
    } else {
      TextLine cur;
      Integer idx = 0;
      const std::string& s = all.Text;
      for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '\r' || s[i] == '\n') {
          // CR followed by LF is one break, while either alone is also one. Both bytes still count
          // in idx, because StripPrefix counted them as characters and the two indexes must agree.
          bool crlf = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
          hard.push_back(std::move(cur));
          cur = TextLine{};
          i += crlf ? 2 : 1;
          idx += crlf ? 2 : 1;
          continue;
        }
        std::size_t len = IsDBCSLeadByteEx(cp, static_cast<Byte>(s[i])) && i + 1 < s.size() ? 2 : 1;
        // Turns the index in the whole text into one within this line: the number of characters
        // the line holds so far.
        if (idx == all.Accel) cur.Accel = static_cast<Integer>(SplitChars(cur.Text).size());
        cur.Text.append(s, i, len);
        i += len;
        ++idx;
      }
      // The last line is added even if empty, so empty text gives one line and text ending in a
      // break gives an empty line after it. Both count towards the height.
      hard.push_back(std::move(cur));
    }
    for (TextLine& line : hard) {
      if (!(flags & DT_WORDBREAK) || single) {
        lines.push_back(std::move(line));
        continue;
      }
      // Greedy word wrap: break after the last blank that fits, or between double-byte
      // characters; a single-byte word wider than the rectangle stays whole.
      std::vector<Ch> chars = SplitChars(line.Text);
      std::size_t start = 0;
      // The second condition lets an empty line through once, so that a blank line between
      // paragraphs is kept.
      while (start < chars.size() || (start == 0 && chars.empty())) {
        if (chars.empty()) {
          lines.push_back(line);
          break;
        }
        Integer w = 0;
        std::size_t i = start;
        std::size_t lastBreak = std::string::npos;
        for (; i < chars.size(); ++i) {
          std::string_view ch = std::string_view(line.Text).substr(chars[i].Pos, chars[i].Len);
          Integer cw = CharWidth(*FFont, ch);
          // The first character of a line is taken even if it is wider than the rectangle. Each
          // round thus consumes something and the loop ends.
          if (w + cw > avail && i > start) break;
          if (ch == " ") lastBreak = i;
          else if (ch.size() == 2 && i > start) lastBreak = i - 1;
          w += cw;
        }
        std::size_t end = i;  // exclusive
        std::size_t next = i;
        if (i < chars.size()) {
          std::string_view ch = std::string_view(line.Text).substr(chars[i].Pos, chars[i].Len);
          // The character that did not fit decides the break. A blank is dropped, and a
          // double-byte character starts the next line. Otherwise the line goes back to the last
          // break: with room for five equal characters, "ab cdefg" stops at "e", returns to the
          // blank and gives "ab" and "cdefg".
          if (ch == " ") {
            end = i;
            next = i + 1;
          } else if (ch.size() == 2) {
            end = next = i;
          } else if (lastBreak != std::string::npos) {
            std::string_view lb = std::string_view(line.Text).substr(chars[lastBreak].Pos, chars[lastBreak].Len);
            // A blank used as the break is left out of the line; a double-byte character noted as
            // the break is its last character.
            end = lb == " " ? lastBreak : lastBreak + 1;
            next = lastBreak + 1;
          } else {
            // A long word: run to its end.
            while (i < chars.size() && line.Text.compare(chars[i].Pos, 1, " ") != 0) ++i;
            end = i;
            next = i < chars.size() ? i + 1 : i;
          }
        }
        TextLine part;
        std::size_t from = chars[start].Pos;
        std::size_t to = end < chars.size() ? chars[end].Pos : line.Text.size();
        part.Text = line.Text.substr(from, to - from);
        // The underline follows its character to the part that contains it, counted from that
        // part's start. The other parts keep -1.
        if (line.Accel >= static_cast<Integer>(start) && line.Accel < static_cast<Integer>(end))
          part.Accel = line.Accel - static_cast<Integer>(start);
        lines.push_back(std::move(part));
        // Blanks at the start of a wrapped line are dropped.
        while (next < chars.size() && line.Text.compare(chars[next].Pos, 1, " ") == 0) ++next;
        start = next;
      }
    }
  }

  if (flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
    for (TextLine& line : lines) {
      if (TextWidth(line.Text) <= avail) continue;
      const Integer dots = TextWidth("...");
      std::vector<Ch> chars = SplitChars(line.Text);
      std::size_t keep = chars.size();
      // Takes characters off the end until the rest and the dots fit. With characters 10 wide,
      // dots 30 wide and 70 available, "Document" keeps four and shows "Docu...". If nothing fits,
      // the dots stand alone.
      while (keep > 0 && TextWidth(std::string_view(line.Text).substr(0, chars[keep - 1].Pos + chars[keep - 1].Len)) + dots > avail)
        --keep;
      std::size_t bytes = keep > 0 ? chars[keep - 1].Pos + chars[keep - 1].Len : 0;
      line.Text = line.Text.substr(0, bytes) + "...";
      // The underlined character was cut away, and the index must not end up under one of the
      // dots.
      if (line.Accel >= static_cast<Integer>(keep)) line.Accel = -1;
    }
  }

  Integer maxWidth = 0;
  for (const TextLine& line : lines) maxWidth = std::max(maxWidth, TextWidth(line.Text));
  const Integer total = h * static_cast<Integer>(lines.size());

  Integer y = r.Top;
  if (single && (flags & DT_VCENTER)) y = r.Top + (r.Height() - h) / 2;
  else if (single && (flags & DT_BOTTOM)) y = r.Bottom - h;
  const Integer result = (single && (flags & (DT_VCENTER | DT_BOTTOM))) ? y - r.Top + total : total;

  if (calc) {
    // Only this path changes r, keeping its left and top. It returns before Changing, so measuring
    // neither draws nor notifies.
    r.Right = r.Left + maxWidth;
    r.Bottom = r.Top + total;
    return total;
  }

  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::DrawText);
  op.Rect = r;
  // The operation keeps the caller's text with its "&" characters and the flags; the prepared
  // lines go into Runs.
  op.Text = AnsiString(text);
  op.Flags = flags;
  for (const TextLine& line : lines) {
    const Integer lw = TextWidth(line.Text);
    Integer x = r.Left;
    if (flags & DT_CENTER) x = r.Left + (r.Width() - lw) / 2;
    else if (flags & DT_RIGHT) x = r.Right - lw;
    op.Runs.push_back({{x, y}, line.Text, (flags & DT_PREFIXONLY) ? -1 : line.Accel});
    y += h;
  }
  Emit(op);
  Changed();
  return result;
}

void TCanvas::Draw(Integer x, Integer y, TGraphic* graphic) {
  // Tested before Changing, so a missing or empty graphic causes neither a notification nor a
  // recorded operation.
  if (!graphic || graphic->Empty()) return;
  StretchDrawAs(KvCanvasOpKind::Draw, Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  StretchDrawAs(KvCanvasOpKind::StretchDraw, r, graphic);
}

void TCanvas::StretchDrawAs(KvCanvasOpKind kind, const TRect& r, TGraphic* graphic) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(kind);
  op.Rect = r;
  op.SourceRect = {0, 0, graphic->Width(), graphic->Height()};
  op.Rop = FCopyMode;
  op.Graphic = graphic;
  Emit(op);
  Changed();
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color) {
  if (!bitmap) return;
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::BrushCopy);
  op.Rect = dest;
  op.SourceRect = source;
  op.Color = color;
  // The canvas's CopyMode has no influence here, unlike in CopyRect and the two ways of drawing a
  // graphic.
  op.Rop = cmSrcCopy;
  op.Source = bitmap;
  Emit(op);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  // Null is refused here, while BitBlt and StretchBlt accept a null source and emit an operation
  // without one, as some raster operations need only the destination.
  if (!canvas) return;
  StretchBlt(dest, canvas, source, FCopyMode);
}

void TCanvas::BitBlt(const TRect& dest, TCanvas* source, TPoint origin, DWORD rop) {
  StretchBlt(dest, source, Bounds(origin.X, origin.Y, dest.Width(), dest.Height()), rop);
}

void TCanvas::StretchBlt(const TRect& dest, TCanvas* source, const TRect& sourceRect, DWORD rop) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::CopyRect);
  op.Rect = dest;
  op.SourceRect = sourceRect;
  op.Rop = rop;
  op.Source = source ? source->FTarget : nullptr;
  // A part canvas's pixels are a rectangle of its target: they are read as a bitmap of their own.
  TBitmap part;
  if (source && source->FPart && source->FTarget) {
    // Copying brings the part to 0,0, where sourceRect counts from. While the part still owes its
    // white, nothing is copied: the target holds old pixels there, and a new bitmap is white
    // already.
    part.SetSize(source->FPartSize.cx, source->FPartSize.cy);
    for (Integer y = 0; !source->FPartWhite && y < part.Height(); ++y)
      std::copy_n(source->FTarget->ScanLine(y + source->FOrigin.Y) + source->FOrigin.X, part.Width(), part.ScanLine(y));
    // part is declared outside this block because op.Source points to it until Emit has returned.
    op.Source = &part;
  }
  Emit(op);
  Changed();
}

// Direct painting is allowed only if nobody could tell it from drawing a finished bitmap. A
// derived canvas, a recording one or one with change handlers would miss the part's operations,
// and another CopyMode would combine the pixels instead of replacing them.
bool KvCanvasPart::Fits(const TCanvas* canvas, const TRect& r) {
  if (r.IsEmpty() || !canvas || !canvas->FTarget || typeid(*canvas) != typeid(TCanvas) || canvas->Recording() ||
      canvas->CopyMode() != cmSrcCopy || canvas->OnChange || canvas->OnChanging)
    return false;
  TRect inside;
  // The whole of r must lie inside the clip, and no excluded rectangle may touch it, because the
  // part paints through a canvas of its own that does not know these limits.
  if (!IntersectRect(inside, r, canvas->ClipRect()) || inside != r) return false;
  for (const TRect& hole : canvas->FClipExclude)
    if (IntersectRect(inside, r, hole)) return false;
  return true;
}

KvCanvasPart::KvCanvasPart(TCanvas* canvas, const TRect& r) : FCanvas(canvas), FRect(r) {
  // Both ways give a canvas in FPaint that starts at 0,0, is white and does not record, so the
  // painting code need not know which one it got. FPaint does not own it; FPart or FBitmap does.
  if (Fits(canvas, r)) {
    // What the canvas owes its own pixels comes first.
    canvas->WhitenPart();
    FPart = std::make_unique<TCanvas>();
    FPart->FTarget = canvas->FTarget;
    FPart->FPart = true;
    // The canvas's own origin is added, so a part can be made within another part and still reach
    // the right pixels of the shared target.
    FPart->FOrigin = {canvas->FOrigin.X + r.Left, canvas->FOrigin.Y + r.Top};
    FPart->FPartSize = {r.Width(), r.Height()};
    // White, as a new bitmap's pixels are: made before the first drawing that does not cover
    // them all.
    FPart->FPartWhite = true;
    FPart->SetRecording(false);
    FPaint = FPart.get();
  } else {
    // An inverted rectangle gives a bitmap of size zero instead of a negative one; Finish then
    // draws nothing.
    FBitmap = std::make_unique<TBitmap>(std::max<Integer>(r.Width(), 0), std::max<Integer>(r.Height(), 0));
    FPaint = FBitmap->Canvas();
    FPaint->SetRecording(false);
  }
}

KvCanvasPart::~KvCanvasPart() = default;

// Must be called when painting is done, as the destructor draws nothing. For a direct part it only
// makes the white if no drawing has done so yet; a bitmap reaches the canvas only through the Draw
// here.
void KvCanvasPart::Finish() {
  if (FPart) FPart->WhitenPart();
  if (FBitmap && FCanvas) FCanvas->Draw(FRect.Left, FRect.Top, FBitmap.get());
}

void TCanvas::PatBlt(const TRect& r, DWORD rop) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::PatBlt);
  op.Rect = r;
  op.Rop = rop;
  Emit(op);
  Changed();
}

// ---------------------------------------------------------------------------------------
// Frames and edges (the system's standard look)
// ---------------------------------------------------------------------------------------
namespace {

// Draws a one-pixel frame: top and left in one colour, bottom and right in the other.
void Edge(TCanvas* c, const TRect& r, TColor topLeft, TColor bottomRight, unsigned sides) {
  if (r.IsEmpty()) return;
  TBrush* b = c->Brush();
  const TColor saveColor = b->Color();
  const TBrushStyle saveStyle = b->Style();
  const Integer saveMode = c->BkMode();
  // The colour is set anew for each side, so the canvas's own brush is used and must be put back
  // below.
  auto fill = [&](TRect s, TColor col) {
    b->SetColor(col);
    c->FillRect(s);
  };
  if (sides & BF_TOP) fill({r.Left, r.Top, r.Right, r.Top + 1}, topLeft);
  if (sides & BF_LEFT) fill({r.Left, r.Top, r.Left + 1, r.Bottom}, topLeft);
  // Bottom and right come after top and left, so they own the corners where the two colours meet,
  // at the lower left and the upper right.
  if (sides & BF_BOTTOM) fill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
  if (sides & BF_RIGHT) fill({r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
  // The order matters: SetColor can turn a clear brush solid, so the style follows it. Both can
  // run BrushChanged, so the background mode comes last.
  b->SetColor(saveColor);
  b->SetStyle(saveStyle);
  c->SetBkMode(saveMode);
}

// Moves in only the sides that were drawn, so the next ring joins the rectangle's border where a
// side was left out.
void Shrink(TRect& r, unsigned sides) {
  if (sides & BF_LEFT) ++r.Left;
  if (sides & BF_TOP) ++r.Top;
  if (sides & BF_RIGHT) --r.Right;
  if (sides & BF_BOTTOM) --r.Bottom;
}

}  // namespace

bool TCanvas::DrawEdge(TRect& r, unsigned edge, unsigned flags) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::DrawEdge);
  op.Rect = r;
  op.Flags = edge;
  op.State = flags;
  Emit(op);
  const bool rec = FRecorder.Enabled;
  const Integer saveMode = FBkMode;
  // The edge has been recorded as one operation; the fills that paint it must not be recorded as
  // well. The earlier setting is kept in rec, as recording may have been off already.
  FRecorder.Enabled = false;
  TRect inner = r;
  const unsigned sides = flags & BF_RECT;
  // Flat and mono edges have no light and dark side: raised and sunken look the same, with one
  // colour for each ring.
  if (flags & (BF_FLAT | BF_MONO)) {
    const TColor c = (flags & BF_MONO) ? clWindowFrame : clBtnShadow;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
      Edge(this, inner, c, c, sides);
      Shrink(inner, sides);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
      const TColor ic = (flags & BF_MONO) ? clWindowFrame : clBtnFace;
      Edge(this, inner, ic, ic, sides);
      Shrink(inner, sides);
    }
  } else {
    // The outer ring comes first and shrinks inner, so the second ring lies within it. If both
    // raised and sunken bits are set for a ring, raised wins.
    if (edge & BDR_RAISEDOUTER) {
      Edge(this, inner, cl3DLight, cl3DDkShadow, sides);
      Shrink(inner, sides);
    } else if (edge & BDR_SUNKENOUTER) {
      Edge(this, inner, clBtnShadow, clBtnHighlight, sides);
      Shrink(inner, sides);
    }
    if (edge & BDR_RAISEDINNER) {
      Edge(this, inner, clBtnHighlight, clBtnShadow, sides);
      Shrink(inner, sides);
    } else if (edge & BDR_SUNKENINNER) {
      Edge(this, inner, cl3DDkShadow, cl3DLight, sides);
      Shrink(inner, sides);
    }
  }
  // Fills what is left inside the rings, so it comes after both of them.
  if (flags & BF_MIDDLE) {
    const TColor save = FBrush->Color();
    const TBrushStyle saveStyle = FBrush->Style();
    FBrush->SetColor(clBtnFace);
    FillRect(inner);
    FBrush->SetColor(save);
    FBrush->SetStyle(saveStyle);
  }
  FRecorder.Enabled = rec;
  FBkMode = saveMode;
  // Hands the inside back to the caller: with two rings and all four sides, {0, 0, 20, 10} becomes
  // {2, 2, 18, 8}.
  if (flags & BF_ADJUST) r = inner;
  Changed();
  return true;
}

bool TCanvas::DrawFrameControl(TRect& r, unsigned kind, unsigned state) {
  Changing();
  RequiredState();
  KvCanvasOp op = Op(KvCanvasOpKind::DrawFrameControl);
  op.Rect = r;
  op.Flags = kind;
  op.State = state;
  Emit(op);
  const bool rec = FRecorder.Enabled;
  const Integer saveMode = FBkMode;
  // Recording is off from here, as in DrawEdge: the control is recorded once and painted from
  // fills.
  FRecorder.Enabled = false;
  const TColor saveBrush = FBrush->Color();
  const TBrushStyle saveStyle = FBrush->Style();
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  const bool pushed = (state & DFCS_PUSHED) != 0;
  const bool flat = (state & DFCS_FLAT) != 0;
  auto fill = [&](const TRect& f, TColor c) {
    FBrush->SetColor(c);
    FillRect(f);
  };
  // The raised (or sunken, when pushed) face of a push button or scroll button.
  auto face = [&](TRect f) {
    fill(f, clBtnFace);
    if (flat) {
      Edge(this, f, clBtnShadow, clBtnShadow, BF_RECT);
    } else if (pushed) {
      Edge(this, f, clBtnShadow, clBtnShadow, BF_RECT);
    } else {
      Edge(this, f, cl3DLight, cl3DDkShadow, BF_RECT);
      InflateRect(f, -1, -1);
      Edge(this, f, clBtnHighlight, clBtnShadow, BF_RECT);
    }
  };
  // A small filled triangle pointing down (or up) centred in f.
  auto arrow = [&](const TRect& f, bool down) {
    const TColor c = inactive ? clGrayText : clBtnText;
    const Integer cx = (f.Left + f.Right) / 2 + (pushed ? 1 : 0);
    const Integer cy = (f.Top + f.Bottom) / 2 + (pushed ? 1 : 0);
    // Four rows, 7, 5, 3 and 1 pixels wide. Pointing down, they run from cy - 2 to cy + 1;
    // pointing up, the widest row is at cy + 1 and the tip at cy - 2. A pushed button moves the
    // whole arrow one pixel right and down.
    for (Integer i = 0; i < 4; ++i) {
      Integer y = down ? cy - 2 + i : cy + 1 - i;
      fill({cx - 3 + i, y, cx + 4 - i, y + 1}, c);
    }
  };
  if (kind == DFC_BUTTON && (state & DFCS_BUTTONPUSH)) {
    face(r);
    if (state & DFCS_ADJUSTRECT) InflateRect(r, -2, -2);
  } else if (kind == DFC_BUTTON) {
    // Check box or radio button: a sunken white box (button face when inactive), a tick
    // (or dot) when checked.
    const Integer size = std::min({r.Width(), r.Height(), 13});
    TRect box = Bounds(r.Left + (r.Width() - size) / 2, r.Top + (r.Height() - size) / 2, size, size);
    if (flat || (state & DFCS_MONO)) {
      Edge(this, box, clBtnShadow, clBtnShadow, BF_RECT);
    } else {
      Edge(this, box, clBtnShadow, clBtnHighlight, BF_RECT);
      InflateRect(box, -1, -1);
      Edge(this, box, cl3DDkShadow, cl3DLight, BF_RECT);
    }
    // Steps inside the ring drawn last. A 13 pixel box leaves 9 by 9 inside two rings, or 11 by 11
    // inside the single flat one.
    InflateRect(box, -1, -1);
    fill(box, inactive || pushed ? clBtnFace : clWindow);
    if (state & DFCS_CHECKED) {
      const TColor mark = inactive ? clGrayText : clWindowText;
      if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE)) {
        TRect dot = box;
        // Takes a third off each side, so a 9 by 9 inside gets a 3 by 3 dot.
        InflateRect(dot, -box.Width() / 3, -box.Height() / 3);
        fill(dot, mark);
      } else {
        // A tick: down-right from the left third, then up-right to the right edge.
        const Integer x0 = box.Left + 1, y0 = box.Top + box.Height() / 2 - 1;
        for (Integer i = 0; i < 3; ++i) fill(Bounds(x0 + i, y0 + i, 1, 3), mark);
        // The upward stroke ends early in a narrow box. With a width of 9 it has four columns,
        // which together with the first three fill columns 1 to 7 and leave one free at each side.
        for (Integer i = 0; i < box.Width() - 5 && i < 5; ++i)
          fill(Bounds(x0 + 3 + i, y0 + 1 - i, 1, 3), mark);
      }
    }
  } else if (kind == DFC_SCROLL) {
    face(r);
    // Only the low byte selects the arrow; the inactive, pushed and flat bits lie above it and
    // would spoil the comparison.
    const unsigned which = state & 0xFF;
    arrow(r, which == DFCS_SCROLLDOWN || which == DFCS_SCROLLCOMBOBOX);
  } else {
    face(r);
  }
  // Colour before style, and the background mode after both, for the same reason as in Edge.
  FBrush->SetColor(saveBrush);
  FBrush->SetStyle(saveStyle);
  FBkMode = saveMode;
  FRecorder.Enabled = rec;
  Changed();
  return true;
}

void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, Integer width) {
  if (!canvas) return;
  TPen* pen = canvas->Pen();
  const TColor save = pen->Color();
  const Integer saveWidth = pen->Width();
  pen->SetWidth(1);
  // The pen draws through coordinates, while Right and Bottom lie one past the last pixel, so both
  // are moved in for the loop and back out after it. r returns reduced by the frame: {0, 0, 20,
  // 10} with width 2 becomes {2, 2, 18, 8}.
  --r.Bottom;
  --r.Right;
  for (; width > 0; --width) {
    pen->SetColor(topColor);
    canvas->Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
    pen->SetColor(bottomColor);
    // Runs to one pixel left of the frame because a GDI line leaves out its end point; the lower
    // left corner would otherwise be missing.
    canvas->Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}});
    InflateRect(r, -1, -1);
  }
  ++r.Bottom;
  ++r.Right;
  pen->SetColor(save);
  pen->SetWidth(saveWidth);
}

// ---------------------------------------------------------------------------------------
// Drawing on handles
// ---------------------------------------------------------------------------------------
Integer DrawText(HDC dc, const char* text, Integer count, TRect* r, unsigned flags) {
  TCanvas* c = TCanvas::FromHandle(dc);
  if (!c || !r || !text) return 0;
  // A negative count means that the text ends at its zero byte; otherwise exactly count bytes are
  // taken.
  std::string_view s = count < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));
  return c->DrawText(s, *r, flags);
}

bool DrawFrameControl(HDC dc, TRect* r, unsigned kind, unsigned state) {
  TCanvas* c = TCanvas::FromHandle(dc);
  return c && r && c->DrawFrameControl(*r, kind, state);
}

bool DrawEdge(HDC dc, TRect* r, unsigned edge, unsigned flags) {
  TCanvas* c = TCanvas::FromHandle(dc);
  return c && r && c->DrawEdge(*r, edge, flags);
}

bool DrawFocusRect(HDC dc, const TRect* r) {
  TCanvas* c = TCanvas::FromHandle(dc);
  if (!c || !r) return false;
  c->DrawFocusRect(*r);
  return true;
}

bool BitBlt(HDC dest, Integer x, Integer y, Integer width, Integer height, HDC source, Integer sx,
            Integer sy, DWORD rop) {
  TCanvas* d = TCanvas::FromHandle(dest);
  if (!d) return false;
  // Only the destination must be a known handle. An unknown source is passed on as null, which the
  // canvas accepts.
  d->BitBlt(Bounds(x, y, width, height), TCanvas::FromHandle(source), {sx, sy}, rop);
  return true;
}

bool StretchBlt(HDC dest, Integer x, Integer y, Integer width, Integer height, HDC source,
                Integer sx, Integer sy, Integer sw, Integer sh, DWORD rop) {
  TCanvas* d = TCanvas::FromHandle(dest);
  if (!d) return false;
  d->StretchBlt(Bounds(x, y, width, height), TCanvas::FromHandle(source), Bounds(sx, sy, sw, sh), rop);
  return true;
}

bool PatBlt(HDC dc, Integer x, Integer y, Integer width, Integer height, DWORD rop) {
  TCanvas* c = TCanvas::FromHandle(dc);
  if (!c) return false;
  c->PatBlt(Bounds(x, y, width, height), rop);
  return true;
}

Integer SetBkMode(HDC dc, Integer mode) {
  TCanvas* c = TCanvas::FromHandle(dc);
  // Zero reports an unknown handle or mode and leaves the canvas as it was. A mode set here lasts
  // until the next brush change, when BrushChanged derives it again.
  if (!c || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  Integer old = c->BkMode();
  c->SetBkMode(mode);
  return old;
}

Integer GetBkMode(HDC dc) {
  TCanvas* c = TCanvas::FromHandle(dc);
  return c ? c->BkMode() : 0;
}

TColor SetTextColor(HDC dc, TColor color) {
  TCanvas* c = TCanvas::FromHandle(dc);
  if (!c) return clNone;
  TColor old = c->Font()->Color();
  // There is no separate text colour for a handle: this changes the canvas's font, and the new
  // colour stays until it is set again.
  c->Font()->SetColor(color);
  return old;
}

Integer ExcludeClipRect(HDC dc, Integer left, Integer top, Integer right, Integer bottom) {
  TCanvas* c = TCanvas::FromHandle(dc);
  if (!c) return 0;
  c->ExcludeClipRect({left, top, right, bottom});
  // The answer is fixed; it is not checked whether the rectangle touches the area at all.
  return 3;  // a complex region
}

Integer IntersectClipRect(HDC dc, Integer left, Integer top, Integer right, Integer bottom) {
  TCanvas* c = TCanvas::FromHandle(dc);
  if (!c) return 0;
  c->IntersectClipRect({left, top, right, bottom});
  // Judged by ClipRect, so excluded rectangles do not count: an area fully covered by them is
  // still reported as 2.
  return c->ClipRect().IsEmpty() ? 1 : 2;  // a null or simple region
}

bool GetTextExtentPoint32(HDC dc, const char* text, Integer count, TSize* size) {
  TCanvas* c = TCanvas::FromHandle(dc);
  // Unlike DrawText, a negative count is refused here and size stays untouched.
  if (!c || !text || !size || count < 0) return false;
  *size = c->TextExtent(std::string_view(text, static_cast<std::size_t>(count)));
  return true;
}
