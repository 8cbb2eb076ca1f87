// The XML helpers: loading text, finding or making a child, attributes.
#include "support/LibXml.h"

#include <gtest/gtest.h>

#include "common/ScopedCodePage.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

namespace {

// A failed parse is not raised: the document comes back without a root element, so callers have to
// test documentElement() before using it.
TEST(LibXml, LoadedTextAndTextThatDoesNotParse) {
  IXMLDOMDocument doc = NewXMLDoc();
  EXPECT_FALSE(doc.validateOnParse());
  EXPECT_FALSE(doc.documentElement());

  doc = LoadXMLText("<Users><R1 Code=\"U01\"/></Users>");
  ASSERT_TRUE(doc.documentElement());
  EXPECT_FALSE(doc.validateOnParse());
  EXPECT_EQ(GetAttr(GetChildNode(doc.documentElement(), "R1", false), "Code"), "U01");

  for (const char* broken : {"", "<Users>", "not xml", "<a></b>"}) {
    SCOPED_TRACE(broken);
    IXMLDOMDocument bad = LoadXMLText(broken);
    EXPECT_FALSE(bad.documentElement());
    // Selecting in such an empty document finds nothing and does not raise.
    EXPECT_FALSE(bad.selectSingleNode(u"//R1"));
  }
}

// The third argument decides whether a missing child is appended. An existing child is returned in
// both modes, and comparing the whole XML shows that no second one was added.
TEST(LibXml, GetChildNodeFindsOrAppendsOnlyWhenAsked) {
  IXMLDOMDocument doc = LoadXMLText("<N><R1 Code=\"U01\"/><R2/></N>");
  const IXMLDOMElement root = doc.documentElement();
  const IXMLDOMNode r1 = GetChildNode(root, "R1", true);
  ASSERT_TRUE(r1);
  EXPECT_EQ(GetAttr(r1, "Code"), "U01");
  EXPECT_EQ(root.xml(), u"<N><R1 Code=\"U01\"/><R2/></N>");  // nothing was made

  EXPECT_FALSE(GetChildNode(root, "R3", false));
  EXPECT_EQ(root.xml(), u"<N><R1 Code=\"U01\"/><R2/></N>");
  const IXMLDOMNode r3 = GetChildNode(root, "R3", true);
  ASSERT_TRUE(r3);
  EXPECT_EQ(r3.nodeName(), u"R3");
  EXPECT_EQ(root.xml(), u"<N><R1 Code=\"U01\"/><R2/><R3/></N>");
  // The name is an XPath selection relative to the parent.
  EXPECT_EQ(GetChildNode(doc, "//R3", false), r3);
}

TEST(LibXml, AttributesReadAndWrittenInTheSystemCodePage) {
  KvScopedCodePage cp(936);
  IXMLDOMDocument doc = LoadXMLText("<N/>");
  const IXMLDOMElement n = doc.documentElement();
  // An absent attribute reads as "", the same as the empty one set below, so GetAttr cannot tell
  // the two apart.
  EXPECT_EQ(GetAttr(n, "Name"), "");
  const AnsiString name = Utf8ToCodePage("张三", 936);
  SetAttr(n, "Name", name);
  EXPECT_EQ(GetAttr(n, "Name"), name);
  // Setting an existing attribute replaces its value; the XML below holds a single Name.
  SetAttr(n, "Name", "Li");
  EXPECT_EQ(GetAttr(n, "Name"), "Li");
  EXPECT_EQ(n.xml(), u"<N Name=\"Li\"/>");
  SetAttr(n, "Empty", "");
  EXPECT_EQ(GetAttr(n, "Empty"), "");
  // Text loaded in the system code page comes back as the same bytes.
  IXMLDOMDocument cn = LoadXMLText("<N Name=\"" + name + "\"/>");
  EXPECT_EQ(GetAttr(cn.documentElement(), "Name"), name);
  // A null node raises, unlike a missing attribute.
  EXPECT_THROW(GetAttr(IXMLDOMNode(), "Name"), EOleException);
}

}  // namespace
