// Graphics: colours, fonts, brushes, pens, bitmaps and the canvas.
//
// There is no display. A canvas is a front with sinks, as a paint engine is: each drawing
// call becomes one operation (KvCanvasOp) that goes to the recorder, which keeps it (tests
// read and clear the list through TCanvas::Operations / ClearOperations), and, when the
// canvas belongs to a bitmap, to the raster, which draws its pixels into that bitmap.
// Recorded operations keep the colours as they were given (system colours unresolved);
// pixels hold resolved RGB.
//
// Colours. TColor is a 32-bit value 0x00BBGGRR; a value with the high bit set is a system
// colour (0x80000000 | COLOR_xxx index). ColorToRGB resolves system colours through the
// fixed palette below (the classic standard scheme) and leaves other values as they are;
// pixels take the low 24 bits (so clNone paints white and clDefault black).
//
//   index  name                  RGB            index  name                  RGB
//   0      clScrollBar           192,192,192    13     clHighlight           0,0,128
//   1      clBackground          0,128,128      14     clHighlightText       255,255,255
//   2      clActiveCaption       0,0,128        15     clBtnFace             192,192,192
//   3      clInactiveCaption     128,128,128    16     clBtnShadow           128,128,128
//   4      clMenu                192,192,192    17     clGrayText            128,128,128
//   5      clWindow              255,255,255    18     clBtnText             0,0,0
//   6      clWindowFrame         0,0,0          19     clInactiveCaptionText 192,192,192
//   7      clMenuText            0,0,0          20     clBtnHighlight        255,255,255
//   8      clWindowText          0,0,0          21     cl3DDkShadow          0,0,0
//   9      clCaptionText         255,255,255    22     cl3DLight             223,223,223
//   10     clActiveBorder        192,192,192    23     clInfoText            0,0,0
//   11     clInactiveBorder      192,192,192    24     clInfoBk              255,255,225
//   12     clAppWorkSpace        128,128,128
//
// Text is measured and drawn with real faces (platform/graphics/fonts.h): TextWidth,
// TextHeight, TextExtent and DrawText measure with the face, size and style that TextOut,
// TextRect and DrawText draw with. The opaque background (brush not bsClear and background
// mode OPAQUE) fills the whole text extent with the brush colour first.
//
// Monochrome bitmaps (pf1bit) hold only black (0) and white; copying one onto a colour bitmap
// takes black as all bits 0 and white as all bits 1, which is what the raster operations of
// masks (for example 0x00E20746: brush colour where the source is white, destination
// elsewhere) rely on.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/classes.h"
#include "platform/classes/compref.h"
#include "platform/classes/object.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

class TStream;
class TCanvas;
class TBitmap;
class TGraphic;

// ---------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------
struct TPoint {
  Integer X = 0;
  Integer Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  Integer cx = 0;
  Integer cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  Integer Left = 0;
  Integer Top = 0;
  Integer Right = 0;
  Integer Bottom = 0;
  Integer Width() const { return Right - Left; }
  Integer Height() const { return Bottom - Top; }
  TPoint TopLeft() const { return {Left, Top}; }
  TPoint BottomRight() const { return {Right, Bottom}; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(Integer x, Integer y) { return {x, y}; }
inline TRect Rect(Integer left, Integer top, Integer right, Integer bottom) {
  return {left, top, right, bottom};
}
inline TRect Bounds(Integer left, Integer top, Integer width, Integer height) {
  return {left, top, left + width, top + height};
}
KV_API bool PtInRect(const TRect& r, TPoint p);
KV_API bool IntersectRect(TRect& dst, const TRect& a, const TRect& b);
KV_API bool UnionRect(TRect& dst, const TRect& a, const TRect& b);
KV_API bool InflateRect(TRect& r, Integer dx, Integer dy);
KV_API bool OffsetRect(TRect& r, Integer dx, Integer dy);
KV_API bool IsRectEmpty(const TRect& r);
KV_API Integer MulDiv(Integer number, Integer numerator, Integer denominator);

// ---------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------
using TColor = Integer;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr Integer COLOR_SCROLLBAR = 0;
constexpr Integer COLOR_BACKGROUND = 1;
constexpr Integer COLOR_ACTIVECAPTION = 2;
constexpr Integer COLOR_INACTIVECAPTION = 3;
constexpr Integer COLOR_MENU = 4;
constexpr Integer COLOR_WINDOW = 5;
constexpr Integer COLOR_WINDOWFRAME = 6;
constexpr Integer COLOR_MENUTEXT = 7;
constexpr Integer COLOR_WINDOWTEXT = 8;
constexpr Integer COLOR_CAPTIONTEXT = 9;
constexpr Integer COLOR_ACTIVEBORDER = 10;
constexpr Integer COLOR_INACTIVEBORDER = 11;
constexpr Integer COLOR_APPWORKSPACE = 12;
constexpr Integer COLOR_HIGHLIGHT = 13;
constexpr Integer COLOR_HIGHLIGHTTEXT = 14;
constexpr Integer COLOR_BTNFACE = 15;
constexpr Integer COLOR_BTNSHADOW = 16;
constexpr Integer COLOR_GRAYTEXT = 17;
constexpr Integer COLOR_BTNTEXT = 18;
constexpr Integer COLOR_INACTIVECAPTIONTEXT = 19;
constexpr Integer COLOR_BTNHIGHLIGHT = 20;
constexpr Integer COLOR_3DDKSHADOW = 21;
constexpr Integer COLOR_3DLIGHT = 22;
constexpr Integer COLOR_INFOTEXT = 23;
constexpr Integer COLOR_INFOBK = 24;

constexpr TColor SystemColor(Integer index) {
  return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SystemColor(COLOR_MENU);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);

// Resolves a system colour through the documented palette; other colours unchanged
// (clNone and clDefault give black).
KV_API TColor ColorToRGB(TColor color);
// The RGB of a system colour index (0 for an unknown index).
KV_API DWORD GetSysColor(Integer index);
constexpr TColor RGB(Byte r, Byte g, Byte b) {
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}
constexpr Byte GetRValue(TColor c) { return static_cast<Byte>(c & 0xFF); }
constexpr Byte GetGValue(TColor c) { return static_cast<Byte>((c >> 8) & 0xFF); }
constexpr Byte GetBValue(TColor c) { return static_cast<Byte>((c >> 16) & 0xFF); }

// ---------------------------------------------------------------------------------------
// Graphics objects: font, pen, brush
// ---------------------------------------------------------------------------------------
enum TFontStyle : Byte { fsBold, fsItalic, fsUnderline, fsStrikeOut };

using TFontStyles = TSet<TFontStyle>;
KV_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
KV_SET(TFontStyles)

enum TFontPitch : Byte { fpDefault, fpVariable, fpFixed };
KV_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
using TFontCharset = Byte;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;
constexpr TFontCharset HANGEUL_CHARSET = 129;
constexpr TFontCharset GB2312_CHARSET = 134;
constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
constexpr TFontCharset OEM_CHARSET = 255;

enum TPenStyle : Byte { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
KV_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)
enum TPenMode : Byte {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
KV_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot,
        pmMaskPenNot, pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask,
        pmXor, pmNotXor)
enum TBrushStyle : Byte {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
KV_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal,
        bsCross, bsDiagCross)

// Base of font, pen and brush: a change raises OnChange (owners repaint on it).
class KV_API TGraphicsObject : public TPersistent {
  KV_CLASS(TGraphicsObject, TPersistent)

 public:
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
  // Stores a new value of a field and raises the change, unless the value is the same.
  template <class T>
  void Update(T& field, const T& value) {
    if (KvChange(field, value)) Changed();
  }
};

class KV_API TFont : public TGraphicsObject {
  KV_CLASS(TFont, TGraphicsObject)

 public:
  TFont();
  ~TFont() override;
  void Assign(TPersistent* source) override;

  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& value);
  // Negative: character height in pixels; positive: cell height (see fonts.h).
  Integer Height() const { return FHeight; }
  void SetHeight(Integer value);
  // Size in points, derived from Height and PixelsPerInch.
  Integer Size() const;
  void SetSize(Integer value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch value);
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer value);

  // The height of a line of text in this font: the cell height of its face (fonts.h), what
  // TextHeight answers.
  Integer PixelHeight() const;
  bool Equals(const TFont& other) const;

 private:
  AnsiString FName;
  Integer FHeight;
  TFontCharset FCharset;
  TColor FColor;
  TFontStyles FStyle;
  TFontPitch FPitch;
  Integer FPixelsPerInch;
};

class KV_API TPen : public TGraphicsObject {
  KV_CLASS(TPen, TGraphicsObject)

 public:
  TPen();
  ~TPen() override;
  void Assign(TPersistent* source) override;
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode value);

 private:
  TColor FColor = clBlack;
  Integer FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

class KV_API TBrush : public TGraphicsObject {
  KV_CLASS(TBrush, TGraphicsObject)

 public:
  TBrush();
  ~TBrush() override;
  void Assign(TPersistent* source) override;
  TColor Color() const { return FColor; }
  // Setting a colour while the style is bsClear makes the brush solid.
  void SetColor(TColor value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);
  // A pattern bitmap (not owned; a solid brush tiles it when set).
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* value);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
};

// ---------------------------------------------------------------------------------------
// Device-context style constants (the drawing API that works on canvas handles)
// ---------------------------------------------------------------------------------------
using HDC = std::intptr_t;
using HBITMAP = std::intptr_t;
using TCopyMode = DWORD;

// Raster operations (CopyMode and BitBlt).
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;
constexpr DWORD BLACKNESS = cmBlackness;
constexpr DWORD DSTINVERT = cmDstInvert;
constexpr DWORD MERGECOPY = cmMergeCopy;
constexpr DWORD MERGEPAINT = cmMergePaint;
constexpr DWORD NOTSRCCOPY = cmNotSrcCopy;
constexpr DWORD NOTSRCERASE = cmNotSrcErase;
constexpr DWORD PATCOPY = cmPatCopy;
constexpr DWORD PATINVERT = cmPatInvert;
constexpr DWORD PATPAINT = cmPatPaint;
constexpr DWORD SRCAND = cmSrcAnd;
constexpr DWORD SRCCOPY = cmSrcCopy;
constexpr DWORD SRCERASE = cmSrcErase;
constexpr DWORD SRCINVERT = cmSrcInvert;
constexpr DWORD SRCPAINT = cmSrcPaint;
constexpr DWORD WHITENESS = cmWhiteness;
// Applies a ternary raster operation to one pixel: P pattern (brush), S source, D destination.
KV_API std::uint32_t ApplyRop3(DWORD rop, std::uint32_t pattern, std::uint32_t source,
                               std::uint32_t dest);

// DrawText flags.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_TABSTOP = 0x80;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_EXTERNALLEADING = 0x200;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_INTERNAL = 0x1000;
constexpr unsigned DT_EDITCONTROL = 0x2000;
constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
constexpr unsigned DT_MODIFYSTRING = 0x10000;
constexpr unsigned DT_RTLREADING = 0x20000;
constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;
constexpr unsigned DT_HIDEPREFIX = 0x100000;
constexpr unsigned DT_PREFIXONLY = 0x200000;

// DrawFrameControl kinds and states.
constexpr unsigned DFC_CAPTION = 1;
constexpr unsigned DFC_MENU = 2;
constexpr unsigned DFC_SCROLL = 3;
constexpr unsigned DFC_BUTTON = 4;
constexpr unsigned DFC_POPUPMENU = 5;
constexpr unsigned DFCS_BUTTONCHECK = 0x0000;
constexpr unsigned DFCS_BUTTONRADIOIMAGE = 0x0001;
constexpr unsigned DFCS_BUTTONRADIOMASK = 0x0002;
constexpr unsigned DFCS_BUTTONRADIO = 0x0004;
constexpr unsigned DFCS_BUTTON3STATE = 0x0008;
constexpr unsigned DFCS_BUTTONPUSH = 0x0010;
constexpr unsigned DFCS_CAPTIONCLOSE = 0x0000;
constexpr unsigned DFCS_CAPTIONMIN = 0x0001;
constexpr unsigned DFCS_CAPTIONMAX = 0x0002;
constexpr unsigned DFCS_CAPTIONRESTORE = 0x0003;
constexpr unsigned DFCS_CAPTIONHELP = 0x0004;
constexpr unsigned DFCS_MENUARROW = 0x0000;
constexpr unsigned DFCS_MENUCHECK = 0x0001;
constexpr unsigned DFCS_MENUBULLET = 0x0002;
constexpr unsigned DFCS_SCROLLUP = 0x0000;
constexpr unsigned DFCS_SCROLLDOWN = 0x0001;
constexpr unsigned DFCS_SCROLLLEFT = 0x0002;
constexpr unsigned DFCS_SCROLLRIGHT = 0x0003;
constexpr unsigned DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr unsigned DFCS_SCROLLSIZEGRIP = 0x0008;
constexpr unsigned DFCS_INACTIVE = 0x0100;
constexpr unsigned DFCS_PUSHED = 0x0200;
constexpr unsigned DFCS_CHECKED = 0x0400;
constexpr unsigned DFCS_TRANSPARENT = 0x0800;
constexpr unsigned DFCS_HOT = 0x1000;
constexpr unsigned DFCS_ADJUSTRECT = 0x2000;
constexpr unsigned DFCS_FLAT = 0x4000;
constexpr unsigned DFCS_MONO = 0x8000;

// DrawEdge edges and borders.
constexpr unsigned BDR_RAISEDOUTER = 0x1;
constexpr unsigned BDR_SUNKENOUTER = 0x2;
constexpr unsigned BDR_RAISEDINNER = 0x4;
constexpr unsigned BDR_SUNKENINNER = 0x8;
constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr unsigned BF_LEFT = 0x1;
constexpr unsigned BF_TOP = 0x2;
constexpr unsigned BF_RIGHT = 0x4;
constexpr unsigned BF_BOTTOM = 0x8;
constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr unsigned BF_MIDDLE = 0x800;
constexpr unsigned BF_SOFT = 0x1000;
constexpr unsigned BF_ADJUST = 0x2000;
constexpr unsigned BF_FLAT = 0x4000;
constexpr unsigned BF_MONO = 0x8000;

// Background modes.
constexpr Integer TRANSPARENT = 1;
constexpr Integer OPAQUE = 2;

// ---------------------------------------------------------------------------------------
// The canvas
// ---------------------------------------------------------------------------------------
enum class KvCanvasOpKind {
  MoveTo, LineTo, Polyline, Polygon, Rectangle, FillRect, FrameRect, Ellipse, RoundRect,
  TextOut, TextRect, DrawText, DrawFocusRect, Draw, StretchDraw, BrushCopy, CopyRect,
  DrawFrameControl, DrawEdge, SetPixel, PatBlt, InvertRect
};

// One line of text as DrawText placed it: its top-left corner, the characters shown and the
// index (in characters) of the underlined accelerator (-1: none).
struct KvTextRun {
  TPoint At;
  std::string Text;
  Integer Accel = -1;
};

// One drawing operation, with the drawing state at the time it was made.
struct KvCanvasOp {
  KvCanvasOpKind Kind{};
  TRect Rect;                  // target rectangle (or bounding rectangle of the points)
  TRect SourceRect;            // source rectangle (Draw, CopyRect, BrushCopy, StretchDraw)
  std::vector<TPoint> Points;  // line ends, polyline and polygon points; TextOut origin
  AnsiString Text;             // text as given (prefix characters included)
  std::vector<KvTextRun> Runs; // DrawText: the lines as placed
  unsigned Flags = 0;          // DrawText flags; DrawFrameControl kind; DrawEdge edge
  unsigned State = 0;          // DrawFrameControl state; DrawEdge border flags
  DWORD Rop = 0;               // raster operation (CopyRect, Draw, PatBlt)
  TColor Color = clNone;       // BrushCopy's replaced colour; SetPixel's colour
  TColor PenColor = clBlack;
  Integer PenWidth = 1;
  TColor BrushColor = clWhite;
  TBrushStyle BrushStyle = bsSolid;
  TColor FontColor = clBlack;
  TFontStyles FontStyle;
  Integer FontHeight = 0;
  // What the operation draws from, valid while it is drawn (a recorded operation has none).
  const TBitmap* Source = nullptr;  // BrushCopy, CopyRect
  TGraphic* Graphic = nullptr;      // Draw, StretchDraw
};

// A colour a pixel copy treats specially (see KvCanvasRaster::Blit).
struct KvBlitColour {
  bool Use = false;
  std::uint32_t Rgb = 0;
};

// Where a canvas's operations go.
class KV_API KvCanvasSink {
 public:
  virtual ~KvCanvasSink();
  virtual void Render(const KvCanvasOp& op) = 0;
};

// The recorder: keeps every operation while it records.
class KV_API KvCanvasRecorder : public KvCanvasSink {
 public:
  void Render(const KvCanvasOp& op) override;
  std::vector<KvCanvasOp> Ops;
  bool Enabled = true;
};

class KvCanvasRaster;

class KV_API TCanvas : public TPersistent {
  KV_CLASS(TCanvas, TPersistent)

 public:
  TCanvas();
  ~TCanvas() override;

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value);
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* value);
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* value);
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint value) { FPenPos = value; }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode value) { FCopyMode = value; }

  // The device-context handle of this canvas: allocated on first use, valid until the canvas
  // is destroyed. The free drawing functions below accept it.
  HDC Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  static TCanvas* FromHandle(HDC dc);

  // The bitmap this canvas draws into (none for a recording-only canvas). A part canvas (see
  // KvCanvasPart) draws into a rectangle of it.
  TBitmap* Target() const { return FTarget; }

  // Clipping: the clip rectangle (the whole target, or unbounded without a target), narrowed
  // by IntersectClipRect and holed by ExcludeClipRect until ResetClip.
  TRect ClipRect() const;
  void IntersectClipRect(const TRect& r);
  void ExcludeClipRect(const TRect& r);
  void ResetClip();

  Integer BkMode() const { return FBkMode; }
  void SetBkMode(Integer mode) { FBkMode = mode; }

  void MoveTo(Integer x, Integer y);
  void LineTo(Integer x, Integer y);
  void Polyline(const std::vector<TPoint>& points);
  void Polygon(const std::vector<TPoint>& points);
  void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3);
  void Ellipse(Integer x1, Integer y1, Integer x2, Integer y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void InvertRect(const TRect& r);
  // Inverts every other pixel of the rectangle's outline; drawing it twice removes it.
  void DrawFocusRect(const TRect& r);

  TColor Pixel(Integer x, Integer y) const;
  void SetPixel(Integer x, Integer y, TColor color);

  void TextOut(Integer x, Integer y, const AnsiString& text);
  void TextRect(const TRect& r, Integer x, Integer y, const AnsiString& text);
  Integer TextWidth(std::string_view text) const;
  Integer TextHeight(std::string_view text) const;
  TSize TextExtent(std::string_view text) const;
  // DrawText with DT_* flags; with DT_CALCRECT it only measures and updates r. Answers the
  // height of the text (with DT_VCENTER or DT_BOTTOM: the offset from r.Top to its bottom).
  Integer DrawText(std::string_view text, TRect& r, unsigned flags);

  void Draw(Integer x, Integer y, TGraphic* graphic);
  void StretchDraw(const TRect& r, TGraphic* graphic);
  // Copies source from the bitmap to dest, replacing pixels of colour with the brush colour.
  void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color);
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
  // Raster operation of a source rectangle (stretched to dest when the sizes differ).
  void BitBlt(const TRect& dest, TCanvas* source, TPoint sourceOrigin, DWORD rop);
  void StretchBlt(const TRect& dest, TCanvas* source, const TRect& sourceRect, DWORD rop);
  void PatBlt(const TRect& r, DWORD rop);
  bool DrawFrameControl(TRect& r, unsigned kind, unsigned state);
  bool DrawEdge(TRect& r, unsigned edge, unsigned flags);

  void Lock() { ++FLockCount; }
  void Unlock() { if (FLockCount > 0) --FLockCount; }
  Integer LockCount() const { return FLockCount; }
  void Refresh() {}

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // The record of drawing operations.
  const std::vector<KvCanvasOp>& Operations() const { return FRecorder.Ops; }
  void ClearOperations() { FRecorder.Ops.clear(); }
  // Recording can be switched off (for example while a bitmap draws its own glyph).
  bool Recording() const { return FRecorder.Enabled; }
  void SetRecording(bool value) { FRecorder.Enabled = value; }

 protected:
  virtual void Changing();
  virtual void Changed();
  // Called before every drawing operation: a control canvas makes sure it is ready.
  virtual void RequiredState() {}

 private:
  friend class TBitmap;
  friend class TIcon;
  friend class KvCanvasRaster;
  friend class KvCanvasPart;
  // The canvas's own area in its coordinates: a part's size, else the whole target.
  TRect Area() const;
  // Makes a part's pixels white when they are still owed.
  void WhitenPart();
  // A new operation of a kind with the drawing state as it is now.
  KvCanvasOp Op(KvCanvasOpKind kind) const;
  // Hands an operation to the sinks: the recorder, then the raster of the target.
  void Emit(const KvCanvasOp& op);
  // Runs draw with the recorder paused: the parts of a composite operation (an edge, a
  // frame control, a picture) reach the raster only.
  template <class F>
  void Unrecorded(F&& draw) {
    const bool rec = FRecorder.Enabled;
    FRecorder.Enabled = false;
    try {
      draw();
    } catch (...) {
      FRecorder.Enabled = rec;
      throw;
    }
    FRecorder.Enabled = rec;
  }
  KvCanvasRaster* Raster();
  void StretchDrawAs(KvCanvasOpKind kind, const TRect& r, TGraphic* graphic);
  void Blit(const TRect& dest, const TBitmap* source, const TRect& sourceRect, DWORD rop,
            KvBlitColour skip = KvBlitColour(), KvBlitColour replace = KvBlitColour());
  void BrushChanged(TObject* sender);

  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TPoint FPenPos;
  TCopyMode FCopyMode = cmSrcCopy;
  HDC FHandle = 0;
  TBitmap* FTarget = nullptr;
  // A part canvas: where its (0, 0) lies on the target, and its size.
  bool FPart = false;
  TPoint FOrigin;
  TSize FPartSize;
  bool FPartWhite = false;  // its pixels are still to be made white
  std::vector<TRect> FClipIntersect;
  std::vector<TRect> FClipExclude;
  Integer FBkMode = OPAQUE;
  Integer FLockCount = 0;
  KvCanvasRecorder FRecorder;
  std::unique_ptr<KvCanvasRaster> FRaster;
};

// Where a picture of a given size is painted before it goes to a rectangle of a canvas, as a
// control's picture is: on a bitmap of its own that Finish draws there, or, when that could
// not differ, straight onto that rectangle of the canvas's bitmap through a part canvas, which
// saves making, clearing and copying the bitmap. It could not differ when the canvas has a
// bitmap, records nothing, copies with cmSrcCopy, has no change handlers and its clipping
// leaves the whole rectangle drawable: the part then starts white as a new bitmap does, its
// coordinates, area, clip rectangle and pixels are those the bitmap would have, and nothing
// it draws can reach outside the rectangle.
class KV_API KvCanvasPart {
 public:
  KvCanvasPart(TCanvas* canvas, const TRect& r);
  ~KvCanvasPart();
  KvCanvasPart(const KvCanvasPart&) = delete;
  KvCanvasPart& operator=(const KvCanvasPart&) = delete;
  TCanvas* Canvas() const { return FPaint; }
  // Whether the picture is painted straight onto the canvas.
  bool Direct() const { return FPart != nullptr; }
  // Whether a picture at r would be.
  static bool Fits(const TCanvas* canvas, const TRect& r);
  // Puts the picture on the canvas (a bitmap of its own is drawn at the rectangle).
  void Finish();

 private:
  TCanvas* FCanvas;
  TRect FRect;
  std::unique_ptr<TCanvas> FPart;
  std::unique_ptr<TBitmap> FBitmap;
  TCanvas* FPaint = nullptr;
};

// Free drawing functions on canvas handles (an unknown handle does nothing and answers 0).
KV_API Integer DrawText(HDC dc, const char* text, Integer count, TRect* r, unsigned flags);
KV_API bool DrawFrameControl(HDC dc, TRect* r, unsigned kind, unsigned state);
KV_API bool DrawEdge(HDC dc, TRect* r, unsigned edge, unsigned flags);
KV_API bool DrawFocusRect(HDC dc, const TRect* r);
KV_API bool BitBlt(HDC dest, Integer x, Integer y, Integer width, Integer height, HDC source,
                   Integer sx, Integer sy, DWORD rop);
KV_API bool StretchBlt(HDC dest, Integer x, Integer y, Integer width, Integer height,
                       HDC source, Integer sx, Integer sy, Integer sw, Integer sh, DWORD rop);
KV_API bool PatBlt(HDC dc, Integer x, Integer y, Integer width, Integer height, DWORD rop);
KV_API Integer SetBkMode(HDC dc, Integer mode);
KV_API Integer GetBkMode(HDC dc);
KV_API TColor SetTextColor(HDC dc, TColor color);
KV_API Integer ExcludeClipRect(HDC dc, Integer left, Integer top, Integer right, Integer bottom);
KV_API Integer IntersectClipRect(HDC dc, Integer left, Integer top, Integer right, Integer bottom);
KV_API bool GetTextExtentPoint32(HDC dc, const char* text, Integer count, TSize* size);
// Draws a 3-D frame of the given width, top-left in one colour, bottom-right in the other,
// and shrinks the rectangle by the width.
KV_API void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor,
                    Integer width);

// The width of a text in a font (no canvas needed; see fonts.h).
KV_API Integer TextWidthOf(const TFont& font, std::string_view text);

// ---------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------
class KV_API TGraphic : public TPersistent {
  KV_CLASS(TGraphic, TPersistent)

 public:
  ~TGraphic() override;
  virtual Integer Width() const = 0;
  virtual Integer Height() const = 0;
  virtual void SetWidth(Integer value) = 0;
  virtual void SetHeight(Integer value) = 0;
  virtual bool Empty() const { return Width() == 0 || Height() == 0; }
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  virtual void LoadFromStream(TStream* stream) = 0;
  virtual void SaveToStream(TStream* stream) = 0;
  // Files are Windows or native path texts; they are opened through the native file system.
  void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName);
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  // In a form description the picture is the binary property "Data" (see ReadData).
  void DefineProperties(TFiler* filer) override;
  // The stored data of the picture: for a bitmap a 4-byte length and the BMP file, for
  // other pictures their file.
  virtual void ReadData(TStream* stream) { LoadFromStream(stream); }
  virtual void WriteData(TStream* stream) { SaveToStream(stream); }

  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  friend class TPicture;
  friend class KvCanvasRaster;
  virtual void DrawOn(TCanvas* canvas, const TRect& r) = 0;
  virtual void Changed();
  // The bytes of the file format (shared by the file and stream entries).
  virtual void LoadFromBytes(const std::string& bytes) = 0;
  virtual std::string SaveToBytes() = 0;

 private:
  bool FTransparent = false;
  bool FModified = false;
};

enum TPixelFormat : Byte {
  pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom
};
KV_ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit,
        pfCustom)
enum TTransparentMode : Byte { tmAuto, tmFixed };
KV_ENUM(TTransparentMode, tmAuto, tmFixed)

class KV_API TBitmap : public TGraphic {
  KV_CLASS(TBitmap, TGraphic)

 public:
  TBitmap();
  TBitmap(Integer width, Integer height);
  ~TBitmap() override;
  void Assign(TPersistent* source) override;

  Integer Width() const override { return FWidth; }
  Integer Height() const override { return FHeight; }
  void SetWidth(Integer value) override;
  void SetHeight(Integer value) override;
  void SetSize(Integer width, Integer height);

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Changing to pf1bit makes the picture monochrome as the system converts colours: white
  // stays white, every other colour becomes black.
  void SetPixelFormat(TPixelFormat value);
  bool Monochrome() const { return FPixelFormat == pf1bit; }
  void SetMonochrome(bool value);

  // The transparent colour: the bottom-left pixel under tmAuto, the set colour under tmFixed.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode value);

  TCanvas* Canvas();

  // Pixels as TColor (0x00BBGGRR); outside the picture reading gives clNone, writing nothing.
  TColor Pixel(Integer x, Integer y) const;
  void SetPixel(Integer x, Integer y, TColor color);
  // One row of pixels (resolved RGB in TColor order), Width entries.
  std::uint32_t* ScanLine(Integer row);
  const std::uint32_t* ScanLine(Integer row) const;

  // Makes this bitmap a monochrome mask: white where the colour is, black elsewhere.
  void Mask(TColor transparentColor);
  // A new monochrome mask of this bitmap, the bitmap unchanged.
  std::unique_ptr<TBitmap> CreateMask(TColor transparentColor) const;

  // Loads a bitmap resource by name (case ignored) from a module's embedded resources (a BMP
  // file, or a bitmap without the file header); EResNotFound when there is none.
  void LoadFromResourceName(HINSTANCE instance, const AnsiString& name);
  // BMP format (1, 4, 8, 24 and 32 bits; uncompressed or RLE; bottom-up or top-down).
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;
  void LoadFromBmp(std::string_view bytes);
  std::string SaveToBmp() const;
  void ReadData(TStream* stream) override;
  void WriteData(TStream* stream) override;

  // Keeps only the rectangle r of the picture, as a picture of r's size (what lies outside the
  // picture white). Within the picture it is done in place, taking no new pixel buffer.
  void KvCrop(const TRect& r);

  void FreeImage() {}
  void Dormant() {}
  HBITMAP ReleaseHandle() { return 0; }
  HBITMAP Handle() const { return reinterpret_cast<HBITMAP>(this); }

 protected:
  void DrawOn(TCanvas* canvas, const TRect& r) override;
  void LoadFromBytes(const std::string& bytes) override;
  std::string SaveToBytes() override;

 private:
  friend class TCanvas;
  friend class KvCanvasRaster;
  Integer FWidth = 0;
  Integer FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
  std::vector<std::uint32_t> FPixels;  // resolved TColor values, row by row from the top
  std::unique_ptr<TCanvas> FCanvas;
};

// An icon: a picture with a transparent mask. Held as a bitmap whose transparent colour is
// fixed; stored in the BMP format of its picture.
class KV_API TIcon : public TGraphic {
  KV_CLASS(TIcon, TGraphic)

 public:
  TIcon();
  ~TIcon() override;
  void Assign(TPersistent* source) override;
  Integer Width() const override { return FBitmap.Width(); }
  Integer Height() const override { return FBitmap.Height(); }
  void SetWidth(Integer value) override { FBitmap.SetWidth(value); }
  void SetHeight(Integer value) override { FBitmap.SetHeight(value); }
  TBitmap* Bitmap() { return &FBitmap; }
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;

 protected:
  void DrawOn(TCanvas* canvas, const TRect& r) override;
  void LoadFromBytes(const std::string& bytes) override;
  std::string SaveToBytes() override;

 private:
  TBitmap FBitmap;
};

// A picture holding any graphic: a bitmap, an icon, or a PNG loaded into a bitmap.
class KV_API TPicture : public TPersistent {
  KV_CLASS(TPicture, TPersistent)

 public:
  TPicture();
  ~TPicture() override;
  void Assign(TPersistent* source) override;
  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(TGraphic* value);
  // The bitmap: made a bitmap (an empty one) when the picture holds something else.
  TBitmap* Bitmap();
  TIcon* Icon();
  Integer Width() const { return FGraphic ? FGraphic->Width() : 0; }
  Integer Height() const { return FGraphic ? FGraphic->Height() : 0; }
  // By extension: .bmp, .png (into a bitmap), .ico (an icon holding a BMP picture).
  void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName);
  // In a form description: the binary property "Data", the graphic's class name (a length
  // byte and the name) followed by the graphic's stored data.
  void DefineProperties(TFiler* filer) override;

  TNotifyEvent OnChange;

 private:
  void Changed();
  std::unique_ptr<TGraphic> FGraphic;
};

KV_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
KV_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
