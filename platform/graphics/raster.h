// The raster sink of a canvas: draws each operation of the canvas front as pixels into the
// canvas's target bitmap. Internal to the graphics area.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"

namespace kv_graphics {

std::uint32_t ApplyPenMode(TPenMode mode, std::uint32_t pen, std::uint32_t dest);
inline std::uint32_t PixelOf(TColor c) { return static_cast<std::uint32_t>(ColorToRGB(c)) & 0xFFFFFFu; }

}  // namespace kv_graphics

class KvCanvasRaster : public KvCanvasSink {
 public:
  KvCanvasRaster(TCanvas& canvas, TBitmap& target) : FCanvas(canvas), FTarget(target) {}
  void Render(const KvCanvasOp& op) override;
  // Copies pixels of a source bitmap (none: pattern-only operations) to dest, sampling the
  // source rectangle at the nearest pixel. skip leaves out source pixels of one colour;
  // replace paints source pixels of one colour with the brush colour.
  void Blit(const TRect& dest, const TBitmap* source, const TRect& sourceRect, DWORD rop,
            KvBlitColour skip = KvBlitColour(), KvBlitColour replace = KvBlitColour());

 private:
  bool Clipped(Integer x, Integer y) const;
  // The canvas's own area (a part canvas's size, else the whole target) and its pixels, in the
  // canvas's coordinates.
  Integer Width() const { return FCanvas.FPart ? FCanvas.FPartSize.cx : FTarget.FWidth; }
  Integer Height() const { return FCanvas.FPart ? FCanvas.FPartSize.cy : FTarget.FHeight; }
  std::uint32_t& At(Integer x, Integer y) {
    return FTarget.FPixels[static_cast<std::size_t>(y + FCanvas.FOrigin.Y) * FTarget.FWidth + x + FCanvas.FOrigin.X];
  }
  void PutPixel(Integer x, Integer y, std::uint32_t rgb);
  // The pen as it inks pixels (read once for a line or a shape): its colour, width and mode.
  struct PenInk {
    std::uint32_t Rgb;
    Integer Width;
    TPenMode Mode;
  };
  PenInk Ink() const;
  // Inks a pixel of a line or an outline (the pen is not clear).
  void PenPixel(Integer x, Integer y, const PenInk& ink);
  void Line(TPoint a, TPoint b, bool lastPoint);
  void FillSpan(const TRect& r, TColor color);
  // The brush's fill of r, unless the brush is clear.
  void Fill(const TRect& r);
  // The opaque background of text, when the brush and the background mode ask for one.
  void TextBackground(TRect r, const TRect* clip);
  // The glyphs of a text in the canvas's font, blended onto the pixels in the font colour.
  void Glyphs(Integer x, Integer y, std::string_view text, const TRect* clip, Integer underlineIndex);
  void Polygon(const std::vector<TPoint>& points, const TRect& bounds);
  void Ellipse(const TRect& r);
  void Invert(Integer x, Integer y);

  TCanvas& FCanvas;
  TBitmap& FTarget;
};
