/*
 * Pins how record values turn into text, amounts and rounded money, along with the text helpers. A
 * value is read by get, which gives its text, or by dec, which gives a number or an error quoting
 * what it could not read; amount gives the same number but 0 on failure. The functions money and
 * fixed round in two different ways, and the cases keep them apart. Lower-casing is checked on
 * chosen strings, then over the whole code point range.
 */
#include <gtest/gtest.h>

#include <optional>
#include <unordered_map>

#include "core/lower_table.h"
#include "core/record.h"
#include "core/utf8.h"
#include "test_util.h"

namespace ww {
namespace {

// Positions matter here: indexes 0 to 24 come before the days, then seven days have st and ot in
// turn, so 25 + 14 = 39 and day7_ot sits at 38.
TEST(KeyTables, OrderAndMembership) {
  EXPECT_EQ(allfields.size(), 39u);
  EXPECT_EQ(allfields[25], "day1_st");
  EXPECT_EQ(allfields[26], "day1_ot");
  EXPECT_EQ(allfields[38], "day7_ot");
  EXPECT_EQ(allfields[24], "other_description");
  EXPECT_EQ(numeric.size(), 24u);
  EXPECT_FALSE(isNumeric("other_description"));
  EXPECT_TRUE(isNumeric("day4_ot"));
  EXPECT_TRUE(isNumeric("required_fringe_rate"));
  for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i], allfields[i]);
}

// Unlike encodeJSON, get writes these numbers without an exponent, so 1e-7 becomes 0.0000001.
// Absent and null both give empty text and cannot be told apart by it.
TEST(S, EveryKindOfValue) {
  Record r = test::rec(R"({"one":1,"t":true,"f":false,"n":null,"s":" x ","d":114.9,
                           "small":1e-7,"big":1e21,"neg":-2.5})");
  EXPECT_EQ(get(r, "absent"), "");
  EXPECT_EQ(get(r, "n"), "");
  EXPECT_EQ(get(r, "one"), "1");
  EXPECT_EQ(get(r, "t"), "true");
  EXPECT_EQ(get(r, "f"), "false");
  EXPECT_EQ(get(r, "s"), " x ");
  EXPECT_EQ(get(r, "d"), "114.9");
  EXPECT_EQ(get(r, "small"), "0.0000001");
  EXPECT_EQ(get(r, "big"), "1000000000000000000000");
  EXPECT_EQ(get(r, "neg"), "-2.5");
  EXPECT_EQ(get(Value("not a record"), "x"), "");
}

// Empty text and a lone $ count as zero. Hex is read with a binary exponent: 0x1p3 is 1 x 2^3 = 8
// and -0x1.8p1 is -1.5 x 2 = -3. 1e-400 is too small for a double and becomes 0, not an error.
TEST(Dec, ReadsAmountsAsTyped) {
  struct Case {
    const char* text;
    double want;
  } cases[] = {
      {"", 0},           {" $1,234.5 ", 1234.5}, {"$", 0},
      {"$1,200.50", 1200.5}, {" 7 ", 7},          {"1e3", 1000},   {"0x1p3", 8},
      {"-0x1.8p1", -3},  {"+5", 5},               {".5", 0.5},     {"5.", 5},
      {"1e-400", 0},     {"-12.25", -12.25},      {"0.1", 0.1},
  };
  for (const Case& c : cases) {
    auto d = dec(Value(c.text));
    ASSERT_TRUE(d) << c.text << ": " << d.error().message;
    EXPECT_EQ(*d, c.want) << c.text;
  }
}

// A comma is a thousands separator or the amount is not read: "12,5" (a
// decimal comma) once read as 125, a tenfold rate on the form.
TEST(Dec, ReadsCommasOnlyAsThousandsSeparators) {
  struct Case {
    const char* text;
    std::optional<double> want;  // nullopt: "invalid amount" naming the text shown
    const char* shown = "";
  } cases[] = {
      {"1,000.50", 1000.5},
      {"$12,345", 12345},
      {" $1,234,567.25 ", 1234567.25},
      {"-1,000", -1000},
      {"+999,999.5", 999999.5},
      {"12,5", std::nullopt, "12,5"},
      {"1,2,3", std::nullopt, "1,2,3"},
      {"$12,50", std::nullopt, "12,50"},
      {"1,0000", std::nullopt, "1,0000"},
      {"1234,567", std::nullopt, "1234,567"},
      {"1,000,00", std::nullopt, "1,000,00"},
      {",100", std::nullopt, ",100"},
      {"100,", std::nullopt, "100,"},
      {"1,,000", std::nullopt, "1,,000"},
      {"1.000,50", std::nullopt, "1.000,50"},
      {"1,000.5,0", std::nullopt, "1,000.5,0"},
      {",", std::nullopt, ","},
  };
  for (const Case& c : cases) {
    auto d = dec(Value(c.text));
    if (c.want) {
      ASSERT_TRUE(d) << c.text << ": " << d.error().message;
      EXPECT_EQ(*d, *c.want) << c.text;
      EXPECT_EQ(amount(Value(c.text)), *c.want) << c.text;
    } else {
      ASSERT_FALSE(d) << c.text << " read as " << *d;
      // The message names the text after the $ is dropped, so "$12,50" is quoted as "12,50".
      EXPECT_EQ(d.error().message, "invalid amount \"" + std::string(c.shown) + "\"");
      EXPECT_EQ(amount(Value(c.text)), 0) << c.text;
    }
  }
}

// 1e400 is refused as too large although 1e-400 reads as 0, and 0x1 is refused although 0x1p3 is
// read.
TEST(Dec, RefusesUnreadableText) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"1.2.3", "invalid amount \"1.2.3\""},
      {"(5)", "invalid amount \"(5)\""},
      {"abc", "invalid amount \"abc\""},
      {"inf", "invalid amount \"inf\""},
      {"-Infinity", "invalid amount \"-Infinity\""},
      {"NaN", "invalid amount \"NaN\""},
      {"1e400", "invalid amount \"1e400\""},
      {"0x1", "invalid amount \"0x1\""},
      {"12x", "invalid amount \"12x\""},
      {"1 2", "invalid amount \"1 2\""},
      {"--1", "invalid amount \"--1\""},
      {"say \"hi\"\t\\", "invalid amount \"say \\\"hi\\\"\\t\\\\\""},
  };
  for (const Case& c : cases) {
    auto d = dec(Value(c.text));
    ASSERT_FALSE(d) << c.text;
    EXPECT_EQ(d.error().message, c.message);
    EXPECT_EQ(amount(Value(c.text)), 0);
  }
}

TEST(Quote, EscapesLikeTheMessagesSay) {
  EXPECT_EQ(quote("José"), "\"José\"");
  // The literal is split because \x01b would be taken as one escape; the length 4 counts a, 0x01,
  // b and 0x7f.
  EXPECT_EQ(quote(std::string("a\x01" "b\x7f", 4)), "\"a\\x01b\\x7f\"");
  EXPECT_EQ(quote("\a\b\f\n\r\t\v"), "\"\\a\\b\\f\\n\\r\\t\\v\"");
  EXPECT_EQ(quote("bad\xff"), "\"bad\\xff\"");
  EXPECT_EQ(quote("nb\xc2\xa0sp"), "\"nb\\u00a0sp\"");
  EXPECT_EQ(quote("\xe2\x80\xa8"), "\"\\u2028\"");
}

// 2.675 is stored slightly below the half and still gives 2.68, but 1.0049999 must stay 1.00,
// which limits how much error may be absorbed. Halves go up, not away from zero: -1.005 gives
// -1.00.
TEST(Money, RoundsHalvesUpAbsorbingBinaryError) {
  struct Case {
    double v;
    const char* want;
  } cases[] = {{2.675, "2.68"},   {0.125, "0.13"},   {0.004999, "0.00"}, {1.0049999, "1.00"},
               {-0.004, "0.00"},  {-1.005, "-1.00"}, {-1.006, "-1.01"},  {2.5, "2.50"},
               {0, "0.00"},       {1162.1, "1162.10"}};
  for (const Case& c : cases) EXPECT_EQ(fixed(money(c.v), 2), c.want) << c.v;
  EXPECT_EQ(cents(2.675), 268);
}

// Unlike money, fixed forgives no binary error: 7 - 0.15 is stored just below 6.85 and gives 6.8.
// 0.25 is an exact tie and goes to the even digit, where money takes 0.125 up to 0.13.
TEST(Fixed, RoundsTheExactBinaryValue) {
  EXPECT_EQ(fixed(7 - 0.15, 1), "6.8");
  EXPECT_EQ(fixed(0.25, 1), "0.2");
  EXPECT_EQ(fixed(-0.0, 2), "0.00");
}

TEST(Text, TrimLowerAndCodePoints) {
  EXPECT_EQ(trim("\t a b \n"), "a b");
  EXPECT_EQ(trim("\xc2\xa0x\xe3\x80\x80"), "x");
  EXPECT_EQ(trim(" \xff "), "\xff");
  EXPECT_EQ(codePoints("Núñez"), 5u);
  EXPECT_EQ(firstCodePoints("Núñez", 2), "Nú");
}

TEST(Text, LowerIsTheSimpleUnicodeMapping) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"ÉLODIE Núñez", "élodie núñez"},
      {"NGUYỄN", "nguyễn"},
      {"ÇELİK", "çelik"},  // the dotted capital I gives a plain i
      {"ΆΝΝΑ", "άννα"},
      {"İ1", "i1"},
      {"ıi ß", "ıi ß"},  // already lower case: unchanged
      {"ΟΔΥΣΣΕΑΣ", "οδυσσεασ"},  // no final-sigma rule
      {"ǄǅǇ", "ǆǆǉ"},
      {"ĀāĂ", "āāă"},  // alternating upper and lower case letters
      {"ȾȿⱾ", "ⱦȿȿ"},  // the UTF-8 length changes both ways
      {"ẞ \u2126", "ß ω"},  // capital sharp s, ohm sign
      {"ᎠꭰＡ", "ꭰꭰａ"},  // Cherokee, full-width Latin
      {"𞤀𞤡𞤢", "𞤢𞥃𞤢"},  // the first and last of the Adlam capitals
      {"A\xff" "B\xc3", "a\xff" "b\xc3"},  // invalid bytes stay as they are
  };
  for (auto [in, want] : cases) EXPECT_EQ(lower(in), want) << in;
}

// Every code point against the table read the slow way, run by run.
TEST(Text, ToLowerFindsEveryRunOfTheTable) {
  std::unordered_map<char32_t, char32_t> mapped;
  // A run covers count code points, step apart, all moved by delta: first 0x100, count 3, step 2
  // and delta 1 would map 0x100, 0x102 and 0x104 to the code point after each.
  for (const utf8::LowerRun& r : utf8::kLowerRuns)
    for (char32_t k = 0, c = r.first; k < r.count; ++k, c += r.step)
      mapped[c] = static_cast<char32_t>(static_cast<std::int32_t>(c) + r.delta);
  // Without this floor an empty table would agree with a toLower that maps nothing.
  EXPECT_GT(mapped.size(), 1400u);
  std::size_t wrong = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    auto it = mapped.find(c);
    char32_t want = it == mapped.end() ? c : it->second;
    // The count goes up on a mismatch only, and just the first five are printed, so a broken table
    // does not flood the log.
    if (utf8::toLower(c) != want && ++wrong <= 5) ADD_FAILURE() << "U+" << std::hex << unsigned(c);
  }
  EXPECT_EQ(wrong, 0u);
}

// For a value of the wrong kind arr gives an empty list, while object reports an error.
TEST(Helpers, ObjectArrAndNowID) {
  Value list = json::array{1, 2};
  EXPECT_EQ(arr(list).size(), 2u);
  EXPECT_TRUE(arr(Value("x")).empty());
  Value notRecord = 3;
  ASSERT_FALSE(object(notRecord));
  EXPECT_EQ(object(notRecord).error().message, "expected object");
  std::string id = nowID("week");
  ASSERT_EQ(id.substr(0, 5), "week-");
  EXPECT_EQ(id.size(), 5u + 12u);  // 12 base-36 digits in this century
  EXPECT_EQ(id.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz", 5), std::string::npos);
}

}  // namespace
}  // namespace ww
