/*
 * Builds small workbooks in memory and checks what the Excel reader makes of them. XML fragments
 * are wrapped by sheet() and shared(), packed by makeWorkbook() or, where a ZIP header has to
 * misstate its content, by makeZip(), and passed to readSheetGrid() for raw cells or readXLSX()
 * for entries keyed by header name. Refusals are compared by exact message, so a changed wording
 * or order of checks fails here. The last test reads a saved workbook instead.
 */
#include "xlsx/xlsx.h"

#include <gtest/gtest.h>

#include "store/store.h"
#include "support/memory_bound.h"
#include "support/zip_writer.h"

namespace ww {
namespace {

using testing::makeWorkbook;
using testing::makeZip;
using testing::ZipPart;

std::string sheet(std::string_view rows) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
         std::string(rows) + "</sheetData></worksheet>";
}

std::string shared(std::string_view items) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
         std::string(items) + "</sst>";
}

std::string gridError(const std::string& workbook) {
  auto g = readSheetGrid(workbook);
  return g ? "no error" : g.error().message;
}

TEST(SheetColumn, LettersToIndex) {
  const std::pair<std::string_view, int> cases[] = {
      {"A", 0},    {"Z", 25},  {"AA", 26}, {"OK", 400}, {"OL1", 401}, {"b2", 1},
      {"aA10", 26}, {"XFD1", 16383}, {"1A", -1}, {"", -1},   {"$A$1", -1}, {"\xC4\xB1", 8},
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1", 999999},
  };
  for (const auto& [ref, want] : cases) EXPECT_EQ(sheetColumn(ref), want) << ref;
}

TEST(ReadSheetGrid, CellKindsAndPlacement) {
  // The second item spreads one word over a plain text and two runs, which are joined; the
  // phonetic text must stay out.
  std::string ss = shared(
      "<si><t>first_name</t></si>"
      "<si><t xml:space=\"preserve\">Elec</t><r><rPr><b/></rPr><t>tri</t></r><r><t>cian</t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>PHONETIC</t></rPh></si>"
      "<si><r><t>R</t></r><r><t>&amp;D</t></r></si>"
      "<si><t>  two  spaces </t></si>");
  // Rows land in the order they appear, not by their r attribute: row 3 gets index 1 because there
  // is no row 2. Within a row the column letters decide, so D3 leaves two empty cells after A3.
  // Elements match without their prefix, a formula cell gives its cached value, and the later of
  // the two B6 cells wins.
  std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
      "<row r=\"3\"><c r=\"a3\" t=\"inlineStr\"><is><t>in&lt;line&#x41;&#66;</t></is></c>"
      "<c r=\"D3\" t=\"n\"><v>40</v></c></row>"
      "<row r=\"4\"/>"
      "<x:row xmlns:x=\"urn:x\"><x:c x:r=\"B5\" t=\"s\"><x:v>2</x:v></x:c><c r=\"C5\"><v>45658</v></c>"
      "<c r=\"E5\" t=\"str\"><f>A1</f><v>cached</v></c><c r=\"F5\" t=\"s\"><v>3</v></c></x:row>"
      "<row><c r=\"B6\"><v>1</v></c><c r=\"B6\"><v><![CDATA[<2>]]></v></c><!-- note --><?pi x?></row>";
  auto g = readSheetGrid(makeWorkbook(sheet(rows), ss));
  ASSERT_TRUE(g) << g.error().message;
  const Grid want = {
      {"first_name", "Electrician"},
      {"in<lineAB", "", "", "40"},
      {},
      {"", "R&D", "45658", "", "cached", "  two  spaces "},
      {"", "<2>"},
  };
  EXPECT_EQ(g->rows, want);
  EXPECT_EQ(g->rowCount, 5u);
}

TEST(TimeFormatCode, TimesAndDurationsButNotDates) {
  // An m alone is a month, but next to h or s, or in brackets, it means minutes. Colour, locale
  // and quoted parts do not stop a code from being a time.
  for (std::string_view time : {"[h]:mm", "h:mm", "h:mm:ss", "[h]:mm:ss", "[hh]:mm", "mm:ss", "[mm]", "h:mm AM/PM",
                                "[Red][h]:mm", "\"Hours\" [h]:mm", "[$-409]h:mm:ss"})
    EXPECT_TRUE(timeFormatCode(time)) << time;
  // A date part outweighs a time part, and an h that is escaped or quoted is literal text, not an
  // hour.
  for (std::string_view other : {"General", "0.00", "m/d/yyyy", "yyyy-mm-dd h:mm", "d-mmm", "mm", "0.00E+00",
                                 "\\h0.00", "\"hrs\" 0.00", "", "@"})
    EXPECT_FALSE(timeFormatCode(other)) << other;
}

// Numeric cells whose style's number format is a time (built-in or the
// workbook's own) are marked; text, dates and plain numbers are not, and the
// grid's text is as it always was.
TEST(ReadSheetGrid, MarksTimeFormattedNumbers) {
  // A cell's s attribute is a position in cellXfs, not a format number: s=1 picks the second xf
  // and so format 164. Formats 20, 46 and 14 have no numFmt here and test the built-in times and
  // date.
  const std::string styles =
      "<styleSheet><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"m/d/yyyy\"/></numFmts>"
      "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"20\"/><xf numFmtId=\"165\"/>"
      "<xf numFmtId=\"14\"/><xf numFmtId=\"46\"/></cellXfs></styleSheet>";
  // C1 has a time style but holds text, and C3 names style 9 of a list of six; neither is marked
  // or refused.
  const std::string rows =
      "<row><c r=\"A1\" s=\"1\"><v>1.25</v></c><c r=\"B1\" s=\"3\"><v>46314</v></c>"
      "<c r=\"C1\" s=\"2\" t=\"inlineStr\"><is><t>7:45</t></is></c><c r=\"D1\" s=\"2\" t=\"n\"><v>0.5</v></c></row>"
      "<row><c r=\"A2\" s=\"0\"><v>7.75</v></c><c r=\"B2\" s=\"4\"><v>46314</v></c><c r=\"C2\"><v>1</v></c></row>"
      "<row><c r=\"B3\" s=\"5\"><v>0.25</v></c><c r=\"C3\" s=\"9\"><v>0.25</v></c></row>";
  auto plain = readSheetGrid(makeWorkbook(sheet(rows)));
  auto g = readSheetGrid(makeWorkbook(sheet(rows), std::nullopt, styles));
  ASSERT_TRUE(plain && g);
  EXPECT_EQ(g->rows, plain->rows);
  EXPECT_TRUE(plain->timeCells.empty()) << "no styles, no marks";
  // A row's marks end at its last marked cell: the second row has three cells but an empty list,
  // and C3 has no entry. Code using timeCells must take a missing entry as unmarked.
  const std::vector<std::vector<bool>> want = {{true, false, false, true}, {}, {false, true}};
  EXPECT_EQ(g->timeCells, want);
  // Damaged styles cost only the marks, while a damaged shared strings part refuses the whole
  // workbook (see Refusals).
  auto broken = readSheetGrid(makeWorkbook(sheet(rows), std::nullopt, "<styleSheet><cellXfs>"));
  ASSERT_TRUE(broken) << "a styles part that cannot be read marks nothing";
  EXPECT_TRUE(broken->timeCells.empty());
}

// Excel writes a UTF-16 unit that XML cannot carry as _xHHHH_, and the
// underscore of a text that looks like one as _x005F_: both read back as
// the text, in shared strings (each run on its own) and inline strings.
TEST(ReadSheetGrid, DecodesTheEscapesOfUnitsXMLCannotCarry) {
  // Decoding passes over the text once: the underscore that _x005F_ yields does not start a new
  // escape with the x0041_ behind it. Two escaped surrogate halves join to one character, and a
  // lone half becomes U+FFFD. Near misses, such as three or five hex digits or a capital X, stay
  // as written. The NUL case states its length because a plain literal would end there.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Ctl_x0001__x001F_", "Ctl\x01\x1f"},
      {"U_x005F_x0041_name", "U_x0041_name"},
      {"_x0041__x00e9__x00E9_", "A\xc3\xa9\xc3\xa9"},
      {"nul_x0000_", std::string_view("nul\0", 4)},
      {"_xFFFE__xFFFF_", "\xef\xbf\xbe\xef\xbf\xbf"},
      {"_xD83D__xDE00_", "\xf0\x9f\x98\x80"},
      {"lone _xD83D_ and _xDE00_", "lone \xef\xbf\xbd and \xef\xbf\xbd"},
      {"_x004_ _x00411 _X0041_ x0041_ _x0G41_", "_x004_ _x00411 _X0041_ x0041_ _x0G41_"},
      {"__x0041__", "_A_"},
  };
  for (const auto& [stored, want] : cases) {
    const std::string t(stored);
    const std::string ss = shared("<si><t>" + t + "</t></si><si><r><t>" + t + "</t></r><r><t>" + t + "</t></r></si>");
    // D1 has no text type, so its value comes back undecoded; that is why the last expected cell
    // is t.
    auto g = readSheetGrid(makeWorkbook(
        sheet("<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
              "<c r=\"C1\" t=\"inlineStr\"><is><t>" + t + "</t></is></c><c r=\"D1\"><v>" + t + "</v></c></row>"),
        ss));
    ASSERT_TRUE(g) << g.error().message;
    const std::string w(want);
    EXPECT_EQ(g->rows, (Grid{{w, w + w, w, t}})) << stored;
  }
  // A unit cut by a run's end is no escape.
  auto g = readSheetGrid(makeWorkbook(sheet("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>"),
                                      shared("<si><r><t>_x00</t></r><r><t>41_</t></r></si>")));
  ASSERT_TRUE(g) << g.error().message;
  // Each run is decoded before the runs are joined, so the escape that joining creates stays
  // literal.
  EXPECT_EQ(g->rows, (Grid{{"_x0041_"}}));
}

TEST(ReadSheetGrid, WithoutSharedStringsPart) {
  EXPECT_EQ(gridError(makeWorkbook(sheet("<row><c r=\"A1\"><v>1</v></c></row>"))), "no error");
  EXPECT_EQ(gridError(makeWorkbook(sheet("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>"))),
            "invalid Excel shared string");
}

TEST(ReadSheetGrid, Refusals) {
  const std::string two = shared("<si><t>a</t></si><si><t>b</t></si>");
  auto cell = [&](std::string_view c) { return makeWorkbook(sheet("<row>" + std::string(c) + "</row>"), two); };
  // The fifth field overrides the size written in the ZIP headers, so one real byte claims
  // 20,000,001. The claim alone is refused, even for a thumbnail.
  std::string bigEntry = makeZip({{"xl/worksheets/sheet1.xml", sheet(""), 8},
                                  {"docProps/thumbnail.jpeg", "x", 0, 0, 20'000'001}});
  // The claim is exactly at the limit. It does not match the single byte stored, yet the workbook
  // is accepted, because damage in a part the grid does not use is no error.
  std::string atLimitEntry = makeZip({{"xl/worksheets/sheet1.xml", sheet(""), 8},
                                      {"other.bin", "x", 0, 0, 20'000'000, 0}});
  std::string oversized = makeWorkbook(sheet(""));
  oversized.append(7'000'001 - oversized.size(), '\0');  // trailing bytes after the archive

  // OK is the last column accepted and OL the first refused. A cell without a reference is an
  // error and is not placed after its neighbour. Shared string indices must be bare digits within
  // the table: a sign, a space, an empty value and an overflowing number all get the same message.
  const std::pair<std::string, std::string_view> cases[] = {
      {cell("<c r=\"OL1\"><v>1</v></c>"), "invalid Excel column reference"},
      {cell("<c r=\"OK1\"><v>1</v></c>"), "no error"},
      {cell("<c><v>1</v></c>"), "invalid Excel column reference"},
      {cell("<c r=\"1A\"><v>1</v></c>"), "invalid Excel column reference"},
      {cell("<c r=\"A1\" t=\"s\"><v>1</v></c>"), "no error"},
      {cell("<c r=\"A1\" t=\"s\"><v>2</v></c>"), "invalid Excel shared string"},
      {cell("<c r=\"A1\" t=\"s\"><v>-1</v></c>"), "invalid Excel shared string"},
      {cell("<c r=\"A1\" t=\"s\"><v>x</v></c>"), "invalid Excel shared string"},
      {cell("<c r=\"A1\" t=\"s\"><v> 1</v></c>"), "invalid Excel shared string"},
      {cell("<c r=\"A1\" t=\"s\"></c>"), "invalid Excel shared string"},
      {cell("<c r=\"A1\" t=\"s\"><v>99999999999999999999999</v></c>"), "invalid Excel shared string"},
      // The XML error comes first even after a bad cell.
      {makeWorkbook(sheet("<row><c r=\"OL1\"/></row><row>")), "XML syntax error on line 2: element <row> closed by </sheetData>"},
      {makeWorkbook("<worksheet><sheetData><row><c r=\"A1\"><v>1</v></row></sheetData></worksheet>"),
       "XML syntax error on line 1: element <c> closed by </row>"},
      {makeZip({{"xl/sharedStrings.xml", two}}), "missing xl/worksheets/sheet1.xml in Excel workbook"},
      {makeWorkbook(sheet(""), "<sst><si>"), "XML syntax error on line 1: unexpected EOF"},
      {bigEntry, "Excel sheet exceeds safe size"},
      {atLimitEntry, "no error"},
      {oversized, "Excel file exceeds 7 MB"},
      {"first_name,last_name,classification\nA,B,C\n", "zip: not a valid zip file"},
  };
  for (const auto& [wb, want] : cases) EXPECT_EQ(gridError(wb), want) << want;
}

TEST(ReadSheetGrid, CompressionBombIsCutOffAtTheReadLimit) {
  // Declares a modest size but inflates far past the read limit: reading
  // stops at 20,000,001 bytes and the cut-off part fails to decode.
  std::string huge = "<worksheet><sheetData>" + std::string(30'000'000, ' ');
  std::string wb = makeZip({{"xl/worksheets/sheet1.xml", huge, 8, 0, 1000}});
  // If the data did not shrink this far, the 7 MB limit on the file could answer first and leave
  // the read limit untested.
  EXPECT_LT(wb.size(), 100'000u);
  EXPECT_EQ(gridError(wb), "XML syntax error on line 1: unexpected EOF");
}

// `rows` rows, each of `cells` cells (from column A) naming shared string
// `index`.
std::string sharedCells(std::size_t rows, int cells, int index) {
  std::string row = "<row>";
  // Repeated rows all use row number 1 in their references, which works because only the letters
  // place a cell.
  for (int c = 0; c < cells; ++c)
    row += "<c r=\"" + testing::columnName(c) + "1\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
  row += "</row>";
  std::string out;
  out.reserve(row.size() * rows);
  for (std::size_t r = 0; r < rows; ++r) out += row;
  return out;
}

std::string longShared(std::size_t size) { return shared("<si><t>" + std::string(size, 'x') + "</t></si>"); }

TEST(ReadSheetGrid, SharedStringCopiesAreRefusedWithinBoundedMemory) {
  // A 33 KB workbook whose cells would copy one string to about 12 GB, and a
  // 22 KB one whose kept rows alone would hold 1.2 GB.
  const std::string wide = makeWorkbook(sheet(sharedCells(302, 400, 0)), longShared(100'000));
  // Each row is within bounds by itself. At 4,000,000 characters a row, the 17th passes the
  // 64,000,000 bound tested below, so the sum has to run across rows.
  const std::string tall = makeWorkbook(sheet(sharedCells(150'000, 1, 0)), longShared(4'000'000));
  for (const auto* wb : {&wide, &tall}) {
    EXPECT_LT(wb->size(), 40'000u);
    // The refusal must come before the copies are made: a check after filling the grid would give
    // the same message but break the memory bound.
    EXPECT_EQ(testing::withMemoryBound(256'000'000, [&] { return gridError(*wb); }),
              "Excel sheet exceeds safe size");
  }
}

TEST(ReadSheetGrid, KeptCellTextIsBounded) {
  // 64 cells of a 1,000,000-character string reach the bound exactly.
  const std::string ss = shared("<si><t>" + std::string(1'000'000, 'x') + "</t></si><si><t>y</t></si>");
  const std::string full = sharedCells(1, 64, 0);
  auto withCell = [&](std::string_view c) { return full.substr(0, full.size() - 6) + std::string(c) + "</row>"; };
  // The full row holds 64 * 1,000,000 characters, so one more in any kind of cell is too many.
  // Replacing A1 by the same string keeps the total. Replacing it by y leaves 63,000,001, and a
  // long string in OK1 then makes 64,000,001: replaced text is subtracted and its replacement
  // added.
  const std::pair<std::string, std::string_view> cases[] = {
      {full, "no error"},
      {withCell("<c r=\"OK1\" t=\"s\"><v>1</v></c>"), "Excel sheet exceeds safe size"},
      {withCell("<c r=\"OK1\" t=\"inlineStr\"><is><t>y</t></is></c>"), "Excel sheet exceeds safe size"},
      {withCell("<c r=\"OK1\"><v>1</v></c>"), "Excel sheet exceeds safe size"},
      // A later cell in the same column replaces the earlier text.
      {withCell("<c r=\"A1\" t=\"s\"><v>0</v></c>"), "no error"},
      {withCell("<c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"OK1\" t=\"s\"><v>0</v></c>"),
       "Excel sheet exceeds safe size"},
      // Rows past the kept ones hold no text and count nothing.
      {sharedCells(kKeptGridRows, 1, 1) + sharedCells(1, 70, 0), "no error"},
  };
  for (const auto& [rows, want] : cases) EXPECT_EQ(gridError(makeWorkbook(sheet(rows), ss)), want) << want;
}

TEST(ReadXLSX, EntriesFromAWorkbook) {
  std::string ss = shared(
      "<si><t>first_name</t></si><si><t>last_name</t></si><si><t>classification</t></si>"
      "<si><t>Elec</t><r><t>tri</t></r><r><t>cian</t></r></si>");
  std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"inlineStr\"><is><t>st_rate</t></is></c>"
      "<c r=\"E1\" t=\"inlineStr\"><is><t>worker_entry_no</t></is></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>José</t></is></c>"
      "<c r=\"B2\" t=\"inlineStr\"><is><t>Núñez</t></is></c><c r=\"C2\" t=\"s\"><v>3</v></c>"
      "<c r=\"D2\"><v>41.5</v></c><c r=\"E2\"><v>45658</v></c></row>"
      "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>Lee</t></is></c>"
      "<c r=\"B5\" t=\"inlineStr\"><is><t>Ko</t></is></c><c r=\"C5\" t=\"s\"><v>3</v></c></row>";
  auto got = readXLSX(makeWorkbook(sheet(rows), ss));
  ASSERT_TRUE(got) << got.error().message;
  ASSERT_EQ(got->size(), 2u);
  EXPECT_EQ(get((*got)[0], "first_name"), "José");
  EXPECT_EQ(get((*got)[0], "classification"), "Electrician");
  EXPECT_EQ(get((*got)[0], "st_rate"), "41.5");
  EXPECT_EQ(get((*got)[0], "worker_entry_no"), "45658");
  // Row 5 has no cell in this column; a missing rate reads as 0, not as empty text.
  EXPECT_EQ(get((*got)[1], "st_rate"), "0");
}

TEST(ReadXLSX, RowLimitsCountEveryRowElement) {
  // The header does not count towards the 300, so 301 row elements pass and 302 are refused.
  std::vector<std::vector<std::string>> rows = {{"first_name", "last_name", "classification"}};
  for (int i = 0; i < 300; ++i) rows.push_back({"A", "B" + std::to_string(i), "C"});
  auto ok = readXLSX(makeWorkbook(testing::sheetXML(rows)));
  ASSERT_TRUE(ok) << ok.error().message;
  EXPECT_EQ(ok->size(), 300u);
  rows.push_back({"A", "B", "Z"});
  EXPECT_EQ(readXLSX(makeWorkbook(testing::sheetXML(rows))).error().message, "max 300 payroll rows per import");
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

// Saved by LibreOffice Calc from tests/fixtures/libreoffice_payroll.fods:
// shared strings only (one of them in rich-text runs), a date cell stored
// as its serial number, an empty row the file leaves out.
TEST(ReadXLSX, LibreOfficeWorkbook) {
  auto bytes = readFile(pathFromText(std::string(WW_SOURCE_DIR) + "/tests/fixtures/libreoffice_payroll.xlsx"));
  ASSERT_TRUE(bytes) << bytes.error().message;
  auto got = readXLSX(*bytes);
  ASSERT_TRUE(got) << got.error().message;
  ASSERT_EQ(got->size(), 2u);
  const Value& a = (*got)[0];
  EXPECT_EQ(get(a, "first_name"), "José");
  EXPECT_EQ(get(a, "last_name"), "Núñez, Jr.");
  EXPECT_EQ(get(a, "worker_id"), "1234");
  EXPECT_EQ(get(a, "classification"), "Electrician");
  EXPECT_EQ(get(a, "st_rate"), "41.5");
  EXPECT_EQ(get(a, "day1_st"), "8");
  EXPECT_EQ(get(a, "other_description"), "45658");
  const Value& b = (*got)[1];
  EXPECT_EQ(get(b, "classification"), "Laborer & Helper");
  EXPECT_EQ(get(b, "worker_id"), "");
  EXPECT_EQ(get(b, "st_rate"), "0");
  EXPECT_EQ(get(b, "day1_st"), "7.25");
}

}  // namespace
}  // namespace ww
