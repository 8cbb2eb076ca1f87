// The raster sink: each canvas operation drawn as pixels into the target bitmap.
#include "platform/graphics/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace kv_graphics;

// A pixel is drawable only if it lies on the target, inside every rectangle of FClipIntersect and
// outside every one of FClipExclude. The bounds test comes first, and code that writes through At
// either calls this beforehand or has trimmed its range to the bitmap itself.
bool KvCanvasRaster::Clipped(Integer x, Integer y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return true;
  for (const TRect& c : FCanvas.FClipIntersect)
    if (!c.Contains({x, y})) return true;
  for (const TRect& c : FCanvas.FClipExclude)
    if (c.Contains({x, y})) return true;
  return false;
}

// The mask drops the top byte, so a stored pixel holds nothing but its three colour channels.
void KvCanvasRaster::PutPixel(Integer x, Integer y, std::uint32_t rgb) {
  if (!Clipped(x, y)) At(x, y) = rgb & 0xFFFFFFu;
}

// XOR with all 24 colour bits is its own inverse: inverting the same pixel twice restores it.
void KvCanvasRaster::Invert(Integer x, Integer y) {
  if (!Clipped(x, y)) At(x, y) ^= 0xFFFFFFu;
}

// Reads the pen once per shape instead of once per pixel. A width of 0 or less becomes 1, so a pen
// always leaves a mark.
KvCanvasRaster::PenInk KvCanvasRaster::Ink() const {
  const TPen& pen = *FCanvas.FPen;
  return {PixelOf(pen.Color()), std::max(1, pen.Width()), pen.Mode()};
}

// Stamps a square of ink.Width pixels around (x, y). With an even width the extra pixel goes right
// and down: width 3 covers x-1 to x+1, width 2 covers x and x+1. The one-pixel copy pen takes a
// short cut, as it need not read the old pixel.
void KvCanvasRaster::PenPixel(Integer x, Integer y, const PenInk& ink) {
  if (ink.Width == 1 && ink.Mode == pmCopy) {
    if (!Clipped(x, y)) At(x, y) = ink.Rgb;
    return;
  }
  const Integer x0 = x - (ink.Width - 1) / 2;
  const Integer y0 = y - (ink.Width - 1) / 2;
  for (Integer yy = y0; yy < y0 + ink.Width; ++yy)
    for (Integer xx = x0; xx < x0 + ink.Width; ++xx)
      if (!Clipped(xx, yy)) At(xx, yy) = ApplyPenMode(ink.Mode, ink.Rgb, At(xx, yy));
}

// Walks from a to b and leaves out b itself unless lastPoint is set, so joined segments do not
// paint their joint twice; with a pen mode that depends on the old pixel, a second pass would
// show. A line from a point to itself therefore draws nothing when lastPoint is false.
void KvCanvasRaster::Line(TPoint a, TPoint b, bool lastPoint) {
  const TPenStyle style = FCanvas.FPen->Style();
  if (style == psClear) return;
  // Bresenham; dashed and dotted styles leave gaps in a fixed rhythm.
  Integer dx = std::abs(b.X - a.X), sx = a.X < b.X ? 1 : -1;
  Integer dy = -std::abs(b.Y - a.Y), sy = a.Y < b.Y ? 1 : -1;
  Integer err = dx + dy;
  Integer x = a.X, y = a.Y;
  Integer step = 0;
  // Tells whether step n of the walk is inked. A dash is 6 steps on and 3 off; psDashDot inks
  // steps 0 to 5 and step 8 of every 12. The count starts at 0 in each call, so every side of a
  // polygon begins its pattern afresh.
  auto on = [&](Integer n) {
    switch (style) {
      case psDash: return n % 9 < 6;
      case psDot: return n % 2 == 0;
      case psDashDot: return n % 12 < 6 || n % 12 == 8;
      case psDashDotDot: return n % 15 < 6 || n % 15 == 8 || n % 15 == 11;
      default: return true;
    }
  };
  const PenInk ink = Ink();
  // Limit the walk to the target so a far-away end point cannot run for long.
  const Int64 limit = 4LL * (Width() + Height() + dx - dy + 4);
  for (Int64 guard = 0; guard < limit; ++guard) {
    bool end = x == b.X && y == b.Y;
    if (end && !lastPoint) break;
    if (on(step)) PenPixel(x, y, ink);
    if (end) break;
    ++step;
    // Both tests use the same e2, so one round can move in x and y together. From (0,0) to (3,1),
    // err starts at 2 and the walk visits (0,0), (1,0), (2,1) and then the end point (3,1).
    Integer e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Fills a rectangle with a colour, or with the brush's bitmap when the colour asked for is the
// brush's own. Trimming to the target first keeps x and y from being negative, which the pattern's
// modulo and the direct row writes rely on.
void KvCanvasRaster::FillSpan(const TRect& r, TColor color) {
  TRect c;
  if (!IntersectRect(c, r, {0, 0, Width(), Height()})) return;
  const TBrush& brush = *FCanvas.FBrush;
  const std::uint32_t rgb = PixelOf(color);
  const TBitmap* pattern = brush.Bitmap();
  const bool patterned = pattern && !pattern->Empty() && color == brush.Color();
  if (!patterned && FCanvas.FClipIntersect.empty() && FCanvas.FClipExclude.empty()) {
    // Nothing clipped: whole rows at once.
    for (Integer y = c.Top; y < c.Bottom; ++y) std::fill(&At(c.Left, y), &At(c.Left, y) + c.Width(), rgb);
    return;
  }
  for (Integer y = c.Top; y < c.Bottom; ++y)
    for (Integer x = c.Left; x < c.Right; ++x) {
      // The pattern is anchored at the target's origin, not at the rectangle, so neighbouring
      // fills join without a seam.
      if (patterned)
        PutPixel(x, y, static_cast<std::uint32_t>(pattern->Pixel(x % pattern->Width(), y % pattern->Height())));
      else
        PutPixel(x, y, rgb);
    }
}

void KvCanvasRaster::Fill(const TRect& r) {
  if (FCanvas.FBrush->Style() != bsClear) FillSpan(r, FCanvas.FBrush->Color());
}

// Must run before Glyphs, which blends its edges with the pixels already there. r is passed by
// value because it is narrowed here.
void KvCanvasRaster::TextBackground(TRect r, const TRect* clip) {
  if (FCanvas.FBrush->Style() == bsClear || FCanvas.FBkMode != OPAQUE) return;
  if (clip) IntersectRect(r, r, *clip);
  FillSpan(r, FCanvas.FBrush->Color());
}

// RenderText hands over one block of ink at a time. Without a coverage array the block is solid,
// and pixels with zero coverage leave the target alone. clip limits the text in addition to the
// canvas clipping.
void KvCanvasRaster::Glyphs(Integer x, Integer y, std::string_view text, const TRect* clip,
                            Integer underlineIndex) {
  const TFont& font = *FCanvas.FFont;
  const std::uint32_t rgb = PixelOf(font.Color());
  const std::uint32_t fr = rgb & 0xFF, fg = (rgb >> 8) & 0xFF, fb = (rgb >> 16) & 0xFF;
  RenderText(font, text, x, y, underlineIndex, [&](const GlyphInk& ink) {
    for (Integer iy = 0; iy < ink.Rows; ++iy)
      for (Integer ix = 0; ix < ink.Width; ++ix) {
        const int coverage = ink.Coverage ? ink.Coverage[static_cast<std::size_t>(iy * ink.Width + ix)] : 255;
        const Integer px = ink.X + ix, py = ink.Y + iy;
        if (!coverage || (clip && !clip->Contains({px, py})) || Clipped(px, py)) continue;
        std::uint32_t& d = At(px, py);
        if (coverage >= 255) {
          d = rgb;
          continue;
        }
        // Blends the font colour over the pixel by the glyph's coverage.
        const auto mix = [coverage](std::uint32_t f, std::uint32_t b) {
          // Adding 127 before dividing rounds to the nearest value: f = 3 over b = 0 at coverage
          // 128 gives (384 + 127) / 255 = 2, where plain division would give 1.
          return (f * static_cast<std::uint32_t>(coverage) + b * (255u - static_cast<std::uint32_t>(coverage)) + 127) /
                 255;
        };
        d = mix(fr, d & 0xFF) | (mix(fg, (d >> 8) & 0xFF) << 8) | (mix(fb, (d >> 16) & 0xFF) << 16);
      }
  });
}

// Fills first and outlines afterwards, so the pen lies over the fill. The modulo joins the last
// point to the first; fewer than three points draw nothing, not even a line.
void KvCanvasRaster::Polygon(const std::vector<TPoint>& points, const TRect& bounds) {
  if (points.size() < 3) return;
  if (FCanvas.FBrush->Style() != bsClear) {
    // Even-odd fill at pixel centres.
    TRect b = bounds;
    b.Top = std::max(b.Top, 0);
    b.Bottom = std::min(b.Bottom, Height());
    const std::uint32_t rgb = PixelOf(FCanvas.FBrush->Color());
    for (Integer y = b.Top; y < b.Bottom; ++y) {
      const double cy = y + 0.5;
      std::vector<double> xs;
      for (std::size_t i = 0; i < points.size(); ++i) {
        TPoint a = points[i], c = points[(i + 1) % points.size()];
        // cy ends in .5 and so never equals a whole-numbered corner: a side either crosses the row
        // or does not. Horizontal sides drop out here, which keeps the division below from
        // dividing by zero, and a closed outline yields an even number of crossings to pair up.
        if ((a.Y <= cy) == (c.Y <= cy)) continue;
        xs.push_back(a.X + (cy - a.Y) * (c.X - a.X) / static_cast<double>(c.Y - a.Y));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
        // Takes the pixels whose centres lie from the left crossing up to, but not including, the
        // right one. Crossings at 2.0 and 5.0 give columns 2, 3 and 4; shapes sharing a side do
        // not both fill the same pixel.
        Integer x0 = static_cast<Integer>(std::ceil(xs[i] - 0.5));
        Integer x1 = static_cast<Integer>(std::ceil(xs[i + 1] - 0.5));
        x0 = std::max(x0, 0);
        x1 = std::min(x1, Width());
        for (Integer x = x0; x < x1; ++x) PutPixel(x, y, rgb);
      }
    }
  }
  for (std::size_t i = 0; i < points.size(); ++i) Line(points[i], points[(i + 1) % points.size()], false);
}

// Tests each pixel centre against the ellipse equation. In a 4 x 4 rectangle at the origin, pixel
// (0,0) gives 0.5625 + 0.5625 = 1.125 and is outside, while (1,0) gives 0.625 and is inside. The
// early return keeps rx and ry above zero.
void KvCanvasRaster::Ellipse(const TRect& r) {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
  const double rx = (r.Right - r.Left) / 2.0, ry = (r.Bottom - r.Top) / 2.0;
  auto inside = [&](Integer x, Integer y) {
    double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
    return nx * nx + ny * ny <= 1.0;
  };
  const std::uint32_t fill = PixelOf(FCanvas.FBrush->Color());
  const bool pen = FCanvas.FPen->Style() != psClear, brush = FCanvas.FBrush->Style() != bsClear;
  const PenInk ink = Ink();
  for (Integer y = r.Top; y < r.Bottom; ++y)
    for (Integer x = r.Left; x < r.Right; ++x) {
      if (!inside(x, y)) continue;
      // An inside pixel with at least one of its four neighbours outside belongs to the outline.
      // With a clear pen it is filled like the interior.
      bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      if (edge && pen) PenPixel(x, y, ink);
      else if (brush) PutPixel(x, y, fill);
    }
}

// op brings the geometry, text and pictures, but pen, brush, font and clipping are read from
// FCanvas now, so the canvas must still be in the state the operation was meant for.
void KvCanvasRaster::Render(const KvCanvasOp& op) {
  const TRect& r = op.Rect;
  switch (op.Kind) {
    case KvCanvasOpKind::LineTo: Line(op.Points[0], op.Points[1], false); return;
    case KvCanvasOpKind::Polyline:
      for (std::size_t i = 1; i < op.Points.size(); ++i) Line(op.Points[i - 1], op.Points[i], false);
      return;
    case KvCanvasOpKind::Polygon: Polygon(op.Points, r); return;
    case KvCanvasOpKind::Rectangle:
      Fill(r);
      if (FCanvas.FPen->Style() != psClear && r.Right > r.Left && r.Bottom > r.Top) {
        // Right and Bottom are exclusive, hence the -1. Each side leaves out its last pixel and
        // the next one starts there.
        Line({r.Left, r.Top}, {r.Right - 1, r.Top}, false);
        Line({r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, false);
        Line({r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}, false);
        Line({r.Left, r.Bottom - 1}, {r.Left, r.Top}, false);
      }
      return;
    case KvCanvasOpKind::Ellipse: Ellipse(r); return;
    case KvCanvasOpKind::FillRect: Fill(r); return;
    case KvCanvasOpKind::FrameRect:
      // The frame is one pixel wide and uses the brush colour, even when the brush style is clear;
      // the pen plays no part.
      if (!r.IsEmpty()) {
        const TColor c = FCanvas.FBrush->Color();
        FillSpan({r.Left, r.Top, r.Right, r.Top + 1}, c);
        FillSpan({r.Left, r.Bottom - 1, r.Right, r.Bottom}, c);
        FillSpan({r.Left, r.Top, r.Left + 1, r.Bottom}, c);
        FillSpan({r.Right - 1, r.Top, r.Right, r.Bottom}, c);
      }
      return;
    case KvCanvasOpKind::InvertRect:
      for (Integer y = r.Top; y < r.Bottom; ++y)
        for (Integer x = r.Left; x < r.Right; ++x) Invert(x, y);
      return;
    case KvCanvasOpKind::DrawFocusRect: {
      if (r.IsEmpty()) return;
      // Every pixel of the outline once, every other one inverted: a second call undoes it.
      auto flip = [&](Integer x, Integer y) {
        if (((x + y) & 1) == 0) Invert(x, y);
      };
      for (Integer x = r.Left; x < r.Right; ++x) {
        flip(x, r.Top);
        // In a rectangle one pixel high the bottom row is the top row, and flipping it again would
        // cancel the first flip. The side columns below skip the corners for the same reason.
        if (r.Bottom - 1 != r.Top) flip(x, r.Bottom - 1);
      }
      for (Integer y = r.Top + 1; y < r.Bottom - 1; ++y) {
        flip(r.Left, y);
        if (r.Right - 1 != r.Left) flip(r.Right - 1, y);
      }
      return;
    }
    case KvCanvasOpKind::SetPixel: PutPixel(op.Points[0].X, op.Points[0].Y, PixelOf(op.Color)); return;
    case KvCanvasOpKind::TextOut:
      TextBackground(r, nullptr);
      Glyphs(op.Points[0].X, op.Points[0].Y, op.Text, nullptr, -1);
      return;
    case KvCanvasOpKind::TextRect:
      TextBackground(r, nullptr);
      Glyphs(op.Points[0].X, op.Points[0].Y, op.Text, &r, -1);
      return;
    case KvCanvasOpKind::DrawText: {
      // DT_NOCLIP lets both background and glyphs run past the rectangle. Each run paints a
      // background only as wide as its own text.
      const TRect* clip = (op.Flags & DT_NOCLIP) ? nullptr : &r;
      const Integer h = GetTextMetricsOf(*FCanvas.FFont).Height;
      for (const KvTextRun& run : op.Runs) {
        TextBackground(Bounds(run.At.X, run.At.Y, TextWidthOf(*FCanvas.FFont, run.Text), h), clip);
        Glyphs(run.At.X, run.At.Y, run.Text, clip, run.Accel);
      }
      return;
    }
    case KvCanvasOpKind::Draw:
    case KvCanvasOpKind::StretchDraw:
      // The picture draws itself onto the canvas; its own pixel copies are not recorded.
      if (op.Graphic) FCanvas.Unrecorded([&] { op.Graphic->DrawOn(&FCanvas, r); });
      return;
    case KvCanvasOpKind::BrushCopy:
      // The empty argument is the unused skip colour; pixels of op.Color are replaced by the brush
      // colour.
      Blit(r, op.Source, op.SourceRect, cmSrcCopy, {}, {true, PixelOf(op.Color)});
      return;
    case KvCanvasOpKind::CopyRect: {
      // These raster operations are let through without a source picture; with any other, a
      // missing source draws nothing.
      const DWORD rop = op.Rop;
      if (op.Source || rop == cmBlackness || rop == cmWhiteness || rop == cmDstInvert || rop == cmPatCopy ||
          rop == cmPatInvert)
        Blit(r, op.Source, op.SourceRect, rop);
      return;
    }
    case KvCanvasOpKind::PatBlt: Blit(r, nullptr, r, op.Rop); return;
    default:
      // Moves and composite operations (edges, frame controls, rounded rectangles): their
      // parts reach the raster one by one.
      return;
  }
}

// Combines source, brush colour and target pixel by the raster operation, stretching source to
// dest. ClipRect only narrows the area to walk; Clipped still decides for each pixel. src may be
// null, and then the source value is 0.
void KvCanvasRaster::Blit(const TRect& dest, const TBitmap* src, const TRect& source, DWORD rop,
                          KvBlitColour skip, KvBlitColour replace) {
  if (dest.IsEmpty()) return;
  TRect clip;
  if (!IntersectRect(clip, dest, FCanvas.ClipRect())) return;
  const std::uint32_t pattern = PixelOf(FCanvas.FBrush->Color());
  const Integer sw = source.Width(), sh = source.Height();
  if (src && (sw <= 0 || sh <= 0)) return;
  // A plain copy of the same size with nothing clipped: whole rows at once.
  if (src && src != &FTarget && rop == cmSrcCopy && !skip.Use && !replace.Use && sw == dest.Width() &&
      sh == dest.Height() && FCanvas.FClipIntersect.empty() && FCanvas.FClipExclude.empty()) {
    for (Integer y = clip.Top; y < clip.Bottom; ++y) {
      const Integer sy = source.Top + (y - dest.Top);
      if (sy < 0 || sy >= src->Height()) continue;
      Integer x0 = clip.Left, x1 = clip.Right;
      // With source.Left 5, dest.Left 20 and dest 8 wide, dx is -15. A source picture 10 wide cuts
      // x1 to 25, so columns 20 to 24 read source columns 5 to 9 and the rest stay untouched.
      const Integer dx = source.Left - dest.Left;  // source column = x + dx
      x0 = std::max(x0, -dx);
      x1 = std::min(x1, src->Width() - dx);
      if (x0 >= x1) continue;
      const std::uint32_t* row = src->ScanLine(sy);
      std::copy(row + x0 + dx, row + x1 + dx, &At(x0, y));
    }
    return;
  }
  // Copying within one bitmap reads the picture as it was before the copy.
  TBitmap snapshot;
  if (src == &FTarget) {
    snapshot.Assign(&FTarget);
    src = &snapshot;
  }
  for (Integer y = clip.Top; y < clip.Bottom; ++y) {
    for (Integer x = clip.Left; x < clip.Right; ++x) {
      if (Clipped(x, y)) continue;
      std::uint32_t s = 0;
      if (src) {
        // Offsets count from dest, not from the clipped area, so clipping does not shift the
        // picture. Stretching 2 columns to 4 reads columns 0, 0, 1, 1. The product is taken in 64
        // bits so that large sizes do not overflow.
        Integer sx = source.Left + static_cast<Integer>(static_cast<Int64>(x - dest.Left) * sw / dest.Width());
        Integer sy = source.Top + static_cast<Integer>(static_cast<Int64>(y - dest.Top) * sh / dest.Height());
        TColor c = src->Pixel(sx, sy);
        if (c == clNone) continue;  // outside the source picture
        s = static_cast<std::uint32_t>(c);
        // A skipped colour leaves the target as it is, whereas a replaced one still goes through
        // the raster operation.
        if (skip.Use && s == skip.Rgb) continue;
        if (replace.Use && s == replace.Rgb) s = pattern;
      }
      At(x, y) = ApplyRop3(rop, pattern, s, At(x, y));
    }
  }
}
