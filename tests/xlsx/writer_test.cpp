/*
 * Writes workbooks with writeXLSX and checks them in two ways. readSheetGrid gives the cell texts
 * back, which shows that nothing was lost or changed on the way. The zip parts are opened where
 * the grid can't tell: whether a cell is a number or text, which style it has, and whether the XML
 * is well-formed.
 */
#include "xlsx/writer.h"

#include <gtest/gtest.h>

#include "xlsx/xlsx.h"
#include "xlsx/xml.h"
#include "xlsx/zip.h"

namespace ww {
namespace {

// Columns count from 0, and the chosen values lie where a letter is added: 25 is Z, 26 is AA, 701
// is ZZ and 702 is AAA. For 400, 400 - 26 = 374 = 14 x 26 + 10, which gives O and K.
TEST(WriterTest, ColumnNames) {
  for (int i : {0, 25, 26, 51, 52, 400, 701, 702}) EXPECT_EQ(sheetColumn(sheetColumnName(i)), i) << i;
  EXPECT_EQ(sheetColumnName(0), "A");
  EXPECT_EQ(sheetColumnName(26), "AA");
  EXPECT_EQ(sheetColumnName(400), "OK");
}

// Reads at most 1 MiB. A missing part fails the test and gives an empty string, so a search in it
// finds nothing.
std::string part(const std::string& book, const std::string& name) {
  auto a = zip::open(book);
  EXPECT_TRUE(a);
  for (const auto& e : a->entries)
    if (e.name == name) return *zip::read(*a, e, 1 << 20);
  ADD_FAILURE() << "no part " << name;
  return {};
}

// Our reader gets back every cell's text: numbers as written, text with
// accents, line breaks, CR LF, XML's special characters and controls.
TEST(WriterTest, ReadBackByOurReader) {
  const std::vector<std::string> texts = {"Núñez & Söhne <A>", "two\nlines", "cr\r\nlf", "say \"hi\"",
                                          "tab\there", " lead and trail "};
  Sheet s{"Week ending 2026-10-23", {}, true};
  s.rows.push_back({SheetCell::headingCell("a"), SheetCell::headingCell("b"), SheetCell::headingCell("c")});
  for (const std::string& t : texts) {
    // A text cell marked as a number is written with its characters unchanged, so the leading and
    // the trailing zero of 08.50 must survive.
    SheetCell n = SheetCell::textCell("08.50");
    n.number = true;
    s.rows.push_back({SheetCell::textCell(t), n, SheetCell::figure("-20.00")});
  }
  // The two empty cells must keep their places, or "only C" would come back in the first column.
  s.rows.push_back({SheetCell::textCell(""), SheetCell::textCell(""), SheetCell::textCell("only C")});
  auto book = writeXLSX({s});
  ASSERT_TRUE(book) << book.error().message;
  auto grid = readSheetGrid(*book);
  ASSERT_TRUE(grid) << grid.error().message;
  // The two extra rows are the headings and the "only C" row.
  ASSERT_EQ(grid->rows.size(), texts.size() + 2);
  EXPECT_EQ(grid->rows[0], (std::vector<std::string>{"a", "b", "c"}));
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(grid->rows[i + 1], (std::vector<std::string>{texts[i], "08.50", "-20.00"})) << i;
  EXPECT_EQ(grid->rows.back(), (std::vector<std::string>{"", "", "only C"}));

  const std::string sheet = part(*book, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<c r=\"B2\"><v>08.50</v></c>"), std::string::npos) << "a number is a number";
  EXPECT_NE(sheet.find("<c r=\"C2\" s=\"2\"><v>-20.00</v></c>"), std::string::npos) << "figures show 0.00";
  // t="s" refers to the shared strings, so the heading's text isn't in this part; only the cell's
  // style and type can be checked here.
  EXPECT_NE(sheet.find("<c r=\"A1\" s=\"1\" t=\"s\">"), std::string::npos) << "the header is bold text";
  EXPECT_NE(sheet.find("state=\"frozen\""), std::string::npos);
}

// Texts that XML cannot carry as they are come back from our reader as
// they went in.
TEST(WriterTest, EscapedTextsComeBackAsWritten) {
  // In a workbook _x0041_ stands for the letter A, so a text that really holds those characters
  // must have its underscore escaped. "_x0041" before the control 01 is the harder case: written
  // simply it becomes _x0041_x0001_, and a reader would take the first seven characters for an A.
  // Texts with a NUL are given with their length, since a plain literal would end at it.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Ctl\x01\x1f", "Ctl\x01\x1f"},
      {"U_x0041_name", "U_x0041_name"},
      {"U_x005F_name _x00e9_", "U_x005F_name _x00e9_"},
      {std::string_view("nul\0", 4), std::string_view("nul\0", 4)},
      // A text "_xHHHH" before a character written as an escape: together
      // they must not read as one.
      {std::string_view("_xD83D\0E00_", 11), std::string_view("_xD83D\0E00_", 11)},
      {"_x0041\x01", "_x0041\x01"},
      {"_x0041\xEF\xBF\xBE", "_x0041\xEF\xBF\xBE"},
      {"_x0041__x0042_", "_x0041__x0042_"},
      {"_x0041\r\n", "_x0041\r\n"},
  };
  for (const auto& [text, want] : cases) {
    Sheet s{"Sheet", {{SheetCell::textCell(std::string(text))}}, false};
    auto book = writeXLSX({s});
    ASSERT_TRUE(book) << book.error().message;
    auto grid = readSheetGrid(*book);
    ASSERT_TRUE(grid) << text << ": " << grid.error().message;
    EXPECT_EQ(grid->rows, (Grid{{std::string(want)}})) << text;
  }
}

// Every part is well-formed XML whatever the texts hold: bytes that are
// not UTF-8 go as U+FFFD (as records.json writes them), the characters XML
// forbids as _xHHHH_, in cells and in the tab's name.
TEST(WriterTest, TextsXMLCannotCarryAreWellFormed) {
  // Each byte that is not part of valid UTF-8 becomes its own U+FFFD: the cut-off pair gives two,
  // the encoded surrogate ED A0 80 three. U+FFFE and U+FFFF are valid UTF-8 but forbidden in XML,
  // so they are escaped and come back unchanged.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"BOM \xEF\xBF\xBE and \xEF\xBF\xBF", "BOM \xEF\xBF\xBE and \xEF\xBF\xBF"},
      {"N\xFA\xF1" "ez", "N\xEF\xBF\xBD\xEF\xBF\xBD" "ez"},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC0\xAF \xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\x7F C1 \xC2\x85 \xF4\x8F\xBF\xBF", "\x7F C1 \xC2\x85 \xF4\x8F\xBF\xBF"},
      {"_x0041_\xFF", "_x0041_\xEF\xBF\xBD"},
  };
  for (const auto& [text, want] : cases) {
    // The text is also the tab's name, which puts the same bytes into the workbook part.
    Sheet s{std::string(text), {{SheetCell::textCell(std::string(text))}}, false};
    auto book = writeXLSX({s});
    ASSERT_TRUE(book) << book.error().message;
    auto archive = zip::open(*book);
    ASSERT_TRUE(archive);
    for (const auto& e : archive->entries) {
      // The relationship files are XML too, and one malformed part can make the whole workbook
      // unreadable.
      if (!e.name.ends_with(".xml") && !e.name.ends_with(".rels")) continue;
      auto checked = xml::check(*zip::read(*archive, e, 1 << 20));
      EXPECT_TRUE(checked) << text << " " << e.name << ": " << checked.error().message;
    }
    auto grid = readSheetGrid(*book);
    ASSERT_TRUE(grid) << text << ": " << grid.error().message;
    EXPECT_EQ(grid->rows, (Grid{{std::string(want)}})) << text;
  }
}

// Equal sheets must give equal bytes, so nothing that varies from run to run, such as the current
// time, may enter the file.
TEST(WriterTest, SameSheetsSameBytesAndRefusals) {
  Sheet s{"Tab/with:bad*chars?[]", {{SheetCell::textCell("x")}}, false};
  EXPECT_EQ(*writeXLSX({s}), *writeXLSX({s}));
  // The six characters / : * ? [ ] are not allowed in a tab's name. Each becomes one space, which
  // leaves three spaces at the end.
  EXPECT_NE(part(*writeXLSX({s}), "xl/workbook.xml").find("name=\"Tab with bad chars   \""), std::string::npos);
  // A workbook needs at least one sheet, so an empty list is refused.
  EXPECT_FALSE(writeXLSX({}));
  // One character over the 32767 that Excel allows in a cell: the text is refused, not cut.
  Sheet big{"big", {{SheetCell::textCell(std::string(32768, 'x'))}}, false};
  EXPECT_FALSE(writeXLSX({big}));
}

}  // namespace
}  // namespace ww
