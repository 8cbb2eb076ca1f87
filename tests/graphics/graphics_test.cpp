// Colours, fonts, text metrics, the canvas's drawing and recording.
#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/codepage.h"

namespace {

// Counts notifications of a graphics object.
struct Counter : TObject {
  int Count = 0;
  void Hit(TObject*) { ++Count; }
};

// A white bitmap of the given size with a 24-bit format.
std::unique_ptr<TBitmap> White(int w, int h) {
  auto b = std::make_unique<TBitmap>(w, h);
  b->SetPixelFormat(pf24bit);
  return b;
}

// The number of pixels of one colour.
int CountColour(const TBitmap& b, TColor c) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == c;
  return n;
}

// The bounding box of the pixels that are not white.
TRect InkBounds(const TBitmap& b) {
  TRect r{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != clWhite) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r;
}

}  // namespace

TEST(Colours, SystemColoursResolveThroughThePaletteOthersStay) {
  struct Case {
    TColor In;
    TColor Out;
  } cases[] = {
      {clBtnFace, clSilver},          {clBtnShadow, clGray},        {clBtnHighlight, clWhite},
      {clWindow, clWhite},            {clWindowText, clBlack},      {clHighlight, clNavy},
      {clInfoBk, RGB(255, 255, 225)}, {cl3DLight, RGB(223, 223, 223)},
      {static_cast<TColor>(0x00AFFFFF), static_cast<TColor>(0x00AFFFFF)},
      {clRed, clRed},                 {SystemColor(200), clBlack},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.In), c.Out) << std::hex << c.In;
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0x8000000F));
  EXPECT_EQ(clActiveCaption, static_cast<TColor>(0x80000002));
}

TEST(Font, SizeAndHeightFollowPixelsPerInch) {
  TFont f;
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  f.SetSize(9);
  EXPECT_EQ(f.Height(), -12);
  EXPECT_EQ(f.PixelHeight(), 12);
  f.SetHeight(16);  // a positive height is the cell height
  EXPECT_EQ(f.PixelHeight(), 16);
  TFont big;
  big.SetPixelsPerInch(120);
  big.SetSize(9);
  EXPECT_EQ(big.Height(), -15);
}

TEST(Font, ChangeNotifiesOnceAndAssignCopiesEverything) {
  Counter counter;
  TFont f;
  f.OnChange = TNotifyEvent(&counter, &Counter::Hit);
  f.SetColor(clRed);
  f.SetColor(clRed);  // no change, no notification
  f.SetStyle({fsBold, fsUnderline});
  EXPECT_EQ(counter.Count, 2);

  TFont g;
  g.SetName("Tahoma");
  g.SetCharset(GB2312_CHARSET);
  g.SetHeight(-12);
  g.SetStyle({fsItalic});
  f.Assign(&g);
  EXPECT_EQ(counter.Count, 3);
  EXPECT_TRUE(f.Equals(g));
  EXPECT_EQ(f.Name(), "Tahoma");
  EXPECT_EQ(f.Charset(), 134);
  EXPECT_TRUE(f.Style().Contains(fsItalic));
  EXPECT_FALSE(f.Style().Contains(fsBold));
}

TEST(Font, PublishedPropertiesAreReachableByName) {
  TFont f;
  SetStrProp(&f, "Name", "Tahoma");
  SetOrdProp(&f, "Charset", 134);
  EXPECT_EQ(f.Name(), "Tahoma");
  EXPECT_EQ(f.Charset(), 134);
  SetPropValue(&f, "Style", Variant("[fsBold,fsItalic]"));
  EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_FALSE(IsStoredProp(&f, GetPropInfo(&f, "Size")));  // Height carries the size
}

TEST(TextMetrics, WidthsFollowTheDocumentedModel) {
  SetSystemCodePage(936);
  TBitmap b(10, 10);
  TCanvas* c = b.Canvas();
  c->Font()->SetHeight(-12);
  const AnsiString chinese = DesignText("中文");
  struct Case {
    AnsiString Text;
    bool Bold;
    int Width;
  } cases[] = {
      {"", false, 0},          {"W", false, 6},        {"abc", false, 18},
      {chinese, false, 24},    {"a" + chinese, false, 30}, {"abc", true, 21},
      {chinese, true, 26},     {"a\r\nb", false, 12},
  };
  for (const Case& k : cases) {
    c->Font()->SetStyle(k.Bold ? TFontStyles{fsBold} : TFontStyles{});
    EXPECT_EQ(c->TextWidth(k.Text), k.Width) << k.Text;
    EXPECT_EQ(c->TextHeight(k.Text), 12);
  }
  c->Font()->SetHeight(-11);
  EXPECT_EQ(c->TextExtent("ab"), (TSize{12, 11}));
}

TEST(TextMetrics, ALeadByteAtTheEndCountsAsOneSingleByteCharacter) {
  SetSystemCodePage(936);
  TCanvas c;
  c.Font()->SetHeight(-12);
  EXPECT_EQ(c.TextWidth(std::string("a\xD6")), 12);
}

TEST(DrawText, CalcRectMeasuresWithoutDrawing) {
  auto b = White(200, 100);
  TCanvas* c = b->Canvas();
  c->Font()->SetHeight(-12);
  TRect r{10, 10, 10, 10};
  EXPECT_EQ(c->DrawText("abcd", r, DT_CALCRECT | DT_SINGLELINE), 12);
  EXPECT_EQ(r, (TRect{10, 10, 34, 22}));
  // Two hard lines; the wider one sets the width.
  r = {0, 0, 0, 0};
  EXPECT_EQ(c->DrawText("ab\r\nabcdef", r, DT_CALCRECT), 24);
  EXPECT_EQ(r.Right, 36);
  // "&&" shows one ampersand, "&F" underlines F: the prefix characters take no room.
  r = {0, 0, 0, 0};
  c->DrawText("&File &&", r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.Right, 6 * 6);
  r = {0, 0, 0, 0};
  c->DrawText("&File", r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(r.Right, 5 * 6);
  EXPECT_TRUE(c->Operations().empty());
  EXPECT_EQ(CountColour(*b, clWhite), 200 * 100);
}

TEST(DrawText, WordBreakWrapsAtBlanksAndBetweenDoubleByteCharacters) {
  SetSystemCodePage(936);
  TCanvas c;
  c.Font()->SetHeight(-12);
  struct Case {
    AnsiString Text;
    int Width;
    int Lines;
    int MaxWidth;
  } cases[] = {
      {"aaa bbb ccc", 45, 2, 42},                      // "aaa bbb" (42) | "ccc"
      {"aaa bbb ccc", 20, 3, 18},                      // one word a line
      {"abcdefgh", 20, 1, 48},                         // a long word stays whole
      {DesignText("一二三四五"), 40, 2, 36},         // 3 + 2 double-byte characters
      {"", 40, 1, 0},
  };
  for (const Case& k : cases) {
    TRect r{0, 0, k.Width, 0};
    int h = c.DrawText(k.Text, r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 12 * k.Lines) << k.Text;
    EXPECT_EQ(r.Right, k.MaxWidth) << k.Text;
  }
}

TEST(DrawText, AlignmentPlacesTheGlyphs) {
  struct Case {
    unsigned Flags;
    TRect Ink;
  } cases[] = {
      // Text "ab" (12 x 12) in (0, 0, 100, 40); block glyphs cover rows 3 .. 10 and leave the
      // last column of each 6-pixel cell empty.
      {DT_SINGLELINE, {0, 3, 11, 11}},
      {DT_SINGLELINE | DT_CENTER, {44, 3, 55, 11}},
      {DT_SINGLELINE | DT_RIGHT, {88, 3, 99, 11}},
      {DT_SINGLELINE | DT_VCENTER | DT_CENTER, {44, 17, 55, 25}},
      {DT_SINGLELINE | DT_BOTTOM, {0, 31, 11, 39}},
      {DT_VCENTER, {0, 3, 11, 11}},  // vertical placement needs a single line
  };
  for (const Case& k : cases) {
    auto b = White(100, 40);
    TCanvas* c = b->Canvas();
    c->Font()->SetHeight(-12);
    c->Font()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    TRect r{0, 0, 100, 40};
    c->DrawText("ab", r, k.Flags);
    EXPECT_EQ(InkBounds(*b), k.Ink) << k.Flags;
  }
}

TEST(DrawText, EndEllipsisCutsTheTextToTheRectangle) {
  auto b = White(100, 20);
  TCanvas* c = b->Canvas();
  c->Font()->SetHeight(-12);
  c->Brush()->SetStyle(bsClear);
  TRect r{0, 0, 40, 20};
  c->DrawText("abcdefghij", r, DT_SINGLELINE | DT_END_ELLIPSIS);
  // "abc..." is 36 wide and fits in 40; "abcd..." (42) would not.
  EXPECT_EQ(InkBounds(*b).Right, 35);
  // Without the ellipsis the text is clipped to the rectangle.
  auto b2 = White(100, 20);
  TRect r2{0, 0, 40, 20};
  b2->Canvas()->Font()->SetHeight(-12);
  b2->Canvas()->DrawText("abcdefghij", r2, DT_SINGLELINE);
  EXPECT_EQ(InkBounds(*b2).Right, 40);
}

TEST(DrawText, TheAcceleratorIsUnderlined) {
  auto b = White(60, 20);
  TCanvas* c = b->Canvas();
  c->Font()->SetHeight(-12);
  c->Brush()->SetStyle(bsClear);
  TRect r{0, 0, 60, 20};
  c->DrawText("a&bc", r, DT_SINGLELINE);
  // Row 11 (the cell's bottom row) is inked only under "b" (x 6 .. 11).
  for (int x = 0; x < 24; ++x) EXPECT_EQ(b->Pixel(x, 11) == clBlack, x >= 6 && x < 12) << x;
}

TEST(TextOut, OpaqueBackgroundAndPenPosition) {
  auto b = White(50, 20);
  TCanvas* c = b->Canvas();
  c->Font()->SetHeight(-10);
  c->Brush()->SetColor(clYellow);
  c->TextOut(2, 3, "  ");  // blanks: background only
  EXPECT_EQ(CountColour(*b, clYellow), 10 * 10);
  EXPECT_EQ(c->PenPos(), (TPoint{12, 3}));
  c->Brush()->SetStyle(bsClear);
  c->TextOut(20, 3, "  ");
  EXPECT_EQ(CountColour(*b, clYellow), 100);
  // The background mode can be switched through the handle too.
  c->Brush()->SetColor(clLime);
  EXPECT_EQ(SetBkMode(c->Handle(), TRANSPARENT), OPAQUE);
  c->TextOut(30, 3, "  ");
  EXPECT_EQ(CountColour(*b, clLime), 0);
}

TEST(RasterOperations, TruthTablesOfTheCopyModes) {
  const std::uint32_t P = 0x00F0F0F0, S = 0x00CCCCCC, D = 0x00AAAAAA;
  struct Case {
    DWORD Rop;
    std::uint32_t Expected;
  } cases[] = {
      {cmSrcCopy, S},
      {cmNotSrcCopy, ~S & 0xFFFFFF},
      {cmSrcAnd, S & D},
      {cmSrcPaint, S | D},
      {cmSrcInvert, S ^ D},
      {cmMergePaint, (~S | D) & 0xFFFFFF},
      {cmMergeCopy, P & S},
      {cmPatCopy, P},
      {cmPatInvert, P ^ D},
      {cmDstInvert, ~D & 0xFFFFFF},
      {cmBlackness, 0},
      {cmWhiteness, 0xFFFFFF},
      {cmSrcErase, S & ~D & 0xFFFFFF},
      {0x00E20746, (S & P) | (~S & D & 0xFFFFFF)},  // brush where the source is set
  };
  for (const Case& k : cases) EXPECT_EQ(ApplyRop3(k.Rop, P, S, D), k.Expected) << std::hex << k.Rop;
}

TEST(RasterOperations, MaskPaintsTheBrushWhereTheMaskIsWhite) {
  // The embossed look of a disabled picture: the mask is painted in the highlight colour one
  // pixel right and down, then in the shadow colour in place.
  TBitmap picture(4, 1);
  picture.SetPixel(1, 0, clBlack);  // the picture's ink
  auto mask = picture.CreateMask(clBlack);  // white where the ink is
  EXPECT_EQ(mask->PixelFormat(), pf1bit);
  EXPECT_EQ(mask->Pixel(1, 0), clWhite);
  EXPECT_EQ(mask->Pixel(0, 0), clBlack);

  auto result = White(4, 1);
  TCanvas* c = result->Canvas();
  c->Brush()->SetColor(clBtnFace);
  c->FillRect({0, 0, 4, 1});
  c->Brush()->SetColor(clBtnHighlight);
  c->BitBlt({1, 0, 5, 1}, mask->Canvas(), {0, 0}, 0x00E20746);
  c->Brush()->SetColor(clBtnShadow);
  c->BitBlt({0, 0, 4, 1}, mask->Canvas(), {0, 0}, 0x00E20746);
  EXPECT_EQ(result->Pixel(0, 0), clSilver);
  EXPECT_EQ(result->Pixel(1, 0), clGray);
  EXPECT_EQ(result->Pixel(2, 0), clWhite);
  EXPECT_EQ(result->Pixel(3, 0), clSilver);
  // The operations are recorded with the raster operation.
  ASSERT_FALSE(c->Operations().empty());
  EXPECT_EQ(c->Operations().back().Kind, KvCanvasOpKind::CopyRect);
  EXPECT_EQ(c->Operations().back().Rop, 0x00E20746u);
}

TEST(Canvas, FocusRectIsXorAndDrawingItTwiceRemovesIt) {
  auto b = White(20, 10);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clRed);
  c->FillRect({0, 0, 20, 10});
  c->DrawFocusRect({2, 2, 12, 8});
  const int changed = 20 * 10 - CountColour(*b, clRed);
  EXPECT_GT(changed, 0);
  EXPECT_EQ(b->Pixel(2, 2), static_cast<TColor>(0xFFFF00));  // red inverted
  c->DrawFocusRect({2, 2, 12, 8});
  EXPECT_EQ(CountColour(*b, clRed), 200);
}

TEST(Canvas, ShapesFillWithTheBrushAndOutlineWithThePen) {
  auto b = White(20, 20);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clYellow);
  c->Pen()->SetColor(clBlue);
  c->Rectangle(2, 2, 8, 6);  // outline inside the rectangle, right and bottom exclusive
  EXPECT_EQ(b->Pixel(2, 2), clBlue);
  EXPECT_EQ(b->Pixel(7, 5), clBlue);
  EXPECT_EQ(b->Pixel(8, 6), clWhite);
  EXPECT_EQ(b->Pixel(4, 4), clYellow);
  EXPECT_EQ(CountColour(*b, clBlue), 16);

  // LineTo leaves out its end point.
  c->Pen()->SetColor(clRed);
  c->MoveTo(0, 10);
  c->LineTo(5, 10);
  EXPECT_EQ(CountColour(*b, clRed), 5);
  EXPECT_EQ(b->Pixel(5, 10), clWhite);

  // A filled triangle (the grid's sort marks).
  c->Brush()->SetColor(clLime);
  c->Pen()->SetColor(clLime);
  c->Polygon({{10, 12}, {18, 12}, {14, 16}});
  EXPECT_EQ(b->Pixel(14, 13), clLime);
  EXPECT_EQ(b->Pixel(11, 15), clWhite);

  // A hollow brush draws only the outline.
  auto h = White(10, 10);
  h->Canvas()->Brush()->SetStyle(bsClear);
  h->Canvas()->Rectangle(0, 0, 10, 10);
  EXPECT_EQ(CountColour(*h, clBlack), 36);
}

TEST(Canvas, ClippingKeepsExcludedAreasUntouched) {
  auto b = White(10, 10);
  TCanvas* c = b->Canvas();
  c->ExcludeClipRect({0, 0, 5, 10});
  c->Brush()->SetColor(clRed);
  c->FillRect({0, 0, 10, 10});
  EXPECT_EQ(CountColour(*b, clRed), 50);
  EXPECT_EQ(b->Pixel(4, 4), clWhite);
  c->ResetClip();
  IntersectClipRect(c->Handle(), 0, 0, 2, 2);
  EXPECT_EQ(c->ClipRect(), (TRect{0, 0, 2, 2}));
  c->Brush()->SetColor(clBlue);
  c->FillRect({0, 0, 10, 10});
  EXPECT_EQ(CountColour(*b, clBlue), 4);
}

TEST(Canvas, RecordsOperationsWithTheirUnresolvedColours) {
  TCanvas c;  // a recording-only canvas
  c.Brush()->SetColor(clBtnFace);
  c.FillRect({0, 0, 10, 10});
  c.Font()->SetColor(clGrayText);
  c.TextOut(1, 2, "x");
  TRect r{0, 0, 30, 12};
  c.DrawText("&OK", r, DT_SINGLELINE | DT_CENTER);
  TRect f{0, 0, 13, 13};
  c.DrawFrameControl(f, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
  ASSERT_EQ(c.Operations().size(), 4u);
  EXPECT_EQ(c.Operations()[0].Kind, KvCanvasOpKind::FillRect);
  EXPECT_EQ(c.Operations()[0].BrushColor, clBtnFace);
  EXPECT_EQ(c.Operations()[1].Text, "x");
  EXPECT_EQ(c.Operations()[1].FontColor, clGrayText);
  EXPECT_EQ(c.Operations()[2].Flags, DT_SINGLELINE | DT_CENTER);
  EXPECT_EQ(c.Operations()[3].Flags, DFC_BUTTON);
  EXPECT_EQ(c.Operations()[3].State, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
  c.ClearOperations();
  EXPECT_TRUE(c.Operations().empty());
  EXPECT_EQ(c.Pixel(0, 0), clNone);
}

// Every drawing call, in every shape it comes in, reaches the recorder as one operation and
// the raster as pixels; whether the recorder records changes no pixel.
TEST(Canvas, EachCallIsOneOperationForTheRecorderAndTheSamePixelsForTheRaster) {
  auto picture = White(6, 6);
  picture->Canvas()->Brush()->SetColor(clRed);
  picture->Canvas()->FillRect({1, 1, 5, 5});
  struct TCall {
    KvCanvasOpKind Kind;
    std::function<void(TCanvas&)> Draw;
  };
  const std::vector<TCall> calls = {
      {KvCanvasOpKind::FillRect, [](TCanvas& c) { c.FillRect({2, 2, 20, 10}); }},
      {KvCanvasOpKind::Rectangle, [](TCanvas& c) { c.Rectangle(4, 12, 30, 24); }},
      {KvCanvasOpKind::RoundRect, [](TCanvas& c) { c.RoundRect(32, 2, 50, 20, 4, 4); }},
      {KvCanvasOpKind::Ellipse, [](TCanvas& c) { c.Ellipse(40, 20, 60, 36); }},
      {KvCanvasOpKind::LineTo, [](TCanvas& c) { c.LineTo(60, 10); }},
      {KvCanvasOpKind::Polygon, [](TCanvas& c) { c.Polygon({{5, 30}, {15, 38}, {2, 38}}); }},
      {KvCanvasOpKind::TextOut, [](TCanvas& c) { c.TextOut(20, 26, "Ab"); }},
      {KvCanvasOpKind::DrawText, [](TCanvas& c) {
         TRect r{0, 0, 40, 40};
         c.DrawText("&One two three", r, DT_WORDBREAK | DT_CENTER);
       }},
      {KvCanvasOpKind::DrawFocusRect, [](TCanvas& c) { c.DrawFocusRect({10, 10, 30, 20}); }},
      {KvCanvasOpKind::DrawEdge, [](TCanvas& c) {
         TRect r{44, 2, 62, 18};
         c.DrawEdge(r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
       }},
      {KvCanvasOpKind::DrawFrameControl, [](TCanvas& c) {
         TRect r{20, 30, 34, 40};
         c.DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
       }},
      {KvCanvasOpKind::Draw, [&](TCanvas& c) { c.Draw(50, 30, picture.get()); }},
      {KvCanvasOpKind::StretchDraw, [&](TCanvas& c) { c.StretchDraw({0, 30, 12, 40}, picture.get()); }},
      {KvCanvasOpKind::PatBlt, [](TCanvas& c) { c.PatBlt({8, 8, 12, 12}, cmDstInvert); }},
      {KvCanvasOpKind::SetPixel, [](TCanvas& c) { c.SetPixel(63, 39, clBlue); }},
  };
  for (const TCall& call : calls) {
    SCOPED_TRACE(static_cast<int>(call.Kind));
    auto recorded = White(64, 40), silent = White(64, 40);
    for (TBitmap* b : {recorded.get(), silent.get()}) {
      b->Canvas()->Brush()->SetColor(clYellow);
      b->Canvas()->Pen()->SetColor(clGreen);
      b->Canvas()->ClearOperations();
    }
    silent->Canvas()->SetRecording(false);
    call.Draw(*recorded->Canvas());
    call.Draw(*silent->Canvas());
    ASSERT_EQ(recorded->Canvas()->Operations().size(), 1u);
    EXPECT_EQ(recorded->Canvas()->Operations()[0].Kind, call.Kind);
    EXPECT_EQ(recorded->Canvas()->Operations()[0].Graphic, nullptr);  // nothing kept past the call
    EXPECT_TRUE(silent->Canvas()->Operations().empty());
    EXPECT_GT(CountColour(*recorded, clWhite), 0);
    bool same = true;
    for (int y = 0; y < 40 && same; ++y)
      for (int x = 0; x < 64 && same; ++x) same = recorded->Pixel(x, y) == silent->Pixel(x, y);
    EXPECT_TRUE(same);
    EXPECT_LT(CountColour(*recorded, clWhite), 64 * 40);  // the raster drew something
  }
}

TEST(Canvas, ChangeEventsSurroundEachOperation) {
  Counter changing, changed;
  TCanvas c;
  c.OnChanging = TNotifyEvent(&changing, &Counter::Hit);
  c.OnChange = TNotifyEvent(&changed, &Counter::Hit);
  c.FillRect({0, 0, 1, 1});
  c.TextOut(0, 0, "a");
  EXPECT_EQ(changing.Count, 2);
  EXPECT_EQ(changed.Count, 2);
}

TEST(Canvas, HandlesReachTheirCanvasAndUnknownHandlesDoNothing) {
  auto b = White(40, 20);
  HDC dc = b->Canvas()->Handle();
  EXPECT_EQ(TCanvas::FromHandle(dc), b->Canvas());
  TRect r{0, 0, 0, 0};
  EXPECT_EQ(DrawText(dc, "abc", -1, &r, DT_CALCRECT | DT_SINGLELINE), 11);
  EXPECT_EQ(r.Right, 18);
  TSize s;
  EXPECT_TRUE(GetTextExtentPoint32(dc, "abcd", 2, &s));
  EXPECT_EQ(s.cx, 12);
  EXPECT_EQ(DrawText(0x7FFFFFF, "abc", -1, &r, 0), 0);
  EXPECT_FALSE(DrawFrameControl(0x7FFFFFF, &r, DFC_BUTTON, DFCS_BUTTONPUSH));
  b.reset();
  EXPECT_EQ(TCanvas::FromHandle(dc), nullptr);
}

TEST(Canvas, FrameControlsShowTheirState) {
  // A check box is drawn differently checked and not, and inactive in gray.
  auto plain = White(13, 13), checked = White(13, 13), inactive = White(13, 13);
  TRect r{0, 0, 13, 13};
  plain->Canvas()->DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONCHECK);
  checked->Canvas()->DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  inactive->Canvas()->DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
  EXPECT_GT(CountColour(*checked, clBlack), CountColour(*plain, clBlack));
  EXPECT_GT(CountColour(*inactive, clGray), CountColour(*checked, clGray));
  // A push button fills with the button face and adjusts the rectangle to its face.
  auto button = White(20, 10);
  TRect br{0, 0, 20, 10};
  button->Canvas()->DrawFrameControl(br, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
  EXPECT_EQ(br, (TRect{2, 2, 18, 8}));
  EXPECT_EQ(button->Pixel(10, 5), clSilver);
  // A combo box button shows a down arrow.
  auto combo = White(16, 16);
  TRect cr{0, 0, 16, 16};
  combo->Canvas()->DrawFrameControl(cr, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
  EXPECT_GT(CountColour(*combo, clBlack), 0);
}

TEST(Canvas, Frame3DAndDrawEdgeShrinkTheRectangle) {
  auto b = White(10, 10);
  TRect r{0, 0, 10, 10};
  Frame3D(b->Canvas(), r, clWhite, clGray, 2);
  EXPECT_EQ(r, (TRect{2, 2, 8, 8}));
  EXPECT_EQ(b->Pixel(9, 9), clGray);
  EXPECT_EQ(b->Pixel(9, 0), clGray);
  TRect e{0, 0, 10, 10};
  auto d = White(10, 10);
  d->Canvas()->DrawEdge(e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(e, (TRect{2, 2, 8, 8}));
  EXPECT_EQ(d->Pixel(0, 0), clGray);
  EXPECT_EQ(d->Pixel(9, 9), clWhite);
}

TEST(Bitmap, TransparentDrawLeavesTheTransparentColourOut) {
  TBitmap glyph(3, 2);
  glyph.Canvas()->Brush()->SetColor(clFuchsia);
  glyph.Canvas()->FillRect({0, 0, 3, 2});
  glyph.SetPixel(1, 0, clBlack);
  EXPECT_EQ(glyph.TransparentColor(), clFuchsia);  // the bottom-left pixel
  glyph.SetTransparent(true);

  auto dest = White(5, 5);
  dest->Canvas()->Draw(1, 1, &glyph);
  EXPECT_EQ(dest->Pixel(2, 1), clBlack);
  EXPECT_EQ(CountColour(*dest, clFuchsia), 0);
  EXPECT_EQ(CountColour(*dest, clWhite), 24);

  // A fixed transparent colour wins over the bottom-left pixel.
  glyph.SetTransparentColor(clBlack);
  EXPECT_EQ(glyph.TransparentMode(), tmFixed);
  auto dest2 = White(5, 5);
  dest2->Canvas()->Draw(0, 0, &glyph);
  EXPECT_EQ(CountColour(*dest2, clFuchsia), 5);
  EXPECT_EQ(CountColour(*dest2, clBlack), 0);

  // Stretched drawing samples the nearest pixel.
  glyph.SetTransparent(false);
  auto big = White(6, 4);
  big->Canvas()->StretchDraw({0, 0, 6, 4}, &glyph);
  EXPECT_EQ(CountColour(*big, clBlack), 4);
}

TEST(Bitmap, BrushCopyReplacesOneColourWithTheBrush) {
  TBitmap src(2, 1);
  src.SetPixel(0, 0, clRed);
  src.SetPixel(1, 0, clBlue);
  auto dest = White(2, 1);
  dest->Canvas()->Brush()->SetColor(clBtnFace);
  dest->Canvas()->BrushCopy({0, 0, 2, 1}, &src, {0, 0, 2, 1}, clRed);
  EXPECT_EQ(dest->Pixel(0, 0), clSilver);
  EXPECT_EQ(dest->Pixel(1, 0), clBlue);
  EXPECT_EQ(dest->Canvas()->Operations().back().Color, clRed);
}

TEST(Bitmap, CopyRectUsesTheCopyMode) {
  TBitmap src(2, 2);
  src.Canvas()->Brush()->SetColor(clBlack);
  src.Canvas()->FillRect({0, 0, 1, 2});
  auto dest = White(2, 2);
  dest->Canvas()->SetCopyMode(cmNotSrcCopy);
  dest->Canvas()->CopyRect({0, 0, 2, 2}, src.Canvas(), {0, 0, 2, 2});
  EXPECT_EQ(dest->Pixel(0, 0), clWhite);
  EXPECT_EQ(dest->Pixel(1, 0), clBlack);

  // Scrolling a picture within itself copies the picture as it was.
  TBitmap strip(4, 1);
  for (int x = 0; x < 4; ++x) strip.SetPixel(x, 0, static_cast<TColor>(x + 1));
  strip.Canvas()->CopyRect({1, 0, 4, 1}, strip.Canvas(), {0, 0, 3, 1});
  for (int x = 1; x < 4; ++x) EXPECT_EQ(strip.Pixel(x, 0), static_cast<TColor>(x)) << x;
}

TEST(Bitmap, ResizeKeepsTheSharedPartAndPixelsOutsideAreNone) {
  TBitmap b(2, 2);
  b.SetPixel(1, 1, clRed);
  b.SetSize(3, 3);
  EXPECT_EQ(b.Pixel(1, 1), clRed);
  EXPECT_EQ(b.Pixel(2, 2), clWhite);
  EXPECT_EQ(b.Pixel(3, 0), clNone);
  EXPECT_EQ(b.Pixel(-1, 0), clNone);
  b.SetPixel(5, 5, clRed);  // ignored
  b.SetSize(0, 0);
  EXPECT_TRUE(b.Empty());
  EXPECT_THROW(b.ScanLine(0), EInvalidGraphicOperation);
  TBitmap copy;
  b.SetSize(2, 1);
  b.SetPixel(0, 0, clRed);
  copy.Assign(&b);
  EXPECT_EQ(copy.Pixel(0, 0), clRed);
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
}
