#include "payroll/sheet.h"

#include <gtest/gtest.h>

#include "payroll/tabular.h"

namespace ww {
namespace {

TEST(SheetTest, PlainNumbers) {
  for (const char* yes : {"0", "32", "32.00", "-20.00", "0.125", "08"}) EXPECT_TRUE(plainNumber(yes)) << yes;
  for (const char* no : {"", "-", "$1,250.00", "1,250", "1e3", ".5", "5.", "+5", " 5", "0x10", "--1"})
    EXPECT_FALSE(plainNumber(no)) << no;
}

// What a spreadsheet would run as a formula gets an apostrophe; the import
// takes exactly one away again, so every text comes back as it was.
TEST(SheetTest, FormulaProtectionRoundTrips) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
      {"+1 555 0100", "'+1 555 0100"},
      {"-dues", "'-dues"},
      {"@home", "'@home"},
      {"-20.00", "-20.00"},      // a plain number is no formula
      {"'=x", "''=x"},           // already looks protected: one more
      {"''@x", "'''@x"},
      {"'quoted'", "'quoted'"},  // an apostrophe before anything else stays
      {"O'Neil", "O'Neil"},
      {"a=b", "a=b"},
      {"", ""},
      {"'", "'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(protectedCell(c.text), c.written) << c.text;
    EXPECT_EQ(unprotectedCell(protectedCell(c.text)), c.text) << c.text;
  }
}

TEST(SheetTest, CSVHasBomCrLfAndStandardQuoting) {
  Sheet s{"x", {{SheetCell::headingCell("a"), SheetCell::headingCell("b")},
                {SheetCell::textCell("Núñez, Ana"), SheetCell::textCell("say \"hi\"")},
                {SheetCell::textCell("two\nlines"), SheetCell::figure("-20.00")},
                {SheetCell::textCell(" padded"), SheetCell::textCell("=1+1")}},
          true};
  EXPECT_EQ(sheetCSV({s}),
            "\xEF\xBB\xBF"
            "a,b\r\n"
            "\"Núñez, Ana\",\"say \"\"hi\"\"\"\r\n"
            "\"two\nlines\",-20.00\r\n"
            "\" padded\",'=1+1\r\n");
  // Two sheets: one empty row between them, which a reader skips.
  EXPECT_EQ(sheetCSV({Sheet{"1", {{SheetCell::textCell("p")}}, true}, Sheet{"2", {{SheetCell::textCell("q")}}, true}}),
            "\xEF\xBB\xBFp\r\n\r\nq\r\n");
}

TEST(SheetTest, ImportReadsProtectedCellsBack) {
  auto rows = readCSV(
      "first_name,last_name,classification,other_description\r\n"
      "'=Ana,'-Núñez,Carpenter,''+dues\r\n");
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(get((*rows)[0], "first_name"), "=Ana");
  EXPECT_EQ(get((*rows)[0], "last_name"), "-Núñez");
  EXPECT_EQ(get((*rows)[0], "other_description"), "'+dues");
}

}  // namespace
}  // namespace ww
