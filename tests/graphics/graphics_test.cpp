// Colours, fonts, text metrics, the canvas's drawing and recording.
#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/fonts.h"
#include "platform/os/config.h"

#include "platform/rtl/codepage.h"

namespace {

// Counts notifications of a graphics object.
struct Counter : TObject {
  // Deriving from TObject lets the counter be the target of a TNotifyEvent. The sender is ignored,
  // so one counter can't tell several sources apart.
  int Count = 0;
  void Hit(TObject*) { ++Count; }
};

// A white bitmap of the given size with a 24-bit format.
std::unique_ptr<TBitmap> White(int w, int h) {
  // Nothing is filled here: a new bitmap already starts out white, and the pixel counts in the
  // tests below depend on it.
  auto b = std::make_unique<TBitmap>(w, h);
  b->SetPixelFormat(pf24bit);
  return b;
}

// The number of pixels of one colour.
int CountColour(const TBitmap& b, TColor c) {
  // The comparison adds 0 or 1. Only exact matches count, so the blended edge pixels of glyphs
  // belong to neither the text nor the background colour.
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == c;
  return n;
}

// The bounding box of the pixels that are not white.
TRect InkBounds(const TBitmap& b) {
  // The box starts inside out, so the first ink pixel sets all four sides. Right and Bottom are
  // exclusive: a single pixel at (3, 2) gives {3, 2, 4, 3}. A bitmap without ink returns the
  // inverted start box, whose width is negative.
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

// The Chinese face the module's forms name, at a size: half-width Latin, full-width Han.
void UseSongTi(TFont* f, Integer height) {
  // The callers pass a negative height, which is the em size in pixels; a positive one would be
  // taken as the height of the cell.
  f->SetName(DesignText("宋体"));
  f->SetHeight(height);
}

// Every pixel of a bitmap, row by row.
std::vector<TColor> SavePixels(const TBitmap& b) {
  std::vector<TColor> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(b.Pixel(x, y));
  return out;
}

// The rectangle is taken by value, so OffsetRect moves a copy and the caller's reference box can
// be used again for the next case.
TRect Shifted(TRect r, Integer dx, Integer dy) {
  OffsetRect(r, dx, dy);
  return r;
}

}  // namespace

TEST(Colours, SystemColoursResolveThroughThePaletteOthersStay) {
  // Values with the high bit set are indexes into the system palette and get resolved; plain
  // colours such as 0x00AFFFFF pass through. An index outside the palette, here 200, gives black
  // instead of an error.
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
  // A system colour is 0x80000000 plus its index: 15 for the button face, 2 for the active
  // caption.
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0x8000000F));
  EXPECT_EQ(clActiveCaption, static_cast<TColor>(0x80000002));
}

TEST(Font, SizeAndHeightFollowPixelsPerInch) {
  TFont f;
  // Heights are points times pixels per inch over 72, negated. At 96 per inch, size 8 gives 10.67,
  // rounded to 11, and back again 8.25, rounded to 8. Size 9 gives exactly 12.
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  f.SetSize(9);
  EXPECT_EQ(f.Height(), -12);
  // A negative height is the character height: the face is set to that many pixels per em,
  // and a line of text is as high as the face's cell.
  EXPECT_EQ(GetTextMetricsOf(f).EmHeight, 12);
  EXPECT_EQ(f.PixelHeight(), GetTextMetricsOf(f).Height);
  for (const char* face : {"MS Sans Serif", "宋体"}) {
    f.SetName(DesignText(face));
    for (Integer cell : {13, 16, 20}) {
      f.SetHeight(cell);  // a positive height is the cell height
      EXPECT_EQ(f.PixelHeight(), cell) << face;
    }
  }
  TFont big;
  // At 120 pixels per inch the same 9 points become 9 * 120 / 72 = 15 pixels.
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
  // Two notifications for three calls: the first colour and the style count, the repeated colour
  // does not.
  EXPECT_EQ(counter.Count, 2);

  TFont g;
  g.SetName("Tahoma");
  g.SetCharset(GB2312_CHARSET);
  g.SetHeight(-12);
  g.SetStyle({fsItalic});
  f.Assign(&g);
  // Assign changes name, character set, height, style and colour, yet it must notify once, not
  // once per property.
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
  // A set property takes its value as text in brackets, the names separated by commas.
  SetPropValue(&f, "Style", Variant("[fsBold,fsItalic]"));
  EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsItalic}));
  // Storing both properties would hold the same fact twice, so Size is reported as not stored.
  EXPECT_FALSE(IsStoredProp(&f, GetPropInfo(&f, "Size")));  // Height carries the size
}

TEST(TextMetrics, TheChineseFaceIsHalfWidthLatinAndFullWidthHanInASimSunCell) {
  SetSystemCodePage(936);
  TCanvas c;
  const AnsiString chinese = DesignText("中文");
  for (Integer em : {11, 12, 13, 15, 16}) {
    UseSongTi(c.Font(), -em);
    // Half an em rounded up: 11 and 12 give 6, 13 gives 7, 15 and 16 give 8. At 13, "abc" is 21
    // wide, or 24 in bold, and a Latin letter with two Han characters is 7 + 26 = 33.
    const Integer half = (em + 1) / 2;
    struct Case {
      AnsiString Text;
      bool Bold;
      Integer Width;
    } cases[] = {
        {"", false, 0},
        {"W", false, half},
        {"abc", false, 3 * half},
        {chinese, false, 2 * em},
        {"a" + chinese, false, half + 2 * em},
        // The face has no bold: its outlines are emboldened and each character is one wider.
        {"abc", true, 3 * (half + 1)},
        {chinese, true, 2 * (em + 1)},
        {"a\r\nb", false, 2 * half},
    };
    for (const Case& k : cases) {
      // The font lives on from case to case, so the style is set both ways and not only for the
      // bold cases.
      c.Font()->SetStyle(k.Bold ? TFontStyles{fsBold} : TFontStyles{});
      EXPECT_EQ(c.TextWidth(k.Text), k.Width) << em << " " << k.Text;
      // SimSun's cell is one em high, whatever the text.
      EXPECT_EQ(c.TextHeight(k.Text), em) << em;
    }
  }
  EXPECT_EQ(KvFontFaceOf(*c.Font()).Face, "宋体");
  // This relies on the last case in the table being a plain one, since the loop leaves its style
  // on the font.
  EXPECT_FALSE(KvFontFaceOf(*c.Font()).SyntheticBold);
  c.Font()->SetStyle({fsBold});
  EXPECT_TRUE(KvFontFaceOf(*c.Font()).SyntheticBold);
}

TEST(TextMetrics, TheLatinFacesSetTheirLettersAsNarrowAsTheFacesTheyStandFor) {
  // Tahoma's 26 lowercase letters add up to about 12.6 ems (MS Sans Serif's and Arial's to
  // about as much, Verdana's to about 14.5): the English windows' captions were laid out in
  // that room. A face a tenth wider runs the captions out of their controls.
  const AnsiString letters = "abcdefghijklmnopqrstuvwxyz";
  struct Case {
    const char* Face;
    double Ems;
  } cases[] = {{"Tahoma", 12.6}, {"MS Sans Serif", 12.6}, {"Arial", 12.6}, {"Verdana", 14.5}};
  TCanvas c;
  for (const Case& k : cases)
    for (Integer em : {11, 12, 13, 16}) {
      c.Font()->SetName(k.Face);
      c.Font()->SetHeight(-em);
      const double ems = static_cast<double>(c.TextWidth(letters)) / static_cast<double>(em);
      EXPECT_NEAR(ems, k.Ems, k.Ems * 0.07) << k.Face << " at " << em << " pixels";
    }
}

TEST(TextMetrics, WidthsAreTheSumOfTheAdvancesAndEveryTextIsOneCellHigh) {
  SetSystemCodePage(936);
  TBitmap b(10, 10);
  TCanvas* c = b.Canvas();
  for (const char* face : {"MS Sans Serif", "Tahoma", "宋体", "Courier New"}) {
    c->Font()->SetName(DesignText(face));
    c->Font()->SetHeight(-12);
    for (bool bold : {false, true}) {
      c->Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
      const KvTextMetrics m = GetTextMetricsOf(*c->Font());
      EXPECT_EQ(m.Height, m.Ascent + m.Descent) << face;
      EXPECT_EQ(m.EmHeight, 12) << face;
      const AnsiString text = "Ab " + DesignText("条件");
      Integer sum = 0;
      // Each character is measured alone, the Han ones as whole two-byte characters. Equality with
      // the width of the full text rules out kerning and rounding over the whole run.
      for (const char* part : {"A", "b", " "}) sum += c->TextWidth(part);
      sum += c->TextWidth(DesignText("条")) + c->TextWidth(DesignText("件"));
      EXPECT_EQ(c->TextWidth(text), sum) << face;
      EXPECT_EQ(c->TextExtent(text), (TSize{sum, m.Height})) << face;
      EXPECT_EQ(c->TextHeight("x"), m.Height) << face;
      // Line breaks take no room.
      EXPECT_EQ(c->TextWidth("A\r\nb"), c->TextWidth("Ab")) << face;
    }
    // Bold is never narrower.
    c->Font()->SetStyle({});
    // The loop above ends in bold, so the plain width is only valid after the style has been
    // cleared.
    const Integer plain = c->TextWidth("Report");
    c->Font()->SetStyle({fsBold});
    EXPECT_GE(c->TextWidth("Report"), plain) << face;
  }
  // Latin faces draw Han characters with the Chinese face, as wide as in it.
  c->Font()->SetStyle({});
  c->Font()->SetName("Tahoma");
  // The height is still -12 from the loop, and a Han character is one em wide.
  EXPECT_EQ(c->TextWidth(DesignText("中")), 12);
}

TEST(TextMetrics, ALeadByteAtTheEndCountsAsOneSingleByteCharacter) {
  SetSystemCodePage(936);
  TCanvas c;
  UseSongTi(c.Font(), -12);
  // D6 is the first byte of a two-byte character in code page 936. With nothing after it, it must
  // count as a character of its own, without a read past the end of the text. With its second byte
  // present, as in the next check, three bytes make two characters.
  EXPECT_EQ(kv_graphics::SplitChars(std::string("a\xD6"), 936).size(), 2u);
  EXPECT_EQ(kv_graphics::SplitChars(DesignText("a中"), 936).size(), 2u);
  EXPECT_GT(c.TextWidth(std::string("\xD6")), 0);
  EXPECT_EQ(c.TextWidth(std::string("a\xD6")), c.TextWidth("a") + c.TextWidth(std::string("\xD6")));
}

TEST(TextMetrics, BytesAreCharactersOfTheFontsCodePage) {
  // 中文 in GB2312 and in BIG5: each is two Han characters in its own character set.
  SetSystemCodePage(936);
  TCanvas c;
  UseSongTi(c.Font(), -12);
  const AnsiString gb = DesignText("中文");
  const AnsiString big5 = Utf8ToCodePage("中文", 950);
  ASSERT_NE(gb, big5);
  // The default and ANSI character sets both follow the system code page, 936 here, while the
  // Chinese and OEM sets name their own.
  struct Case {
    TFontCharset Charset;
    int CodePage;
  } cases[] = {{GB2312_CHARSET, 936}, {CHINESEBIG5_CHARSET, 950}, {DEFAULT_CHARSET, 936}, {ANSI_CHARSET, 936},
               {OEM_CHARSET, 437}};
  for (const Case& k : cases) {
    c.Font()->SetCharset(k.Charset);
    EXPECT_EQ(FontCodePage(*c.Font()), k.CodePage) << int(k.Charset);
  }
  c.Font()->SetCharset(CHINESEBIG5_CHARSET);
  // Two Han characters of 12 pixels each. Read in another code page, the same bytes could split
  // differently.
  EXPECT_EQ(c.TextWidth(big5), 24);
  // The same bytes drawn as one picture or the other: only the right code page draws 中文.
  auto draw = [&](const AnsiString& text, TFontCharset charset) {
    // The clear brush keeps the background out of the picture, so two results can differ only in
    // the glyphs drawn.
    auto b = White(40, 16);
    UseSongTi(b->Canvas()->Font(), -12);
    b->Canvas()->Font()->SetCharset(charset);
    b->Canvas()->Font()->SetColor(clBlack);
    b->Canvas()->Brush()->SetStyle(bsClear);
    b->Canvas()->TextOut(0, 0, text);
    return SavePixels(*b);
  };
  EXPECT_EQ(draw(gb, GB2312_CHARSET), draw(big5, CHINESEBIG5_CHARSET));
  // The counter-check: bytes in GB2312 order read as BIG5 must give other glyphs, or the equality
  // above would prove nothing about the code page.
  EXPECT_NE(draw(gb, GB2312_CHARSET), draw(gb, CHINESEBIG5_CHARSET));
}

TEST(TextMetrics, TheTableFindsFacesByAnyOfTheirNamesAndTheConfigurationAddsEntries) {
  SetSystemCodePage(936);
  TFont f;
  // A known name wins, in any case and in its localized spellings. An unknown one falls back by
  // character set, to the Chinese face for GB2312. With the default set, an unknown name written
  // in Chinese characters also leads to the Chinese face.
  struct Case {
    AnsiString Name;
    TFontCharset Charset;
    const char* Face;
  } cases[] = {
      {"Tahoma", DEFAULT_CHARSET, "Tahoma"},
      {"tahoma", DEFAULT_CHARSET, "Tahoma"},
      {"SimSun", GB2312_CHARSET, "SimSun"},
      {DesignText("宋体"), GB2312_CHARSET, "宋体"},
      {Utf8ToCodePage("宋體", 950), CHINESEBIG5_CHARSET, "宋體"},
      {"Unheard Of", DEFAULT_CHARSET, "MS Sans Serif"},
      {"Unheard Of", GB2312_CHARSET, "宋体"},
      {DesignText("某某体"), DEFAULT_CHARSET, "宋体"},
  };
  for (const Case& k : cases) {
    f.SetName(k.Name);
    f.SetCharset(k.Charset);
    EXPECT_EQ(KvFontFaceOf(f).Face, k.Face) << k.Name;
  }
  // An entry of the configuration: its own face, and the cell it gives.
  PlatformConfig config = *CurrentPlatformConfig();
  // The configuration is shared by the whole process, so the copy taken here has to be put back at
  // the end, or later tests would see the added entry.
  const PlatformConfig saved = config;
  // The two numbers are ascent and descent as parts of the em: at 16 pixels, 0.75 gives 12 and
  // 0.25 gives 4, so the cell is 16 high.
  config.FontSubstitutes["Unheard Of"] = {"DejaVu Sans Mono", 0.75, 0.25};
  SetPlatformConfig(config);
  f.SetName("Unheard Of");
  f.SetCharset(DEFAULT_CHARSET);
  f.SetHeight(-16);
  EXPECT_EQ(KvFontFaceOf(f).Family, "DejaVu Sans Mono");
  EXPECT_EQ(GetTextMetricsOf(f).Ascent, 12);
  EXPECT_EQ(GetTextMetricsOf(f).Height, 16);
  // A face that is not installed is an error that names it, never another face.
  config.FontSubstitutes["Unheard Of"] = {"No Such Family Anywhere", 0, 0};
  SetPlatformConfig(config);
  try {
    (void)f.PixelHeight();
    ADD_FAILURE() << "a face that is not installed drew";
  } catch (const EFontNotInstalled& e) {
    EXPECT_NE(e.Message().find("No Such Family Anywhere"), AnsiString::npos) << e.Message();
  }
  SetPlatformConfig(saved);
  // The font object was not touched after the restore, so this also shows that it doesn't hold on
  // to a face found under the earlier configuration.
  EXPECT_EQ(KvFontFaceOf(f).Face, "MS Sans Serif");
}

TEST(DrawText, CalcRectMeasuresWithoutDrawing) {
  auto b = White(200, 100);
  TCanvas* c = b->Canvas();
  c->Font()->SetHeight(-12);
  const Integer h = c->TextHeight("x");
  // The rectangle starts empty at (10, 10). Measuring keeps that corner and moves only the right
  // and bottom sides; the return value is the height alone.
  TRect r{10, 10, 10, 10};
  EXPECT_EQ(c->DrawText("abcd", r, DT_CALCRECT | DT_SINGLELINE), h);
  EXPECT_EQ(r, (TRect{10, 10, 10 + c->TextWidth("abcd"), 10 + h}));
  // Two hard lines; the wider one sets the width.
  r = {0, 0, 0, 0};
  EXPECT_EQ(c->DrawText("ab\r\nabcdef", r, DT_CALCRECT), 2 * h);
  EXPECT_EQ(r.Right, c->TextWidth("abcdef"));
  // "&&" shows one ampersand, "&F" underlines F: the prefix characters take no room.
  r = {0, 0, 0, 0};
  c->DrawText("&File &&", r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.Right, c->TextWidth("File &"));
  r = {0, 0, 0, 0};
  // With DT_NOPREFIX the ampersand is ordinary text and takes its full width again.
  c->DrawText("&File", r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(r.Right, c->TextWidth("&File"));
  // Measuring must leave no trace in either place, the recorded operations or the pixels.
  EXPECT_TRUE(c->Operations().empty());
  EXPECT_EQ(CountColour(*b, clWhite), 200 * 100);
}

TEST(DrawText, WordBreakWrapsAtBlanksAndBetweenDoubleByteCharacters) {
  SetSystemCodePage(936);
  for (const char* face : {"宋体", "MS Sans Serif"}) {
    TCanvas c;
    c.Font()->SetName(DesignText(face));
    c.Font()->SetHeight(-12);
    auto width = [&](const char* utf8) { return c.TextWidth(DesignText(utf8)); };
    const Integer h = c.TextHeight("x");
    // Width is the room offered, Lines what must come out. One spare pixel after "aaa bbb" is too
    // little for another word. Room for "aaa b" moves the whole of "bbb" to the next line. Three
    // Han characters plus 2 pixels can't take a fourth, so the break falls between characters.
    // Empty text still makes one line.
    struct Case {
      const char* Text;
      Integer Width;
      std::vector<const char*> Lines;
    } cases[] = {
        {"aaa bbb ccc", width("aaa bbb") + 1, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", width("aaa b"), {"aaa", "bbb", "ccc"}},
        {"abcdefgh", width("abc"), {"abcdefgh"}},  // a long word stays whole
        {"一二三四五", width("一二三") + 2, {"一二三", "四五"}},
        {"", 40, {""}},
    };
    for (const Case& k : cases) {
      TRect r{0, 0, k.Width, 0};
      // Despite its name, lines is a height in pixels: the number of lines times the cell height.
      const Integer lines = c.DrawText(DesignText(k.Text), r, DT_CALCRECT | DT_WORDBREAK);
      Integer widest = 0;
      for (const char* line : k.Lines) widest = std::max(widest, width(line));
      EXPECT_EQ(lines, h * static_cast<Integer>(k.Lines.size())) << face << " " << k.Text;
      // The right side follows the widest line, not the room offered. It shrinks for short lines
      // and grows past k.Width for the long word that stays whole.
      EXPECT_EQ(r.Right, widest) << face << " " << k.Text;
      // Drawn, the lines are the ones measured, one cell apart.
      TRect d{0, 0, k.Width, 100};
      // The canvas is shared by all cases and each drawing adds one operation, so the earlier ones
      // are cleared for the count of 1 to hold.
      c.ClearOperations();
      c.DrawText(DesignText(k.Text), d, DT_WORDBREAK);
      ASSERT_EQ(c.Operations().size(), 1u);
      const auto& runs = c.Operations()[0].Runs;
      ASSERT_EQ(runs.size(), k.Lines.size()) << face << " " << k.Text;
      for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].Text, DesignText(k.Lines[i])) << face;
        EXPECT_EQ(runs[i].At.Y, h * static_cast<Integer>(i)) << face;
      }
    }
  }
}

TEST(DrawText, AlignmentPlacesTheGlyphs) {
  // Text "ab" in (0, 0, 100, 40): each alignment places the same ink at the cell's place.
  TCanvas measure;
  measure.Font()->SetHeight(-12);
  const Integer w = measure.TextWidth("ab"), h = measure.TextHeight("ab");
  // X and Y follow from the room left over in the 100 x 40 rectangle, divided by two where the
  // text is centred. Integer division decides which side gets an odd pixel.
  struct Case {
    unsigned Flags;
    Integer X, Y;  // the cell's top-left corner
  } cases[] = {
      {DT_SINGLELINE, 0, 0},
      {DT_SINGLELINE | DT_CENTER, (100 - w) / 2, 0},
      {DT_SINGLELINE | DT_RIGHT, 100 - w, 0},
      {DT_SINGLELINE | DT_VCENTER | DT_CENTER, (100 - w) / 2, (40 - h) / 2},
      {DT_SINGLELINE | DT_BOTTOM, 0, 40 - h},
      {DT_VCENTER, 0, 0},  // vertical placement needs a single line
  };
  TRect ink0;
  for (const Case& k : cases) {
    auto b = White(100, 40);
    TCanvas* c = b->Canvas();
    c->Font()->SetHeight(-12);
    c->Font()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    TRect r{0, 0, 100, 40};
    c->DrawText("ab", r, k.Flags);
    const TRect ink = InkBounds(*b);
    // The plain case must stay first in the table: it supplies the reference ink that the other
    // cases are compared with after shifting.
    if (k.Flags == DT_SINGLELINE) {
      ink0 = ink;
      // The ink lies inside the cell and fills most of its width.
      TRect inside;
      EXPECT_TRUE(IntersectRect(inside, ink, Bounds(0, 0, w, h)));
      // An intersection equal to the ink itself means that no ink lies outside the cell.
      EXPECT_EQ(inside, ink);
      EXPECT_GT(ink.Width(), w / 2);
    }
    EXPECT_EQ(ink, Shifted(ink0, k.X, k.Y)) << k.Flags;
  }
}

TEST(DrawText, EndEllipsisCutsTheTextToTheRectangle) {
  auto b = White(100, 20);
  TCanvas* c = b->Canvas();
  c->Font()->SetHeight(-12);
  c->Brush()->SetStyle(bsClear);
  // The longest start of the text that fits with the three dots.
  const std::string text = "abcdefghij";
  std::string fits;
  // The dots are measured together with the letters. The loop stops at the first length that no
  // longer fits in 40 pixels, leaving the longest fitting text in fits.
  for (std::size_t n = 0; n <= text.size() && c->TextWidth(text.substr(0, n) + "...") <= 40; ++n)
    fits = text.substr(0, n) + "...";
  ASSERT_FALSE(fits.empty());
  // Guards the test itself: if the result were as long as the text, nothing would have needed
  // cutting.
  ASSERT_LT(fits.size(), text.size());
  TRect r{0, 0, 40, 20};
  c->DrawText(text, r, DT_SINGLELINE | DT_END_ELLIPSIS);
  ASSERT_EQ(c->Operations().size(), 1u);
  EXPECT_EQ(c->Operations()[0].Runs.at(0).Text, fits);
  EXPECT_LE(InkBounds(*b).Right, c->TextWidth(fits));
  // Ink to the right of the kept letters proves that the dots were drawn, and not merely recorded.
  EXPECT_GT(InkBounds(*b).Right, c->TextWidth(fits.substr(0, fits.size() - 3)));
  // Without the ellipsis the whole text is drawn and clipped to the rectangle.
  auto clipped = White(100, 20), whole = White(100, 20);
  // The same text goes into a rectangle of 40 and one of 100 pixels. Equal pixels in the first 40
  // columns show that clipping cuts the glyphs off without moving or changing them.
  for (auto* p : {clipped.get(), whole.get()}) {
    p->Canvas()->Font()->SetHeight(-12);
    TRect r2{0, 0, p == clipped.get() ? 40 : 100, 20};
    p->Canvas()->DrawText(text, r2, DT_SINGLELINE);
  }
  EXPECT_LE(InkBounds(*clipped).Right, 40);
  EXPECT_GT(InkBounds(*whole).Right, 40);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(clipped->Pixel(x, y), whole->Pixel(x, y)) << x << "," << y;
}

TEST(DrawText, TheAcceleratorIsUnderlined) {
  auto b = White(60, 20);
  TCanvas* c = b->Canvas();
  c->Font()->SetHeight(-12);
  c->Brush()->SetStyle(bsClear);
  TRect r{0, 0, 60, 20};
  c->DrawText("a&bc", r, DT_SINGLELINE);
  // The underline row of the cell is inked (in the full font colour) only under "b".
  const KvTextMetrics m = GetTextMetricsOf(*c->Font());
  // The underline must cover exactly the advance of "b", from the end of "a" up to but not
  // including the end of "ab". Every other column of that row has to be something other than full
  // black.
  const Integer from = c->TextWidth("a"), to = c->TextWidth("ab");
  for (int x = 0; x < 60; ++x)
    EXPECT_EQ(b->Pixel(x, m.UnderlineTop) == clBlack, x >= from && x < to) << x;
  // The line lies below the baseline, at or under the ascent, and still inside the cell, so a clip
  // to the text's own height doesn't lose it.
  EXPECT_GT(m.UnderlineTop, m.Ascent - 1);
  EXPECT_LT(m.UnderlineTop, m.Height);
}

TEST(DrawText, UnderlineAndStrikeOutStylesDrawTheirRowsAcrossTheText) {
  for (const char* face : {"MS Sans Serif", "宋体"}) {
    auto b = White(80, 20);
    TCanvas* c = b->Canvas();
    c->Font()->SetName(DesignText(face));
    c->Font()->SetHeight(-13);
    c->Font()->SetStyle({fsUnderline, fsStrikeOut});
    c->Font()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(5, 2, "ab c");
    const KvTextMetrics m = GetTextMetricsOf(*c->Font());
    const Integer w = c->TextWidth("ab c");
    // The text starts at y = 2, so the rows of the metrics are offset by 2. Both lines must run
    // unbroken under the blank in "ab c" and stop exactly at the text's width.
    for (Integer row : {m.UnderlineTop, m.StrikeOutTop})
      for (Integer x = 0; x < 80; ++x)
        EXPECT_EQ(b->Pixel(x, 2 + row) == clBlack, x >= 5 && x < 5 + w) << face << " " << row << " " << x;
    EXPECT_NE(m.UnderlineTop, m.StrikeOutTop);
  }
}

TEST(TextOut, OpaqueBackgroundAndPenPosition) {
  auto b = White(50, 20);
  TCanvas* c = b->Canvas();
  c->Font()->SetHeight(-10);
  const TSize blanks = c->TextExtent("  ");
  ASSERT_GT(blanks.cx, 0);
  c->Brush()->SetColor(clYellow);
  c->TextOut(2, 3, "  ");  // blanks: background only
  // Blanks have no ink, so the number of yellow pixels is exactly the area of the cell. Any letter
  // would have covered or blended some of them.
  EXPECT_EQ(CountColour(*b, clYellow), blanks.cx * blanks.cy);
  // The pen moves to the end of the text horizontally and stays at its top, ready for the next
  // piece on the same line.
  EXPECT_EQ(c->PenPos(), (TPoint{2 + blanks.cx, 3}));
  c->Brush()->SetStyle(bsClear);
  c->TextOut(20, 3, "  ");
  EXPECT_EQ(CountColour(*b, clYellow), blanks.cx * blanks.cy);
  // The background mode can be switched through the handle too.
  c->Brush()->SetColor(clLime);
  // The call returns the mode in force before it. That is OPAQUE, although the brush was clear for
  // the previous text: the colour set in between goes with an opaque background.
  EXPECT_EQ(SetBkMode(c->Handle(), TRANSPARENT), OPAQUE);
  c->TextOut(30, 3, "  ");
  EXPECT_EQ(CountColour(*b, clLime), 0);
}

TEST(TextOut, GlyphsAreBlendedOntoTheBackgroundInTheFontColour) {
  auto b = White(40, 20);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clBlue);
  c->FillRect(Rect(0, 0, 40, 20));
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetColor(clYellow);
  // Large enough that the stems cover whole pixels.
  c->Font()->SetHeight(-16);
  c->TextOut(2, 1, "Ag");
  // Every pixel lies between the background and the font colour: full ink is yellow, the
  // edges of the glyphs mix the two; nothing else appears.
  int ink = 0, edge = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const TColor p = b->Pixel(x, y);
      if (p == clBlue) continue;
      EXPECT_EQ(GetRValue(p), GetGValue(p)) << x << "," << y;
      EXPECT_EQ(static_cast<int>(GetRValue(p)) + GetBValue(p), 255) << x << "," << y;
      (p == clYellow ? ink : edge)++;
    }
  EXPECT_GT(ink, 0);
  EXPECT_GT(edge, 0);
}

TEST(RasterOperations, TruthTablesOfTheCopyModes) {
  // In each byte the bits of F0, CC and AA run through all eight combinations of pattern, source
  // and destination. One call therefore yields the whole truth table of an operation. For the last
  // case, CC & F0 is C0 and ~CC & AA is 22, together E2, which is also the third byte of its code.
  // The masks drop the top byte that ~ sets.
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
  // The target reaches one column past the bitmap, and that part is cut off. Mask pixel 1 lands on
  // column 2 and paints it white; where the mask is black the destination stays.
  c->BitBlt({1, 0, 5, 1}, mask->Canvas(), {0, 0}, 0x00E20746);
  c->Brush()->SetColor(clBtnShadow);
  // The shadow goes last so that it wins where the shifted highlight of wider ink would overlap
  // it. The row ends as silver, gray, white, silver.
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
  // Inverting red, 0x0000FF with red in the low byte, gives 0xFFFF00. Because the operation is its
  // own inverse, the second call has to use the same rectangle to restore all 200 pixels.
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
  // The rectangle covers columns 2 to 7 and rows 2 to 5, six by four pixels, so the outline has 2
  // * (6 + 4) - 4 = 16; the corners count once.
  EXPECT_EQ(CountColour(*b, clBlue), 16);

  // LineTo leaves out its end point.
  c->Pen()->SetColor(clRed);
  c->MoveTo(0, 10);
  c->LineTo(5, 10);
  // Columns 0 to 4 are drawn. A line continued from (5, 10) would draw that pixel itself, so
  // joined lines don't paint a joint twice.
  EXPECT_EQ(CountColour(*b, clRed), 5);
  EXPECT_EQ(b->Pixel(5, 10), clWhite);

  // A filled triangle (the grid's sort marks).
  c->Brush()->SetColor(clLime);
  c->Pen()->SetColor(clLime);
  c->Polygon({{10, 12}, {18, 12}, {14, 16}});
  EXPECT_EQ(b->Pixel(14, 13), clLime);
  // The triangle points down. At row 15 it has narrowed to about columns 13 to 15, which leaves
  // column 11 outside, though it lies within the shape's bounding box.
  EXPECT_EQ(b->Pixel(11, 15), clWhite);

  // A hollow brush draws only the outline.
  auto h = White(10, 10);
  h->Canvas()->Brush()->SetStyle(bsClear);
  h->Canvas()->Rectangle(0, 0, 10, 10);
  // Four sides of a 10 x 10 square without counting corners twice: 2 * (10 + 10) - 4 = 36. Nothing
  // set the pen, so this also fixes its default colour as black and its width as one pixel.
  EXPECT_EQ(CountColour(*h, clBlack), 36);
}

TEST(Canvas, ClippingKeepsExcludedAreasUntouched) {
  auto b = White(10, 10);
  TCanvas* c = b->Canvas();
  c->ExcludeClipRect({0, 0, 5, 10});
  c->Brush()->SetColor(clRed);
  c->FillRect({0, 0, 10, 10});
  // Half of the 100 pixels are excluded, so the fill reaches the other 50.
  EXPECT_EQ(CountColour(*b, clRed), 50);
  EXPECT_EQ(b->Pixel(4, 4), clWhite);
  // Intersecting can only narrow a clip. Without the reset, the 2 x 2 area would lie wholly inside
  // the excluded left half and nothing could be painted.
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
  // The recorder keeps clBtnFace as it was set, not the silver it resolves to, so the tests of
  // painting code can compare with the colour names used there.
  EXPECT_EQ(c.Operations()[0].BrushColor, clBtnFace);
  EXPECT_EQ(c.Operations()[1].Text, "x");
  EXPECT_EQ(c.Operations()[1].FontColor, clGrayText);
  EXPECT_EQ(c.Operations()[2].Flags, DT_SINGLELINE | DT_CENTER);
  // For a frame control the kind of control is recorded in Flags and its state bits in State,
  // whereas for text Flags holds the format.
  EXPECT_EQ(c.Operations()[3].Flags, DFC_BUTTON);
  EXPECT_EQ(c.Operations()[3].State, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
  c.ClearOperations();
  EXPECT_TRUE(c.Operations().empty());
  // Without a bitmap there are no pixels to read, and every position answers clNone.
  EXPECT_EQ(c.Pixel(0, 0), clNone);
}

// Every drawing call, in every shape it comes in, reaches the recorder as one operation and
// the raster as pixels; whether the recorder records changes no pixel.
TEST(Canvas, EachCallIsOneOperationForTheRecorderAndTheSamePixelsForTheRaster) {
  // The red square with a white margin makes both picture calls visible on a white bitmap. The
  // lambdas capture it by reference, so it must live as long as the list of calls.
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
         // DrawText takes the rectangle as a variable it may change, so each call builds its own
         // and both bitmaps get the same input.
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
      // Yellow and green stand out on white, so fills and outlines change pixels. The operations
      // are cleared afterwards so that only the call under test is counted.
      b->Canvas()->Brush()->SetColor(clYellow);
      b->Canvas()->Pen()->SetColor(clGreen);
      b->Canvas()->ClearOperations();
    }
    silent->Canvas()->SetRecording(false);
    call.Draw(*recorded->Canvas());
    call.Draw(*silent->Canvas());
    ASSERT_EQ(recorded->Canvas()->Operations().size(), 1u);
    EXPECT_EQ(recorded->Canvas()->Operations()[0].Kind, call.Kind);
    // The caller may free the picture right after drawing, so a pointer kept in the record could
    // dangle.
    EXPECT_EQ(recorded->Canvas()->Operations()[0].Graphic, nullptr);  // nothing kept past the call
    EXPECT_TRUE(silent->Canvas()->Operations().empty());
    // Some white has to remain: a call that flooded the bitmap, ignoring its own coordinates,
    // would pass the comparison of the two bitmaps.
    EXPECT_GT(CountColour(*recorded, clWhite), 0);
    bool same = true;
    // Both loops stop at the first difference, which gives one failure per call instead of up to
    // 2,560.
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
  // One notification before and one after each operation, for a fill as well as for text, even on
  // a canvas that has no bitmap.
  EXPECT_EQ(changing.Count, 2);
  EXPECT_EQ(changed.Count, 2);
}

TEST(Canvas, HandlesReachTheirCanvasAndUnknownHandlesDoNothing) {
  auto b = White(40, 20);
  HDC dc = b->Canvas()->Handle();
  EXPECT_EQ(TCanvas::FromHandle(dc), b->Canvas());
  TRect r{0, 0, 0, 0};
  TCanvas* c = b->Canvas();
  // A length of -1 means that the text ends at its zero byte. In the call below, the count of 2
  // limits the measurement to "ab".
  EXPECT_EQ(DrawText(dc, "abc", -1, &r, DT_CALCRECT | DT_SINGLELINE), c->TextHeight("abc"));
  EXPECT_EQ(r.Right, c->TextWidth("abc"));
  TSize s;
  EXPECT_TRUE(GetTextExtentPoint32(dc, "abcd", 2, &s));
  EXPECT_EQ(s, c->TextExtent("ab"));
  EXPECT_EQ(DrawText(0x7FFFFFF, "abc", -1, &r, 0), 0);
  EXPECT_FALSE(DrawFrameControl(0x7FFFFFF, &r, DFC_BUTTON, DFCS_BUTTONPUSH));
  // The canvas goes with its bitmap, and its handle must stop resolving at that moment. The
  // pointer c dangles from here on and may not be used again.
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
  // The tick is the only difference between the two boxes, so it has to add black pixels; in the
  // inactive box the same tick adds gray ones.
  EXPECT_GT(CountColour(*checked, clBlack), CountColour(*plain, clBlack));
  EXPECT_GT(CountColour(*inactive, clGray), CountColour(*checked, clGray));
  // A push button fills with the button face and adjusts the rectangle to its face.
  auto button = White(20, 10);
  TRect br{0, 0, 20, 10};
  button->Canvas()->DrawFrameControl(br, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
  // With DFCS_ADJUSTRECT the rectangle returns without the two-pixel border on each side, so the
  // caller can draw its caption inside the face.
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
  // The top right corner takes the second colour: the bottom and right sides win over the top and
  // left ones there.
  EXPECT_EQ(b->Pixel(9, 0), clGray);
  TRect e{0, 0, 10, 10};
  auto d = White(10, 10);
  d->Canvas()->DrawEdge(e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // A sunken edge is two lines thick, and BF_ADJUST takes them off every side. Its outer line is
  // shadow at the top left and highlight at the bottom right.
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
  // Of the glyph's six pixels only the black one is drawn, at (1, 0) plus the offset (1, 1), and
  // the other 24 of the 25 stay white.
  EXPECT_EQ(CountColour(*dest, clWhite), 24);

  // A fixed transparent colour wins over the bottom-left pixel.
  glyph.SetTransparentColor(clBlack);
  // Setting a colour switches the mode by itself. Now black is left out, so the five fuchsia
  // pixels appear.
  EXPECT_EQ(glyph.TransparentMode(), tmFixed);
  auto dest2 = White(5, 5);
  dest2->Canvas()->Draw(0, 0, &glyph);
  EXPECT_EQ(CountColour(*dest2, clFuchsia), 5);
  EXPECT_EQ(CountColour(*dest2, clBlack), 0);

  // Stretched drawing samples the nearest pixel.
  glyph.SetTransparent(false);
  auto big = White(6, 4);
  big->Canvas()->StretchDraw({0, 0, 6, 4}, &glyph);
  // Doubling 3 x 2 to 6 x 4 turns the single black pixel into a block of 2 x 2, with no mixed
  // colours around it.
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
  // The record holds the colour that was replaced, while the replacement comes from the brush.
  EXPECT_EQ(dest->Canvas()->Operations().back().Color, clRed);
}

TEST(Bitmap, CopyRectUsesTheCopyMode) {
  TBitmap src(2, 2);
  src.Canvas()->Brush()->SetColor(clBlack);
  src.Canvas()->FillRect({0, 0, 1, 2});
  auto dest = White(2, 2);
  dest->Canvas()->SetCopyMode(cmNotSrcCopy);
  dest->Canvas()->CopyRect({0, 0, 2, 2}, src.Canvas(), {0, 0, 2, 2});
  // The source is black on the left and white on the right, so the inverted copy is white, then
  // black.
  EXPECT_EQ(dest->Pixel(0, 0), clWhite);
  EXPECT_EQ(dest->Pixel(1, 0), clBlack);

  // Scrolling a picture within itself copies the picture as it was.
  TBitmap strip(4, 1);
  for (int x = 0; x < 4; ++x) strip.SetPixel(x, 0, static_cast<TColor>(x + 1));
  // Source and target overlap. The values 1, 2, 3, 4 must become 1, 1, 2, 3; copying in place from
  // left to right would read pixels already overwritten and give 1, 1, 1, 1.
  strip.Canvas()->CopyRect({1, 0, 4, 1}, strip.Canvas(), {0, 0, 3, 1});
  for (int x = 1; x < 4; ++x) EXPECT_EQ(strip.Pixel(x, 0), static_cast<TColor>(x)) << x;
}

TEST(Bitmap, CropKeepsTheRectangleAndWhatLiesOutsideThePictureIsWhite) {
  // A 5 x 4 picture whose pixel (x, y) is 10 * y + x + 1.
  auto numbered = [](TBitmap& b) {
    b.SetSize(5, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) b.SetPixel(x, y, static_cast<TColor>(10 * y + x + 1));
  };
  const TRect cases[] = {Rect(1, 1, 4, 3), Rect(0, 0, 5, 4), Rect(0, 3, 5, 4), Rect(-1, 2, 3, 6), Rect(2, 2, 2, 2)};
  for (const TRect& r : cases) {
    SCOPED_TRACE(::testing::Message() << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom);
    TBitmap b;
    numbered(b);
    b.KvCrop(r);
    ASSERT_EQ(b.Width(), r.Width());
    ASSERT_EQ(b.Height(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x) {
        const int sx = r.Left + x, sy = r.Top + y;
        const bool inside = sx >= 0 && sx < 5 && sy >= 0 && sy < 4;
        EXPECT_EQ(b.Pixel(x, y), inside ? static_cast<TColor>(10 * sy + sx + 1) : clWhite) << x << "," << y;
      }
  }
}

TEST(Bitmap, ResizeKeepsTheSharedPartAndPixelsOutsideAreNone) {
  TBitmap b(2, 2);
  b.SetPixel(1, 1, clRed);
  b.SetSize(3, 3);
  EXPECT_EQ(b.Pixel(1, 1), clRed);
  // The area gained by growing is white, not undefined. Reading outside the bitmap gives clNone,
  // and writing there does nothing.
  EXPECT_EQ(b.Pixel(2, 2), clWhite);
  EXPECT_EQ(b.Pixel(3, 0), clNone);
  EXPECT_EQ(b.Pixel(-1, 0), clNone);
  b.SetPixel(5, 5, clRed);  // ignored
  b.SetSize(0, 0);
  EXPECT_TRUE(b.Empty());
  // Direct access to a row can't answer with a placeholder as Pixel does, so an empty bitmap
  // raises an exception.
  EXPECT_THROW(b.ScanLine(0), EInvalidGraphicOperation);
  TBitmap copy;
  b.SetSize(2, 1);
  b.SetPixel(0, 0, clRed);
  copy.Assign(&b);
  EXPECT_EQ(copy.Pixel(0, 0), clRed);
  // Assigning null is allowed and empties the target.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
}

// A picture painted through KvCanvasPart: straight onto a rectangle of the canvas's bitmap,
// it is the picture a bitmap of its own would have, whatever the drawing reads back of it,
// and nothing lands outside the rectangle.
TEST(CanvasPart, APartPaintsWhatABitmapOfItsOwnWouldAndNothingOutside) {
  auto tile = White(2, 2);
  tile->SetPixel(0, 0, clNavy);
  struct TCase {
    const char* Name;
    std::function<void(TCanvas&, std::vector<TColor>&)> Draw;
  };
  const std::vector<TCase> cases = {
      {"nothing drawn: white", [](TCanvas&, std::vector<TColor>&) {}},
      {"a whole fill, then shapes over it", [](TCanvas& c, std::vector<TColor>& read) {
         c.Brush()->SetColor(clBtnFace);
         c.FillRect({0, 0, 30, 20});
         c.Pen()->SetColor(clRed);
         c.Rectangle(2, 2, 40, 12);  // beyond the right edge
         c.MoveTo(-5, 19);
         c.LineTo(200, -100);
         read.push_back(c.Pixel(3, 3));
       }},
      {"a fill of a part only: the rest is white", [](TCanvas& c, std::vector<TColor>& read) {
         read.push_back(c.Pixel(1, 1));
         c.Brush()->SetColor(clRed);
         c.FillRect({0, 0, 30, 10});
         read.push_back(c.Pixel(1, 15));
         read.push_back(c.Pixel(30, 0));  // outside its area
       }},
      {"a clear brush and a clipped fill leave white", [](TCanvas& c, std::vector<TColor>&) {
         c.Brush()->SetStyle(bsClear);
         c.FillRect({0, 0, 30, 20});
         c.Brush()->SetColor(clRed);
         c.ExcludeClipRect({5, 5, 10, 10});
         c.FillRect({0, 0, 30, 20});
       }},
      {"a pattern brush, a focus rectangle and text keep their rhythm", [&](TCanvas& c, std::vector<TColor>&) {
         c.Brush()->SetBitmap(tile.get());
         c.FillRect({0, 0, 30, 20});
         c.Brush()->SetBitmap(nullptr);
         c.DrawFocusRect({1, 1, 28, 18});
         c.Brush()->SetStyle(bsClear);
         c.TextOut(3, 3, "Ab");
       }},
      {"copies from itself and from its own pixels", [](TCanvas& c, std::vector<TColor>& read) {
         c.Brush()->SetColor(clRed);
         c.FillRect({0, 0, 5, 5});
         c.CopyRect({5, 0, 15, 10}, &c, {0, 0, 10, 10});
         TBitmap copy(30, 20);
         copy.Canvas()->CopyRect({0, 0, 30, 20}, &c, {0, 0, 30, 20});
         read.push_back(copy.Pixel(6, 1));
         read.push_back(copy.Pixel(12, 1));
         c.IntersectClipRect({0, 0, 10, 10});
         read.push_back(c.ClipRect().Right);
       }},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    std::vector<TColor> ownReads, partReads;
    auto own = White(30, 20);
    own->Canvas()->SetRecording(false);
    t.Draw(*own->Canvas(), ownReads);

    // On a green bitmap, as a part of a part.
    TBitmap shown(60, 50);
    shown.Canvas()->SetRecording(false);
    shown.Canvas()->Brush()->SetColor(clGreen);
    shown.Canvas()->FillRect({0, 0, 60, 50});
    KvCanvasPart outer(shown.Canvas(), Bounds(5, 7, 50, 40));
    ASSERT_TRUE(outer.Direct());
    outer.Canvas()->Brush()->SetColor(clGreen);
    outer.Canvas()->FillRect({0, 0, 50, 40});
    KvCanvasPart part(outer.Canvas(), Bounds(10, 3, 30, 20));
    ASSERT_TRUE(part.Direct());
    t.Draw(*part.Canvas(), partReads);
    part.Finish();
    outer.Finish();
    EXPECT_EQ(partReads, ownReads);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool inside = x >= 15 && x < 45 && y >= 10 && y < 30;
        const TColor want = inside ? own->Pixel(x - 15, y - 10) : clGreen;
        ASSERT_EQ(shown.Pixel(x, y), want) << x << "," << y;
      }
  }
}

// Where a part could not be painted straight onto the canvas exactly, the picture is made on
// a bitmap of its own and drawn by the canvas's rules when it is finished.
TEST(CanvasPart, ACanvasThatRecordsClipsOrMixesTakesTheBitmapDrawn) {
  Counter changes;
  struct TCase {
    const char* Name;
    std::function<void(TCanvas&)> Set;
    TRect Part;
  };
  const std::vector<TCase> cases = {
      {"it records", [](TCanvas& c) { c.SetRecording(true); }, Bounds(2, 2, 4, 4)},
      {"it copies inverted", [](TCanvas& c) { c.SetCopyMode(cmNotSrcCopy); }, Bounds(2, 2, 4, 4)},
      {"a hole in the part", [](TCanvas& c) { c.ExcludeClipRect({3, 3, 4, 4}); }, Bounds(2, 2, 4, 4)},
      {"clipped across the part", [](TCanvas& c) { c.IntersectClipRect({0, 0, 4, 10}); }, Bounds(2, 2, 4, 4)},
      {"the part runs past the bitmap", [](TCanvas&) {}, Bounds(7, 7, 4, 4)},
      {"it tells of changes", [&](TCanvas& c) { c.OnChange = TNotifyEvent(&changes, &Counter::Hit); },
       Bounds(2, 2, 4, 4)},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    auto shown = White(10, 10);
    TCanvas* c = shown->Canvas();
    c->SetRecording(false);
    t.Set(*c);
    // What the canvas makes of a bitmap of the part's picture drawn on it.
    auto picture = White(t.Part.Width(), t.Part.Height());
    picture->Canvas()->Brush()->SetColor(clBlack);
    picture->Canvas()->FillRect({0, 0, 2, 4});
    auto want = White(10, 10);
    want->Canvas()->SetRecording(false);
    t.Set(*want->Canvas());
    want->Canvas()->Draw(t.Part.Left, t.Part.Top, picture.get());

    const std::vector<TColor> before = SavePixels(*shown);
    KvCanvasPart part(c, t.Part);
    EXPECT_FALSE(part.Direct());
    part.Canvas()->Brush()->SetColor(clBlack);
    part.Canvas()->FillRect({0, 0, 2, 4});
    EXPECT_EQ(SavePixels(*shown), before);  // nothing drawn before it is finished
    part.Finish();
    EXPECT_EQ(SavePixels(*shown), SavePixels(*want)) << "finished";
  }
}
