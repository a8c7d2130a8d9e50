/*
 * Checks the XML reader from two sides. tokens() pulls one token after another from a Reader and
 * writes them as a single string, so accepted documents are compared by names, attributes and text
 * together. Malformed documents go through xml::check(), where the exact message and its line
 * number are compared. The last test makes sure that entities declared in a DOCTYPE are not
 * expanded.
 */
#include "xlsx/xml.h"

#include <gtest/gtest.h>

namespace ww {
namespace {

// The tokens of a document as text: <name a=v>, </name>, "text", or the error.
std::string tokens(std::string_view doc) {
  xml::Reader r(doc);
  std::string out;
  // Two things end the loop: the end of the document, or the first error, which is appended after
  // the tokens read before it.
  for (;;) {
    auto t = r.next();
    if (!t) return out + "!" + t.error().message;
    switch (*t) {
      case xml::Token::EndOfDocument:
        return out;
      case xml::Token::Start:
        out += "<" + std::string(r.name());
        // Attributes belong to the current start token, so they are copied out before the next
        // call to next().
        for (const auto& a : r.attributes()) out += " " + a.name + "=" + a.value;
        out += ">";
        break;
      case xml::Token::End:
        out += "</" + std::string(r.name()) + ">";
        break;
      case xml::Token::Text:
        out += "\"" + r.text() + "\"";
        break;
    }
  }
}

TEST(XmlReader, TokensByLocalName) {
  // Prefixes are dropped, so a:k becomes k and xmlns:a becomes a. An empty element gives a start
  // and an end token, and a byte order mark gives none. Comments, processing instructions and
  // CDATA borders split text into separate tokens, so callers must join the pieces. The DOCTYPE
  // case hides ] and > in a comment and a quoted value, where they must not end the declaration.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a:root xmlns:a=\"urn:a\" a:k='v&amp;w'><b/>x</a:root>\n",
       "<root a=urn:a k=v&w><b></b>\"x\"</root>"},
      {"\xEF\xBB\xBF<r>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x1F600;</r>", "<r>\"<>&'\"AB\xF0\x9F\x98\x80\"</r>"},
      {"<r>a<!-- c -->b<?pi data?><![CDATA[<&>]]></r>", "<r>\"a\"\"b\"\"<&>\"</r>"},
      {"<r>l1\r\nl2\rl3</r>", "<r>\"l1\nl2\nl3\"</r>"},
      {"<!DOCTYPE r [<!ENTITY e \"boom\"> <!-- ] > --> <!ATTLIST r a CDATA 'x>y'>]><r/>", "<r></r>"},
      {"<r a = \"1\"\tb='2' ></r >", "<r a=1 b=2></r>"},
      {"<r>\n  <c/>\n</r>", "<r>\"\n  \"<c></c>\"\n\"</r>"},
  };
  for (const auto& [doc, want] : cases) EXPECT_EQ(tokens(doc), want) << doc;
}

TEST(XmlReader, RefusesMalformedInput) {
  std::string deep;
  // The <= opens one element more than kMaxDepth. None is closed, yet the depth error is expected
  // and not the one for a missing end, so the limit acts while elements are being opened.
  for (std::size_t i = 0; i <= xml::kMaxDepth; ++i) deep += "<a>";
  std::string attributes = "<r";
  // Exactly kMaxAttributes attributes, which is still accepted. They share one name, so the reader
  // does not refuse duplicates.
  for (std::size_t i = 0; i < xml::kMaxAttributes; ++i) attributes += " a=\"\"";
  // End tags are compared with their prefix, although tokens drop it. The byte cases cover a cut
  // sequence, an encoded surrogate (ED A0 80) and an overlong form (C0 AF), which are invalid
  // UTF-8, and U+FFFF, which is valid UTF-8 but not an XML character.
  const std::pair<std::string, std::string_view> cases[] = {
      {"", "XML syntax error on line 1: no root element"},
      {"  \n", "XML syntax error on line 2: no root element"},
      {"<r>", "XML syntax error on line 1: unexpected EOF"},
      {"<r></s>", "XML syntax error on line 1: element <r> closed by </s>"},
      {"<a:r></b:r>", "XML syntax error on line 1: element <a:r> closed by </b:r>"},
      {"</r>", "XML syntax error on line 1: unexpected end element </r>"},
      {"<r/><s/>", "XML syntax error on line 1: content after the root element"},
      {"<r/>junk", "XML syntax error on line 1: text outside the root element"},
      {"x<r/>", "XML syntax error on line 1: text outside the root element"},
      {"<r a=1/>", "XML syntax error on line 1: unquoted or missing attribute value in element"},
      {"<r a/>", "XML syntax error on line 1: attribute name without = in element"},
      {"<r a='1'b='2'/>", "XML syntax error on line 1: expected white space before attribute"},
      {"<r a='<'/>", "XML syntax error on line 1: unescaped < inside attribute value"},
      {"<r>\n&nbsp;</r>", "XML syntax error on line 2: invalid character entity &nbsp;"},
      {"<r>&amp</r>", "XML syntax error on line 1: invalid character entity &amp (no semicolon)"},
      {"<r>&#0;</r>", "XML syntax error on line 1: invalid character entity &#0;"},
      {"<r>&#x110000;</r>", "XML syntax error on line 1: invalid character entity &#x110000;"},
      {"<r>&#xD800;</r>", "XML syntax error on line 1: invalid character entity &#xD800;"},
      {"<r>&#;</r>", "XML syntax error on line 1: invalid character entity &#;"},
      {"<r>\x01</r>", "XML syntax error on line 1: illegal character code 1"},
      {"<r>\n\xC3</r>", "XML syntax error on line 2: invalid UTF-8"},
      {"<r>\xED\xA0\x80</r>", "XML syntax error on line 1: invalid UTF-8"},
      {"<r>\xC0\xAF</r>", "XML syntax error on line 1: invalid UTF-8"},
      {"<r>\xEF\xBF\xBF</r>", "XML syntax error on line 1: illegal character code"},
      {"<?xml version='1.0' encoding='UTF-16'?><r/>", "XML syntax error on line 1: unsupported encoding UTF-16"},
      {"<r/><?xml version='1.0'?>", "XML syntax error on line 1: misplaced XML declaration"},
      {"<![CDATA[x]]><r/>", "XML syntax error on line 1: CDATA outside the root element"},
      {"<r><![CDATA[x</r>", "XML syntax error on line 1: unterminated CDATA section"},
      {"<r><!-- x</r>", "XML syntax error on line 1: unterminated comment"},
      {"<!DOCTYPE r [<!ENTITY x 'y'>", "XML syntax error on line 1: unterminated DOCTYPE"},
      {"<r/><!DOCTYPE r>", "XML syntax error on line 1: DOCTYPE after the root element"},
      {"<r><!ELEMENT r ANY></r>", "XML syntax error on line 1: unexpected markup"},
      {"<1r/>", "XML syntax error on line 1: expected element name after <"},
      {deep, "XML syntax error on line 1: elements nested too deeply"},
      {attributes + "/>", "no error"},
      {attributes + "\n a=\"\"/>", "XML syntax error on line 2: too many attributes in element"},
  };
  for (const auto& [doc, want] : cases) {
    auto got = xml::check(doc);
    EXPECT_EQ(got ? "no error" : got.error().message, want) << doc.substr(0, 60);
  }
}

TEST(XmlReader, DoctypeNeverExpandsEntities) {
  // Entity definitions are not acted on: using one is an unknown entity,
  // which also makes nested definitions (an expansion bomb) harmless.
  std::string bomb = "<!DOCTYPE r [<!ENTITY a \"xxxxxxxxxx\">";
  char prev = 'a';
  // prev stays one letter behind c, so each entity is ten references to the one before. With ten
  // characters in a and ten levels up to k, expanding k would give 10^11 characters.
  for (char c = 'b'; c <= 'k'; ++c, ++prev) {
    bomb += "<!ENTITY ";
    bomb += c;
    bomb += " \"";
    for (int i = 0; i < 10; ++i) bomb += std::string("&") + prev + ";";
    bomb += "\">";
  }
  bomb += "]>\n<r>&k;</r>";
  auto got = xml::check(bomb);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, "XML syntax error on line 2: invalid character entity &k;");
  // An entity naming an external file gets the same answer as an internal one: using it is an
  // unknown entity.
  auto ext = xml::check("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>");
  ASSERT_FALSE(ext);
  EXPECT_EQ(ext.error().message, "XML syntax error on line 1: invalid character entity &x;");
}

}  // namespace
}  // namespace ww
