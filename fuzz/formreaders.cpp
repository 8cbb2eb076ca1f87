// Fuzzes the form readers: text descriptions (parsed, converted and read into components),
// binary component streams (read into components) and the binary-to-text conversion. Any
// input must give a result or a filer/parser error, never a crash or a leak.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/classes/classes.h"
#include "platform/classes/filer.h"
#include "platform/classes/formtext.h"
#include "platform/classes/typinfo.h"

namespace {

enum TFzKind { fkOne, fkTwo, fkThree };
using TFzKinds = TSet<TFzKind>;

}  // namespace

KV_ENUM(TFzKind, fkOne, fkTwo, fkThree)
KV_SET(TFzKinds)

namespace {

class TFzFont : public TPersistent {
  KV_CLASS(TFzFont, TPersistent)
 public:
  AnsiString FName;
  Integer FColor = 0;
  TFzKinds FStyle;
};

class TFzItem : public TCollectionItem {
  KV_CLASS(TFzItem, TCollectionItem)
 public:
  explicit TFzItem(TCollection* c) : TCollectionItem(c) {}
  AnsiString FCaption;
  Integer FWidth = 0;
};

// Carries one property of each kind the readers must handle: strings, numbers, a character, a
// flag, an enumeration, a set, a Variant, an event, a nested object, a collection and a reference
// to another component.
class TFzControl : public TComponent {
  KV_CLASS(TFzControl, TComponent)
 public:
  explicit TFzControl(TComponent* owner)
      : TComponent(owner), FItems(TFzItem::StaticClass()) {}
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* p) override { FParent = p; }
  // FRef and FParent are plain pointers that own nothing. Each is cleared when its component is
  // removed, so neither is left pointing at freed memory.
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove && c == FRef) FRef = nullptr;
    if (op == opRemove && c == FParent) FParent = nullptr;
  }
  // The old target is unsubscribed before the new one is subscribed, so only the current target is
  // asked to announce its destruction. Null just clears the reference.
  void SetRef(TFzControl* r) {
    if (FRef) FRef->RemoveFreeNotification(this);
    FRef = r;
    if (FRef) FRef->FreeNotification(this);
  }
  TFzControl* GetRef() const { return FRef; }
  // This getter and GetFont hand out the control's own members, so a reader fills them in place.
  // The caller must not free them.
  TCollection* GetItems() const { return const_cast<TCollection*>(&FItems); }
  TFzFont* GetFont() const { return const_cast<TFzFont*>(&FFont); }
  void DefineProperties(TFiler* filer) override {
    TComponent::DefineProperties(filer);
    // Extra is offered for writing only when it is not empty, but it can be read at any time.
    filer->DefineProperty(
        "Extra", [this](TReader* r) { FExtra = r->ReadString(); },
        [this](TWriter* w) { w->WriteString(FExtra); }, !FExtra.empty());
    // With no writer and a false flag, Blob is read-only: a stream may hold it, but the control
    // never stores it. Only the size is kept, not the bytes.
    filer->DefineBinaryProperty(
        "Blob", [this](TStream* s) { FBlobSize = s->Size(); }, nullptr, false);
  }

  AnsiString FCaption;
  WideString FWide;
  Integer FLeft = 0;
  Int64 FBig = 0;
  double FRatio = 0;
  float FScale = 0;
  char FAccel = 0;
  bool FFlag = false;
  TFzKind FKind = fkOne;
  TFzKinds FKinds;
  Variant FData;
  TNotifyEvent OnClick;
  TFzFont FFont;
  TCollection FItems;
  TFzControl* FRef = nullptr;
  TComponent* FParent = nullptr;
  AnsiString FExtra;
  Int64 FBlobSize = 0;
};

class TFzForm : public TComponent {
  KV_CLASS(TFzForm, TComponent)
 public:
  explicit TFzForm(TComponent* owner) : TComponent(owner) {}
  // Owned components are freed here, while the object is still a TFzForm and FTitle still exists,
  // rather than later from the base destructor.
  ~TFzForm() override {
    Destroying();
    DestroyComponents();
  }
  // Does nothing; it exists so that an event value naming Click has a method to resolve to.
  void Click(TObject*) {}
  AnsiString FTitle;
};

}  // namespace

KV_IMPLEMENT_CLASS(TFzFont) {
  r.Prop("Name", &TFzFont::FName);
  r.Prop("Color", &TFzFont::FColor).TypeName("TColor");
  r.Prop("Style", &TFzFont::FStyle);
}
KV_IMPLEMENT_CLASS(TFzItem) {
  r.Prop("Caption", &TFzItem::FCaption);
  r.Prop("Width", &TFzItem::FWidth);
}
KV_IMPLEMENT_CLASS(TFzControl) {
  r.Prop("Caption", &TFzControl::FCaption);
  r.Prop("Wide", &TFzControl::FWide);
  r.Prop("Left", &TFzControl::FLeft);
  r.Prop("Big", &TFzControl::FBig);
  r.Prop("Ratio", &TFzControl::FRatio);
  r.Prop("Scale", &TFzControl::FScale);
  r.Prop("Accel", &TFzControl::FAccel);
  r.Prop("Flag", &TFzControl::FFlag);
  r.Prop("Kind", &TFzControl::FKind);
  r.Prop("Kinds", &TFzControl::FKinds);
  r.Prop("Data", &TFzControl::FData);
  r.Prop("OnClick", &TFzControl::OnClick);
  r.Prop("Font", &TFzControl::GetFont);
  r.Prop("Items", &TFzControl::GetItems);
  // Registered through the setter, not the field, so that a reference read from a form also sets
  // up the notification that Notification relies on.
  r.Prop("Ref", &TFzControl::GetRef, &TFzControl::SetRef);
}
KV_IMPLEMENT_CLASS(TFzForm) {
  r.Prop("Title", &TFzForm::FTitle);
  r.Method("Click", &TFzForm::Click);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The mode byte is left out; a one-byte input gives an empty string, which is still run.
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    // The remainder picks the road: a first byte of 7 gives 1, the binary stream.
    switch (data[0] % 3) {
      case 0: {  // a text description into a new root, and into an existing one
        // With no root passed in, the caller owns the component returned. Text that fails here
        // throws, so the read into an existing form below runs only for text that was accepted
        // once.
        std::unique_ptr<TComponent> root(ReadComponentFromText(input, nullptr));
        TFzForm form(nullptr);
        // The form lives on the stack, so the result is not put in an owning pointer.
        ReadComponentFromText(input, &form);
        break;
      }
      case 1: {  // a binary stream (the signature is supplied, the rest is the input)
        TMemoryStream s;
        s.Write("TPF0", 4);
        s.Write(input.data(), static_cast<Longint>(input.size()));
        // Writing left the position at the end; reading must start at the signature.
        s.SetPosition(0);
        TFzForm form(nullptr);
        ReadComponentFromStream(&s, &form);
        // The first read moved the position, so the same bytes are rewound for the second.
        s.SetPosition(0);
        std::unique_ptr<TComponent> root(ReadComponentFromStream(&s, nullptr));
        break;
      }
      default: {  // binary to text and back
        TMemoryStream s;
        s.Write("TPF0", 4);
        s.Write(input.data(), static_cast<Longint>(input.size()));
        s.SetPosition(0);
        // The text comes from the converter itself, yet a parser error on the way back is also
        // accepted. The rebuilt binary is not compared with the input.
        std::string text = ObjectBinaryToText(&s);
        TMemoryStream back;
        ObjectTextToBinary(text, &back);
        break;
      }
    }
  } catch (const Exception&) {
    // A filer, parser, component or property error: the expected answer to bad input.
  }
  return 0;
}
