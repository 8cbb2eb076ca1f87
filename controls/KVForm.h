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

  // Reads the stored descriptions of the class chain, then names the window as the
  // description of its own class names it: each level of an inherited description renames
  // the root, so the most derived description's name is the window's name.
  void AfterConstruction() override;

  // Destruction: the window's OnDestroy runs while the whole window still exists, before
  // any destructor of its class chain (the C++ destructors of the derived classes run
  // first and would leave the handler a half-destroyed window). BeforeDestruction marks the
  // window as being destroyed and runs OnDestroy once; the release of a closed window
  // (CM_RELEASE) and FreeWindow go through it.
  void BeforeDestruction() override;
  void Dispatch(TMessage& message) override;
  // Destroys a window of this family: BeforeDestruction, then delete.
  static void FreeWindow(TKVForm* window);

  // LoadLanguage on the window itself, through the virtual slot.
  void LoadFormLanguage(bool WithAncestors);
  // The first time only: converts the window's texts between code pages.
  void ConvertFormOnce();
};
