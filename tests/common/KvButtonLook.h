// What buttons draw, read from their pixels: a control painted on a picture of its own, the
// standard round button of a radio button, and where a glyph's image appears in a picture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/graphics.h"
#include "platform/ui/controls.h"

// The control painted at (0, 0) of a picture of its size (a graphic control as its parent
// paints it: a parent whose client area is its whole window, such as a panel).
inline std::unique_ptr<TBitmap> KvShot(TControl* control) {
  auto shot = std::make_unique<TBitmap>(control->Width(), control->Height());
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    win->PaintTo(shot->Canvas(), 0, 0);
    return shot;
  }
  TWinControl* parent = control->Parent();
  TBitmap whole(parent->Width(), parent->Height());
  parent->PaintTo(whole.Canvas(), 0, 0);
  const TRect r = control->BoundsRect();
  shot->Canvas()->CopyRect(Rect(0, 0, r.Width(), r.Height()), whole.Canvas(), r);
  return shot;
}

// The round button of 12 x 12 pixels at (x, y): its corners show the button's background
// (a square box would fill them), its ring is shadowed above and lit below, its well shows
// the window colour (the face colour while disabled), and its centre the dot of a chosen
// button (in the grey text colour while disabled).
inline void KvExpectRoundButton(const TBitmap& shot, Integer x, Integer y, TColor background, bool checked,
                                bool enabled, const std::string& what) {
  SCOPED_TRACE(what);
  const TColor back = ColorToRGB(background);
  for (TPoint corner : {TPoint{0, 0}, TPoint{11, 0}, TPoint{0, 11}, TPoint{11, 11}, TPoint{1, 1}, TPoint{10, 10}})
    EXPECT_EQ(shot.Pixel(x + corner.X, y + corner.Y), back) << corner.X << "," << corner.Y;
  EXPECT_EQ(shot.Pixel(x + 5, y), ColorToRGB(clBtnShadow));
  EXPECT_EQ(shot.Pixel(x, y + 5), ColorToRGB(clBtnShadow));
  EXPECT_EQ(shot.Pixel(x + 5, y + 11), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(shot.Pixel(x + 11, y + 5), ColorToRGB(clBtnHighlight));
  const TColor well = ColorToRGB(enabled ? clWindow : clBtnFace);
  EXPECT_EQ(shot.Pixel(x + 3, y + 3), well);
  EXPECT_EQ(shot.Pixel(x + 8, y + 8), well);
  const TColor dot = checked ? ColorToRGB(enabled ? clWindowText : clGrayText) : well;
  for (TPoint centre : {TPoint{5, 5}, TPoint{6, 6}, TPoint{4, 5}, TPoint{7, 6}, TPoint{5, 4}, TPoint{6, 7}})
    EXPECT_EQ(shot.Pixel(x + centre.X, y + centre.Y), dot) << centre.X << "," << centre.Y;
}

// Image index of a strip of count images (each Width / count wide, its bottom-left pixel the
// transparent colour) drawn somewhere in shot: the top-left corner where every opaque pixel of
// the image is found, or (-1, -1). An image with no opaque pixel is never found.
inline TPoint KvFindGlyphImage(const TBitmap& shot, const TBitmap& strip, Integer index, Integer count) {
  const Integer w = strip.Width() / count, h = strip.Height();
  const TColor transparent = strip.Pixel(0, h - 1);
  bool any = false;
  for (Integer y = 0; y < h && !any; ++y)
    for (Integer x = 0; x < w && !any; ++x) any = strip.Pixel(index * w + x, y) != transparent;
  if (!any) return {-1, -1};
  for (Integer top = 0; top + h <= shot.Height(); ++top) {
    for (Integer left = 0; left + w <= shot.Width(); ++left) {
      bool same = true;
      for (Integer y = 0; y < h && same; ++y)
        for (Integer x = 0; x < w && same; ++x) {
          const TColor c = strip.Pixel(index * w + x, y);
          same = c == transparent || shot.Pixel(left + x, top + y) == c;
        }
      if (same) return {left, top};
    }
  }
  return {-1, -1};
}

// How two pictures of one size differ: the number of pixels that differ and the leftmost
// column among them (-1 when none does).
struct KvDifference {
  Integer Count = 0;
  Integer Left = -1;
};
inline KvDifference KvCompare(const TBitmap& a, const TBitmap& b) {
  KvDifference d;
  for (Integer y = 0; y < a.Height(); ++y)
    for (Integer x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) {
        ++d.Count;
        if (d.Left < 0 || x < d.Left) d.Left = x;
      }
  return d;
}
