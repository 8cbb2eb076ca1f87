// KVForm: the base form of every window.
#include "controls/KVForm.h"

#include <algorithm>

#include "platform/classes/typinfo.h"
#include "platform/graphics/graphics.h"
#include "platform/os/files.h"
#include "platform/ui/buttons.h"
#include "support/CodeConverter.h"
#include "support/LanguageController.h"
#include "support/LibRTTI.h"

// Prepares a form's components when it is created and applies its language files when it is shown.
// FormCreate resets the flags and adjusts input-method names, fonts and, in build 90, button
// glyphs; FormShow then loads the texts through LoadClassChain. The converter and the language
// controller are components found on the form by name, and the code page and convert mode getters
// answer empty or 0 when there is no converter.
KV_IMPLEMENT_CLASS_UNREGISTERED(TKVForm) {
  r.Method("FormCreate", &TKVForm::FormCreate);
  r.Method("FormShow", &TKVForm::FormShow);
}

TKVForm::TKVForm(TComponent* AOwner) : TForm(AOwner) {}

TKVForm::~TKVForm() = default;

TCodeConverter* TKVForm::KvConverter() const { return dynamic_cast<TCodeConverter*>(FindComponent("KvConverter")); }

TKvLangController* TKVForm::LangController() const {
  return dynamic_cast<TKvLangController*>(FindComponent("LangController"));
}

#if KV_BUILD == 90
// ---------------------------------------------------------------------------------------
// Disabled glyphs.

namespace {

std::vector<KvGlyphButtonsEntry>& GlyphTable() {
  static std::vector<KvGlyphButtonsEntry> table = {
      {TSpeedButton::StaticClass(), [](TComponent* c) { return std::vector<TObject*>{c}; }},
      {TBitBtn::StaticClass(), [](TComponent* c) { return std::vector<TObject*>{c}; }},
  };
  return table;
}

// Sum of the three colour channels, 0 to 765. ColorToRGB comes first because a system colour is an
// index and not a colour value.
Integer Brightness(TColor c) {
  const auto rgb = static_cast<std::uint32_t>(ColorToRGB(c));
  return static_cast<Integer>((rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF));
}

// Paints the brush colour where the mask is white and keeps the picture elsewhere.
constexpr DWORD kMaskPaint = 0x00E20746;

}  // namespace

const std::vector<KvGlyphButtonsEntry>& KvGlyphButtonsTable() { return GlyphTable(); }

// An older entry for the class is removed first, so each class has one row. A null or unknown
// Before appends. Order matters because FormCreate takes the first row a component inherits from:
// a descendant's row must stand before its ancestor's or it is never reached.
void RegisterGlyphButtons(KvGlyphButtonsEntry Entry, TClass Before) {
  UnregisterGlyphButtons(Entry.Class);
  auto& t = GlyphTable();
  auto at = std::find_if(t.begin(), t.end(), [&](const KvGlyphButtonsEntry& e) { return Before && e.Class == Before; });
  t.insert(at, std::move(Entry));
}

void UnregisterGlyphButtons(TClass Class) {
  auto& t = GlyphTable();
  t.erase(std::remove_if(t.begin(), t.end(), [&](const KvGlyphButtonsEntry& e) { return e.Class == Class; }), t.end());
}

// Changes Bitmap itself to 24 bits per pixel; the caller owns the returned picture, which has the
// same size.
std::unique_ptr<TBitmap> MakeDisabledGlyph(TBitmap* Bitmap) {
  Bitmap->SetPixelFormat(pf24bit);
  const Integer w = Bitmap->Width(), h = Bitmap->Height();
  const TColor transparent = ColorToRGB(Bitmap->TransparentColor());
  auto result = std::make_unique<TBitmap>(w, h);
  result->SetPixelFormat(pf24bit);
  result->Canvas()->Brush()->SetColor(transparent);
  result->Canvas()->FillRect(TRect{0, 0, w, h});

  // Which pixels make the embossed outline.
  auto isTransparent = [&](Integer x, Integer y) { return ColorToRGB(Bitmap->Pixel(x, y)) == transparent; };
  std::vector<bool> marked(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
  for (Integer y = 0; y < h; ++y) {
    for (Integer x = 0; x < w; ++x) {
      if (isTransparent(x, y)) continue;
      // Dark pixels are always marked, lighter ones only beside a transparent pixel. Gray 128,
      // 128, 128 sums to exactly 384 and counts as light.
      bool mark = Brightness(Bitmap->Pixel(x, y)) < 384;
      if (!mark) {
        // At the border the pixel itself stands in for the missing neighbour.
        const Integer up = y > 0 ? y - 1 : y, down = y < h - 1 ? y + 1 : y;
        const Integer left = x > 0 ? x - 1 : x, right = x < w - 1 ? x + 1 : x;
        mark = isTransparent(x, up) || isTransparent(x, down) || isTransparent(left, y) || isTransparent(right, y);
      }
      if (mark) {
        marked[static_cast<std::size_t>(y * w + x)] = true;
        result->SetPixel(x, y, clBlack);
      }
    }
  }

  // The monochrome mask: white where a pixel is marked.
  TBitmap mask(w, h);
  mask.SetPixelFormat(pf1bit);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) mask.SetPixel(x, y, marked[static_cast<std::size_t>(y * w + x)] ? clWhite : clBlack);

  TCanvas* canvas = result->Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(TRect{0, 0, w, h});
  // The highlight is painted first, one pixel right and down, and the shadow over it at the true
  // place; the other order would let the highlight cover the shadow. What falls outside the last
  // column and row is clipped.
  canvas->Brush()->SetColor(clBtnHighlight);
  canvas->BitBlt(TRect{1, 1, w + 1, h + 1}, mask.Canvas(), TPoint{0, 0}, kMaskPaint);
  canvas->Brush()->SetColor(clBtnShadow);
  canvas->BitBlt(TRect{0, 0, w, h}, mask.Canvas(), TPoint{0, 0}, kMaskPaint);
  return result;
}

void AddDisabledGlyph(TBitmap* Bitmap) {
  if (!Bitmap) return;
  std::unique_ptr<TBitmap> disabled = MakeDisabledGlyph(Bitmap);
  const Integer w = Bitmap->Width(), h = Bitmap->Height();
  // Colour and copy are taken before the bitmap is widened and filled, which wipes the picture. A
  // 16x16 glyph becomes 32x16, normal image left, disabled image right.
  const TColor transparent = Bitmap->TransparentColor();
  TBitmap original;
  original.Assign(Bitmap);
  Bitmap->SetSize(w * 2, h);
  TCanvas* canvas = Bitmap->Canvas();
  canvas->Brush()->SetColor(transparent);
  canvas->FillRect(TRect{0, 0, w * 2, h});
  canvas->CopyRect(TRect{0, 0, w, h}, original.Canvas(), TRect{0, 0, w, h});
  canvas->CopyRect(TRect{w, 0, w * 2, h}, disabled->Canvas(), TRect{0, 0, w, h});
}
#endif

// ---------------------------------------------------------------------------------------
// Creation and showing.

void TKVForm::FormCreate(TObject* /*Sender*/) {
  Converted = false;
  LoadLanguageOnShow = true;
  const bool english = GetUICodePage() == "437";
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    // No component starts with an input-method name of its own.
    if (HasPublishedProp(c, "ImeName") && PropIsType(c, "ImeName", tkLString)) SetStrPropByName(c, "ImeName", "");
    // An English interface writes with Tahoma in a character set that still shows Chinese.
    if (english && HasPublishedProp(c, "Font")) {
      TrySetPropByPath(c, "Font.Charset", 134);
      TrySetPropByPath(c, "Font.Name", AnsiString("Tahoma"));
    }
#if KV_BUILD == 90
    // Only the first matching row handles a component, hence the break below.
    for (const KvGlyphButtonsEntry& entry : GlyphTable()) {
      if (!c->InheritsFrom(entry.Class)) continue;
      for (TObject* button : entry.Buttons(c)) {
        // A button that already has several images keeps them; this also stops a second run from
        // doubling the strip again.
        if (!button || GetOrdPropByName(button, "NumGlyphs") != 1) continue;
        AddDisabledGlyph(dynamic_cast<TBitmap*>(GetClassPropByName(button, "Glyph")));
        SetOrdPropByName(button, "NumGlyphs", 2);
      }
      break;
    }
#endif
  }
}

void TKVForm::FormShow(TObject* /*Sender*/) {
  // FormCreate sets the flag, so a form that wants no texts loaded must clear it after that. The
  // flag is not reset here, so each FormShow loads again.
  if (LoadLanguageOnShow) LoadFormLanguage(true);
}

void TKVForm::LoadFormLanguage(bool WithAncestors) { LoadLanguage(this, WithAncestors); }

void TKVForm::LoadLanguage(TObject* Target, bool WithAncestors) { LoadClassChain(Target, WithAncestors, TForm::StaticClass()); }

// Stops below TKVForm, so with ancestors the base form's own language file is left out, while
// LoadLanguage includes it.
void TKVForm::LoadDerivedLanguage(TObject* Target, bool WithAncestors) {
  LoadClassChain(Target, WithAncestors, TKVForm::StaticClass());
}

void TKVForm::LoadClassChain(TObject* Target, bool WithAncestors, TClass Stop) {
  TKvLangController* controller = LangController();
  auto* component = dynamic_cast<TComponent*>(Target);
  if (!controller || !component) return;
  std::vector<AnsiString> names;
  if (WithAncestors) {
    // Inserting at the front puts the oldest ancestor first, so a derived class's file is applied
    // last and its texts win. For TChild derived from TMid derived from TKVForm, LoadLanguage
    // gives TKVForm, TMid, TChild.
    for (TClass cls = Target->ClassType(); cls && cls != Stop && cls != TForm::StaticClass(); cls = cls->ClassParent())
      names.insert(names.begin(), cls->ClassName());
  } else {
    names.push_back(Target->ClassType()->ClassName());
  }
  controller->AppliedFiles()->Clear();
  for (const AnsiString& name : names) {
    // FileName is read after the package name is set, as it is looked up anew for each class. A
    // class without a file is skipped.
    controller->SetLangPackageName(name);
    const AnsiString file = controller->FileName();
    if (file.empty() || !FileExists(file)) continue;
    controller->SetActive(true);
    controller->ActiveReader()->LoadComponent(component);
    controller->AppliedFiles()->Add(file);
  }
}

void TKVForm::ConvertFormOnce() {
  if (Converted) return;
  if (TCodeConverter* c = KvConverter()) c->ConvertForm(this);
  // Set even when there is no converter, so later calls do nothing until FormCreate clears it.
  // Converting twice would treat converted text as unconverted.
  Converted = true;
}

// ---------------------------------------------------------------------------------------
// Code pages, messages and language texts.

Integer TKVForm::MessageDialog(const AnsiString& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  return KvConverter()->MessageDialog(Text, DlgType, Buttons);
}

AnsiString TKVForm::GetSystemCodePage() const {
  TCodeConverter* c = KvConverter();
  return c ? c->SystemCodePage() : AnsiString();
}

AnsiString TKVForm::GetUICodePage() const {
  TCodeConverter* c = KvConverter();
  return c ? c->UICodePage() : AnsiString();
}

Byte TKVForm::GetDBConvertMode() const {
  TCodeConverter* c = KvConverter();
  return c ? c->DBConvertMode() : 0;
}

Byte TKVForm::GetUIConvertMode() const {
  TCodeConverter* c = KvConverter();
  return c ? c->UIConvertMode() : 0;
}

AnsiString TKVForm::GetLangText(const AnsiString& Section, const AnsiString& Key, const AnsiString& Default,
                                bool ConvertDefault) {
  AnsiString def = Default;
  if (ConvertDefault) def = VarToStr(KvConverter()->ConvertToUI(Variant(Default)));
  TKvLangController* lc = LangController();
  // The first argument is true only when a controller exists and its design type is dtServer;
  // without a controller the lookup still runs, with false.
  return GetLangMessage(lc && lc->DesignType() == dtServer, Section, Key, def);
}
