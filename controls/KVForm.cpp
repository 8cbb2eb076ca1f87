// KVForm: the base form of every window.
#include "controls/KVForm.h"

#include "support/ModuleClass.h"

#include <string_view>

#include "platform/classes/filer.h"
#include "platform/classes/formtext.h"
#include "platform/classes/resources.h"

KV_IMPLEMENT_MODULE_CLASS(TKVForm) {
  r.Method("FormCreate", &TKVForm::FormCreate);
  r.Method("FormShow", &TKVForm::FormShow);
}

TKVForm::TKVForm(TComponent* AOwner) : TForm(AOwner) {}

TKVForm::~TKVForm() = default;

namespace {
// The root name of the stored description of a class ("" when the class has none, or when
// the description cannot be read).
AnsiString DescriptionRootName(TClass cls) {
  AnsiString name = cls->ClassName();
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const HINSTANCE module = FindClassHInstance(cls);
  if (!module || !FindResource(module, name.c_str(), RT_RCDATA)) return {};
  try {
    TResourceStream res(module, name, RT_RCDATA);
    TMemoryStream binary;
    const auto* data = static_cast<const char*>(res.Memory());
    const std::string_view bytes(data, static_cast<std::size_t>(res.Size()));
    if (bytes.substr(0, 4) == "TPF0") {
      binary.CopyFrom(&res, 0);
    } else {
      ObjectTextToBinary(bytes, &binary);
    }
    binary.SetPosition(0);
    TReader reader(&binary);
    reader.ReadSignature();
    TFilerFlags flags;
    Integer childPos = 0;
    reader.ReadPrefix(flags, childPos);
    reader.ReadStr();  // the class name
    return reader.ReadStr();
  } catch (const Exception&) {
    return {};
  }
}
}  // namespace

void TKVForm::AfterConstruction() {
  TForm::AfterConstruction();
  for (TClass cls = ClassType(); cls && cls->InheritsFrom(TKVForm::StaticClass());
       cls = cls->ClassParent()) {
    const AnsiString name = DescriptionRootName(cls);
    if (name.empty()) continue;
    if (name != Name()) SetName(name);
    break;
  }
}

void TKVForm::BeforeDestruction() {
  if (ComponentState().Contains(csDestroying)) return;
  Destroying();
  TNotifyEvent handler = OnDestroy;
  OnDestroy = nullptr;  // the base class's destructor must not run it a second time
  TForm::BeforeDestruction();
  if (handler) handler(this);
}

void TKVForm::Dispatch(TMessage& message) {
  if (message.Msg == CM_RELEASE) {
    FreeWindow(this);
    return;
  }
  TForm::Dispatch(message);
}

void TKVForm::FreeWindow(TKVForm* window) {
  if (!window) return;
  try {
    window->BeforeDestruction();
  } catch (...) {
    delete window;
    throw;
  }
  delete window;
}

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
