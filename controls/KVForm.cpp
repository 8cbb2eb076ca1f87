// KVForm: the base form of every window.
#include "controls/KVForm.h"

#include "platform/classes/typinfo.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TKVForm) {
  r.Method("FormCreate", &TKVForm::FormCreate);
  r.Method("FormShow", &TKVForm::FormShow);
}

TKVForm::TKVForm(TComponent* AOwner) : TForm(AOwner) {}

TKVForm::~TKVForm() = default;

void TKVForm::FormCreate(TObject* /*Sender*/) {
  Converted = false;
  LoadLanguageOnShow = true;
  // No component starts with an input-method name of its own.
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    if (IsPublishedProp(c, "ImeName") && PropIsType(c, "ImeName", tkLString))
      SetStrProp(c, "ImeName", "");
  }
}

void TKVForm::FormShow(TObject* /*Sender*/) {
  if (LoadLanguageOnShow) LoadFormLanguage(true);
}

void TKVForm::LoadFormLanguage(bool WithAncestors) { LoadLanguage(this, WithAncestors); }

// The language files come with the language controller; until a window has one, it keeps
// the texts of its stored description.
void TKVForm::LoadLanguage(TObject* /*Target*/, bool /*WithAncestors*/) {}

void TKVForm::LoadDerivedLanguage(TObject* /*Target*/, bool /*WithAncestors*/) {}

// The texts are converted by the window's code converter; until the window has one, only
// the once-only state is kept, so that later callers see the window as converted.
void TKVForm::ConvertFormOnce() {
  if (Converted) return;
  Converted = true;
}
