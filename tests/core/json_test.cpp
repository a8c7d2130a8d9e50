/*
 * Holds the JSON encoder to exact text and the parser to what it takes or refuses. Layout, escapes
 * and numbers are compared as whole strings, so one changed space fails. The round trip joins both
 * halves, parsing a text and encoding the tree again.
 */
#include <gtest/gtest.h>

#include "core/json.h"
#include "test_util.h"

namespace ww {
namespace {

// The keys go in as weeks, projects, employees and must come out sorted; empty containers stay on
// one line.
TEST(EncodeJSON, LayoutKeysAndEscapes) {
  Record r = test::rec(R"({"weeks":[],"projects":[{"b":"x","a":{}}],"employees":[1,true,null]})");
  EXPECT_EQ(encodeJSON(r),
            "{\n"
            "  \"employees\": [\n"
            "    1,\n"
            "    true,\n"
            "    null\n"
            "  ],\n"
            "  \"projects\": [\n"
            "    {\n"
            "      \"a\": {},\n"
            "      \"b\": \"x\"\n"
            "    }\n"
            "  ],\n"
            "  \"weeks\": []\n"
            "}");
  Value s("<a&b>\xe2\x80\xa8\xe2\x80\xa9 \"q\\\" \n\t\x01 é\xff");
  EXPECT_EQ(encodeJSON(s),
            "\"\\u003ca\\u0026b\\u003e\\u2028\\u2029 \\\"q\\\\\\\" \\n\\t\\u0001 é\\ufffd\"");
}

// The form changes with size: 1e20 is written out in full but 1e21 takes an exponent, and likewise
// 0.000001 against 1e-7.
TEST(EncodeJSON, NumbersInShortestRoundTripForm) {
  struct Case {
    double v;
    const char* want;
  } cases[] = {{1, "1"},          {114.9, "114.9"},   {0.000001, "0.000001"}, {1e-7, "1e-7"},
               {1e21, "1e+21"},   {1e20, "100000000000000000000"}, {-2.5, "-2.5"},
               {123456789.125, "123456789.125"}, {1.5e300, "1.5e+300"}, {0.1 + 0.2, "0.30000000000000004"}};
  for (const Case& c : cases) EXPECT_EQ(encodeJSON(Value(c.v)), c.want);
}

TEST(ParseJSON, RoundTripIsByteIdentical) {
  // The text must already be in the encoder's own form, with sorted keys and < escaped, or the
  // bytes could not match.
  std::string text =
      "{\n  \"a\": 0.30000000000000004,\n  \"b\": [\n    1e-7,\n    5e-324,\n    1.7976931348623157e+308\n"
      "  ],\n  \"c\": \"\\u003c\\u2028\",\n  \"d\": {}\n}";
  auto v = parseJSON(text);
  ASSERT_TRUE(v) << v.error().message;
  EXPECT_EQ(encodeJSON(*v), text);
}

TEST(ParseJSON, LastDuplicateKeyWinsAndErrorsAreReported) {
  auto v = parseJSONObject(R"({"a":1,"a":2})");
  ASSERT_TRUE(v);
  EXPECT_EQ(get(*v, "a"), "2");
  EXPECT_FALSE(parseJSON("{\"a\":"));
  EXPECT_FALSE(parseJSON("not json"));
  EXPECT_FALSE(parseJSON("{} x"));
  auto notObject = parseJSONObject("[1]");
  ASSERT_FALSE(notObject);
  EXPECT_FALSE(notObject.error().message.empty());
}

}  // namespace
}  // namespace ww
