// The wire protocol: every kind of value the module sends survives the trip; malformed
// frames and values are refused before anything large is allocated.
#include <gtest/gtest.h>

#include "platform/data/wire.h"
#include "platform/rtl/codepage.h"

namespace {

// Encodes and decodes in one process without a socket, so a failure points at the value encoding
// and not at the connection.
Variant RoundTrip(const Variant& v) { return KvDecodeValue(KvEncodeValue(v)); }

}  // namespace

TEST(Wire, EveryKindOfValueKeepsItsTypeAndValue) {
  const TDateTime day = 45000.25;
  Variant typed = VarArrayCreate({1, 3}, varInteger);
  typed.PutElement({2}, 7);
  const std::vector<Variant> cases = {
      Unassigned, Null, Variant(static_cast<Smallint>(-3)), Variant(123456), Variant(static_cast<Byte>(200)),
      Variant(1.5f), Variant(2.25), Variant(Currency{123456789}), VarFromDateTime(day), Variant(true),
      Variant(false), Variant(AnsiString("text\x03with\x04controls")), Variant(WideString(u"\u4e2d\u6587")),
      Variant(static_cast<long long>(1) << 40), typed,
  };
  for (const Variant& v : cases) {
    const Variant r = RoundTrip(v);
    EXPECT_EQ(VarType(r), VarType(v)) << VarTypeAsText(VarType(v));
    if (!VarIsArray(v) && !VarIsNull(v)) { EXPECT_TRUE(r == v) << VarTypeAsText(VarType(v)); }
  }
  EXPECT_EQ(RoundTrip(typed).GetElement({2}).AsInteger(), 7);
  // A lone surrogate travels as it is.
  const WideString odd = {u'a', static_cast<char16_t>(0xD800), u'b'};
  EXPECT_EQ(RoundTrip(Variant(odd)).AsWideString(), odd);
}

TEST(Wire, NestedArraysKeepTheirBounds) {
  // Bounds come in pairs, low then high, for each dimension: 0 to 1 by 2 to 4, which makes 6
  // elements.
  Variant grid = VarArrayCreate({0, 1, 2, 4}, varVariant);
  // Each cell gets its own number, so mixed-up indexes show: element (1, 3) holds 1 * 10 + 3 = 13,
  // as checked below.
  for (int i = 0; i <= 1; ++i)
    for (int j = 2; j <= 4; ++j) grid.PutElement({i, j}, Variant(i * 10 + j));
  Variant inner = VarArrayCreate({1, 2}, varVariant);
  inner.PutElement({1}, Variant("\x04"));
  inner.PutElement({2}, VarArrayOf({"a", Null}));
  // The third part is an empty array, with a high bound one below its low bound. It must come back
  // with -1 and not as Null or a missing element.
  const Variant request = VarArrayOf({grid, inner, VarArrayCreate({0, -1}, varVariant)});
  const Variant r = RoundTrip(request);
  const Variant g = r.GetElement({0});
  // Dimensions are counted from 1, so the second must exist before its bounds are read. Its low
  // bound of 2 shows that bounds are not reset to 0.
  ASSERT_EQ(VarArrayDimCount(g), 2);
  EXPECT_EQ(VarArrayLowBound(g, 2), 2);
  EXPECT_EQ(VarArrayHighBound(g, 2), 4);
  EXPECT_EQ(g.GetElement({1, 3}).AsInteger(), 13);
  const Variant in = r.GetElement({1});
  EXPECT_EQ(VarArrayLowBound(in, 1), 1);
  EXPECT_EQ(VarToStr(in.GetElement({1})), "\x04");
  EXPECT_TRUE(VarIsNull(in.GetElement({2}).GetElement({1})));
  EXPECT_EQ(VarArrayHighBound(r.GetElement({2}), 1), -1);
}

TEST(Wire, NarrowTextOfAnotherCodePageArrivesAsTheSameCharacters) {
  // The code page is a setting of the whole process, so it is saved here and put back before the
  // checks, or later tests would run under 936.
  const int saved = GetACP();
  SetSystemCodePage(950);
  // Encoded under 950 and decoded under 936, where the same two characters have other bytes.
  // Passing the bytes through unchanged would give different text.
  const std::string bytes = KvEncodeValue(Variant(Utf16ToCodePage(u"\u4e2d\u6587", 950)));
  SetSystemCodePage(936);
  const Variant r = KvDecodeValue(bytes);
  SetSystemCodePage(saved);
  // The narrow text arrives as wide text, because its bytes would be wrong in the reader's code
  // page. With one code page on both sides, the first test expects the type to be kept.
  EXPECT_EQ(VarType(r), varOleStr);
  EXPECT_EQ(r.AsWideString(), u"\u4e2d\u6587");
}

TEST(Wire, CallsRepliesAndFaultsCarryTheirParts) {
  Variant job = "00000001";
  // Only the first argument is passed by reference, so ByRef holds just its index, 0. Its value
  // still travels among the ordinary arguments.
  const KvWireCall c = KvDecodeCall(KvEncodeCall("UpdateStatus1", TDispKind::Method, {VarByRef(job), "why", 1.0}));
  EXPECT_EQ(c.Member, "UpdateStatus1");
  ASSERT_EQ(c.Args.size(), 3u);
  EXPECT_EQ(c.ByRef, std::vector<int>{0});
  EXPECT_EQ(VarToStr(c.Args[0]), "00000001");
  std::vector<Variant> args = {Variant("changed"), Variant(1)};
  // The index list picks which arguments go back to the caller: only args[0], "changed", is
  // returned, and the integer beside it is left out.
  const KvWireReply r = KvDecodeReply(KvEncodeReply(Variant(true), args, {0}));
  EXPECT_TRUE(r.Result.AsBoolean());
  ASSERT_EQ(r.ByRef.size(), 1u);
  EXPECT_EQ(VarToStr(r.ByRef[0].second), "changed");
  const KvWireFault f = KvDecodeFault(KvEncodeFault({"Unknown name", DISP_E_UNKNOWNNAME, "TdmTalvik"}));
  EXPECT_EQ(f.Message, "Unknown name");
  EXPECT_EQ(f.Code, DISP_E_UNKNOWNNAME);
  EXPECT_EQ(KvDecodeHello(KvEncodeHello("TalvikS.dmTalvik")), "TalvikS.dmTalvik");
}

TEST(Wire, MalformedFramesAndValuesAreRefused) {
  auto header = [](const std::string& h) { return reinterpret_cast<const unsigned char*>(h.data()); };
  std::string good = KvFrameHeaderBytes(KvFrameKind::Call, 10);
  EXPECT_EQ(KvParseFrameHeader(header(good), 100).Length, 10u);
  EXPECT_THROW(KvParseFrameHeader(header(good), 9), KvWireError);          // over the limit
  EXPECT_THROW(KvParseFrameHeader(header(std::string("XV\x01\x03\0\0\0\0", 8)), 100), KvWireError);  // magic
  std::string v2 = good;
  v2[2] = 2;
  EXPECT_THROW(KvParseFrameHeader(header(v2), 100), KvWireError);          // version
  std::string k9 = good;
  k9[3] = 9;
  EXPECT_THROW(KvParseFrameHeader(header(k9), 100), KvWireError);          // kind
  const std::vector<std::string> values = {
      "",                                  // nothing
      "\xc0\xc0",                          // two values
      "\xdd\xff\xff\xff\xff",              // an array claiming 4G elements
      "\x91\x91\x91",                      // cut short
      "\x81\x01\x02",                      // a map
      "\xa3" "abc",                        // a bare string
      "\xd3\x00\x00\x00\x01\x00\x00\x00\x00",  // an integer wider than 32 bits
      "\xc7\x03\x08\x00\x00\x41",          // a narrow text of no known code page
      "\x92\x93\x0c\x00\x05\xc0",          // an array whose bounds promise more elements
      "\xd4\x63\x00",                      // an unknown extension
  };
  for (const std::string& v : values) EXPECT_THROW(KvDecodeValue(v), KvWireError) << testing::PrintToString(v);
  // Nesting deeper than the limit.
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "\x92\x93\x0c\x00\x00";
  deep += "\xc0";
  EXPECT_THROW(KvDecodeValue(deep), KvWireError);
  // An automation object cannot be sent.
  EXPECT_THROW(KvEncodeValue(Variant(static_cast<IDispatch*>(nullptr))), Exception);
}

// A frame of one-byte values would cost a hundred times its size once decoded: decoding it
// is refused within the budget of its length. A frame of texts of the same size, the
// largest answer the server gives, is within it.
TEST(Wire, WhatAFrameMayCostOnceDecodedIsBounded) {
  const std::size_t mib = std::size_t{1} << 20;
  EXPECT_EQ(KvDecodeBudget(0), kKvDecodeCostBase);
  EXPECT_EQ(KvDecodeBudget(mib), kKvDecodeCostBase + kKvDecodeCostPerByte * mib);
  EXPECT_EQ(KvDecodeBudget(std::size_t{1} << 30), kKvDecodeCostCeiling);
  // An array of a million nils: [header, nil...].
  const std::size_t count = mib - 16;
  std::string nils = "\xdd";
  for (int shift = 24; shift >= 0; shift -= 8) nils += static_cast<char>(((count + 1) >> shift) & 0xFF);
  nils += std::string("\x93\x0c\x00", 3);
  nils += "\xce";
  for (int shift = 24; shift >= 0; shift -= 8) nils += static_cast<char>(((count - 1) >> shift) & 0xFF);
  nils += std::string(count, '\xc0');
  try {
    KvDecodeValue(nils);
    ADD_FAILURE() << "a million nils were decoded";
  } catch (const KvWireError& e) {
    EXPECT_NE(std::string(e.Message()).find("to decode"), std::string::npos) << e.Message();
  }
  // The same bytes as texts decode.
  Variant texts = VarArrayCreate({0, 65}, varVariant);
  for (int i = 0; i < 66; ++i) texts.PutElement({i}, Variant(WideString(8000, u'\u6761')));
  const std::string bytes = KvEncodeValue(texts);
  ASSERT_GT(bytes.size(), mib);
  EXPECT_EQ(KvDecodeValue(bytes).GetElement({65}).AsWideString().size(), 8000u);
}

// Arrays whose bounds reach the ends of the 32-bit range travel like any other.
TEST(Wire, ArraysAtTheEndsOfTheIndexRangeTravel) {
  for (const auto& [lo, hi] : {std::pair{INT32_MAX - 1, INT32_MAX}, std::pair{INT32_MIN, INT32_MIN + 1},
                               std::pair{INT32_MAX, INT32_MAX}, std::pair{INT32_MIN, INT32_MIN}}) {
    Variant a = VarArrayCreate({lo, hi, INT32_MAX, INT32_MAX}, varVariant);
    a.PutElement({hi, INT32_MAX}, Variant(7));
    const Variant back = RoundTrip(a);
    EXPECT_EQ(VarArrayLowBound(back, 1), lo);
    EXPECT_EQ(VarArrayHighBound(back, 1), hi);
    EXPECT_EQ(back.GetElement({hi, INT32_MAX}).AsInteger(), 7) << lo;
  }
}

// The bytes of a value are those the encoding above spells out, one-dimensional arrays and
// grids alike: a stored request is these bytes, read again by other programs. Decoding them
// and encoding again gives the same bytes.
TEST(Wire, ValuesHaveTheBytesTheEncodingSpellsOut) {
  using namespace std::string_literals;
  Variant grid = VarArrayCreate({0, 1, 2, 3}, varVariant);
  for (int i = 0; i <= 1; ++i)
    for (int j = 2; j <= 3; ++j) grid.PutElement({i, j}, Variant(i * 10 + j));
  Variant atTheTop = VarArrayCreate({INT32_MAX - 1, INT32_MAX}, varInteger);
  atTheTop.PutElement({INT32_MAX - 1}, 1);
  atTheTop.PutElement({INT32_MAX}, 2);
  Variant fromMinusTwo = VarArrayCreate({-2, -1}, varVariant);
  fromMinusTwo.PutElement({-2}, Variant(WideString(u"ab")));
  fromMinusTwo.PutElement({-1}, VarFromDateTime(1.5));
  const struct {
    const char* What;
    Variant Value;
    std::string Bytes;
  } cases[] = {
      {"a list", VarArrayOf({5, Null}), "\x93\x93\x0c\x00\x01\x05\xc7\x00\x01"s},
      {"a grid, the last index fastest", grid, "\x95\x95\x0c\x00\x01\x02\x03\x02\x03\x0c\x0d"s},
      {"a typed list at the top of the index range", atTheTop,
       "\x93\x93\x03\xce\x7f\xff\xff\xfe\xce\x7f\xff\xff\xff\x01\x02"s},
      {"negative bounds, a wide text and a date", fromMinusTwo,
       "\x93\x93\x0c\xfe\xff\xd6\x09" "a\x00" "b\x00" "\xd7\x07\x3f\xf8\x00\x00\x00\x00\x00\x00"s},
      {"nested lists and Unassigned", VarArrayOf({VarArrayOf({true}), Unassigned}),
       "\x93\x93\x0c\x00\x01\x92\x93\x0c\x00\x00\xc3\xc0"s},
      {"an empty list", VarArrayCreate({0, -1}, varVariant), "\x91\x93\x0c\x00\xff"s},
  };
  for (const auto& c : cases) {
    const std::string bytes = KvEncodeValue(c.Value);
    EXPECT_EQ(bytes, c.Bytes) << c.What;
    EXPECT_EQ(KvEncodeValue(KvDecodeValue(bytes)), bytes) << c.What;
  }
}
