// Image lists: cutting strips, masks, drawing and the stored form.
#include "platform/graphics/imglist.h"

#include <gtest/gtest.h>

#include "platform/classes/streams.h"

namespace {

// A strip of n images of w x h: image i has a pixel of colour i+1 at (i % w, 0) on a
// fuchsia background.
std::unique_ptr<TBitmap> Strip(int n, int w, int h) {
  auto b = std::make_unique<TBitmap>(n * w, h);
  b->Canvas()->Brush()->SetColor(clFuchsia);
  b->Canvas()->FillRect({0, 0, n * w, h});
  for (int i = 0; i < n; ++i) b->SetPixel(i * w + i % w, 0, static_cast<TColor>(i + 1));
  return b;
}

}  // namespace

TEST(ImageList, AddMaskedCutsTheStripAndDrawsOnlyOpaquePixels) {
  TImageList list(nullptr);
  list.SetWidth(4);
  list.SetHeight(3);
  auto strip = Strip(3, 4, 3);
  EXPECT_EQ(list.AddMasked(strip.get(), clFuchsia), 0);
  EXPECT_EQ(list.AddMasked(strip.get(), clDefault), 3);  // the bottom-left pixel
  EXPECT_EQ(list.Count(), 6);

  TBitmap dest(10, 5);
  list.Draw(dest.Canvas(), 2, 1, 1);
  EXPECT_EQ(dest.Pixel(3, 1), static_cast<TColor>(2));
  int white = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) white += dest.Pixel(x, y) == clWhite;
  EXPECT_EQ(white, 49);
  ASSERT_EQ(dest.Canvas()->Operations().size(), 1u);
  EXPECT_EQ(dest.Canvas()->Operations()[0].Rect, (TRect{2, 1, 6, 4}));

  // Disabled images paint their opaque pixels in the shadow colour.
  TBitmap grey(4, 3);
  list.Draw(grey.Canvas(), 0, 0, 2, false);
  EXPECT_EQ(grey.Pixel(2, 0), clGray);
  // Out of range: nothing.
  list.Draw(grey.Canvas(), 0, 0, 6);
  list.Draw(grey.Canvas(), 0, 0, -1);
  EXPECT_EQ(grey.Canvas()->Operations().size(), 1u);

  TBitmap got;
  EXPECT_TRUE(list.GetBitmap(0, &got));
  EXPECT_EQ(got.Width(), 4);
  EXPECT_EQ(got.Pixel(0, 0), static_cast<TColor>(1));
  EXPECT_EQ(got.Pixel(1, 1), clWhite);
  EXPECT_FALSE(list.GetBitmap(9, &got));
}

TEST(ImageList, ListOperationsAndSizeChangesEmptyTheList) {
  TImageList list(nullptr);
  list.SetWidth(4);
  list.SetHeight(3);
  auto strip = Strip(3, 4, 3);
  list.Add(strip.get(), nullptr);  // no mask: all opaque
  list.Move(0, 2);
  EXPECT_EQ(list.Image(2)->Pixel(0, 0), static_cast<TColor>(1));
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_THROW(list.Delete(5), EInvalidOperation);
  EXPECT_EQ(list.Add(nullptr, nullptr), -1);
  list.SetHeight(8);
  EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, StoredDataRoundTripsAndBrokenDataIsRefused) {
  TImageList list(nullptr);
  list.SetWidth(4);
  list.SetHeight(3);
  auto strip = Strip(3, 4, 3);
  list.AddMasked(strip.get(), clFuchsia);
  TMemoryStream s;
  list.WriteData(&s);
  s.SetPosition(0);
  TImageList back(nullptr);
  back.SetWidth(4);
  back.SetHeight(3);
  back.ReadData(&s);
  ASSERT_EQ(back.Count(), 3);
  for (int i = 0; i < 3; ++i)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(back.Image(i)->Pixel(x, y), list.Image(i)->Pixel(x, y));
        EXPECT_EQ(back.MaskOf(i)->Pixel(x, y), list.MaskOf(i)->Pixel(x, y));
      }

  // A list of another size refuses the data and keeps its images.
  s.SetPosition(0);
  TImageList other(nullptr);
  other.SetWidth(5);
  other.SetHeight(5);
  other.Add(Strip(1, 5, 5).get(), nullptr);
  EXPECT_THROW(other.ReadData(&s), EInvalidGraphic);
  EXPECT_EQ(other.Count(), 1);
  TStringStream junk("XXXX\x01\x00\x00\x00");
  EXPECT_THROW(other.ReadData(&junk), EInvalidGraphic);
}
