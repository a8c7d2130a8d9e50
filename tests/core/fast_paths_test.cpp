// The quick ways through opening and saving give exactly what the plain ways
// give: reading records.json in pieces, and saving with the save cache.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/store.h"
#include "test_util.h"

namespace ww {
namespace {

// The object read through JSONObjectReader in pieces of `size` bytes.
std::optional<Record> readInPieces(std::string_view text, std::size_t size) {
  JSONObjectReader reader;
  for (std::size_t at = 0; at < text.size(); at += size)
    if (!reader.write(text.substr(at, size))) break;
  return reader.finish();
}

// Same tree: the same encoding and the same key order at every level.
bool sameTree(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  if (a.is_object()) {
    const Record &x = a.get_object(), &y = b.get_object();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x.begin()[i].key() != y.begin()[i].key() || !sameTree(x.begin()[i].value(), y.begin()[i].value()))
        return false;
    return true;
  }
  if (a.is_array()) {
    const List &x = a.get_array(), &y = b.get_array();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (!sameTree(x[i], y[i])) return false;
    return true;
  }
  return encodeJSON(a) == encodeJSON(b);
}

TEST(ReadInPieces, GivesTheWholeTextsTreeOrNothingWhenItFails) {
  const std::string doc =
      "{\"weeks\":[{\"id\":\"w\",\"n\":-12,\"u\":18446744073709551615,\"d\":0.30000000000000004,"
      "\"e\":1e-7,\"t\":\"caf\xc3\xa9 \\u2028 \\\"q\\\" \xff\",\"b\":true,\"z\":null,\"a\":[],\"o\":{}}],"
      "\"x\":1,\"x\":{\"k\":[1,2,[3]]},\"projects\":[] } ";
  std::vector<std::string> texts = {doc, "{}", "[1]", "1", "{\"a\":1e999}", "{} x", "{\"a\":tru}", ""};
  for (std::size_t cut = 1; cut < doc.size(); cut += 3) texts.push_back(doc.substr(0, cut));
  for (const std::string& text : texts) {
    const auto whole = parseJSONObject(text);
    for (std::size_t size : {1u, 2u, 5u, 64u, 100000u}) {
      const auto pieces = readInPieces(text, size);
      ASSERT_EQ(pieces.has_value(), whole.has_value()) << text << " in pieces of " << size;
      if (whole) {
        EXPECT_TRUE(sameTree(Value(*pieces), Value(*whole))) << text;
      }
    }
  }
}

TEST(ReadInPieces, OpeningAStoreKeepsTheWholeTextsMessages) {
  // Larger than one piece of the reader, with the fault after the first.
  std::string big = "{\"weeks\":[";
  for (int i = 0; i < 20000; ++i) big += "{\"id\":\"week-" + std::to_string(i) + "\"},";
  for (const std::string& bad : {big + "}", big + "{}]} x", big.substr(0, big.size() - 1) + "]}",
                                 std::string("{\"projects\": [}")}) {
    test::TempDir t;
    ASSERT_TRUE(writeFilePrivate(t.path() / "records.json", bad));
    auto opened = newStore(t.path());
    auto whole = parseJSONObject(bad);
    ASSERT_EQ(opened.has_value(), whole.has_value());
    if (!whole) {
      EXPECT_EQ(opened.error().message, whole.error().message);
    } else {
      EXPECT_EQ(encodeJSON(opened->Data["weeks"]), encodeJSON((*whole)["weeks"]));
    }
  }
}

TEST(EncodeJSON, RecordsOfOtherKeysOrOrderAreSortedAfresh) {
  // The encoder reuses the key order of records seen just before; records
  // of the same size with other keys or another order must not inherit it.
  Value v = test::rec(R"({"l":[{"b":1,"a":2},{"a":3,"b":4},{"d":5,"c":6},{"b":7,"a":8},{"b":9,"c":0}]})")["l"];
  std::string want = "[";
  for (const char* r : {"\"a\": 2,\n    \"b\": 1", "\"a\": 3,\n    \"b\": 4", "\"c\": 6,\n    \"d\": 5",
                        "\"a\": 8,\n    \"b\": 7", "\"b\": 9,\n    \"c\": 0"})
    want += std::string(want.size() > 1 ? "," : "") + "\n  {\n    " + r + "\n  }";
  EXPECT_EQ(encodeJSON(v), want + "\n]");
}

}  // namespace
}  // namespace ww
