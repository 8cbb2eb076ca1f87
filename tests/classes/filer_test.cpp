// The filer's value encoding, byte for byte, and components through binary streams.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "classes/test_components.h"
#include "platform/classes/filer.h"
#include "platform/classes/formtext.h"

namespace {

// Runs the callback on a writer over a fresh memory stream and returns the bytes it produced.
std::string Written(const std::function<void(TWriter&)>& write) {
  TMemoryStream s;
  {
    // The inner scope destroys the writer before the bytes are collected, so anything its
    // destructor still puts into the stream is part of the result.
    TWriter w(&s);
    write(w);
  }
  return StreamBytes(s);
}

// Takes ints so that values above 0x7F can be listed without a narrowing error. Appending char by
// char keeps zero bytes, which a C string literal would end at.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// A reader over the given bytes.
struct ReaderOver {
  // Stream must stay declared before Reader, because Reader is built with its address and has to
  // be destroyed first. The body fills the stream after Reader exists, then rewinds it, so the
  // first read starts at byte 0.
  explicit ReaderOver(const std::string& bytes) {
    Stream.Write(bytes.data(), static_cast<Longint>(bytes.size()));
    Stream.SetPosition(0);
  }
  TMemoryStream Stream;
  TReader Reader{&Stream};
};

std::string Str(char c, std::size_t n) { return std::string(n, c); }

}  // namespace

TEST(FilerEncoding, IntegersUseTheSmallestWidth) {
  const std::vector<std::pair<Int64, std::string>> cases = {
      {0, Bytes({0x02, 0x00})},
      {127, Bytes({0x02, 0x7F})},
      {-128, Bytes({0x02, 0x80})},
      {128, Bytes({0x03, 0x80, 0x00})},
      {-129, Bytes({0x03, 0x7F, 0xFF})},
      {32767, Bytes({0x03, 0xFF, 0x7F})},
      {-32768, Bytes({0x03, 0x00, 0x80})},
      {32768, Bytes({0x04, 0x00, 0x80, 0x00, 0x00})},
      {-32769, Bytes({0x04, 0xFF, 0x7F, 0xFF, 0xFF})},
      {INT32_MIN, Bytes({0x04, 0x00, 0x00, 0x00, 0x80})},
      {Int64{1} << 32, Bytes({0x13, 0, 0, 0, 0, 1, 0, 0, 0})},
      {-(Int64{1} << 40), Bytes({0x13, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF})},
  };
  for (const auto& [v, bytes] : cases) {
    const Int64 value = v;  // a variable of its own: clang 14 captures no structured binding
    SCOPED_TRACE(value);
    std::string out = Written([&](TWriter& w) { w.WriteInteger(value); });
    EXPECT_EQ(Hex(out), Hex(bytes));
    ReaderOver r(out);
    EXPECT_EQ(r.Reader.ReadInt64(), value);
    if (value >= INT32_MIN && value <= INT32_MAX) {
      ReaderOver r2(out);
      EXPECT_EQ(r2.Reader.ReadInteger(), value);
    }
  }
}

TEST(FilerEncoding, StringsShortLongWideAndRaw) {
  EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteString(""); })), "06 00");
  EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteString("abc"); })), "06 03 61 62 63");
  // 255 is the longest length one byte can hold: kind, length and text make 1 + 1 + 255 = 257
  // bytes.
  std::string s255 = Written([](TWriter& w) { w.WriteString(Str('x', 255)); });
  EXPECT_EQ(s255.substr(0, 2), Bytes({0x06, 0xFF}));
  EXPECT_EQ(s255.size(), 257u);
  // One character more switches to kind 0C with a four-byte little-endian length: 256 is 00 01 00
  // 00, and the total is 1 + 4 + 256 = 261.
  std::string s256 = Written([](TWriter& w) { w.WriteString(Str('y', 256)); });
  EXPECT_EQ(Hex(s256.substr(0, 5)), "0C 00 01 00 00");
  EXPECT_EQ(s256.size(), 261u);
  ReaderOver long256(s256);
  EXPECT_EQ(long256.Reader.ReadString(), Str('y', 256));

  // The raw short string has no value kind and is cut to 255 bytes.
  std::string raw = Written([](TWriter& w) { w.WriteStr(Str('m', 300)); });
  EXPECT_EQ(raw.size(), 256u);
  // The cast matters where char is signed: there the length byte 0xFF would compare as -1 instead
  // of 255.
  EXPECT_EQ(static_cast<unsigned char>(raw[0]), 255);
  ReaderOver rawBack(raw);
  EXPECT_EQ(rawBack.Reader.ReadStr(), Str('m', 255));

  // The length counts UTF-16 units, not bytes: two units give 02 00 00 00, followed by four bytes
  // of text, low byte first.
  EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteWideString(u"A\u4E2D"); })),
            "12 02 00 00 00 41 00 2D 4E");
  ReaderOver wide(Written([](TWriter& w) { w.WriteWideString(u"A\u4E2D"); }));
  EXPECT_EQ(wide.Reader.ReadWideString(), u"A\u4E2D");
  // ReadWideString also accepts the UTF-8 kind and decodes it, here three bytes into one UTF-16
  // unit.
  ReaderOver utf8(Written([](TWriter& w) { w.WriteUTF8String("\xE4\xB8\xAD"); }));
  EXPECT_EQ(utf8.Reader.ReadWideString(), u"\u4E2D");
}

TEST(FilerEncoding, IdentifiersBooleansAndSpecialNames) {
  EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteIdent("clRed"); })), "07 05 63 6C 52 65 64");
  // Four names are stored as a bare kind byte with no text, and "false" shows that the match
  // ignores case. WriteBoolean gives the same bytes as the names True and False, so the stream
  // cannot tell which call wrote them.
  EXPECT_EQ(Hex(Written([](TWriter& w) {
              w.WriteIdent("True");
              w.WriteIdent("false");
              w.WriteIdent("nil");
              w.WriteIdent("Null");
              w.WriteBoolean(true);
              w.WriteBoolean(false);
            })),
            "09 08 0D 00 09 08");
  // Reading turns the bare kinds back into fixed spellings, so an identifier written as "false"
  // comes back as "False". An ordinary identifier keeps its own text.
  ReaderOver r(Bytes({0x09, 0x08, 0x0D, 0x00, 0x07, 0x01, 'x'}));
  EXPECT_EQ(r.Reader.ReadIdent(), "True");
  EXPECT_EQ(r.Reader.ReadIdent(), "False");
  EXPECT_EQ(r.Reader.ReadIdent(), "nil");
  EXPECT_EQ(r.Reader.ReadIdent(), "Null");
  EXPECT_EQ(r.Reader.ReadIdent(), "x");
}

TEST(FilerEncoding, FloatsCurrencyAndDates) {
  // Kind 05 holds a ten-byte extended value, low byte first. For 1.0 the mantissa has just its
  // explicit top bit set (80) and the exponent is the bias, 3FFF.
  EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteFloat(1.0L); })),
            "05 00 00 00 00 00 00 00 80 FF 3F");
  // -2.5 is -1.25 times 2: the mantissa's top byte is A0 (binary 1.01), and the exponent 4000
  // gains the sign bit and becomes C000.
  EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteFloat(-2.5L); })),
            "05 00 00 00 00 00 00 00 A0 00 C0");
  EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteFloat(0.0L); })),
            "05 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteSingle(1.5f); })), "0F 00 00 C0 3F");
  // The currency's raw integer is stored in eight bytes without going through floating point:
  // 123400 is 0x1E208, hence 08 E2 01.
  EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteCurrency(Currency{123400}); })),
            "10 08 E2 01 00 00 00 00 00");
  EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteDate(2.5); })),
            "11 00 00 00 00 00 00 04 40");
  // The comparison is exact, so a detour through double would show: 0.1L would lose bits and
  // 1e-4940L would become zero. That last value is below the normal range of the ten-byte format
  // as well, so it also covers denormals. The cast in the trace just labels the case.
  for (long double v : {0.1L, -1e300L, 3.5e-300L, 123456.789L, 1e-4940L}) {
    SCOPED_TRACE(static_cast<double>(v));
    ReaderOver r(Written([&](TWriter& w) { w.WriteFloat(v); }));
    EXPECT_EQ(r.Reader.ReadFloat(), v);
  }
  // ReadFloat takes the other number kinds too.
  ReaderOver r(Bytes({0x02, 0x07, 0x0F, 0x00, 0x00, 0xC0, 0x3F}));
  EXPECT_EQ(r.Reader.ReadFloat(), 7);
  EXPECT_EQ(r.Reader.ReadFloat(), 1.5);
}

TEST(FilerEncoding, ListsVariantsAndCollections) {
  std::string list = Written([](TWriter& w) {
    w.WriteListBegin();
    w.WriteInteger(1);
    w.WriteString("a");
    w.WriteListEnd();
  });
  // No element count is stored: 01 opens the list, the values follow with their own kinds, and 00
  // closes it. A reader has to test for the end before each element.
  EXPECT_EQ(Hex(list), "01 02 01 06 01 61 00");
  ReaderOver r(list);
  r.Reader.ReadListBegin();
  EXPECT_EQ(r.Reader.ReadInteger(), 1);
  // EndOfList looks ahead without consuming. The string is still there after the first call, and
  // ReadListEnd still finds its 00 after the second.
  EXPECT_FALSE(r.Reader.EndOfList());
  EXPECT_EQ(r.Reader.ReadString(), "a");
  EXPECT_TRUE(r.Reader.EndOfList());
  r.Reader.ReadListEnd();

  // An array variant keeps the type of its elements, and the unassigned one at the end comes back
  // as an empty element instead of shortening the array.
  ReaderOver v(Written([](TWriter& w) {
    w.WriteVariant(VarArrayOf({Variant(5), Variant("x"), Variant(true), Variant()}));
  }));
  Variant back = v.Reader.ReadVariant();
  ASSERT_TRUE(back.IsArray());
  EXPECT_EQ(back[0].AsInteger(), 5);
  EXPECT_EQ(back[1].AsString(), "x");
  EXPECT_TRUE(back[2].AsBoolean());
  EXPECT_TRUE(back.GetElement({3}).IsEmpty());

  TTestForm form(nullptr);
  // Declared after the form, so it is destroyed before its owner.
  TTestControl c(&form);
  auto* item = static_cast<TTestItem*>(c.GetItems()->Add());
  item->FCaption = "A";
  c.GetItems()->Add();  // all defaults: an empty item
  // After kind 0E an item opens with 01, lists its properties as a bare name and a value, and
  // closes with 00. The first item ends at the 00 behind 41, the empty second one is just 01 00,
  // and the last 00 closes the collection.
  EXPECT_EQ(Hex(Written([&](TWriter& w) { w.WriteCollection(c.GetItems()); })),
            "0E 01 07 43 61 70 74 69 6F 6E 06 01 41 00 01 00 00");
}

TEST(FilerEncoding, WrongKindsAndShortStreamsRaiseReadErrors) {
  // The first five cases have a value of the wrong kind, and the sixth an integer of 2^32, too
  // wide for ReadInteger. Then come values that end early. Two of them claim huge lengths:
  // 0x7FFFFFFF bytes with one present, and 0x40000000 wide characters, whose size of 2^31 bytes no
  // longer fits a signed 32-bit integer. The rest are an unclosed list, an unknown kind, a wrong
  // signature and an empty stream.
  const std::vector<std::pair<std::string, std::function<void(TReader&)>>> cases = {
      {Bytes({0x06, 0x00}), [](TReader& r) { r.ReadInteger(); }},
      {Bytes({0x02, 0x01}), [](TReader& r) { r.ReadString(); }},
      {Bytes({0x02, 0x01}), [](TReader& r) { r.ReadBoolean(); }},
      {Bytes({0x07, 0x01, 'x'}), [](TReader& r) { r.ReadString(); }},
      {Bytes({0x06, 0x01, 'x'}), [](TReader& r) { r.ReadIdent(); }},
      {Bytes({0x13, 0, 0, 0, 0, 1, 0, 0, 0}), [](TReader& r) { r.ReadInteger(); }},
      {Bytes({0x04, 0x01, 0x02}), [](TReader& r) { r.ReadInteger(); }},
      {Bytes({0x06, 0x05, 'a'}), [](TReader& r) { r.ReadString(); }},
      {Bytes({0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), [](TReader& r) { r.ReadString(); }},
      {Bytes({0x12, 0x00, 0x00, 0x00, 0x40}), [](TReader& r) { r.ReadWideString(); }},
      {Bytes({0x01, 0x02, 0x01}), [](TReader& r) { r.SkipValue(); }},
      {Bytes({0x63}), [](TReader& r) { r.SkipValue(); }},
      {Bytes({'T', 'P', 'F', '1'}), [](TReader& r) { r.ReadSignature(); }},
      {std::string(), [](TReader& r) { r.ReadValue(); }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    ReaderOver r(cases[i].first);
    try {
      cases[i].second(r.Reader);
      FAIL() << "no error";
    } catch (const EReadError& e) {
      // The message has to say where in the stream reading stopped; the position itself is not
      // compared.
      EXPECT_NE(e.Message().find("at position"), std::string::npos) << e.Message();
    }
  }
}

TEST(FilerEncoding, DeeplyNestedListsAreRefused) {
  // A 0x01 opens a list, so these bytes ask for lists nested 100000 deep. A reader that recursed
  // without a limit would exhaust the stack instead of raising an error.
  std::string deep(100000, '\x01');
  ReaderOver r(deep);
  EXPECT_THROW(r.Reader.SkipValue(), EReadError);
  ReaderOver v(deep);
  EXPECT_THROW(v.Reader.ReadVariant(), EReadError);
}

// ---------------------------------------------------------------------------------------

TEST(ComponentStream, MinimalFormIsByteExactAndSkipsDefaults) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  form.SetTag(5);
  TMemoryStream s;
  WriteComponentToStream(&s, &form);
  // Class, component and property names carry a length byte but no value kind. After Tag's value
  // 02 05, one 00 ends the properties and another the child list. Literals are split where a name
  // starts with a hex digit: "\x05Form1" would take the F into the escape.
  std::string expected = std::string("TPF0") + "\x09TTestForm" + "\x05" "Form1" + "\x03Tag" +
                         Bytes({0x02, 0x05, 0x00, 0x00});
  EXPECT_EQ(Hex(StreamBytes(s)), Hex(expected));

  // A control with only default values writes Left (it has no declared default), the
  // font's non-empty Name and the collection (always written, even empty); nothing else.
  auto* c = new TTestControl(&form);
  c->SetName("C");
  // Back at its default, Tag disappears from the stream, so the form's property list is just its
  // closing 00.
  form.SetTag(0);
  TMemoryStream s2;
  WriteComponentToStream(&s2, &form);
  // The font is no object of its own in the stream: its property goes out under the dotted path
  // Font.Name. In the last four bytes, 0E 00 is the empty collection, then one 00 ends the
  // control's properties and one its children.
  std::string child = std::string("\x0CTTestControl") + "\x01" "C" + "\x04Left" +
                      Bytes({0x02, 0x00}) + "\x09" "Font.Name" + "\x06\x05" "Arial" +
                      "\x05Items" + Bytes({0x0E, 0x00, 0x00, 0x00});
  EXPECT_EQ(Hex(StreamBytes(s2)),
            Hex(std::string("TPF0") + "\x09TTestForm" + "\x05" "Form1" + Bytes({0x00}) + child +
                Bytes({0x00})));
}

namespace {

// A form with one control of every property kind set away from its default.
TTestForm* BuildRichForm() {
  // The caller owns the returned form, which owns everything built below. The values are what
  // ExpectRichForm checks, and the text in formtext_test.cpp describes the same form, so a change
  // here has to be made in all three places.
  auto* form = new TTestForm(nullptr);
  form->SetName("Rich");
  form->FTitle = "Title";
  auto* a = new TTestControl(form);
  a->SetName("Alpha");
  a->SetParentComponent(form);
  a->FCaption = "It's";
  // The integers differ in stored width: 300 needs two bytes, 70000 four and FBig's 2^40 eight.
  a->FLeft = 300;
  a->FWidth = 70000;
  a->FAlign = alxClient;
  a->FOther = TOtherAlign::alxLeft;
  a->FStyles = {tsBold, tsStrikeOut};
  a->FEnabled = false;
  // 0.125 and 1.5 are exact in binary, so they can be compared for equality after a round trip.
  a->FRatio = 0.125;
  a->FScale = 1.5f;
  a->FStamp = 45000.5;
  a->FBig = Int64{1} << 40;
  a->FWide = u"\u4E2D\u6587";
  a->FData = Variant("v");
  a->FColor = 0x0000FF;
  a->FCursor = -11;
  a->FAccel = 'K';
  a->FFont->FName = "Tahoma";
  a->FFont->FCharset = 134;
  a->FFont->FStyle = {tsItalic};
  static_cast<TTestItem*>(a->GetItems()->Add())->FCaption = "first";
  static_cast<TTestItem*>(a->GetItems()->Add())->FWidth = 7;
  a->FExtra = "extra";
  // The explicit length is needed because the data starts with a zero byte, which would otherwise
  // end the string at once.
  a->FBlob = std::string("\x00\x01\xFF", 3);
  a->OnClick = TNotifyEvent(form, &TTestForm::ButtonClick);
  a->OnKey = TCharEvent(form, &TTestForm::KeyPress);
  // Owned by the form but parented by Alpha, so it is streamed nested inside Alpha.
  auto* b = new TTestButton(form);
  b->SetName("Beta");
  b->SetParentComponent(a);
  b->FDefault = true;
  // Alpha refers to a component that comes later in the stream, so a reader cannot resolve the
  // reference on the spot.
  a->SetBuddy(b);
  auto* plain = new TComponent(form);  // a non-visual component with a design position
  plain->SetName("Plain");
  // The position is packed with Top in the high word and Left in the low word: Top 20 and Left 10
  // here, which the text form shows as two separate properties.
  plain->SetDesignInfo((20 << 16) | 10);
  return form;
}

std::string Binary(TComponent* c) {
  TMemoryStream s;
  WriteComponentToStream(&s, c);
  return StreamBytes(s);
}

}  // namespace

TEST(ComponentStream, EveryKindRoundTripsThroughBinary) {
  std::unique_ptr<TTestForm> form(BuildRichForm());
  std::string first = Binary(form.get());
  TMemoryStream in;
  in.Write(first.data(), static_cast<Longint>(first.size()));
  in.SetPosition(0);
  // With no root given, the reader creates the root from the class name in the stream, and the
  // caller owns the result.
  std::unique_ptr<TComponent> loaded(ReadComponentFromStream(&in, nullptr));
  auto* back = dynamic_cast<TTestForm*>(loaded.get());
  ASSERT_NE(back, nullptr);
  ExpectRichForm(back);
  // Writing the loaded form again and comparing bytes also catches differences that ExpectRichForm
  // does not look at.
  EXPECT_EQ(Hex(Binary(back)), Hex(first));
}

TEST(ComponentStream, ReadingSetsStatesOwnerAndParentBeforePropertiesThenLoadedInOrder) {
  const char* text =
      "object F: TTestForm\n"
      "  object First: TTestControl\n"
      "    Caption = 'one'\n"
      "    Buddy = Second\n"
      "    object Inner: TTestControl\n"
      "      Caption = 'inner'\n"
      "    end\n"
      "  end\n"
      "  object Second: TTestControl\n"
      "    Caption = 'two'\n"
      "    Buddy = Missing\n"
      "  end\n"
      "end\n";
  // The log is shared between tests, so entries of earlier ones must go first.
  TestLog().clear();
  std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
  auto* first = dynamic_cast<TTestControl*>(root->FindComponent("First"));
  auto* second = dynamic_cast<TTestControl*>(root->FindComponent("Second"));
  auto* inner = dynamic_cast<TTestControl*>(root->FindComponent("Inner"));
  ASSERT_TRUE(first && second && inner);
  // A reference to a component read later is fixed up after the whole form; one to a
  // component that does not exist stays unset.
  EXPECT_EQ(first->GetBuddy(), second);
  EXPECT_EQ(second->GetBuddy(), nullptr);
  // Children are owned by the root, parented by the object they are nested in.
  EXPECT_EQ(inner->Owner(), root.get());
  EXPECT_EQ(inner->GetParentComponent(), first);
  EXPECT_TRUE(first->CaptionSetWhileLoading);
  EXPECT_TRUE(first->CaptionSetWhileReading);
  // Parents are set depth first, Inner before Second, in the order of the text. Loaded starts once
  // the last component has been read and runs in creation order, root first.
  EXPECT_EQ(TestLog(), (std::vector<std::string>{"Parent:First<-F", "Parent:Inner<-First",
                                                 "Parent:Second<-F", "Loaded:F", "Loaded:First",
                                                 "Loaded:Inner", "Loaded:Second"}));
  // Ownership is flat, so this loop reaches the nested Inner too; the root is not among its own
  // components and is checked separately.
  for (int i = 0; i < root->ComponentCount(); ++i) {
    EXPECT_FALSE(root->Components(i)->ComponentState().Contains(csLoading));
    EXPECT_FALSE(root->Components(i)->ComponentState().Contains(csReading));
  }
  EXPECT_FALSE(root->ComponentState().Contains(csLoading));
}

TEST(ComponentStream, HandlersBindToTheRootsPublishedMethodsByName) {
  TTestForm form(nullptr);
  // Reads into the existing form, which stays owned by this test, so the returned pointer is not
  // kept. The handler's name is in lower case on purpose: the lookup ignores case.
  ReadComponentFromText(
      "object F: TTestForm\n"
      "  object B: TTestControl\n"
      "    OnClick = buttonclick\n"
      "  end\n"
      "end\n",
      &form);
  auto* b = dynamic_cast<TTestControl*>(form.FindComponent("B"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->OnClick.Data(), &form);
  // Data() shows the object the handler is bound to; the call shows that the right method was
  // found.
  b->OnClick(b);
  EXPECT_EQ(form.Clicks.size(), 1u);

  // The message gives the component and the full dotted path of the failing property. KeyPress
  // exists on the form, but its signature does not fit OnClick, so it fails just like an unknown
  // name. Caption holds no object, so a path through it is reported as a missing Caption.
  const std::vector<std::pair<const char*, const char*>> bad = {
      {"OnClick = NoSuchHandler", "Error reading B.OnClick: Invalid property value"},
      {"OnClick = KeyPress", "Error reading B.OnClick: Invalid property value"},
      {"Nothing = 1", "Error reading B.Nothing: Property Nothing does not exist"},
      {"Width = 'wide'", "Error reading B.Width: Invalid property value"},
      {"Align = alxTop", "Error reading B.Align: Invalid property value"},
      {"Font.Nothing = 1", "Error reading B.Font.Nothing: Property Nothing does not exist"},
      {"Caption.Length = 1", "Error reading B.Caption.Length: Property Caption does not exist"},
      {"Color = clPlaid", "Error reading B.Color: Invalid property value"},
  };
  for (const auto& [line, message] : bad) {
    SCOPED_TRACE(line);
    TTestForm f(nullptr);
    std::string text = std::string("object F: TTestForm\n  object B: TTestControl\n    ") + line +
                       "\n  end\nend\n";
    try {
      ReadComponentFromText(text, &f);
      FAIL() << "no error";
    } catch (const EReadError& e) {
      // Just the start is compared, because the stream position follows it and differs from case
      // to case.
      EXPECT_EQ(e.Message().substr(0, std::string(message).size()), message) << e.Message();
      EXPECT_NE(e.Message().find("at position"), std::string::npos);
    }
    // What the failed read built is gone again; the root itself stays usable.
    EXPECT_EQ(f.ComponentCount(), 0);
    EXPECT_FALSE(f.ComponentState().Contains(csLoading));
  }
}

TEST(ComponentStream, TruncatedStreamsFailCleanlyAtEveryLength) {
  std::unique_ptr<TTestForm> form(BuildRichForm());
  std::string full = Binary(form.get());
  // Runs through all proper prefixes, from no bytes to all but the last. Even a stream lacking
  // just the final 00 of the child list has to fail.
  for (std::size_t n = 0; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    TMemoryStream in;
    in.Write(full.data(), static_cast<Longint>(n));
    in.SetPosition(0);
    EXPECT_THROW(ReadComponentFromStream(&in, nullptr), EFilerError);
    // Into an existing root, too: whatever was created is freed again.
    TTestForm root(nullptr);
    // The failed read above has moved the position, so the same stream is rewound for the second
    // attempt.
    in.SetPosition(0);
    EXPECT_THROW(ReadComponentFromStream(&in, &root), EFilerError);
    EXPECT_EQ(root.ComponentCount(), 0);
  }
}

TEST(ComponentStream, UnknownClassesAreReported) {
  TTestForm form(nullptr);
  try {
    ReadComponentFromText("object F: TTestForm\n object X: TNoSuchThing\n end\nend\n", &form);
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message().substr(0, 25), "Class TNoSuchThing not fo");
  }
  // A class that is registered but is no component cannot be streamed as one.
  EXPECT_THROW(ReadComponentFromText("object F: TTestForm\n object X: TTestFont\n end\nend\n", &form),
               EReadError);
  // The form was the root of both failed reads, so this covers what either could have left behind.
  EXPECT_EQ(form.ComponentCount(), 0);
}
