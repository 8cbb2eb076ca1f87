#include "platform/rtl/variant.h"

#include <gtest/gtest.h>

#include "common/ScopedCodePage.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"

namespace {

// Sets the decimal separator to a comma for the rest of a scope. The destructor puts back a point,
// not the earlier value, so it must not be nested inside another separator setting.
struct DecimalComma {
  DecimalComma() { DecimalSeparator = ','; }
  ~DecimalComma() { DecimalSeparator = '.'; }
};

TEST(Variant, ConstructorsGiveTheClassLibraryTypeCodes) {
  struct Case {
    Variant v;
    TVarType type;
  } cases[] = {
      {Variant(), varEmpty},
      {Null, varNull},
      {Variant(Smallint(3)), varSmallint},
      {Variant(3), varInteger},
      {Variant(Byte(3)), varByte},
      {Variant(Int64(3)), varInt64},
      {Variant(1.5f), varSingle},
      {Variant(1.5), varDouble},
      {Variant(Currency{15000}), varCurrency},
      {VarFromDateTime(45352.0), varDate},
      {Variant(true), varBoolean},
      {Variant("abc"), varString},
      {Variant('\x04'), varString},  // a character is a one-character text
      {Variant(AnsiString("abc")), varString},
      {Variant(u"abc"), varOleStr},
      {Variant(static_cast<IDispatch*>(nullptr)), varDispatch},
      {VarArrayOf({1, 2}), TVarType(varArray | varVariant)},
  };
  for (const auto& c : cases) EXPECT_EQ(VarType(c.v), c.type) << VarTypeAsText(c.type);
  EXPECT_EQ(varString, 0x100);
  EXPECT_EQ(varArray, 0x2000);
  EXPECT_EQ(varByRef, 0x4000);
}

TEST(Variant, NumbersAndDatesBecomeTextThroughTheFormatSettings) {
  EXPECT_EQ(VarToStr(Variant(42)), "42");
  EXPECT_EQ(VarToStr(Variant(Int64(-9000000000))), "-9000000000");
  EXPECT_EQ(VarToStr(Variant(1.5)), "1.5");
  // Currency holds ten-thousandths as an integer, so -12345 is -1.2345 and 20000 is 2, printed
  // without trailing zeros.
  EXPECT_EQ(VarToStr(Variant(Currency{-12345})), "-1.2345");
  EXPECT_EQ(VarToStr(Variant(Currency{20000})), "2");
  EXPECT_EQ(VarToStr(Variant(true)), "True");
  EXPECT_EQ(VarToStr(VarFromDateTime(45352.0)), "2024/3/1");  // ShortDateFormat yyyy/m/d
  // Declared after the checks that expect a point; it affects both directions, writing 1,5 and
  // reading 2,25.
  DecimalComma comma;
  EXPECT_EQ(VarToStr(Variant(1.5)), "1,5");
  EXPECT_DOUBLE_EQ(Variant("2,25").AsDouble(), 2.25);
}

TEST(Variant, TextThatIsNoNumberRaisesTheVariantError) {
  try {
    (void)Variant("abc").AsDouble();
    FAIL() << "no exception";
  } catch (const EVariantError& e) {
    EXPECT_EQ(e.Message(), "Could not convert variant of type (String) into type (Double)");
  }
  EXPECT_THROW((void)Variant(u"q1").AsInteger(), EVariantError);
  EXPECT_THROW((void)Variant("maybe").AsBoolean(), EVariantError);
  EXPECT_EQ(Variant(" 12").AsInteger(), 12);
  EXPECT_EQ(Variant("2.5").AsInteger(), 2);  // rounds to even, as the class library
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  EXPECT_TRUE(Variant("true").AsBoolean());
  // The value is a valid number but lies outside 32 bits, and that raises instead of being cut
  // off.
  EXPECT_THROW((void)Variant(1e12).AsInteger(), EVariantError);
}

// Null and empty differ. Null refuses every typed read here, and only VarToStr turns it into an
// empty text, while an empty variant reads as 0, "" or false.
TEST(Variant, NullRaisesButEmptyConvertsToZero) {
  EXPECT_THROW((void)Null.AsInteger(), EVariantError);
  EXPECT_THROW((void)Null.AsString(), EVariantError);
  EXPECT_THROW((void)Null.AsDouble(), EVariantError);
  EXPECT_EQ(VarToStr(Null), "");
  EXPECT_EQ(Variant().AsInteger(), 0);
  EXPECT_EQ(Variant().AsString(), "");
  EXPECT_FALSE(Variant().AsBoolean());
  // True converts to -1, all bits set, not to 1. Code that tests for 1 would miss it.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
}

TEST(Variant, AdditionConcatenatesTextsAndAddsNumbers) {
  EXPECT_EQ(VarType(Variant("a") + Variant("b")), varString);
  EXPECT_EQ((Variant("a") + Variant("b")).AsString(), "ab");
  const Variant mixed = Variant("a") + Variant(u"b");
  EXPECT_EQ(VarType(mixed), varOleStr);
  EXPECT_EQ(mixed.AsWideString(), u"ab");
  EXPECT_EQ((Variant() + Variant("x")).AsString(), "x");
  // One numeric operand makes + an addition, so the text is read as a number: "1.5" + 2 is 3.5.
  // For the same reason "a" + 1 raises instead of giving "a1".
  EXPECT_DOUBLE_EQ((Variant("1.5") + Variant(2)).AsDouble(), 3.5);
  EXPECT_THROW(Variant("a") + Variant(1), EVariantError);
  EXPECT_TRUE(VarIsNull(Null + Variant(1)));
  // The sum does not fit 32 bits, so the result is widened to Int64 instead of wrapping to a
  // negative number.
  const Variant big = Variant(2147483647) + Variant(1);
  EXPECT_EQ(VarType(big), varInt64);
  EXPECT_EQ(big.AsInt64(), 2147483648LL);
  EXPECT_EQ(VarType(Variant(2) * Variant(3)), varInteger);
  // A date moved by a number is still a date, but the difference of two dates is a plain count of
  // days.
  EXPECT_EQ(VarType(VarFromDateTime(10) + Variant(1)), varDate);
  EXPECT_EQ(VarType(VarFromDateTime(10) - VarFromDateTime(4)), varDouble);
  EXPECT_THROW(Variant(1) / Variant(0), EZeroDivide);
}

TEST(Variant, ComparesTextsAsTextsAndTextWithNumbersAsNumbers) {
  EXPECT_TRUE(Variant("Y") == Variant("Y"));
  EXPECT_FALSE(Variant("Y") == Variant("y"));
  EXPECT_TRUE(Variant("Y") == Variant(u"Y"));
  EXPECT_TRUE(Variant("abc") < Variant("abd"));
  EXPECT_TRUE(Variant("\xB1") > Variant("a"));  // bytes compare unsigned
  EXPECT_TRUE(Variant("10") == Variant(10));
  EXPECT_TRUE(Variant("9") < Variant(10));  // as numbers, not as texts
  EXPECT_THROW((void)(Variant("Y") == Variant(1)), EVariantError);
  EXPECT_TRUE(Null == Null);
  EXPECT_FALSE(Null == Variant(0));
  // Null sorts below numbers, even negative ones, and equals only Null among the values tried
  // here.
  EXPECT_TRUE(Null < Variant(-5));
  EXPECT_TRUE(Variant() == Variant(""));
  EXPECT_TRUE(Variant(1.0) == Variant(1));
}

TEST(Variant, VarAsTypeConvertsAndChecksRanges) {
  EXPECT_EQ(VarType(VarAsType(Variant("12"), varInteger)), varInteger);
  EXPECT_EQ(VarAsType(Variant(12), varOleStr).AsWideString(), u"12");
  EXPECT_EQ(VarType(VarAsType(Variant(12), varString)), varString);
  EXPECT_EQ(VarType(VarAsType(Variant(1.0), varDate)), varDate);
  EXPECT_THROW(VarAsType(Variant(300), varByte), EVariantError);
  EXPECT_THROW(VarAsType(Variant(40000), varSmallint), EVariantError);
  // 1.23456 is rounded to four decimals, 1.2346, and stored as 12346.
  EXPECT_EQ(VarAsType(Variant(1.23456), varCurrency).AsCurrency().Value, 12346);
}

TEST(VariantArray, BoundsDimensionsAndElements) {
  // Bounds come in low and high pairs: the first dimension runs from 1 to 3, the second from 0 to
  // 1. An odd number of bounds raises, as does an index outside its range or the wrong number of
  // indexes.
  Variant a = VarArrayCreate({1, 3, 0, 1}, varVariant);
  EXPECT_TRUE(VarIsArray(a));
  EXPECT_EQ(VarArrayDimCount(a), 2);
  EXPECT_EQ(VarArrayLowBound(a, 1), 1);
  EXPECT_EQ(VarArrayHighBound(a, 1), 3);
  EXPECT_EQ(VarArrayHighBound(a, 2), 1);
  EXPECT_TRUE(VarIsEmpty(a.GetElement({2, 1})));
  a.PutElement({3, 0}, 7);
  a.Element({1, 1}) = "x";
  EXPECT_EQ(a.GetElement({3, 0}).AsInteger(), 7);
  EXPECT_EQ(a.GetElement({1, 1}).AsString(), "x");
  EXPECT_THROW(a.GetElement({0, 0}), EVariantError);
  EXPECT_THROW(a.GetElement({1}), EVariantError);
  EXPECT_THROW(VarArrayHighBound(a, 3), EVariantError);
  EXPECT_THROW(VarArrayLowBound(Variant(1), 1), EVariantError);
  EXPECT_THROW(Variant(1)[0].Get(), EVariantError);
  EXPECT_THROW(VarArrayCreate({1, 2, 3}, varVariant), EVariantError);

  // A high bound one below the low bound is allowed and means an array without elements.
  const Variant empty = VarArrayCreate({0, -1}, varVariant);
  EXPECT_EQ(VarArrayHighBound(empty, 1), -1);

  Variant typed = VarArrayCreate({0, 1}, varInteger);
  EXPECT_EQ(VarType(typed[0]), varInteger);
  // Storing into a typed array converts to the element type: "42" becomes an integer, and "x"
  // raises.
  typed[1] = "42";
  EXPECT_EQ(VarType(typed[1]), varInteger);
  EXPECT_THROW(typed[0] = "x", EVariantError);
}

TEST(VariantArray, AssigningCopiesTheArray) {
  Variant a = VarArrayOf({1, VarArrayOf({"p", "q"})});
  Variant b = a;
  b[0] = 99;
  // The write reaches an inner array, so it would show in a if the copy were shallow.
  b[1][1] = "changed";
  EXPECT_EQ(a[0].AsInteger(), 1);
  EXPECT_EQ(a[1][1].AsString(), "q");
  EXPECT_EQ(b[0].AsInteger(), 99);
  EXPECT_EQ(b[1][1].AsString(), "changed");
  // Before this a is [1, ["p", "q"]]. The right side is copied whole first, so a[1] becomes that
  // old value and a[1][1][1] is "q".
  a[1] = a;  // an array stored into itself is a copy, not a cycle
  EXPECT_EQ(a[1][0].AsInteger(), 1);
  EXPECT_EQ(a[1][1][1].AsString(), "q");
}

TEST(VariantArray, RedimKeepsTheElementsThatStay) {
  Variant a = VarArrayCreate({0, 1, 1, 2}, varVariant);
  a.PutElement({0, 1}, "a");
  a.PutElement({1, 2}, "b");
  // Redim moves only the high bound of the last dimension, here from 2 to 4. Elements keep their
  // indexes, not their places in storage, and new ones are empty.
  VarArrayRedim(a, 4);
  EXPECT_EQ(VarArrayHighBound(a, 2), 4);
  EXPECT_EQ(a.GetElement({0, 1}).AsString(), "a");
  EXPECT_EQ(a.GetElement({1, 2}).AsString(), "b");
  EXPECT_TRUE(VarIsEmpty(a.GetElement({1, 4})));
  VarArrayRedim(a, 1);
  EXPECT_EQ(a.GetElement({0, 1}).AsString(), "a");
  EXPECT_THROW(a.GetElement({1, 2}), EVariantError);
  EXPECT_THROW(VarArrayRedim(a, -5), EVariantError);
}

TEST(VariantArray, NarrowTextIsKeptAsAnOleStringThroughTheSystemCodePage) {
  // Must cover both storing and reading, because the bytes go to UTF-16 and back through the
  // active code page.
  KvScopedCodePage big5(950);
  const AnsiString b5 = Utf8ToCodePage("報表", 950);
  Variant a = VarArrayOf({b5});
  a.Element({0}) = b5;
  EXPECT_EQ(VarType(a[0]), varOleStr);
  EXPECT_EQ(Utf16ToUtf8(a[0].AsWideString()), "報表");
  EXPECT_EQ(a[0].AsString(), b5);  // read back as narrow text: the same bytes
  const Variant plain(b5);
  EXPECT_EQ(VarType(plain), varString);  // outside arrays narrow text stays narrow
}

TEST(VariantArray, StoringAMovedValueKeepsTheStoringRules) {
  KvScopedCodePage big5(950);
  const AnsiString b5 = Utf8ToCodePage("報表", 950);
  Variant a = VarArrayOf({1, 2, 3, 4});
  Variant narrow(b5);
  a[0] = std::move(narrow);
  EXPECT_EQ(VarType(a[0]), varOleStr);  // narrow text still becomes an OLE string
  EXPECT_EQ(a[0].AsString(), b5);

  Variant shared = a;  // the moved-in array is still shared with a: it is stored as a copy
  a[1] = std::move(shared);
  a[1][3] = "inner";
  EXPECT_EQ(a[3].AsInteger(), 4);
  EXPECT_EQ(a[1][1].AsInteger(), 2);
  EXPECT_EQ(a[1][3].AsString(), "inner");

  Variant target = 5;
  Variant ref = VarByRef(target);
  a.PutElement({2}, std::move(ref));  // a reference stores its target's value
  target = 6;
  EXPECT_EQ(VarType(a[2]), varInteger);
  EXPECT_EQ(a[2].AsInteger(), 5);

  Variant typed = VarArrayCreate({0, 0, 0, 0}, varInteger);
  Variant text("42");
  typed.PutElement({0, 0}, std::move(text));
  EXPECT_EQ(VarType(typed.ElementAt({0, 0})), varInteger);
  EXPECT_EQ(typed.ElementAt({0, 0}).AsInteger(), 42);
  EXPECT_THROW(typed.PutElement({0, 0}, Variant("x")), EVariantError);
  EXPECT_THROW(typed.ElementAt({0, 1}), EVariantError);
}

TEST(Variant, OleStrViewReadsTheKeptTextWithoutACopy) {
  const Variant wide(WideString(u"ab\0c", 4));
  EXPECT_EQ(wide.OleStrView(), std::u16string_view(u"ab\0c", 4));
  Variant held = wide;
  EXPECT_EQ(VarByRef(held).OleStrView().data(), wide.OleStrView().data());  // shared, through a reference
  EXPECT_EQ(Variant(WideString()).OleStrView(), u"");
  const Variant inArray = VarArrayOf({u"x"});
  EXPECT_EQ(inArray.ElementAt(0).OleStrView(), u"x");
  for (const Variant& other : {Variant("narrow"), Variant(7), Variant(), Null})
    EXPECT_THROW((void)other.OleStrView(), EVariantError) << VarTypeAsText(VarType(other));
}

TEST(Variant, AnOleStrWrittenInPlaceAsksForMoreRoomWhenItNeedsIt) {
  int calls = 0;
  const Variant v = Variant::OleStrWritten(2, [&](char16_t* units, std::size_t room) {
    ++calls;
    const std::u16string_view text(u"ab\0cde", 6);
    if (room >= text.size()) std::copy(text.begin(), text.end(), units);
    return text.size();
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(VarType(v), varOleStr);
  EXPECT_EQ(v.AsWideString(), WideString(u"ab\0cde", 6));
  EXPECT_EQ(v.OleStrView().data()[6], u'\0');  // kept with a zero after it
  EXPECT_EQ(Variant::OleStrWritten(40, [](char16_t*, std::size_t) { return std::size_t{0}; }).OleStrView(), u"");
  EXPECT_THROW(Variant::OleStrWritten(4, [](char16_t*, std::size_t) -> std::size_t { throw EConvertError("no"); }),
               EConvertError);
  EXPECT_EQ(Variant(u"abc") + Variant(WideString(u"d")), Variant(u"abcd"));
}

TEST(Variant, ByReferenceArgumentsAreWrittenThrough) {
  Variant target = 1;
  Variant arg = VarByRef(target);
  EXPECT_EQ(VarType(arg), varByRef | varVariant);
  EXPECT_EQ(arg.AsInteger(), 1);
  EXPECT_TRUE(arg == Variant(1));
  // The callee gets the reference variant and must write through Deref to reach target.
  auto callee = [](Variant& param) { param.Deref() = "written"; };
  callee(arg);
  EXPECT_EQ(target.AsString(), "written");
  EXPECT_EQ(arg.AsString(), "written");

  Variant arr = VarArrayOf({1, 2});
  Variant arrRef = VarByRef(arr);
  arrRef[1] = 5;
  EXPECT_EQ(arr[1].AsInteger(), 5);
}

// A dispatch object that only counts. It starts at 1 for the test's own hold, and Release never
// deletes, since the object lives on the stack.
class CountedDispatch : public IDispatch {
 public:
  long AddRef() override { return ++refs; }
  long Release() override { return --refs; }
  long refs = 1;
};

TEST(Variant, DispatchIsReferenceCounted) {
  CountedDispatch obj;
  {
    Variant a(&obj);
    EXPECT_EQ(obj.refs, 2);
    Variant b = a;
    Variant c = VarArrayOf({a, b});
    EXPECT_EQ(obj.refs, 5);
    Variant moved(&obj);
    c[0] = std::move(moved);  // moves the count it holds into the element
    EXPECT_EQ(obj.refs, 5);
    EXPECT_TRUE(VarIsEmpty(moved));
    EXPECT_EQ(b.AsDispatch(), &obj);
    EXPECT_TRUE(a == b);
    EXPECT_THROW((void)a.AsString(), EVariantError);
  }
  EXPECT_EQ(obj.refs, 1);
}

}  // namespace
