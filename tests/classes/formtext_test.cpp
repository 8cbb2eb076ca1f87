// Text form descriptions: syntax, string encoding, conversions both ways, errors, and
// inherited forms from embedded resources.
#include <gtest/gtest.h>

#include "classes/test_components.h"
#include "platform/classes/formtext.h"
#include "platform/classes/resources.h"
#include "platform/rtl/codepage.h"

namespace {

// Converts the text alone, without creating components, so errors seen through it come from the
// parser and not from the classes.
std::string ToBinary(std::string_view text) {
  TMemoryStream s;
  ObjectTextToBinary(text, &s);
  return StreamBytes(s);
}

std::string ToText(const std::string& binary) {
  TMemoryStream s;
  s.Write(binary.data(), static_cast<Longint>(binary.size()));
  // Writing leaves the position at the end, so the conversion would find nothing without the
  // rewind.
  s.SetPosition(0);
  return ObjectBinaryToText(&s);
}

// The binary value of the property Caption of a one-property description.
std::string CaptionValue(const std::string& value) {
  // The value is placed in Title. What comes before it is fixed and checked, and the last two
  // bytes, which end the properties and the child list, are cut off. For 'abc' this leaves 06 03
  // and the three letters.
  std::string b = ToBinary("object F: TTestForm\n  Title = " + value + "\nend\n");
  std::string head = std::string("TPF0") + "\x09TTestForm" + "\x01" "F" + "\x05Title";
  EXPECT_EQ(b.substr(0, head.size()), head);
  return b.substr(head.size(), b.size() - head.size() - 2);
}

}  // namespace

TEST(FormText, EveryValueSyntaxLoads) {
  // The same form as BuildRichForm makes, written with many spellings: $11170 is 70000, 1.25E-1 is
  // 0.125, the suffixes s and d mark a single and a date, and #20013#25991 are the two characters
  // of Wide. Strings joined by + and hex data in braces may run over several lines. Buddy names
  // Beta before it appears.
  const char* text =
      "object Rich: TTestForm\n"
      "  Title = 'Title'\n"
      "  object Alpha: TTestControl\n"
      "    Caption = 'It''s'\n"
      "    Left = 300\n"
      "    Width = $11170\n"
      "    Align = alxClient\n"
      "    Other = alxLeft\n"
      "    Styles = [tsBold, tsStrikeOut]\n"
      "    Enabled = False\n"
      "    Ratio = 1.25E-1\n"
      "    Scale = 1.5s\n"
      "    Stamp = 45000.5d\n"
      "    Big = 1099511627776\n"
      "    Wide = #20013#25991\n"
      "    Data = 'v'\n"
      "    Color = clRed\n"
      "    Cursor = crHourGlass\n"
      "    Accel = 'K'\n"
      "    Font.Name = 'Tahoma'\n"
      "    Font.Charset = GB2312_CHARSET\n"
      "    Font.Style = [tsItalic]\n"
      "    Items = <\n"
      "      item\n"
      "        Caption = 'first'\n"
      "      end\n"
      "      item [1]\n"
      "        Width = 7\n"
      "      end>\n"
      "    Extra = 'ex' +\n"
      "      'tra'\n"
      "    Blob = {\n"
      "      0001\n"
      "      FF}\n"
      "    Buddy = Beta\n"
      "    OnClick = ButtonClick\n"
      "    OnKey = KeyPress\n"
      "    object Beta: TTestButton\n"
      "      Default = True\n"
      "    end\n"
      "  end\n"
      "  object Plain: TComponent\n"
      "    Left = 10\n"
      "    Top = 20\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
  auto* form = dynamic_cast<TTestForm*>(root.get());
  ASSERT_NE(form, nullptr);
  ExpectRichForm(form);
}

TEST(FormText, RoundTripsBetweenTextAndBinary) {
  // Written by the writer, converted to text, read back from the text: the same stream.
  TTestForm form(nullptr);
  form.SetName("Rich");
  auto* a = new TTestControl(&form);
  a->SetName("Alpha");
  a->SetParentComponent(&form);
  // DesignText gives the caption as bytes in the design code page, which is how narrow strings are
  // held; the text form shows them as readable characters again.
  a->FCaption = DesignText("确定");
  a->FCaption.append("\t'x'");
  a->FWide = WideString(1, u'\u4E2D');
  a->FRatio = 0.1;
  a->FScale = 2.5f;
  a->FStamp = 1.5;
  a->FStyles = {tsItalic};
  a->FData = VarArrayOf({Variant(1), Variant(-70000)});
  a->FBlob = std::string(70, '\x5A');
  // A colour without a name, so the text has to show the plain number: 0x123456 is 1193046.
  a->FColor = 0x123456;
  static_cast<TTestItem*>(a->GetItems()->Add())->FCaption = "c";
  a->OnClick = TNotifyEvent(&form, &TTestForm::ButtonClick);
  TMemoryStream s;
  WriteComponentToStream(&s, &form);
  std::string binary = StreamBytes(s);
  std::string text = ToText(binary);
  // The tab cannot stand inside quotes and becomes #9 between two quoted parts, and the quotes
  // around x are doubled.
  EXPECT_NE(text.find("Caption = '确定'#9'''x'''"), std::string::npos) << text;
  EXPECT_NE(text.find("Wide = #20013"), std::string::npos) << text;
  EXPECT_NE(text.find("OnClick = ButtonClick"), std::string::npos) << text;
  EXPECT_NE(text.find("Color = 1193046"), std::string::npos) << text;
  EXPECT_NE(text.find("Scale = 2.5s"), std::string::npos) << text;
  // Equal bytes mean that value kinds survive as well as values. Without its s suffix, for
  // example, 2.5 would come back as an extended float and not as a single.
  EXPECT_EQ(Hex(ToBinary(text)), Hex(binary));
  // And text to binary to text is stable.
  EXPECT_EQ(ToText(ToBinary(text)), text);
}

TEST(FormText, StringsBecomeDesignCodePageBytesOrWideStrings) {
  struct Case {
    const char* value;
    std::string binary;
  };
  const std::string gb = DesignText("确定");
  // #65 and #$42 are decimal and hex codes. #200 fits a byte and stays narrow, while #20013 does
  // not and turns the whole string wide, so the 'a' before it takes two bytes as well. Explicit
  // lengths are given where the expected bytes contain zeros.
  const std::vector<Case> cases = {
      {"'abc'", std::string("\x06\x03" "abc")},
      {"''", std::string("\x06\x00", 2)},
      {"'a'#13#10'b'", std::string("\x06\x04" "a\r\nb")},
      {"#65#$42", std::string("\x06\x02" "AB")},
      {"'x' + 'y'", std::string("\x06\x02" "xy")},
      {"'确定'", std::string("\x06\x04") + gb},
      {"#200", std::string("\x06\x01\xC8")},
      {"'a'#20013", std::string("\x12\x02\x00\x00\x00" "a\x00\x2D\x4E", 9)},
      // A character the design code page cannot hold keeps the string wide.
      {"'€̀'", std::string("\x12\x02\x00\x00\x00\xAC\x20\x00\x03", 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Hex(CaptionValue(c.value)), Hex(c.binary));
  }
}

TEST(FormText, ErrorsGiveTheLine) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"object F: TTestForm\n  Title = 'open\nend\n", "Unterminated string on line 2"},
      {"object F: TTestForm\n  Title 'x'\nend\n", "'=' expected on line 2"},
      {"object F: TTestForm\n\n  Title =\n  = 3\nend\n", "Invalid property value on line 4"},
      {"object F: TTestForm\n  Title = 'x'\n", "Identifier expected on line 2"},
      {"thing F: TTestForm\nend\n", "'object' expected on line 1"},
      {"object F: TTestForm\n  Blob = {0G}\nend\n", "Invalid binary value on line 2"},
      {"object F: TTestForm\n  Blob = {012}\nend\n", "Invalid binary value on line 2"},
      {"object F: TTestForm\n  Set = [a, ]\nend\n", "Identifier expected on line 2"},
      {"object F: TTestForm\n  L = (1 2\nend\n", "')' expected on line 3"},
      {"object F: TTestForm\n  C = <\n  item\n  X = 1\n  Y\nend\n", "'=' expected on line 6"},
      {"object F: TTestForm\n  C = <thing>\nend\n", "'item' expected on line 2"},
      {"object F: TTestForm\n  N = 99999999999999999999\nend\n", "Number too large on line 2"},
      {"object F: TTestForm\nend\nend\n", "End of file expected on line 3"},
      {"object F: TTestForm\n  S = #\nend\n", "Invalid string constant on line 2"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    TMemoryStream out;
    try {
      ObjectTextToBinary(text, &out);
      FAIL() << "no error";
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
  // A text whose properties do not fit the classes fails in the reader, with nothing left.
  TTestForm form(nullptr);
  EXPECT_THROW(ReadComponentFromText("object F: TTestForm\n object A: TTestControl\n"
                                     " Width = 'x'\n end\nend\n",
                                     &form),
               EReadError);
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(FormText, DeepNestingIsRefused) {
  // 5000 lists opened inside one another, enough to need a fixed limit in a parser that recurses
  // per level.
  std::string text = "object F: TTestForm\n  L = " + std::string(5000, '(') + "\nend\n";
  TMemoryStream out;
  EXPECT_THROW(ObjectTextToBinary(text, &out), EParserError);
  std::string objects;
  // With no "end" between them, each object opens inside the one before, giving 500 levels of
  // components.
  for (int i = 0; i < 500; ++i) objects += "object A: TTestControl\n";
  EXPECT_THROW(ObjectTextToBinary(objects, &out), EParserError);
}

// ---------------------------------------------------------------------------------------

namespace {

// The ancestor's description. Title and btnOk's Caption are overridden by the derived form, while
// Width and OnClick are given just here.
const char kBaseForm[] =
    "object TestForm: TTestBaseForm\n"
    "  Title = 'base'\n"
    "  object btnOk: TTestControl\n"
    "    Caption = 'OK'\n"
    "    Width = 80\n"
    "    OnClick = ButtonClick\n"
    "  end\n"
    "  object btnCancel: TTestControl\n"
    "    Caption = 'Cancel'\n"
    "  end\n"
    "end\n";
// "inherited" names a component that must already exist and changes the properties listed, while
// "object" creates a new one. btnOk refers to btnNew, which is created after it.
const char kDerivedForm[] =
    "inherited TestForm: TTestDerivedForm\n"
    "  Title = 'derived'\n"
    "  inherited btnOk: TTestControl\n"
    "    Caption = 'Yes'\n"
    "    Buddy = btnNew\n"
    "  end\n"
    "  object btnNew: TTestControl\n"
    "    Caption = 'New'\n"
    "    OnClick = OtherClick\n"
    "  end\n"
    "end\n";

// Names differ in case from the lookups below, which must find them all the same. The size leaves
// out the literal's terminating zero, so a description ends with its text.
const KvResourceEntry kTestResources[] = {
    {"TTESTBASEFORM", "RCDATA", reinterpret_cast<const unsigned char*>(kBaseForm),
     sizeof(kBaseForm) - 1},
    {"TTestDerivedForm", "RCDATA", reinterpret_cast<const unsigned char*>(kDerivedForm),
     sizeof(kDerivedForm) - 1},
    {"PIXELS", "BITMAP", reinterpret_cast<const unsigned char*>("BM"), 2},
};
// The 3 is the number of entries above and has to follow the table.
const KvResourceModule kTestModule(kTestResources, 3);

}  // namespace

TEST(Resources, FoundByNameAndTypeThroughTheModule) {
  HINSTANCE self = KvModuleOfAddress(kTestResources);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(FindClassHInstance(TTestForm::StaticClass()), self);
  HRSRC r = FindResource(self, "pixels", RT_BITMAP);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(SizeofResource(self, r), 2u);
  EXPECT_EQ(std::memcmp(LockResource(LoadResource(self, r)), "BM", 2), 0);
  // The type is part of the key: the same name under another type is not found.
  EXPECT_EQ(FindResource(self, "PIXELS", RT_RCDATA), nullptr);
  // A null module does not limit the search to one module, so the entry is found this way too.
  EXPECT_NE(FindResource(nullptr, "PIXELS", RT_BITMAP), nullptr);
  TResourceStream s(self, "TTestBaseForm", RT_RCDATA);
  EXPECT_EQ(s.Size(), static_cast<Int64>(sizeof(kBaseForm) - 1));
  EXPECT_THROW(TResourceStream(self, "NOPE", RT_RCDATA), EResNotFound);
}

TEST(Resources, InheritedFormAppliesAncestorDescriptionFirst) {
  TestLog().clear();
  TTestDerivedForm form(nullptr);
  // The second argument is the class where the search up the ancestors stops. Between it and
  // TTestDerivedForm lies TTestBaseForm, so two descriptions are applied.
  ASSERT_TRUE(InitInheritedComponent(&form, TTestForm::StaticClass()));
  EXPECT_EQ(form.Name(), "TestForm");
  EXPECT_EQ(form.FTitle, "derived");
  // The base creates two controls and the derived form adds one. A fourth would mean that
  // "inherited btnOk" had made a second control instead of changing the first.
  ASSERT_EQ(form.ComponentCount(), 3);
  auto* ok = dynamic_cast<TTestControl*>(form.FindComponent("btnOk"));
  auto* cancel = dynamic_cast<TTestControl*>(form.FindComponent("btnCancel"));
  auto* added = dynamic_cast<TTestControl*>(form.FindComponent("btnNew"));
  ASSERT_TRUE(ok && cancel && added);
  EXPECT_EQ(ok->FCaption, "Yes");  // the descendant's value wins
  EXPECT_EQ(ok->FWidth, 80);       // the ancestor's value stays
  EXPECT_EQ(cancel->FCaption, "Cancel");
  EXPECT_EQ(ok->GetBuddy(), added);
  // btnOk's handler comes from the base description and btnNew's from the derived one; both must
  // be bound to methods of this form.
  ok->OnClick(ok);
  added->OnClick(added);
  EXPECT_EQ(form.Clicks.size(), 1u);
  EXPECT_EQ(form.Others.size(), 1u);
  // Loaded ran once per component, after both descriptions, in creation order.
  std::vector<std::string> loaded;
  // The log also holds entries for parents being set, so just those starting with "Loaded:" are
  // kept.
  for (const auto& e : TestLog())
    if (e.rfind("Loaded:", 0) == 0) loaded.push_back(e);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Loaded:TestForm", "Loaded:btnOk",
                                              "Loaded:btnCancel", "Loaded:btnNew"}));

  // A class with no description of its own or above finds nothing.
  TTestForm bare(nullptr);
  EXPECT_FALSE(InitInheritedComponent(&bare, TComponent::StaticClass()));
}
