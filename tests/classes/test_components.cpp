// The component classes of the object-model, filer and form-description tests.
#include "classes/test_components.h"

#include <gtest/gtest.h>

#include <cstdio>

// One log shared by all components and built on the first call. No function here empties it, so a
// test that compares the log must clear older entries first.
std::vector<std::string>& TestLog() {
  static std::vector<std::string> log;
  return log;
}

KV_IMPLEMENT_CLASS(TTestFont) {
  r.Prop("Name", &TTestFont::FName).TypeName("TFontName");
  // The defaults repeat the initial values of the members in the header, such as 9 for FSize.
  // Change both together.
  r.Prop("Color", &TTestFont::FColor).TypeName("TColor").Default(0);
  r.Prop("Charset", &TTestFont::FCharset).TypeName("TFontCharset").Default(1);
  r.Prop("Style", &TTestFont::FStyle).TypeName("TFontStyles").Default(TTestStyles{});
  r.Prop("Size", &TTestFont::FSize).Default(9);
}

void TTestFont::Assign(TPersistent* source) {
  // The cast gives null for another class and for a null source, and both cases go on to the base
  // class.
  if (auto* f = dynamic_cast<TTestFont*>(source)) {
    FName = f->FName;
    FColor = f->FColor;
    FCharset = f->FCharset;
    FStyle = f->FStyle;
    FSize = f->FSize;
    return;
  }
  TPersistent::Assign(source);
}

KV_IMPLEMENT_CLASS(TTestItem) {
  r.Prop("Caption", &TTestItem::FCaption);
  r.Prop("Width", &TTestItem::FWidth).Default(50);
}

void TTestItem::Assign(TPersistent* source) {
  if (auto* i = dynamic_cast<TTestItem*>(source)) {
    FCaption = i->FCaption;
    FWidth = i->FWidth;
    return;
  }
  TCollectionItem::Assign(source);
}

KV_IMPLEMENT_CLASS(TTestControl) {
  r.Prop("Caption", &TTestControl::GetCaption, &TTestControl::SetCaption).TypeName("TCaption");
  r.Prop("Left", &TTestControl::FLeft);
  // As with the font, each default must equal the member's initial value in the header, here 64.
  r.Prop("Width", &TTestControl::FWidth).Default(64);
  r.Prop("Align", &TTestControl::FAlign).Default(alxNone);
  r.Prop("Other", &TTestControl::FOther).Default(TOtherAlign::alxRight);
  r.Prop("Styles", &TTestControl::FStyles).Default(TTestStyles{});
  r.Prop("Enabled", &TTestControl::FEnabled).Default(true);
  r.Prop("Ratio", &TTestControl::FRatio);
  r.Prop("Scale", &TTestControl::FScale);
  r.Prop("Stamp", &TTestControl::FStamp).TypeName("TDateTime");
  r.Prop("Big", &TTestControl::FBig);
  r.Prop("Wide", &TTestControl::FWide);
  r.Prop("Data", &TTestControl::FData);
  // The literal is unsigned with its top bit set; the cast makes it a negative Integer, the same
  // value FColor starts with.
  r.Prop("Color", &TTestControl::FColor).TypeName("TColor").Default(static_cast<Integer>(0x80000005));
  r.Prop("Cursor", &TTestControl::FCursor).TypeName("TCursor").Default(0);
  r.Prop("Accel", &TTestControl::FAccel).Default(0);
  // The setters of Font and Items copy the contents into the control's own objects, whereas the
  // setter of Buddy stores a reference to the other control.
  r.Prop("Font", &TTestControl::GetFont, &TTestControl::SetFont);
  r.Prop("Items", &TTestControl::GetItems, &TTestControl::SetItems);
  r.Prop("Buddy", &TTestControl::GetBuddy, &TTestControl::SetBuddy);
  r.Prop("OnClick", &TTestControl::OnClick);
  r.Prop("OnKey", &TTestControl::OnKey);
}

TTestControl::TTestControl(TComponent* AOwner)
    : TComponent(AOwner), FFont(new TTestFont), FItems(new TOwnedCollection(this, TTestItem::StaticClass())) {}

// The constructor made both objects, and they end here. Pointers obtained from GetFont or GetItems
// must not outlive the control.
TTestControl::~TTestControl() {
  delete FItems;
  delete FFont;
}

void TTestControl::SetCaption(const AnsiString& v) {
  FCaption = v;
  // Records the state at the moment of the call; a later change of the caption overwrites both
  // flags.
  CaptionSetWhileLoading = ComponentState().Contains(csLoading);
  CaptionSetWhileReading = ComponentState().Contains(csReading);
}

void TTestControl::SetBuddy(TTestControl* v) {
  FBuddy = v;
}

void TTestControl::SetParentComponent(TComponent* v) {
  FParent = v;
  // Setting the parent of Alpha to Rich logs "Parent:Alpha<-Rich". A control that has no name yet
  // logs "?" instead, which shows whether the name or the parent came first.
  TestLog().push_back("Parent:" + Name() + (Name().empty() ? "?" : "") + "<-" + (v ? v->Name() : "nil"));
}

// A parent keeps no list of its children. They are found by scanning the components of the root
// for controls whose FParent is this one, so without a root there is nothing to report.
void TTestControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  if (!root) return;
  for (int i = 0; i < root->ComponentCount(); ++i) {
    auto* c = dynamic_cast<TTestControl*>(root->Components(i));
    if (c && c->FParent == this) proc(c);
  }
}

void TTestControl::Loaded() {
  TComponent::Loaded();
  TestLog().push_back("Loaded:" + Name());
}

void TTestControl::Notification(TComponent* c, TOperation op) {
  TComponent::Notification(c, op);
  // Without this, GetParentComponent would go on returning a pointer to a component that is being
  // destroyed.
  if (op == opRemove && c == FParent) FParent = nullptr;
}

void TTestControl::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  // The last argument tells whether there is anything to store, so an empty text, like an empty
  // blob below, is left out.
  filer->DefineProperty(
      "Extra", [this](TReader* r) { FExtra = r->ReadString(); },
      [this](TWriter* w) { w->WriteString(FExtra); }, !FExtra.empty());
  filer->DefineBinaryProperty(
      "Blob",
      [this](TStream* s) {
        // ReadBuffer writes straight into the string's storage, so the string must have the full
        // size of the stream beforehand.
        FBlob.assign(static_cast<std::size_t>(s->Size()), '\0');
        s->ReadBuffer(FBlob.data(), static_cast<Longint>(FBlob.size()));
      },
      [this](TStream* s) { s->WriteBuffer(FBlob.data(), static_cast<Longint>(FBlob.size())); },
      !FBlob.empty());
}

KV_IMPLEMENT_CLASS(TTestButton) {
  // Publishes the inherited Width again because the constructor of this class starts it at 75, not
  // 64.
  r.Prop("Width", &TTestButton::FWidth).Default(75);
  r.Prop("Default", &TTestButton::FDefault).Default(false);
}

KV_IMPLEMENT_CLASS(TTestForm) {
  r.Prop("Title", &TTestForm::FTitle);
  r.Method("ButtonClick", &TTestForm::ButtonClick);
  r.Method("OtherClick", &TTestForm::OtherClick);
  r.Method("KeyPress", &TTestForm::KeyPress);
}

TTestForm::~TTestForm() {
  // The owned components are destroyed in this destructor, while the form's own members still
  // exist. In the base destructor they would already be gone.
  Destroying();
  DestroyComponents();
}

void TTestForm::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    auto* ctl = dynamic_cast<TTestControl*>(c);
    // Passes on components that are not controls, controls without a parent and controls placed
    // directly on the form. One inside another control, as Beta is inside Alpha, is left to that
    // control's GetChildren, so it is not reported twice.
    if (!ctl || !ctl->FParent || ctl->FParent == this) proc(c);
  }
}

void TTestForm::Loaded() {
  TComponent::Loaded();
  TestLog().push_back("Loaded:" + Name());
}

KV_IMPLEMENT_CLASS(TTestBaseForm) {}
KV_IMPLEMENT_CLASS(TTestDerivedForm) {}

std::string StreamBytes(TMemoryStream& s) {
  // The explicit length keeps zero bytes, at which a plain C string would stop.
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  // The unsigned type matters: a negative char would be widened and print as more than two digits.
  // Two digits, a blank and the ending zero just fill the four bytes of buf.
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// Checks a form read back from the rich description (every property kind set).
void ExpectRichForm(TTestForm* form) {
  EXPECT_EQ(form->Name(), "Rich");
  EXPECT_EQ(form->FTitle, "Title");
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_EQ(form->ComponentCount(), 3);
  auto* a = dynamic_cast<TTestControl*>(form->FindComponent("Alpha"));
  auto* b = dynamic_cast<TTestButton*>(form->FindComponent("Beta"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->FCaption, "It's");
  EXPECT_EQ(a->FLeft, 300);
  EXPECT_EQ(a->FWidth, 70000);
  EXPECT_EQ(a->FAlign, alxClient);
  EXPECT_EQ(a->FOther, TOtherAlign::alxLeft);
  EXPECT_EQ(a->FStyles, (TTestStyles{tsBold, tsStrikeOut}));
  EXPECT_FALSE(a->FEnabled);
  EXPECT_DOUBLE_EQ(a->FRatio, 0.125);
  EXPECT_FLOAT_EQ(a->FScale, 1.5f);
  EXPECT_DOUBLE_EQ(a->FStamp, 45000.5);
  EXPECT_EQ(a->FBig, Int64{1} << 40);
  EXPECT_EQ(a->FWide, u"\u4E2D\u6587");
  EXPECT_EQ(a->FData.AsString(), "v");
  EXPECT_EQ(a->FColor, 0x0000FF);
  EXPECT_EQ(a->FCursor, -11);
  EXPECT_EQ(a->FAccel, 'K');
  EXPECT_EQ(a->FFont->FName, "Tahoma");
  EXPECT_EQ(a->FFont->FCharset, 134);
  EXPECT_EQ(a->FFont->FStyle, TTestStyles{tsItalic});
  ASSERT_EQ(a->GetItems()->Count(), 2);
  EXPECT_EQ(static_cast<TTestItem*>(a->GetItems()->Items(0))->FCaption, "first");
  EXPECT_EQ(static_cast<TTestItem*>(a->GetItems()->Items(1))->FWidth, 7);
  EXPECT_EQ(a->FExtra, "extra");
  EXPECT_EQ(a->FBlob, std::string("\x00\x01\xFF", 3));
  EXPECT_EQ(a->GetParentComponent(), form);
  EXPECT_EQ(b->GetParentComponent(), a);
  EXPECT_TRUE(b->FDefault);
  EXPECT_EQ(a->GetBuddy(), b);
  // The low 16 bits hold 10 and the bits above them hold 20.
  EXPECT_EQ(form->FindComponent("Plain")->DesignInfo(), (20 << 16) | 10);
  // Calling the events proves that they reach the methods of this form. The click is added to
  // Clicks, so this check passes only once for each form.
  a->OnClick(a);
  ASSERT_EQ(form->Clicks.size(), 1u);
  EXPECT_EQ(form->Clicks[0], a);
  char key = 'z';
  a->OnKey(a, key);
  EXPECT_EQ(key, 'Z');
}

