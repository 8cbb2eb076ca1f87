// Run-time type information, the class registry and method values.
#include <gtest/gtest.h>

#include "classes/test_components.h"
#include "platform/classes/identmaps.h"
#include "platform/classes/typinfo.h"

namespace {

// Keeps the order of the list, so the tests can compare positions as well as names.
std::vector<std::string> Names(const TPropList& list) {
  std::vector<std::string> out;
  for (PPropInfo p : list) out.push_back(p->Name);
  return out;
}

}  // namespace

// The registry is shared by the whole test program, so what this test takes out it must put back.
TEST(ClassRegistry, FindsRegisteredClassesByNameIgnoringCase) {
  // The two lookups differ on a miss: GetClass answers null, while FindClass throws.
  EXPECT_EQ(FindClass("ttestcontrol"), TTestControl::StaticClass());
  EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
  EXPECT_THROW(FindClass("TNoSuchClass"), EClassNotFound);
  // Registering again is accepted; another class under a taken name is not.
  EXPECT_NO_THROW(RegisterClass(TTestControl::StaticClass()));
  // Its name and parent match the registered class, but it is another TMetaClass object, and that
  // alone makes the registration below fail.
  static const TMetaClass impostor("TTestControl", TComponent::StaticClass(), nullptr,
                                   typeid(int), KV_THIS_IMAGE);
  EXPECT_THROW(RegisterClass(&impostor), EFilerError);

  // A class that was removed can be registered again. The last lines also restore TTestButton for
  // tests that run later in the same process.
  UnRegisterClass(TTestButton::StaticClass());
  EXPECT_EQ(GetClass("TTestButton"), nullptr);
  RegisterClasses({TTestButton::StaticClass()});
  EXPECT_EQ(GetClass("TTestButton"), TTestButton::StaticClass());
}

namespace {

// Another library's copy of TTestControl stands in here: a class of its own, registered under
// the same name by the image of Stand-in, and a form class of that image.
const char kOtherImage = 0;
class TOtherLibControl : public TComponent {
  KV_CLASS(TOtherLibControl, TComponent)
 public:
  explicit TOtherLibControl(TComponent* AOwner) : TComponent(AOwner) {}
};
// Left out of the registry here, because the test below enters the class itself, under a name that
// is not its own.
KV_IMPLEMENT_CLASS_UNREGISTERED(TOtherLibControl) {}

}  // namespace

// The class of a name that two images register is, for a form, the one its own image
// implements; for everyone else, the first registered. The image that registers a name it
// holds already with another class is refused.
TEST(ClassRegistry, EachImageFindsItsOwnCopyOfAName) {
  // The address of kOtherImage serves as the identity of the second image. The form class and the
  // registration below must carry the same address, or the lookup could not match them.
  static const TMetaClass otherForm("TOtherLibForm", TComponent::StaticClass(), nullptr, typeid(long), &kOtherImage);
  {
    // Lives only for this block: its end takes the copy out of the registry again, which the check
    // after the block relies on.
    const KvClassRegistration copy("TTestControl", &TOtherLibControl::StaticClass, true, &kOtherImage);
    // A plain lookup has no image to prefer, so it keeps answering the class registered first.
    EXPECT_EQ(GetClass("TTestControl"), TTestControl::StaticClass());
    EXPECT_EQ(KvGetClassNear("ttestcontrol", &otherForm), TOtherLibControl::StaticClass());
    // TTestButton belongs to this image, so the same name leads to this image's class even while
    // the copy is registered.
    EXPECT_EQ(KvGetClassNear("TTestControl", TTestButton::StaticClass()), TTestControl::StaticClass());
    // The other image registered no TTestButton, so the search falls back to the general answer.
    EXPECT_EQ(KvGetClassNear("TTestButton", &otherForm), GetClass("TTestButton"));
    // Same name and class as the accepted copy above, but under this image, which already holds
    // the name with TTestControl.
    EXPECT_THROW(KvClassRegistration("TTestControl", &TOtherLibControl::StaticClass, true, KV_THIS_IMAGE), EFilerError);
  }
  // The copy left with its image.
  EXPECT_EQ(KvGetClassNear("TTestControl", &otherForm), TTestControl::StaticClass());
}

TEST(ClassIdentity, ParentChainAndVirtualConstructor) {
  TTestForm form(nullptr);
  // Create is called on the metaclass and answers a plain TObject, hence the cast. The form
  // becomes the owner, so the test does not delete the button.
  TObject* obj = TTestButton::StaticClass()->Create(&form);
  auto* button = dynamic_cast<TTestButton*>(obj);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Owner(), &form);
  EXPECT_EQ(button->FWidth, 75);  // the most derived constructor ran
  EXPECT_EQ(button->ClassName(), "TTestButton");
  // ClassName gives the spelling of the declaration, while ClassNameIs ignores case.
  EXPECT_TRUE(button->ClassNameIs("ttestbutton"));
  EXPECT_EQ(button->ClassParent(), TTestControl::StaticClass());
  EXPECT_TRUE(button->InheritsFrom(TPersistent::StaticClass()));
  EXPECT_FALSE(button->InheritsFrom(TTestForm::StaticClass()));
  // TObject is the root, so a walk up the parents ends at null.
  EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);
  // Classes without a constructor the registry can call cannot be created by name.
  EXPECT_THROW(TCollection::StaticClass()->Create(), EInvalidOperation);
}

// The order matters to callers that go by index: inherited properties keep their positions, and a
// descendant's new ones follow them.
TEST(PropList, InheritedFirstInDeclaredOrderAndRedeclaredInPlace) {
  std::vector<std::string> control = Names(GetPropList(TTestControl::StaticClass()));
  // Stops the test here when the list is too short, as the lines below index into it without a
  // check.
  ASSERT_GE(control.size(), 4u);
  EXPECT_EQ(control[0], "Name");
  EXPECT_EQ(control[1], "Tag");
  EXPECT_EQ(control[2], "Caption");
  EXPECT_EQ(control[3], "Left");

  TPropList button = GetPropList(TTestButton::StaticClass());
  std::vector<std::string> names = Names(button);
  // Two declarations add only one entry: with n properties in TTestControl the button has n + 1,
  // because Width takes over its inherited slot.
  EXPECT_EQ(names.size(), control.size() + 1);  // Width published again, Default added
  EXPECT_EQ(names[4], "Width");
  // Slot 4 keeps its place but now describes the button's own declaration, so both the owner and
  // the default of 75 come from TTestButton.
  EXPECT_EQ(button[4]->Owner, TTestButton::StaticClass());
  EXPECT_EQ(button[4]->Default, 75);
  EXPECT_EQ(names.back(), "Default");
}

TEST(PropInfo, KindsTypeNamesAndLookupIgnoringCase) {
  TTestForm form(nullptr);
  TTestControl c(&form);
  // Each row holds the name to look up, the kind and the type name. Several types share a kind and
  // are told apart only by name: Boolean counts as an enumeration, TDateTime as a float and TColor
  // as an integer.
  const std::vector<std::tuple<const char*, TTypeKind, const char*>> cases = {
      {"caption", tkLString, "TCaption"},   {"LEFT", tkInteger, "Integer"},
      {"Align", tkEnumeration, "TTestAlign"}, {"Styles", tkSet, "TTestStyles"},
      {"Enabled", tkEnumeration, "Boolean"}, {"Ratio", tkFloat, "Double"},
      {"Scale", tkFloat, "Single"},         {"Stamp", tkFloat, "TDateTime"},
      {"Big", tkInt64, "Int64"},            {"Wide", tkWString, "WideString"},
      {"Data", tkVariant, "Variant"},       {"Color", tkInteger, "TColor"},
      {"Accel", tkChar, "Char"},            {"Font", tkClass, "TTestFont"},
      {"Buddy", tkClass, "TTestControl"},   {"OnClick", tkMethod, "TNotifyEvent"},
      {"OnKey", tkMethod, "TCharEvent"},
  };
  for (const auto& [name, kind, type] : cases) {
    SCOPED_TRACE(name);
    PPropInfo p = GetPropInfo(&c, name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind(), kind);
    EXPECT_EQ(p->PropType->Name, type);
    EXPECT_TRUE(PropIsType(&c, name, kind));
  }
  // For a class property the type information also leads to the metaclass.
  EXPECT_EQ(GetPropInfo(&c, "Font")->PropType->ClassType(), TTestFont::StaticClass());
  EXPECT_FALSE(IsPublishedProp(&c, "Nothing"));
  // The cast gives the null pointer an object type. A null object simply publishes nothing, so the
  // answer is false and not an exception.
  EXPECT_FALSE(IsPublishedProp(static_cast<TObject*>(nullptr), "Caption"));
  // Unlike IsPublishedProp, PropIsType treats an unknown name as an error.
  EXPECT_THROW(PropIsType(&c, "Nothing", tkInteger), EPropertyError);
}

// Each setter is checked on the field behind the property, so a getter and setter that were wrong
// in the same way could not hide each other.
TEST(PropAccess, TypedGettersAndSetters) {
  TTestForm form(nullptr);
  // Owned by the form, which is why nothing here deletes it.
  auto* c = new TTestControl(&form);
  SetStrProp(c, "Caption", "OK");
  EXPECT_EQ(c->FCaption, "OK");
  EXPECT_EQ(GetStrProp(c, "caption"), "OK");
  SetOrdProp(c, "Align", alxRight);
  EXPECT_EQ(c->FAlign, alxRight);
  SetOrdProp(c, "Enabled", 0);
  EXPECT_FALSE(c->FEnabled);
  // A set travels through the ordinal setter as its bit mask.
  SetOrdProp(c, "Styles", TTestStyles{tsBold, tsUnderline}.Bits());
  EXPECT_TRUE(c->FStyles.Contains(tsUnderline));
  SetFloatProp(c, "Ratio", 2.5);
  EXPECT_DOUBLE_EQ(c->FRatio, 2.5);
  SetStrProp(c, "Wide", "abc");  // narrow to wide through the system code page
  EXPECT_EQ(c->FWide, u"abc");
  SetVariantProp(c, "Data", Variant(42));
  EXPECT_EQ(GetVariantProp(c, "Data").AsInteger(), 42);
  auto* other = new TTestControl(&form);
  SetObjectProp(c, "Buddy", other);
  EXPECT_EQ(GetObjectProp(c, "Buddy"), other);
  // An object of another class does not fit a class property.
  EXPECT_THROW(SetObjectProp(c, "Buddy", &form), EPropertyError);

  // The typed accessors do not convert: an unknown name fails, and so does a property of another
  // kind. Even "1" is refused for the integer Left, where SetPropValue below would take such text.
  EXPECT_THROW(GetOrdProp(c, "Nothing"), EPropertyError);
  EXPECT_THROW(GetFloatProp(c, "Caption"), EPropertyError);
  EXPECT_THROW(SetStrProp(c, "Left", "1"), EPropertyError);
}

// Both enumerations have an alxLeft and an alxRight, so a lookup that searched all identifiers
// together could answer with the wrong type's value.
TEST(EnumsAndSets, IdentifiersBelongToTheirType) {
  PTypeInfo mine = KvTypeOf<TTestAlign>::Get();
  PTypeInfo other = KvTypeOf<TOtherAlign>::Get();
  EXPECT_EQ(GetEnumValue(mine, "alxLeft"), 1);
  EXPECT_EQ(GetEnumValue(other, "ALXLEFT"), 1);
  EXPECT_EQ(GetEnumValue(other, "alxRight"), 0);
  // alxClient exists only in TTestAlign; -1 marks an identifier the type does not have.
  EXPECT_EQ(GetEnumValue(other, "alxClient"), -1);
  EXPECT_EQ(GetEnumName(mine, 3), "alxClient");
  // 3 is the last value of TTestAlign, so 4 has no name and gives an empty string.
  EXPECT_EQ(GetEnumName(mine, 4), "");
  EXPECT_EQ(GetEnumName(KvTypeOf<bool>::Get(), 1), "True");

  PTypeInfo styles = KvTypeOf<TTestStyles>::Get();
  EXPECT_EQ(SetToString(styles, TTestStyles{tsBold, tsStrikeOut}.Bits(), true), "[tsBold,tsStrikeOut]");
  EXPECT_EQ(SetToString(styles, 0, true), "[]");
  // Blanks around the brackets and the names are skipped, and the order of the names does not
  // affect the bits.
  EXPECT_EQ(StringToSet(styles, "  [ tsItalic ,tsBold ]  "), TTestStyles({tsBold, tsItalic}).Bits());
  // The brackets may be left out altogether, but an opening one needs its partner, as the last
  // check shows.
  EXPECT_EQ(StringToSet(styles, "tsUnderline"), TTestStyles({tsUnderline}).Bits());
  EXPECT_EQ(StringToSet(styles, "[]"), 0);
  // One unknown name fails the whole text, even though tsBold before it is valid.
  EXPECT_THROW(StringToSet(styles, "[tsBold, tsHuge]"), EPropertyConvertError);
  EXPECT_THROW(StringToSet(styles, "[tsBold"), EPropertyConvertError);
}

TEST(PropValue, GenericAssignmentConvertsAndRejects) {
  TTestForm form(nullptr);
  TTestControl c(&form);
  SetPropValue(&c, "Left", Variant("12"));
  EXPECT_EQ(c.FLeft, 12);
  // Text for an enumeration is an identifier, with blanks around it ignored; a number, as in the
  // next assignment, is the ordinal.
  SetPropValue(&c, "Align", Variant(" alxClient "));
  EXPECT_EQ(c.FAlign, alxClient);
  SetPropValue(&c, "Align", Variant(1));
  EXPECT_EQ(c.FAlign, alxLeft);
  SetPropValue(&c, "Enabled", Variant("False"));
  EXPECT_FALSE(c.FEnabled);
  SetPropValue(&c, "Enabled", Variant(true));
  EXPECT_TRUE(c.FEnabled);
  SetPropValue(&c, "Styles", Variant("[tsBold]"));
  EXPECT_EQ(c.FStyles, TTestStyles{tsBold});
  SetPropValue(&c, "Ratio", Variant("1.25"));
  EXPECT_DOUBLE_EQ(c.FRatio, 1.25);
  SetPropValue(&c, "Caption", Variant(7));
  EXPECT_EQ(c.FCaption, "7");

  // By default enumerations and sets are read as text, a set without its brackets. Passing false
  // asks for the ordinal instead, here 1 for alxLeft.
  EXPECT_EQ(GetPropValue(&c, "Align").AsString(), "alxLeft");
  EXPECT_EQ(GetPropValue(&c, "Styles").AsString(), "tsBold");
  EXPECT_EQ(GetPropValue(&c, "Align", false).AsInteger(), 1);

  // Covers text that is no number, an identifier the type lacks, an ordinal beyond the last value,
  // an unknown set member and text that is no float.
  const std::vector<std::pair<const char*, Variant>> bad = {
      {"Left", Variant("twelve")}, {"Align", Variant("alxTop")}, {"Align", Variant(9)},
      {"Styles", Variant("[tsNone]")}, {"Ratio", Variant("x")}};
  for (const auto& [name, value] : bad) {
    SCOPED_TRACE(name);
    EXPECT_THROW(SetPropValue(&c, name, value), EPropertyConvertError);
  }
  // The refused assignments changed nothing: Left still holds the 12 and Align the alxLeft set
  // earlier.
  EXPECT_EQ(c.FLeft, 12);
  EXPECT_EQ(c.FAlign, alxLeft);
}

TEST(MethodValues, BindCompareInvokeAndRestore) {
  TTestForm form(nullptr);
  TTestControl c(&form);
  EXPECT_FALSE(c.OnClick);
  c.OnClick(&c);  // an empty event does nothing

  // An event value is a pair of object and method, and the comparisons below need both halves to
  // match.
  c.OnClick = TNotifyEvent(&form, &TTestForm::ButtonClick);
  ASSERT_TRUE(c.OnClick);
  c.OnClick(&c);
  ASSERT_EQ(form.Clicks.size(), 1u);
  EXPECT_EQ(form.Clicks[0], &c);

  // The same method of the same object compares equal; another method does not.
  EXPECT_TRUE(c.OnClick == TNotifyEvent(&form, &TTestForm::ButtonClick));
  EXPECT_FALSE(c.OnClick == TNotifyEvent(&form, &TTestForm::OtherClick));
  TTestForm form2(nullptr);
  EXPECT_FALSE(c.OnClick == TNotifyEvent(&form2, &TTestForm::ButtonClick));

  // Saved as a method value, replaced by name, restored.
  TMethod saved = GetMethodProp(&c, "OnClick");
  // Data is the object and Code the method's address, which the form can turn back into the
  // declared name.
  EXPECT_EQ(saved.Data, &form);
  EXPECT_EQ(saved.Code, form.MethodAddress("buttonclick"));
  EXPECT_EQ(form.MethodName(saved.Code), "ButtonClick");
  SetMethodProp(&c, "OnClick", TMethod{form.MethodAddress("OtherClick"), &form});
  c.OnClick(&c);
  EXPECT_EQ(form.Others.size(), 1u);
  SetMethodProp(&c, "OnClick", saved);
  c.OnClick(&c);
  // One click came before the replacement and one after the restore; the call between them went to
  // Others.
  EXPECT_EQ(form.Clicks.size(), 2u);
  // An empty method value clears the event.
  SetMethodProp(&c, "OnClick", TMethod{});
  EXPECT_FALSE(c.OnClick);

  // A handler with a var parameter changes the caller's value.
  c.OnKey = TCharEvent(&form, &TTestForm::KeyPress);
  char key = 'q';
  c.OnKey(&c, key);
  EXPECT_EQ(key, 'Q');

  // A method of another signature does not fit the event.
  EXPECT_THROW(SetMethodProp(&c, "OnClick", TMethod{form.MethodAddress("KeyPress"), &form}),
               EPropertyError);
  EXPECT_EQ(form.MethodAddress("NoSuchHandler"), nullptr);
}

// Each row is looked up in both directions through the functions registered for its type name.
TEST(IdentMaps, ColoursCursorsAndCharsetsByTypeName) {
  // System colours have the top bit set and do not fit a positive Integer, hence the casts:
  // 0x8000000F becomes -2147483633.
  const std::vector<std::tuple<const char*, const char*, Integer>> cases = {
      {"TColor", "clRed", 0x0000FF},
      {"tcolor", "CLBTNFACE", static_cast<Integer>(0x8000000F)},
      {"TColor", "clInfoBk", static_cast<Integer>(0x80000018)},
      {"TColor", "clNone", 0x1FFFFFFF},
      {"TColor", "clDefault", 0x20000000},
      {"TCursor", "crHourGlass", -11},
      {"TCursor", "crArrow", -2},
      {"TFontCharset", "GB2312_CHARSET", 134},
      {"TFontCharset", "CHINESEBIG5_CHARSET", 136},
      {"TFontCharset", "DEFAULT_CHARSET", 1},
  };
  for (const auto& [type, ident, value] : cases) {
    SCOPED_TRACE(ident);
    Integer v = 0;
    TIdentToInt toInt = FindIdentToInt(type);
    // The finder answers an empty function for a type without a map, so this is checked before the
    // call.
    ASSERT_TRUE(toInt);
    ASSERT_TRUE(toInt(ident, v));
    EXPECT_EQ(v, value);
    AnsiString back;
    ASSERT_TRUE(FindIntToIdent(type)(value, back));
    // The way back gives the map's own spelling, which for CLBTNFACE differs in case from the text
    // looked up.
    EXPECT_TRUE(KvSameIdent(back, ident));
  }
  Integer v = 0;
  // Two different misses: the first type has a map but not this name, the second has no map at
  // all.
  EXPECT_FALSE(FindIdentToInt("TColor")("clPlaid", v));
  EXPECT_FALSE(FindIdentToInt("Integer"));

  // Adds a map for a new type at run time; from then on it is found like the built-in ones, again
  // ignoring case.
  RegisterIntegerConsts("TTestNumbers", {{1, "tnOne"}, {2, "tnTwo"}});
  ASSERT_TRUE(FindIdentToInt("TTestNumbers")("TNTWO", v));
  EXPECT_EQ(v, 2);
}
