// Mistakes in class declarations that must not compile. KV_CASE picks one; with KV_CASE 0
// the file compiles, which shows that each failure comes from its own mistake.
#include "platform/classes/typinfo.h"
#include "platform/ui/forms.h"
#include "platform/ui/publish.h"

class TfrmDeclared : public TForm {
  KV_CLASS(TfrmDeclared, TForm)

 public:
  explicit TfrmDeclared(TComponent* owner) : TForm(owner) {}
};
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmDeclared) {}

// Forgets its class declaration: it would answer TfrmDeclared's metaclass and description.
class TfrmUndeclared : public TfrmDeclared {
 public:
  explicit TfrmUndeclared(TComponent* owner) : TfrmDeclared(owner) {}
};

class TMyLabel : public TGraphicControl {
  KV_CLASS(TMyLabel, TGraphicControl)

 public:
  explicit TMyLabel(TComponent* owner) : TGraphicControl(owner) {}
};

KV_IMPLEMENT_CLASS_UNREGISTERED(TMyLabel) {
#if KV_CASE == 3
  PublishStd(r, KvStd::Caption, KvStd::Captoin);  // misspelt
#elif KV_CASE == 4
  PublishStd(r, KvStd::Caption, KvStd::TabOrder);  // a windowed control's property
#else
  PublishStd(r, KvStd::Caption, KvStd::Color);
#endif
}

#if KV_CASE == 5
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmUndeclared) {}
#endif

#if KV_CASE == 6
class TfrmMisnamed : public TForm {
  KV_CLASS(TfrmDeclared, TForm)  // names another class

 public:
  explicit TfrmMisnamed(TComponent* owner) : TForm(owner) {}
};
#endif

void MakeForms() {
  delete NewForm<TfrmDeclared>(nullptr);
  delete NewForm<TForm>(nullptr, KvCreateNew);
#if KV_CASE == 1
  delete NewForm<TfrmUndeclared>(nullptr);
#elif KV_CASE == 2
  delete new TfrmDeclared(nullptr);
#endif
}
