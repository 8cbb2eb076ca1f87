// KVForm: TKVForm, the base class of every window of the module.
//
// Every window descends from TKVForm and inherits its stored form description (resource
// TKVFORM) with two components: KvConverter, the window's code converter, and
// LangController, its language controller. When it is created it prepares its components
// (no input-method name; Tahoma for an English interface; in the 9.0 build, a disabled glyph
// for one-glyph buttons); each time it is shown it loads the language files of its class chain, the most
// basic class first; and it converts its texts between code pages once in its life
// (ConvertFormOnce).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "KvBuild.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

class TBitmap;
class TCodeConverter;
class TKvLangController;

class KV_API TKVForm : public TForm {
  KV_CLASS(TKVForm, TForm)

 public:
  explicit TKVForm(TComponent* AOwner);
  ~TKVForm() override;

  // The window's texts have been converted once; false after creation.
  bool Converted = false;
  // The window loads its language files when shown; true after creation.
  bool LoadLanguageOnShow = true;

  // The components of the stored description.
  TCodeConverter* KvConverter() const;
  TKvLangController* LangController() const;

  // New virtual operations, in slot order.
  // Applies the language files of Target's class (and, with WithAncestors, of each ancestor
  // class up to TKVForm, the most basic first) to Target.
  virtual void LoadLanguage(TObject* Target, bool WithAncestors);
  // As LoadLanguage, without the file of TKVForm itself.
  virtual void LoadDerivedLanguage(TObject* Target, bool WithAncestors);

  // The handlers the stored description binds (OnCreate, OnShow). Descendants whose own
  // handlers take their place call these first.
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);

  // LoadLanguage on the window itself, through the virtual slot.
  void LoadFormLanguage(bool WithAncestors);
  // The first time only: converts the window's texts between code pages.
  void ConvertFormOnce();

  // The converter's message dialog: the modal result, 0 for an empty text.
  Integer MessageDialog(const AnsiString& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
  AnsiString GetSystemCodePage() const;
  AnsiString GetUICodePage() const;
  Byte GetDBConvertMode() const;
  Byte GetUIConvertMode() const;
  // The attribute Msg of the element Key in the language file Section; Default (converted to
  // the display code page first when ConvertDefault is set) when there is none.
  AnsiString GetLangText(const AnsiString& Section, const AnsiString& Key, const AnsiString& Default,
                         bool ConvertDefault);

 private:
  void LoadClassChain(TObject* Target, bool WithAncestors, TClass Stop);
};

#if KV_BUILD == 90
// The 7.0 build prepares no disabled glyphs: its buttons keep the glyphs their form
// descriptions give them.

// A second, embossed image beside the glyph: the bitmap becomes twice as wide, the picture
// at the left, its disabled image at the right, the rest in its transparent colour.
void AddDisabledGlyph(TBitmap* Bitmap);
// The disabled image of a glyph (the caller owns it): pixels darker than R + G + B = 384, or
// touching the transparent colour on one of their four sides, are drawn in the button
// highlight colour one pixel down and right, then in the button shadow colour in place, on
// the button face colour. The source is switched to 24 bits per pixel.
std::unique_ptr<TBitmap> MakeDisabledGlyph(TBitmap* Bitmap);

// Which buttons of a component get a disabled glyph when its window is created: the first
// entry whose class the component belongs to answers them (objects that publish Glyph and
// NumGlyphs). The speed button and the bitmap button are there from the start; a unit whose
// controls hold such buttons registers them, before its ancestors' entries where both match.
struct KvGlyphButtonsEntry {
  TClass Class = nullptr;
  std::function<std::vector<TObject*>(TComponent* Component)> Buttons;
};
const std::vector<KvGlyphButtonsEntry>& KvGlyphButtonsTable();
void RegisterGlyphButtons(KvGlyphButtonsEntry Entry, TClass Before = nullptr);
void UnregisterGlyphButtons(TClass Class);
#endif
