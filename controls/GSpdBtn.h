// GSpdBtn: TGSpeedButton, the flat speed button whose glyph is chosen by number from the
// suite's resource library PwResD5.dll, so that every window shows the same pictures.
#pragma once

#include "platform/ui/buttons.h"

class KV_API TGSpeedButton : public TSpeedButton {
  KV_CLASS(TGSpeedButton, TSpeedButton)

 public:
  explicit TGSpeedButton(TComponent* AOwner);
  ~TGSpeedButton() override;

  // The glyph number; 0 = no glyph. A button whose glyph could not be loaded shows the
  // number as its caption.
  Integer GlyphIndex() const { return FGlyphIndex; }
  void SetGlyphIndex(Integer value);
  Integer HintIndex() const { return FHintIndex; }
  void SetHintIndex(Integer value) { FHintIndex = value; }

 private:
  Integer FGlyphIndex = 0;
  Integer FHintIndex = 0;
};

// The resource library's entries (the library is loaded by name on first use and kept).
// GetMaxBmpID answers 0 when the library or the entry cannot be found.
KV_API Integer PwResGetMaxBmpID();
// Loads glyph number into bitmap; false when the library has no such glyph.
KV_API bool PwResLoadBmp(TBitmap* bitmap, Integer number);
