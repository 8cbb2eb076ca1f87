// Speed buttons and bitmap buttons.
//
// A glyph holds NumGlyphs images side by side (each Width / NumGlyphs wide): up, disabled,
// clicked, down. Assigning a glyph sets NumGlyphs from the picture: a strip of square
// images (its width a whole multiple of its height) holds width / height of them, 1 to 4;
// any other picture holds one. A glyph read from a form description is taken as stored,
// with the NumGlyphs stored beside it. A bit button of a stock kind (OK, Cancel, ...) with no
// glyph of its own draws the stock glyph of its kind (KvStockGlyph). Standard look: the button face (raised; sunken while pressed or down; a
// flat button shows no frame until pressed or down), the glyph and the caption placed by
// Layout with Spacing pixels between them (Margin -1: the pair is centred).
#pragma once

#include <memory>

#include "platform/ui/stdctrls.h"

enum TButtonLayout : Byte { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
KV_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
enum TButtonState : Byte { bsUp, bsDisabled, bsDown, bsExclusive };
KV_ENUM(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive)
enum TBitBtnKind : Byte { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
KV_ENUM(TBitBtnKind, bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll)
enum TButtonStyle : Byte { bsAutoDetect, bsWin31, bsNew };
KV_ENUM(TButtonStyle, bsAutoDetect, bsWin31, bsNew)
using TNumGlyphs = Integer;

// The stock glyph of a bit button kind: a strip of two 16 x 16 images (normal, disabled);
// nullptr for bkCustom.
KV_API const TBitmap* KvStockGlyph(TBitBtnKind kind);
// The number of images a picture assigned as a glyph holds (the rule above).
KV_API TNumGlyphs KvGlyphCount(const TBitmap* glyph);

// Draws a glyph image of the strip (index 0..numGlyphs-1) and a caption in rect.
KV_API void DrawButtonGlyphAndCaption(TCanvas* canvas, const TRect& rect, TBitmap* glyph, Integer numGlyphs,
                                      Integer index, const AnsiString& caption, TButtonLayout layout,
                                      Integer margin, Integer spacing, bool enabled);

class KV_API TSpeedButton : public TGraphicControl {
  KV_CLASS(TSpeedButton, TGraphicControl)

 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v);
  Integer GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer v);
  bool Down() const { return FDown; }
  // Setting Down by code runs no click; a button of a group pulls the others of its group
  // (same parent, same GroupIndex) up.
  void SetDown(bool v);
  bool Flat() const { return FFlat; }
  void SetFlat(bool v) { FFlat = v; Invalidate(); }
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* v);
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs v);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout v) { FLayout = v; Invalidate(); }
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer v) { FMargin = v; Invalidate(); }
  Integer Spacing() const { return FSpacing; }
  void SetSpacing(Integer v) { FSpacing = v; Invalidate(); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v) { FTransparent = v; Invalidate(); }
  TButtonState State() const { return FState; }
  bool MouseInControl() const { return FMouseInControl; }
  void Click() override;
  void Dispatch(TMessage& m) override;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseMove(TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void Paint() override;

 private:
  void UpdateExclusive();
  bool FAllowAllUp = false;
  Integer FGroupIndex = 0;
  bool FDown = false;
  bool FFlat = false;
  std::unique_ptr<TBitmap> FGlyph;
  TNumGlyphs FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  Integer FSpacing = 4;
  bool FTransparent = true;
  TButtonState FState = bsUp;
  bool FDragging = false;
  bool FMouseInControl = false;
};

class KV_API TBitBtn : public TButton {
  KV_CLASS(TBitBtn, TButton)

 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  TBitBtnKind Kind() const { return FKind; }
  // A kind other than bkCustom sets the caption, ModalResult, Default and Cancel of the kind.
  void SetKind(TBitBtnKind v);
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* v);
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs v);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout v) { FLayout = v; Invalidate(); }
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer v) { FMargin = v; Invalidate(); }
  Integer Spacing() const { return FSpacing; }
  void SetSpacing(Integer v) { FSpacing = v; Invalidate(); }
  TButtonStyle Style() const { return FStyle; }
  void SetStyle(TButtonStyle v) { FStyle = v; }
  // bkClose closes the form; other kinds behave as a button.
  void Click() override;

 protected:
  void PaintOn(TCanvas* canvas) override;

 private:
  TBitBtnKind FKind = bkCustom;
  std::unique_ptr<TBitmap> FGlyph;
  TNumGlyphs FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  Integer FSpacing = 4;
  TButtonStyle FStyle = bsAutoDetect;
};
