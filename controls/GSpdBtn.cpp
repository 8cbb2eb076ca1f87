// GSpdBtn: the glyph speed button.
#include "controls/GSpdBtn.h"

#include "platform/os/dynlib.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"

namespace {

using TGetMaxBmpID = int (*)();
using TLoadBmp = bool (*)(TBitmap*, int);

// Loads button pictures by number from a library bound at run time. PwRes looks for the library
// and its two entries once and keeps the answer, PwResGetMaxBmpID and PwResLoadBmp wrap the
// entries so that a missing one gives 0 or false, and SetGlyphIndex builds the button's picture
// from them.
struct TPwRes {
  HMODULE Module = nullptr;
  TGetMaxBmpID GetMaxBmpID = nullptr;
  TLoadBmp LoadBmp = nullptr;
  bool Tried = false;
};

TPwRes& PwRes() {
  static TPwRes res;
  if (!res.Tried) {
    // Set before the attempt, so a library that is not found is not searched for again.
    res.Tried = true;
    res.Module = LoadLibrary("PwResD5.dll");
    if (res.Module) {
      res.GetMaxBmpID = reinterpret_cast<TGetMaxBmpID>(GetProcAddress(res.Module, "GetMaxBmpID"));
      res.LoadBmp = reinterpret_cast<TLoadBmp>(GetProcAddress(res.Module, "LoadBmp"));
    }
  }
  return res;
}

}  // namespace

Integer PwResGetMaxBmpID() {
  TPwRes& res = PwRes();
  return res.GetMaxBmpID ? res.GetMaxBmpID() : 0;
}

bool PwResLoadBmp(TBitmap* bitmap, Integer number) {
  TPwRes& res = PwRes();
  return res.LoadBmp && res.LoadBmp(bitmap, number);
}

KV_IMPLEMENT_CLASS(TGSpeedButton) {
  r.Prop("GlyphIndex", &TGSpeedButton::GlyphIndex, &TGSpeedButton::SetGlyphIndex).Default(0);
  r.Prop("HintIndex", &TGSpeedButton::HintIndex, &TGSpeedButton::SetHintIndex).Default(0);
  // The picture comes from the glyph number and is never stored.
  r.Prop("Glyph", &TGSpeedButton::Glyph, &TGSpeedButton::SetGlyph).Stored(false);
}

TGSpeedButton::TGSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

TGSpeedButton::~TGSpeedButton() = default;

void TGSpeedButton::SetGlyphIndex(Integer value) {
  if (value == FGlyphIndex) return;
  FGlyphIndex = value;
  // The number becomes the caption first and is cleared only after a picture has loaded, so a
  // failed load leaves it showing.
  SetCaption(IntToStr(value));
  try {
    if (value == 0 || value > PwResGetMaxBmpID()) {
      SetGlyph(nullptr);
    } else {
      TBitmap picture;
      if (PwResLoadBmp(&picture, value)) {
        SetGlyph(&picture);
        SetCaption("");
        // The strip holds square images: 32x16 gives 2.
        if (picture.Height() > 0) SetNumGlyphs(picture.Width() / picture.Height());
      }
    }
  } catch (...) {
    MessageDlg(DesignText("读取 BMP 发生错误"), mtError, TMsgDlgButtons{mbOK}, 0);
  }
}
