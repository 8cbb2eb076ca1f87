// The XML DOM: decoding by declaration and byte-order mark, the parse error, node access,
// XPath selection, building documents, and the refusals that keep a document self-contained.
#include "platform/com/msxml.h"

#include <gtest/gtest.h>

#include <chrono>

#include "os/TempInstall.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test has its own drive C: and no files
// are left over from another.
class XmlDom : public ::testing::Test {
 protected:
  // Writes a file on drive C: and answers its Windows name.
  std::string File(const std::string& name, const std::string& bytes) {
    // Writing goes through the host directory that stands for the drive, while the tests load by
    // the Windows name. Tests that reuse a name in a loop count on the new bytes replacing the
    // old.
    Inst.Write("c/" + name, bytes);
    return "C:\\" + name;
  }
  TempInstall Inst;
};

// Turns DOM strings into UTF-8, so they compare with the plain literals here and print readably
// when a check fails.
std::string U8(const WideString& w) { return Utf16ToUtf8(w); }

}  // namespace

TEST_F(XmlDom, FilesAreDecodedByTheirDeclarationOrByteOrderMark) {
  // "软件" in GBK, with the GBK-only character U+4E02 (bytes 81 40) that a strict GB2312
  // decoder refuses; and "軟體" in BIG5.
  const std::string gbk = Utf8ToCodePage("软件丂", 936);
  const std::string big5 = Utf8ToCodePage("軟體", 950);
  // The first two characters take two bytes each, so the third starts at offset 4. If the
  // conversion had lost it, the cases below would no longer test the GBK-only character.
  ASSERT_EQ(gbk.substr(4), "\x81\x40");
  struct Case {
    const char* name;
    std::string bytes;
    const char* text;
  };
  // The declaration contradicts the two-byte units on purpose: the byte-order mark has to win.
  const std::u16string wide = u"<?xml version=\"1.0\" encoding=\"GB2312\"?><r a=\"宽\"/>";
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t c : wide) {
    // Splits each unit into two bytes, low byte first for one file and high byte first for the
    // other. U+5BBD becomes BD 5B in le and 5B BD in be.
    le += static_cast<char>(c & 0xFF), le += static_cast<char>(c >> 8);
    be += static_cast<char>(c >> 8), be += static_cast<char>(c & 0xFF);
  }
  // gb.xml declares GB2312 yet holds the GBK-only character, so that label has to be read as GBK.
  // bom8.xml declares GB2312 over UTF-8 bytes, where the mark decides again. Without mark or
  // encoding, as in utf8.xml, UTF-8 applies.
  const Case cases[] = {
      {"gb.xml", "<?xml version=\"1.0\" encoding=\"GB2312\"?><r a=\"" + gbk + "\"/>", "软件丂"},
      {"gbk.xml", "<?xml version='1.0' encoding='gbk'?><r a=\"" + gbk + "\"/>", "软件丂"},
      {"big5.xml", "<?xml version=\"1.0\" encoding=\"BIG5\"?><r a=\"" + big5 + "\"/>", "軟體"},
      {"utf8.xml", "<?xml version=\"1.0\"?><r a=\"软件\"/>", "软件"},
      {"bom8.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"GB2312\"?><r a=\"软件\"/>", "软件"},
      {"le.xml", le, "宽"},
      {"be.xml", be, "宽"},
      {"latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"caf\xE9\"/>", "café"},
  };
  for (const Case& c : cases) {
    IXMLDOMDocument doc = CreateDOMDocument();
    ASSERT_TRUE(doc.load(File(c.name, c.bytes))) << c.name << ": " << U8(doc.parseError().reason());
    EXPECT_EQ(doc.parseError().errorCode(), 0);
    EXPECT_EQ(U8(doc.documentElement().getAttribute(u"a").AsWideString()), c.text) << c.name;
    // A file's bytes given as they are decode the same way.
    IXMLDOMDocument fromBytes = CreateDOMDocument();
    ASSERT_TRUE(fromBytes.loadBytes(c.bytes)) << c.name << ": " << U8(fromBytes.parseError().reason());
    EXPECT_EQ(U8(fromBytes.documentElement().getAttribute(u"a").AsWideString()), c.text) << c.name;
  }
}

TEST_F(XmlDom, BytesThatDoNotParseTellWhyUnderTheNameGiven) {
  IXMLDOMDocument doc = CreateDOMDocument();
  // A good load comes first, so the missing root further down shows that a failed load also drops
  // the earlier document.
  ASSERT_TRUE(doc.loadBytes("<r/>"));
  // The bytes come from memory; the second argument only supplies the name that the parse error
  // reports as its url.
  EXPECT_FALSE(doc.loadBytes("<r><s></r>", "C:\\Lng\\Bad.Lng"));
  EXPECT_NE(doc.parseError().errorCode(), 0);
  EXPECT_EQ(doc.parseError().line(), 1);
  EXPECT_EQ(U8(doc.parseError().url()), "C:\\Lng\\Bad.Lng");
  EXPECT_FALSE(doc.documentElement());
  // The tags add 7 bytes to a body that already has the full permitted size.
  EXPECT_FALSE(doc.loadBytes("<r>" + std::string(IXMLDOMDocument::MaxDocumentSize, 'x') + "</r>"));
  EXPECT_NE(U8(doc.parseError().reason()).find("16 MiB"), std::string::npos);
}

TEST_F(XmlDom, TextIsParsedAsUnicodeWhateverItsDeclarationSays) {
  IXMLDOMDocument doc = CreateDOMDocument();
  // The string is already decoded, so applying the BIG5 of the declaration would garble it.
  ASSERT_TRUE(doc.loadXML(u"<?xml version=\"1.0\" encoding=\"BIG5\"?><r>简体中文</r>"));
  EXPECT_EQ(U8(doc.documentElement().text()), "简体中文");
}

TEST_F(XmlDom, AFailedLoadTellsWhyAndLeavesNoRoot) {
  IXMLDOMDocument doc = CreateDOMDocument();
  // Gives the document a root to lose in the first failing case.
  ASSERT_TRUE(doc.loadXML(u"<r/>"));
  struct Case {
    const char* what;
    std::u16string text;
  };
  // All of these are malformed as documents, including the empty text and a declaration with
  // nothing after it. The same document object takes them one after another.
  const Case cases[] = {{"unclosed", u"<r><a></r>"}, {"empty", u""}, {"no root", u"<?xml version=\"1.0\"?>"},
                        {"two roots", u"<a/><b/>"}};
  for (const Case& c : cases) {
    EXPECT_FALSE(doc.loadXML(c.text)) << c.what;
    EXPECT_NE(doc.parseError().errorCode(), 0) << c.what;
    EXPECT_FALSE(doc.parseError().reason().empty()) << c.what;
    EXPECT_FALSE(doc.documentElement()) << c.what;
  }
  // A missing file is reported like a parse failure, through the result and the reason, and not by
  // an exception.
  EXPECT_FALSE(doc.load("C:\\missing.xml"));
  EXPECT_NE(U8(doc.parseError().reason()).find("missing.xml"), std::string::npos);
  EXPECT_FALSE(doc.load(File("broken.xml", "<r a='1'><b></r>")));
  EXPECT_GT(doc.parseError().line(), 0);
}

TEST_F(XmlDom, NodesAttributesAndSelection) {
  IXMLDOMDocument doc = CreateDOMDocument();
  // An entity declared inside the document is allowed and expanded, so the Caption of the first
  // btnOk reads "OK Std".
  ASSERT_TRUE(doc.loadXML(u"<!DOCTYPE SC [<!ENTITY stdd \"Std\">]>"
                          u"<Form Caption=\"F\" z=\"1\" a=\"2\" m=\"3\">"
                          u"<group><btnOk Caption=\"OK &stdd;\" Hint=\"h\"/></group>"
                          u"<sTitle Msg=\"标题\"/><sEmpty/><btnOk Caption=\"second\"/></Form>"));
  IXMLDOMElement root = doc.documentElement();
  EXPECT_EQ(U8(root.nodeName()), "Form");
  EXPECT_EQ(root.nodeType(), NODE_ELEMENT);
  // Attributes by index keep the document's order, and by name.
  IXMLDOMNamedNodeMap attrs = root.attributes();
  ASSERT_EQ(attrs.length(), 4);
  // Neither sorted nor reversed, so a map that reordered the attributes would be noticed.
  const char* order[] = {"Caption", "z", "a", "m"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(U8(attrs.item(i).nodeName()), order[i]);
    EXPECT_EQ(attrs.item(i).nodeType(), NODE_ATTRIBUTE);
  }
  // An index past the end, like an unknown name, gives an empty node and no exception.
  EXPECT_FALSE(attrs.item(4));
  EXPECT_EQ(U8(attrs.getNamedItem(u"a").text()), "2");
  EXPECT_FALSE(attrs.getNamedItem(u"nope"));
  // The first element anywhere; an attribute of an element; a child relative to a node.
  IXMLDOMNode ok = doc.selectSingleNode(u"//btnOk");
  ASSERT_TRUE(ok);
  EXPECT_EQ(U8(ok.attributes().getNamedItem(u"Caption").text()), "OK Std");
  IXMLDOMNode msg = root.selectSingleNode(u"//sTitle/@Msg");
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg.nodeType(), NODE_ATTRIBUTE);
  EXPECT_EQ(U8(msg.text()), "标题");
  // The element exists but has no such attribute, so nothing is selected.
  EXPECT_FALSE(root.selectSingleNode(u"//sEmpty/@Msg"));
  // A bare name looks only among the children of the node it is asked on.
  EXPECT_TRUE(root.selectSingleNode(u"group"));
  EXPECT_FALSE(root.selectSingleNode(u"btnMissing"));
  // The two sides are separate wrappers; they compare equal because they refer to the same node.
  EXPECT_EQ(ok.ownerDocument().documentElement(), root);
  // A malformed expression is an error, unlike one that merely finds nothing.
  EXPECT_THROW(root.selectSingleNode(u"//["), EOleException);
}

TEST_F(XmlDom, DocumentsAreBuiltAndWritten) {
  IXMLDOMDocument doc = CreateDOMDocument();
  IXMLDOMElement root = doc.createElement(u"Recipients");
  doc.appendChild(root);
  // The strings serve as element names, so the root ends up with the children R1 and R2 in this
  // order.
  for (const char16_t* who : {u"R1", u"R2"}) {
    IXMLDOMElement e = doc.createElement(who);
    e.setAttribute(u"User", Variant(WideString(u"张三 & <b>")));
    e.setAttribute(u"User", Variant(WideString(u"李四")));  // replaced
    root.appendChild(e);
  }
  // Selection answers a general node; the element wrapper is needed to reach getAttribute.
  IXMLDOMElement r2(root.selectSingleNode(u"R2"));
  ASSERT_TRUE(r2);
  EXPECT_EQ(U8(r2.getAttribute(u"User").AsWideString()), "李四");
  // An absent attribute reads as Null, which callers can tell from an empty value.
  EXPECT_TRUE(r2.getAttribute(u"Other").IsNull());
  IXMLDOMElement orphan = doc.createElement(u"Never");  // freed with the document
  // The exact text shows that the second setAttribute replaced the first value, that the
  // unattached element is left out, and that neither a declaration nor white space is added.
  EXPECT_EQ(U8(root.xml()), "<Recipients><R1 User=\"李四\"/><R2 User=\"李四\"/></Recipients>");
  IXMLDOMDocument copy = CreateDOMDocument();
  ASSERT_TRUE(copy.loadXML(root.xml()));
  EXPECT_EQ(copy.documentElement().attributes().length(), 0);
  // A node that belongs to another document cannot be appended directly.
  EXPECT_THROW(root.appendChild(copy.documentElement()), EOleException);
  EXPECT_THROW(doc.createElement(u"bad name"), EOleException);
}

TEST_F(XmlDom, OutsideResourcesAndEntityBombsAreRefused) {
  // The file has to exist: otherwise the first case could fail just because there was nothing to
  // read.
  const std::string secret = File("secret.txt", "the secret");
  struct Case {
    const char* what;
    std::string xml;
  };
  // In the last case a is 10 characters and each later entity repeats the one before it ten times:
  // b is 100, c is 1,000, and i would be 1,000,000,000. It is used both in an attribute and as
  // content, so both kinds of expansion are covered.
  const Case cases[] = {
      {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///" + Inst.DriveC + "/secret.txt\">]><r>&x;</r>"},
      {"external parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"http://127.0.0.1:9/p.dtd\"> %p;]><r/>"},
      {"outside DTD", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/r.dtd\"><r/>"},
      {"public DTD", "<!DOCTYPE r PUBLIC \"-//X//DTD X//EN\" \"r.dtd\"><r/>"},
      {"billion laughs",
       "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
       "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
       "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
       "<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]><r a=\"&i;\">&i;</r>"},
  };
  for (const Case& c : cases) {
    // Files and strings enter by different methods, and the refusals have to hold for both.
    for (bool fromFile : {true, false}) {
      IXMLDOMDocument doc = CreateDOMDocument();
      const bool loaded = fromFile ? doc.load(File("case.xml", c.xml)) : doc.loadXML(Utf8ToUtf16(c.xml));
      EXPECT_FALSE(loaded) << c.what;
      EXPECT_NE(doc.parseError().errorCode(), 0) << c.what;
      EXPECT_FALSE(doc.documentElement()) << c.what;
    }
  }
  IXMLDOMDocument doc = CreateDOMDocument();
  // The reasons are checked by position in the table, so adding or moving a case means adjusting
  // these indexes.
  doc.loadXML(Utf8ToUtf16(cases[0].xml));
  EXPECT_NE(U8(doc.parseError().reason()).find("external entity"), std::string::npos);
  doc.loadXML(Utf8ToUtf16(cases[2].xml));
  EXPECT_NE(U8(doc.parseError().reason()).find("outside DTD"), std::string::npos);
  doc.loadXML(Utf8ToUtf16(cases[4].xml));
  EXPECT_NE(U8(doc.parseError().reason()).find("limit"), std::string::npos) << U8(doc.parseError().reason());
}

TEST_F(XmlDom, DocumentsBeyondTheSizeLimitAreRefused) {
  // The tags bring the text to MaxDocumentSize + 7 bytes.
  std::string big = "<r>" + std::string(IXMLDOMDocument::MaxDocumentSize, 'x') + "</r>";
  IXMLDOMDocument doc = CreateDOMDocument();
  EXPECT_FALSE(doc.load(File("big.xml", big)));
  EXPECT_NE(U8(doc.parseError().reason()).find("16 MiB"), std::string::npos);
  EXPECT_FALSE(doc.loadXML(Utf8ToUtf16(big)));
  EXPECT_NE(U8(doc.parseError().reason()).find("16 MiB"), std::string::npos);
  // Just below the limit loads.
  std::string fits = "<r>" + std::string(IXMLDOMDocument::MaxDocumentSize - 8, 'x') + "</r>";
  EXPECT_TRUE(doc.load(File("fits.xml", fits)));
}

// An element may have MaxElementAttributes attributes, wherever it stands (in the text, in an
// entity's replacement text, in a file of two-byte units); one more is refused before the
// parser sees it, and markup that only looks like attributes is not counted.
TEST_F(XmlDom, ElementsBeyondTheAttributeLimitAreRefused) {
  // The messages checked below spell this limit out as 256, so a change of the constant has to
  // reach them too.
  const std::size_t limit = IXMLDOMDocument::MaxElementAttributes;
  // Numbers the names, as in a0='v' a1='v', because a repeated attribute name would make the
  // element malformed for another reason.
  auto attributes = [](std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += " a" + std::to_string(i) + "='v'";
    return s;
  };
  const std::string most = attributes(limit), over = attributes(limit + 1), fewer = attributes(limit - 1);
  struct Case {
    const char* what;
    std::string xml;
    bool loads;
  };
  // The second case has limit - 1 plain attributes plus z, exactly the limit; counting the =
  // inside the value of z would push it over. In the case with the comment, the apostrophe of
  // "it's" must not be taken for an opening quote that hides the element after it.
  const Case cases[] = {
      {"at the limit", "<r><e" + most + "/></r>", true},
      {"values holding > / = and the other quote", "<r><e" + fewer + " z=\"a>b/c='d'\"/></r>", true},
      {"look-alikes in a comment, CDATA and an instruction",
       "<r><!-- <e" + over + "> --><![CDATA[<e" + over + ">]]><?pi <e" + over + ">?></r>", true},
      {"a literal of the internal subset", "<!DOCTYPE r [<!ENTITY q \"<e" + over + ">\">]><r/>", false},
      {"one more", "<r><e" + over + "/></r>", false},
      {"one more after an entity holding a quote",
       "<!DOCTYPE r [<!ENTITY q \"<b\"><!-- it's -->]><r><e" + over + "/></r>", false},
      {"one more in an entity", "<!DOCTYPE r [<!ENTITY q \"<e" + over + "/>\">]><r>&q;</r>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool fromFile : {true, false}) {
      IXMLDOMDocument doc = CreateDOMDocument();
      const bool loaded = fromFile ? doc.load(File("case.xml", c.xml)) : doc.loadXML(Utf8ToUtf16(c.xml));
      EXPECT_EQ(loaded, c.loads) << U8(doc.parseError().reason());
      // Only cases whose name begins with "one more" have their reason checked, so the wording of
      // the names matters. The unused entity literal has to fail, but its reason is left open.
      if (!c.loads && std::string(c.what).find("one more") == 0) {
        EXPECT_NE(U8(doc.parseError().reason()).find("more than 256 attributes"), std::string::npos)
            << U8(doc.parseError().reason());
      }
    }
  }

  // Two-byte units without a byte-order mark, as the parser detects them.
  const std::string text = "<?xml version='1.0' encoding='UTF-16'?><r><e" + over + "/></r>";
  std::string utf16;
  // The text is pure ASCII, so a zero after each character gives UTF-16 with the low byte first.
  // The braces make a string of exactly these two characters.
  for (const char c : text) utf16 += std::string{c, '\0'};
  IXMLDOMDocument doc = CreateDOMDocument();
  EXPECT_FALSE(doc.load(File("wide.xml", utf16)));
  EXPECT_NE(U8(doc.parseError().reason()).find("more than 256 attributes"), std::string::npos)
      << U8(doc.parseError().reason());

  // A 1.6 MB reply of 200,000 attributes is refused at once, not parsed for most of a minute.
  std::string reply = "<reply><e";
  // The names are all different, so the number of attributes is the only thing to object to.
  for (int i = 0; i < 200000; ++i) reply += " a" + std::to_string(i) + "=''";
  reply += "/></reply>";
  // A steady clock does not jump when the system time is changed, which could otherwise upset the
  // measurement.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(doc.loadXML(Utf8ToUtf16(reply)));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(doc.parseError().line(), 1);
}
