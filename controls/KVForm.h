// KVForm: TKVForm, the base class of every window of the module.
//
// Every window descends from TKVForm and inherits its stored form description (resource
// TKVFORM). When it is created it prepares its components (no input-method name); each time
// it is shown it loads the language files of its class chain; and it converts its texts
// between code pages once in its life (ConvertFormOnce).
#pragma once

#include "platform/ui/forms.h"

class KV_API TKVForm : public TForm {
  KV_CLASS(TKVForm, TForm)

 public:
  explicit TKVForm(TComponent* AOwner);
  ~TKVForm() override;

  // The window's texts have been converted once; false after creation.
  bool Converted = false;
  // The window loads its language files when shown; true after creation.
  bool LoadLanguageOnShow = true;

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
};
