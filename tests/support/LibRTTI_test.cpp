// LibRTTI: property access by name and by path, and the simulated click.
#include "support/LibRTTI.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/classes/classes.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"

namespace {

// The enumerations come first, then their registration outside the unnamed namespace, and then the
// classes whose properties use them.
enum TPenKind { pkSolid, pkDash, pkDot };
enum TLookStyle { lsBold, lsItalic, lsUnderline };
using TLookStyles = TSet<TLookStyle>;

}  // namespace

// The identifiers registered here are the texts that a property accepts later: " pkDash " sets Pen
// to 1, and "pkWavy" is refused because it is not listed.
KV_ENUM(TPenKind, pkSolid, pkDash, pkDot)
KV_ENUM(TLookStyle, lsBold, lsItalic, lsUnderline)
KV_SET(TLookStyles)

namespace {

// Stands in for a font: the object behind a class property, which a path such as Font.Color has to
// step into.
class TLook : public TPersistent {
  KV_CLASS(TLook, TPersistent)
 public:
  AnsiString FName = "Arial";
  Integer FColor = 0;
  Byte FCharset = 1;
  TLookStyles FStyle;
};

// Has one published property for each kind under test: string, integer, enumeration, Boolean,
// character, object and event. The destructor frees FLook but not FInner, which is nil at first
// and only borrowed when a test sets it.
class TLookPanel : public TComponent {
  KV_CLASS(TLookPanel, TComponent)
 public:
  explicit TLookPanel(TComponent* owner) : TComponent(owner) {}
  ~TLookPanel() override { delete FLook; }
  // Counts its calls, so a test can tell whether an event reached this object.
  void Changed(TObject* sender) { ++Changes; }
  AnsiString FCaption;
  Integer FCount = 0;
  TPenKind FPen = pkSolid;
  bool FFlag = false;
  char FAccel = 0;
  TLook* FLook = new TLook;
  TLookPanel* FInner = nullptr;
  TNotifyEvent OnChange;
  int Changes = 0;
};

}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(TLook) {
  r.Prop("Name", &TLook::FName);
  // The field is a plain Integer, so the declared type name is what marks it as a colour. That is
  // why "clRed" is understood for Color, while Count takes only numbers.
  r.Prop("Color", &TLook::FColor).TypeName("TColor");
  r.Prop("Charset", &TLook::FCharset).TypeName("TFontCharset");
  r.Prop("Style", &TLook::FStyle);
}

KV_IMPLEMENT_CLASS_UNREGISTERED(TLookPanel) {
  r.Prop("Caption", &TLookPanel::FCaption);
  r.Prop("Count", &TLookPanel::FCount);
  r.Prop("Pen", &TLookPanel::FPen);
  r.Prop("Flag", &TLookPanel::FFlag);
  r.Prop("Accel", &TLookPanel::FAccel);
  r.Prop("Font", &TLookPanel::FLook);
  r.Prop("Inner", &TLookPanel::FInner);
  r.Prop("OnChange", &TLookPanel::OnChange);
  // Publishing the method lets MethodAddress find it by name, as the event test needs.
  r.Method("Changed", &TLookPanel::Changed);
}

TEST(LibRTTI, PlainAccessByNameIgnoresCaseAndNeverRaisesForMissingThings) {
  TLookPanel p(nullptr);
  SetStrPropByName(&p, "caption", "Title");
  EXPECT_EQ(p.FCaption, "Title");
  EXPECT_EQ(GetStrPropByName(&p, "CAPTION"), "Title");
  // Enumeration, Boolean and character properties all go through the ordinal functions; pkDot is
  // stored as 2.
  SetOrdPropByName(&p, "Pen", pkDot);
  EXPECT_EQ(p.FPen, pkDot);
  SetOrdPropByName(&p, "Flag", 1);
  EXPECT_EQ(GetOrdPropByName(&p, "flag"), 1);
  SetOrdPropByName(&p, "Accel", 'A');
  EXPECT_EQ(GetOrdPropByName(&p, "Accel"), 'A');
  EXPECT_TRUE(HasPublishedProp(&p, "onchange"));

  // nil, an empty name or a missing property: the empty answer, and nothing changes.
  for (TObject* obj : {static_cast<TObject*>(nullptr), static_cast<TObject*>(&p)}) {
    for (const char* name : {"", "NoSuchProp"}) {
      // A real object with an empty name is left out here; the two checks after the loop cover it.
      if (obj && !*name) continue;
      EXPECT_EQ(GetStrPropByName(obj, name), "");
      EXPECT_EQ(GetOrdPropByName(obj, name), 0);
      EXPECT_FALSE(HasPublishedProp(obj, name));
      EXPECT_TRUE(GetMethodPropByName(obj, name).IsEmpty());
      EXPECT_EQ(GetClassPropByName(obj, name), nullptr);
      SetStrPropByName(obj, name, "x");
      SetOrdPropByName(obj, name, 5);
      SetMethodPropByName(obj, name, TMethod{});
    }
  }
  EXPECT_EQ(GetStrPropByName(&p, ""), "");
  EXPECT_FALSE(HasPublishedProp(&p, ""));
  EXPECT_EQ(p.FCaption, "Title");
  EXPECT_EQ(GetClassPropByName(&p, "Caption"), nullptr);  // not of class type
  EXPECT_EQ(GetClassPropByName(&p, "Font"), p.FLook);
}

TEST(LibRTTI, MethodValuesAreSwappedAndRestoredByName) {
  TLookPanel p(nullptr);
  TLookPanel other(nullptr);
  // A TMethod pairs a code address with the object it is called on. The object here is p, so
  // firing other's event raises p.Changes. The lookup ignores case: "changed" finds "Changed".
  TMethod handler{p.MethodAddress("changed"), &p};
  SetMethodPropByName(&other, "OnChange", handler);
  other.OnChange(&other);
  EXPECT_EQ(p.Changes, 1);
  TMethod saved = GetMethodPropByName(&other, "OnChange");
  EXPECT_TRUE(saved == handler);
  // An empty TMethod clears the event, and firing it then does nothing, so the count stays at 1
  // until the saved value is put back and it reaches 2.
  SetMethodPropByName(&other, "OnChange", TMethod{});
  other.OnChange(&other);
  EXPECT_EQ(p.Changes, 1);
  SetMethodPropByName(&other, "OnChange", saved);
  other.OnChange(&other);
  EXPECT_EQ(p.Changes, 2);
}

TEST(LibRTTI, SetPropByPathWalksObjectsAndMapsIdentifiers) {
  TLookPanel p(nullptr);
  SetPropByPath(&p, "Font.Color", Variant("clRed"));
  // Colours hold red in the lowest byte, so pure red is 0x0000FF.
  EXPECT_EQ(p.FLook->FColor, 0x0000FF);
  SetPropByPath(&p, "font.color", Variant("clBtnFace"));
  // System colours have the top bit set. The constant does not fit a signed Integer, so it is cast
  // to compare the same bits.
  EXPECT_EQ(p.FLook->FColor, static_cast<Integer>(0x8000000F));
  SetPropByPath(&p, "Font.Color", Variant("255"));  // not an identifier: set as given
  EXPECT_EQ(p.FLook->FColor, 255);
  SetPropByPath(&p, "Font.Charset", Variant("GB2312_CHARSET"));
  EXPECT_EQ(p.FLook->FCharset, 134);
  // Spaces around a set text or an enumeration name are ignored.
  SetPropByPath(&p, "Font.Style", Variant("  [lsBold]  "));
  EXPECT_EQ(p.FLook->FStyle, TLookStyles{lsBold});
  SetPropByPath(&p, "Font.Name", Variant("Tahoma"));
  EXPECT_EQ(p.FLook->FName, "Tahoma");
  SetPropByPath(&p, "Pen", Variant(" pkDash "));
  EXPECT_EQ(p.FPen, pkDash);
  // A number is taken as the ordinal itself, so 2 gives pkDot.
  SetPropByPath(&p, "Pen", Variant(2));
  EXPECT_EQ(p.FPen, pkDot);
  SetPropByPath(&p, "Flag", Variant(true));
  EXPECT_TRUE(p.FFlag);
  SetPropByPath(&p, "Count", Variant("42"));
  EXPECT_EQ(p.FCount, 42);

  // Three names walk two levels.
  TLookPanel inner(nullptr);
  // p only borrows inner. The inner panel is destroyed before p, which is harmless because the
  // destructor of p does not touch FInner.
  p.FInner = &inner;
  SetPropByPath(&p, "Inner.Font.Name", Variant("Courier"));
  EXPECT_EQ(inner.FLook->FName, "Courier");
}

TEST(LibRTTI, SetPropByPathFailuresAndTheirTrySwallowingForm) {
  TLookPanel p(nullptr);
  p.FCaption = "kept";
  // Failures raise; TrySetPropByPath answers false and nothing has changed.
  const std::vector<std::pair<const char*, Variant>> failing = {
      {"Nothing.Caption", Variant("x")},  // the first name is no property
      {"Caption.Length", Variant(1)},     // not a class property
      {"Inner.Caption", Variant("x")},    // the object in Inner is nil
      {"Count", Variant("many")},         // the value does not convert
      {"Pen", Variant("pkWavy")},
      {"Font.Style", Variant("[lsHuge]")},
  };
  // Each failing path is tried in both forms, one raising and one answering false. All cases share
  // p, so the checks after the loop show that none of them left a partial change.
  for (const auto& [path, value] : failing) {
    SCOPED_TRACE(path);
    EXPECT_THROW(SetPropByPath(&p, path, value), Exception);
    EXPECT_FALSE(TrySetPropByPath(&p, path, value));
  }
  EXPECT_EQ(p.FCaption, "kept");
  EXPECT_EQ(p.FCount, 0);
  EXPECT_EQ(p.FPen, pkSolid);
  EXPECT_TRUE(p.FLook->FStyle.Empty());
  // A name the object lacks, without ".": nothing happens, and that is a success.
  EXPECT_TRUE(TrySetPropByPath(&p, "Missing", Variant("x")));
  // A missing name on a real object is a success, but having no object at all is a failure.
  EXPECT_FALSE(TrySetPropByPath(nullptr, "Caption", Variant("x")));
}

namespace {

// A windowed control that records the messages its window procedure receives.
class TClickProbe : public TWinControl {
 public:
  explicit TClickProbe(TComponent* owner) : TWinControl(owner) {}
  // The two button messages are recorded and answered here without reaching the inherited
  // procedure. Their results differ, 11 for down and 77 for up, so the test can tell which one
  // SimulateClick hands back.
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONUP) {
      Seen.push_back({m.Msg, m.WParam, m.LParam});
      m.Result = m.Msg == WM_LBUTTONUP ? 77 : 11;
      return;
    }
    TWinControl::WndProc(m);
  }
  struct Msg {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
  };
  std::vector<Msg> Seen;
};

}  // namespace

TEST(LibRTTI, SimulateClickSendsDownThenUpAndAnswersTheSecond) {
  TClickProbe probe(nullptr);
  // Mouse messages pack the position into LParam, x in the low word and y in the high word:
  // 0x00050003 is x 3, y 5. Both messages must carry the same values.
  EXPECT_EQ(SimulateClick(&probe, 1, 0x00050003), 77);
  ASSERT_EQ(probe.Seen.size(), 2u);
  EXPECT_EQ(probe.Seen[0].Msg, WM_LBUTTONDOWN);
  EXPECT_EQ(probe.Seen[1].Msg, WM_LBUTTONUP);
  for (const auto& m : probe.Seen) {
    EXPECT_EQ(m.WParam, 1u);
    EXPECT_EQ(m.LParam, 0x00050003);
  }
  // Without a control nothing is sent and the answer is 0.
  EXPECT_EQ(SimulateClick(nullptr, 0, 0), 0);
}

TEST(LibRTTI, GetAttrNodeTextReadsOnlyAttributeNodes) {
  IXMLDOMDocument doc = CreateDOMDocument();
  // The element holds both an attribute and inner text, so the checks can show that the text of an
  // element or of a text node is not returned by mistake.
  ASSERT_TRUE(doc.loadXML(u"<r><sKey Msg=\"\u4e2d\u6587\">inner</sKey></r>"));
  IXMLDOMNode element = doc.selectSingleNode(u"//sKey");
  EXPECT_EQ(GetAttrNodeText(element.attributes().item(0)), DesignText("中文"));
  EXPECT_EQ(GetAttrNodeText(element), "");
  EXPECT_EQ(GetAttrNodeText(element.firstChild()), "");  // a text node
  EXPECT_EQ(GetAttrNodeText(doc), "");
  EXPECT_EQ(GetAttrNodeText(IXMLDOMNode()), "");
}
